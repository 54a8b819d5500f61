/*
 * Replaces a file's contents in one step: the bytes go to a temporary file in the target's folder,
 * are flushed, and a rename then puts them under the final name. The helpers report failure
 * through errno, which writeFileWhole saves before any cleanup call can change it. Until the
 * rename, the target itself is only looked at with stat.
 */
#include "platform/storage/file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tzgm::platform {
namespace {

FileWriteResult failed(int error) {
    FileWriteResult result;
    result.systemError = error != 0 ? error : EIO;
    result.reason = QString::fromLocal8Bit(std::strerror(result.systemError));
    return result;
}

// The permissions a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t modeFor(const QByteArray& target) {
    struct stat info {};
    if (::stat(target.constData(), &info) == 0) {
        return info.st_mode & 07777;
    }
    // umask can only be read by setting it, so the old mask is put back at once. With a mask of
    // 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t put =
            ::write(fd, data.constData() + done, static_cast<std::size_t>(data.size() - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that returns zero sets no errno, yet the caller takes the reason from there.
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        done += put;
    }
    return true;
}

} // namespace

FileWriteResult writeFileWhole(const QString& path, const QByteArray& data) {
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.symLinkTarget() : path;
    const QByteArray target = QFile::encodeName(resolved);
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return failed(EISDIR);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray name = slash >= 0 ? target.mid(slash + 1) : target;
    // Staying in one folder keeps the rename within one file system. For /a/b.txt this is
    // /a/.b.txt.XXXXXX, whose six X's mkostemp replaces in place.
    QByteArray temporary = folder + '.' + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(error);
    };
    if (::fchmod(fd, modeFor(target)) != 0 || !writeAll(fd, data) || ::fsync(fd) != 0) {
        return abandon(errno);
    }
    // From here on abandon must not be used, as it would close fd a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(error);
    }
    return {};
}

} // namespace tzgm::platform
