/*
 * Reads a whole file into memory, provided its size lies between a minimum and a maximum, and
 * otherwise returns a result with an error kind and a message for the user. Paths that begin with
 * ":/" go to Qt's resources; others are opened first and then judged by the open descriptor. The
 * size is checked before the buffer is allocated and again after reading, since the file may
 * change in between.
 */
#include "platform/storage/file_reader.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tzgm::platform {
namespace {

// Owns the descriptor, so that each early return in readFile() closes it. Not copyable, as two
// owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

QString quoted(const QString& path) {
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileReadResult failure(FileReadError error, QString message) {
    FileReadResult result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

FileReadResult missing(const QString& path) {
    return failure(FileReadError::Missing,
                   QStringLiteral("The file %1 does not exist; check the name and the folder.")
                       .arg(quoted(path)));
}

// Takes the errno value as an argument, so it is read before the calls that build the message can
// change it.
FileReadResult unreadable(const QString& path, int error) {
    FileReadResult result =
        failure(FileReadError::Unreadable,
                QStringLiteral("The file %1 cannot be read (%2); check that you may read it.")
                    .arg(quoted(path), systemText(error)));
    result.systemError = error;
    return result;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// Expects a size already found outside the limits: whatever is not below the minimum is reported
// as too large.
FileReadResult sizeMessage(const QString& path, qint64 size, qint64 minimum, qint64 maximum) {
    if (size < minimum) {
        return failure(
            FileReadError::TooShort,
            QStringLiteral("The file %1 is too short (%2 bytes, at least %3 expected); it is "
                           "damaged or of another kind.")
                .arg(quoted(path))
                .arg(size)
                .arg(minimum));
    }
    return failure(FileReadError::TooLarge,
                   QStringLiteral("The file %1 is too large (%2 bytes, at most %3 accepted); it "
                                  "is of another kind.")
                       .arg(quoted(path))
                       .arg(size)
                       .arg(maximum));
}

FileReadResult sizeOutside(const QString& path, qint64 size, qint64 minimum, qint64 maximum) {
    FileReadResult result = sizeMessage(path, size, minimum, maximum);
    result.size = size;
    return result;
}

// A file built into the program (":/..."): in memory, so neither a pipe nor a device, but held
// to the same limits.
FileReadResult readResource(const QString& path, qint64 minimum, qint64 maximum) {
    QFile file(path);
    if (!file.exists()) {
        return missing(path);
    }
    // Checked before opening, so that an outsized resource is not copied into memory.
    if (file.size() < minimum || file.size() > maximum) {
        return sizeOutside(path, file.size(), minimum, maximum);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // unreadable() needs an errno value; EIO is passed as a general one.
        return unreadable(path, EIO);
    }
    FileReadResult result;
    result.data = file.readAll();
    return result;
}

} // namespace

FileReadResult readFile(const QString& path, qint64 minimum, qint64 maximum) {
    if (path.startsWith(QLatin1String(":/"))) {
        return readResource(path, minimum, maximum);
    }
    // Opening without blocking and checking the opened file, not the name, keeps a FIFO or a
    // device from hanging or flooding us even when the name is swapped between check and read.
    const FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        // ENOTDIR means that a part of the path before the last is no folder, so the file cannot
        // exist there either.
        return error == ENOENT || error == ENOTDIR ? missing(path) : unreadable(path, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return unreadable(path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        FileReadResult result =
            failure(FileReadError::NotRegularFile,
                    QStringLiteral("%1 is %2, not a file; choose a file instead.")
                        .arg(quoted(path), QString::fromLatin1(kindOf(info.st_mode))));
        result.kind = QString::fromLatin1(kindOf(info.st_mode));
        return result;
    }
    // Both limits are inclusive. The maximum also bounds the buffer allocated below.
    if (info.st_size < minimum || info.st_size > maximum) {
        return sizeOutside(path, info.st_size, minimum, maximum);
    }
    // One byte more than the size seen, to notice a file that grew in the meantime.
    QByteArray buffer(static_cast<qsizetype>(info.st_size) + 1, '\0');
    qsizetype done = 0;
    // One read() may give less than asked, so it repeats until the end of the file or a full
    // buffer. For a file of 10 bytes the buffer has 11: an unchanged file gives 10 and then 0,
    // while one that grew fills the eleventh.
    while (done < buffer.size()) {
        const ssize_t got =
            ::read(fd.get(), buffer.data() + done, static_cast<std::size_t>(buffer.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return unreadable(path, errno);
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    // Comes before the test for a change, so a file that left the limits meanwhile is reported by
    // size. With 10 bytes seen, 11 read and a maximum of 10, the result is TooLarge; with a
    // maximum of 20 it is the message below.
    if (done < minimum || done > maximum) {
        return sizeOutside(path, done, minimum, maximum);
    }
    if (done != info.st_size) {
        return failure(
            FileReadError::Unreadable,
            QStringLiteral("The file %1 changed while it was read; try again.").arg(quoted(path)));
    }
    // Drops the extra byte, which was only there to notice growth.
    buffer.truncate(done);
    FileReadResult result;
    result.data = std::move(buffer);
    return result;
}

} // namespace tzgm::platform
