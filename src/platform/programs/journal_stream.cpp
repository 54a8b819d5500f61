#include "platform/programs/journal_stream.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

constexpr const char* kJournalStdout = "/run/systemd/journal/stdout";

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

} // namespace

int openJournalStream(const QString& identifier, const QString& socketPath) {
    // The journal's stream protocol, as its own client library speaks it: connect, then seven
    // header lines (identifier, unit, priority, level prefix, and whether to copy to syslog,
    // the kernel log and the console); every later line written is one journal entry. Spoken
    // directly, the programs need no client library for one socket.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socketPath.isEmpty() ? QByteArray(kJournalStdout) : socketPath.toUtf8();
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), path.size());
    QByteArray name = identifier.toUtf8();
    name.replace('\n', ' ');
    const QByteArray header = name + "\n\n6\n0\n0\n0\n0\n"; // priority 6: informational
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::shutdown(fd, SHUT_RD) != 0 || !sendAll(fd, header)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace tzgm::platform
