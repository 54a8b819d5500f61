#include "platform/programs/named_mutex.h"

#include "platform/programs/window_message_protocol.h"
#include "platform/runtime/runtime_dir.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tzgm::platform {

NamedMutex::NamedMutex(QString name) : name_(std::move(name)) {}

NamedMutex::~NamedMutex() {
    release();
}

bool NamedMutex::isValidName(const QString& name) {
    return isValidRuntimeName(name);
}

NamedMutex::Result NamedMutex::tryAcquire(QString* error) {
    if (isHeld()) {
        return Result::Acquired;
    }
    if (!isValidName(name_)) {
        if (error) {
            *error = QStringLiteral("invalid mutex name \"%1\"").arg(name_);
        }
        return Result::Failed;
    }
    const QString folder = runtimeSubdir(QStringLiteral("mutex"), error);
    if (folder.isEmpty()) {
        return Result::Failed;
    }
    const QString path = folder + QLatin1Char('/') + name_;
    // Close-on-exec: a program we start (the monitor) must not keep holding our mutex after
    // we end. No following of links: the file is ours, in our own folder.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) {
            *error = QStringLiteral("cannot open %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        if (error) {
            *error = QStringLiteral("%1 is not a file of ours").arg(path);
        }
        return Result::Failed;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return Result::HeldElsewhere;
        }
        if (error) {
            *error = QStringLiteral("cannot lock %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(err)));
        }
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void NamedMutex::release() {
    if (fd_ >= 0) {
        // The file stays: removing it could let a starter lock a new file while another
        // still holds the old one.
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace tzgm::platform
