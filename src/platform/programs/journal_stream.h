#pragma once
// The desktop session's log for a program we start: a stream into the systemd journal under
// the program's name, where a journal runs (Debian's desktops have one; `journalctl -t NAME`
// shows it). Without one, or in a build without libsystemd, there is no stream.
#include <QString>

namespace tzgm::platform {

// A write-only descriptor the caller owns and closes (close-on-exec), or -1.
int openJournalStream(const QString& identifier);

} // namespace tzgm::platform
