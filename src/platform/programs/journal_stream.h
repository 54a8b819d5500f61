#pragma once
// The desktop session's log for a program we start: a stream into the systemd journal under
// the program's name, where a journal runs (Debian's desktops have one; `journalctl -t NAME`
// shows it). Without one there is no stream.
#include <QString>

namespace tzgm::platform {

// A write-only descriptor the caller owns and closes (close-on-exec), or -1. socketPath: the
// journal's stream socket, "/run/systemd/journal/stdout" when empty.
int openJournalStream(const QString& identifier, const QString& socketPath = QString());

} // namespace tzgm::platform
