/*
 * Implements a named mutex as an exclusive lock on a file in the runtime directory. The open
 * descriptor stands for ownership, so it stays open for as long as the lock is held.
 */
#include "monitor/named_mutex.h"

#include "platform/runtime_dir.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tzgm::monitor {

NamedMutex::~NamedMutex() {
    Release();
}

bool NamedMutex::TryAcquire(const QString& name, QString* error) {
    // Any lock already held is given up first, so a failed attempt leaves this object owning
    // nothing.
    Release();
    QString why;
    const QString dir = platform::runtimeSubdir(QStringLiteral("mutex"), &why);
    if (dir.isEmpty()) {
        if (error) {
            *error = why;
        }
        return false;
    }
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
    // Close-on-exec keeps the descriptor out of started programs, which would otherwise hold the
    // lock on after this process ends.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
        }
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error) {
            *error = errno == EWOULDBLOCK ? QStringLiteral("held by another process")
                                          : QString::fromLocal8Bit(std::strerror(errno));
        }
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedMutex::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace tzgm::monitor
