#pragma once
// The desktop session's log for a program we start: a stream into the systemd journal under
// the program's name, where a journal runs (Debian's desktops have one; `journalctl -t NAME`
// shows it). Without one there is no stream.
#include <QString>

namespace tzgm::platform {

// A write-only descriptor the caller owns and closes (close-on-exec, blocking), or -1.
// socketPath: the journal's stream socket, journalSocketPath() when empty. Never waits for the
// journal: one that takes no connection now (its queue of them is full) gives no stream.
int openJournalStream(const QString& identifier, const QString& socketPath = QString());

// "/run/systemd/journal/stdout", or what tests set for this process instead (empty: back to
// the default).
void setJournalSocketPath(const QString& socketPath);
QString journalSocketPath();

} // namespace tzgm::platform
