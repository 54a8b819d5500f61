/*
 * Opens Unix stream sockets by path. The three public functions differ in the step they pass to
 * unixSocket(), which builds the address, opens the descriptor and closes it again if that step
 * fails. The caller owns a returned descriptor and must close it.
 */
#include "support/unix_socket.h"

#include <QFile>

#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::test {
namespace {

std::optional<sockaddr_un> addressOf(const QByteArray& native) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, which the cleared struct supplies; with Linux's
    // 108 bytes, 107 is the longest path.
    if (native.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    return address;
}

// Gives a socket on which act succeeded, or -1 with the socket closed.
template <typename Act> int unixSocket(const QString& path, Act act) {
    const QByteArray native = QFile::encodeName(path);
    const std::optional<sockaddr_un> address = addressOf(native);
    if (!address) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && !act(fd, native, reinterpret_cast<const sockaddr*>(&*address))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int bindUnixSocket(const QString& path) {
    // No unlink here, so a file already at the path makes the bind fail.
    return unixSocket(path, [](int fd, const QByteArray&, const sockaddr* address) {
        return ::bind(fd, address, sizeof(sockaddr_un)) == 0;
    });
}

int listenUnixSocket(const QString& path, int backlog) {
    // bind() refuses a path that exists, so the old file goes first; having none to remove is no
    // error.
    return unixSocket(path, [backlog](int fd, const QByteArray& native, const sockaddr* address) {
        ::unlink(native.constData());
        return ::bind(fd, address, sizeof(sockaddr_un)) == 0 && ::listen(fd, backlog) == 0;
    });
}

int connectUnixSocket(const QString& path) {
    return unixSocket(path, [](int fd, const QByteArray&, const sockaddr* address) {
        return ::connect(fd, address, sizeof(sockaddr_un)) == 0;
    });
}

} // namespace tzgm::test
