#pragma once
// One way to read a whole file the user or another program may have named: only a regular file
// of a known size range is read, and what is not one is refused without waiting on it. A FIFO
// opened for reading would otherwise block until a writer comes, and a device such as /dev/zero
// would be read without end.
#include <QByteArray>
#include <QString>

namespace tzgm::platform {

enum class FileReadError {
    None,
    Missing,        // no such file, or a folder on the way is missing
    NotRegularFile, // a folder, a device, a FIFO or a socket
    TooShort,
    TooLarge,
    Unreadable, // no permission, an I/O error, or the file changed while it was read
};

struct FileReadResult {
    FileReadError error = FileReadError::None;
    QByteArray data;
    // Empty on success; otherwise one sentence naming the path and what is wrong with it.
    QString message;
    // For a program that says it in its own words: the size found (TooShort, TooLarge), the
    // system's error number (Unreadable; 0 when the file changed while it was read) and, for
    // NotRegularFile, what the path is ("a folder", "a pipe", "a socket", "a device").
    qint64 size = -1;
    int systemError = 0;
    QString kind;

    bool ok() const { return error == FileReadError::None; }
};

// Reads the file at path whole when it is a regular file of minimum..maximum bytes. A path
// beginning with ":/" names a file built into the program (a Qt resource).
FileReadResult readFile(const QString& path, qint64 minimum, qint64 maximum);

} // namespace tzgm::platform
