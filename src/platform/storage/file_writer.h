#pragma once
// The one way a program writes a whole file the user named: into a new file beside it, flushed
// to the disk, then renamed over it, so the file that was there stays as it was when anything
// fails (no permission, a full disk). The system's own reason is kept for the message.
#include <QByteArray>
#include <QString>

namespace tzgm::platform {

struct FileWriteResult {
    // 0 on success; otherwise the system's error number of the step that failed.
    int systemError = 0;
    // Empty on success; otherwise the system's text for systemError ("Permission denied",
    // "No space left on device").
    QString reason;

    bool ok() const { return systemError == 0; }
};

// Writes data as the file at path, whole or not at all. A path that names a folder is
// refused; a new file gets the usual permissions, a replaced one keeps its own.
FileWriteResult writeFileWhole(const QString& path, const QByteArray& data);

} // namespace tzgm::platform
