#include "platform/runtime/socket_listener.h"

#include "platform/runtime/unix_socket.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

// Connections the system holds until we accept them; a burst beyond it is refused before we
// could make room, and senders see nobody there.
constexpr int kListenBacklog = 128;
// Out of descriptors, accepting pauses this long instead of spinning on a socket that stays
// readable until descriptors are free again.
constexpr int kAcceptPauseMs = 100;

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

void setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

} // namespace

SocketListener::SocketListener(QObject* parent) : QObject(parent) {}

SocketListener::~SocketListener() {
    close();
}

SocketListener::ListenResult SocketListener::listen(const QString& path, QString* error) {
    if (isListening()) {
        return ListenResult::Listening;
    }
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.isEmpty() || static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        setError(error, QStringLiteral("%1 is too long for a socket address").arg(path));
        return ListenResult::Failed;
    }

    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            setError(error, QStringLiteral("%1 exists and is not a socket").arg(path));
            return ListenResult::Failed;
        }
        // Removing a socket file and listening anew would silently take the name from a
        // running instance: only a socket that nobody answers on is replaced.
        int probe = -1;
        switch (connectUnixSocket(path, &probe)) {
        case SocketConnect::Connected:
            ::close(probe);
            [[fallthrough]];
        case SocketConnect::Busy:
            setError(error, QStringLiteral("%1 is served by a running program").arg(path));
            return ListenResult::AnotherInstance;
        case SocketConnect::Refused:
            if (::unlink(native.constData()) != 0 && errno != ENOENT) {
                setError(error,
                         QStringLiteral("cannot remove the stale %1: %2").arg(path, errnoText()));
                return ListenResult::Failed;
            }
            break;
        case SocketConnect::Missing:
            break;
        case SocketConnect::Failed:
            setError(error, QStringLiteral("cannot check %1: %2").arg(path, errnoText()));
            return ListenResult::Failed;
        }
    }

    // Close-on-exec: a program we start must not keep our socket reachable after we end.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        setError(error, QStringLiteral("cannot create a socket: %1").arg(errnoText()));
        return ListenResult::Failed;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const bool taken = errno == EADDRINUSE;
        setError(error, QStringLiteral("cannot bind %1: %2").arg(path, errnoText()));
        ::close(fd);
        return taken ? ListenResult::AnotherInstance : ListenResult::Failed;
    }
    // Nobody can connect before listen(), so the mode is right before the first peer comes.
    if (::chmod(native.constData(), 0600) != 0 || ::lstat(native.constData(), &st) != 0 ||
        ::listen(fd, kListenBacklog) != 0) {
        setError(error, QStringLiteral("cannot serve %1: %2").arg(path, errnoText()));
        ::unlink(native.constData());
        ::close(fd);
        return ListenResult::Failed;
    }
    fd_ = fd;
    path_ = path;
    inode_ = st.st_ino;
    device_ = st.st_dev;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SocketListener::incoming);
    return ListenResult::Listening;
}

void SocketListener::close() {
    if (fd_ < 0) {
        return;
    }
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
    const QByteArray native = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && st.st_ino == inode_ && st.st_dev == device_) {
        ::unlink(native.constData());
    }
    ::close(fd_);
    fd_ = -1;
}

int SocketListener::accept(Peer* peer) {
    *peer = Peer{};
    while (fd_ >= 0) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                pauseAccepting();
            }
            return -1; // EAGAIN: all taken
        }
        ucred credentials{};
        socklen_t size = sizeof credentials;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) {
            peer->process = credentials.pid;
            peer->user = credentials.uid;
        }
        return fd;
    }
    return -1;
}

void SocketListener::pauseAccepting() {
    notifier_->setEnabled(false);
    QTimer::singleShot(kAcceptPauseMs, this, [this, notifier = notifier_] {
        if (notifier_ == notifier) { // not closed meanwhile
            notifier->setEnabled(true);
        }
    });
}

} // namespace tzgm::platform
