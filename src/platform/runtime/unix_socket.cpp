/*
 * Connects to Unix sockets and moves whole messages over them within a deadline. Connections are
 * made non-blocking, so the waiting happens in waitFor(), or in the pauses between connection
 * tries, where the deadline is checked. Sending and receiving first try the system call and wait
 * only when it would block, so bytes that can move at once do so even after the deadline.
 */
#include "platform/runtime/unix_socket.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

// A passed deadline gives 0, which makes poll() return at once; a negative number would make it
// wait without end. The upper bound, 86400000, keeps the value within an int.
int msUntil(SocketClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketClock::now())
            .count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

// Waits for `events` on fd; false when the deadline passed (*timedOut) or poll failed.
bool waitFor(int fd, short events, SocketClock::time_point deadline, bool* timedOut) {
    // The time left is worked out anew each round, so signals do not stretch the wait.
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msUntil(deadline));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            *timedOut = true;
            return false;
        }
        // A hang-up or socket error also counts as ready; the caller's next send or receive then
        // meets it.
        return n > 0;
    }
}

} // namespace

SocketConnect connectUnixSocket(const QString& path, int* fd) {
    *fd = -1;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    // A length equal to the array is refused too, which leaves room for the closing zero: with 108
    // bytes, as on Linux, a path may take 107.
    if (native.isEmpty() || static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return SocketConnect::Failed;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    // Non-blocking, so a listener whose queue is full cannot hold the caller up.
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        return SocketConnect::Failed;
    }
    int rc = 0;
    do {
        rc = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        *fd = s;
        return SocketConnect::Connected;
    }
    // Saved first, as close() may overwrite errno.
    const int err = errno;
    ::close(s);
    switch (err) {
    case ECONNREFUSED:
        return SocketConnect::Refused;
    case ENOENT:
        return SocketConnect::Missing;
    case EAGAIN:
    case EINPROGRESS:
        return SocketConnect::Busy;
    default:
        return SocketConnect::Failed;
    }
}

SocketConnect connectUnixSocketBefore(const QString& path, int* fd,
                                      SocketClock::time_point deadline) {
    // The system wakes no non-blocking connect when room comes; a short pause between tries
    // costs little next to the time the listener needs to work off its queue.
    constexpr auto kRetryPause = std::chrono::milliseconds(2);
    for (;;) {
        const SocketConnect result = connectUnixSocket(path, fd);
        // Tried at least once, even with the deadline passed. With 1 ms left, the 2 ms pause would
        // overrun it, so Busy is returned without sleeping.
        if (result != SocketConnect::Busy || SocketClock::now() + kRetryPause >= deadline) {
            return result;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool isQuietAndOpen(int fd) {
    pollfd p{fd, POLLIN, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    // A closed peer makes the socket readable too, so one poll without waiting covers both unread
    // bytes and the end.
    return n == 0;
}

// On false some bytes may already have gone out, and the caller is not told how many, so the
// message cannot be resumed on this connection.
bool sendAllBefore(int fd, const unsigned char* data, std::size_t length,
                   SocketClock::time_point deadline, bool* timedOut) {
    *timedOut = false;
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline, timedOut)) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

bool receiveAllBefore(int fd, unsigned char* data, std::size_t length,
                      SocketClock::time_point deadline, bool* timedOut) {
    *timedOut = false;
    while (length > 0) {
        const ssize_t n = ::recv(fd, data, length, 0);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        // Tested before errno, which recv() does not set at an end of stream.
        if (n == 0) {
            return false; // the peer closed the connection
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLIN, deadline, timedOut)) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

} // namespace tzgm::platform
