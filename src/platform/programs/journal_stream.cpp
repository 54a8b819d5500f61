#include "platform/programs/journal_stream.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

constexpr const char* kJournalStdout = "/run/systemd/journal/stdout";

QString& journalPathOverride() {
    static QString path;
    return path;
}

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

void setJournalSocketPath(const QString& socketPath) {
    journalPathOverride() = socketPath;
}

QString journalSocketPath() {
    const QString& set = journalPathOverride();
    return set.isEmpty() ? QString::fromLatin1(kJournalStdout) : set;
}

int openJournalStream(const QString& identifier, const QString& socketPath) {
    // The journal's stream protocol, as its own client library speaks it: connect, then seven
    // header lines (identifier, unit, priority, level prefix, and whether to copy to syslog,
    // the kernel log and the console); every later line written is one journal entry. Spoken
    // directly, the programs need no client library for one socket.
    // Non-blocking while we connect: the window's thread calls this, and a journal whose queue
    // of connections is full would hold a blocking connect until it takes one, if ever.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path =
        QFile::encodeName(socketPath.isEmpty() ? journalSocketPath() : socketPath);
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), path.size());
    QByteArray name = identifier.toUtf8();
    name.replace('\n', ' ');
    const QByteArray header = name + "\n\n6\n0\n0\n0\n0\n"; // priority 6: informational
    // The header fits in a new socket's buffer; not taken whole at once, the stream is given up.
    int rc = 0;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 || ::shutdown(fd, SHUT_RD) != 0 || !sendAll(fd, header)) {
        ::close(fd);
        return -1;
    }
    // The program writing to it may wait for the journal; it must not lose lines to EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace tzgm::platform
