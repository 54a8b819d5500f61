/*
 * Moves bytes between one connected socket and two buffers, driven by a read and a write notifier.
 * readSocket() fills in_, and the owner's read calls advance inStart_ through skip(), which may
 * switch reading on again. write() sends directly while out_ is empty; a remainder goes out later
 * through writeSocket() and sendQueued(). An open connection ends in shutDown(), or in the
 * destructor, which closes the descriptor without emitting closed().
 */
#include "platform/runtime/socket_stream.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

constexpr qsizetype kReadChunk = 64 * 1024;
// Read in one turn of the event loop at most, so that one peer's stream cannot keep the loop
// from the other sockets and timers.
constexpr qsizetype kReadPerTurn = 256 * 1024;
// A buffer's consumed front is given back once it is this large.
constexpr qsizetype kCompactAt = 64 * 1024;

// A fully consumed buffer is emptied at once; a short consumed front stays, so that taking many
// small pieces does not shift the rest each time. With 100000 bytes and start at 70000 the
// remaining 30000 move to the front; with start at 1000 nothing moves. Pointers from peek() do not
// survive a move.
void compact(QByteArray& bytes, qsizetype& start) {
    if (start == bytes.size()) {
        bytes.clear();
        start = 0;
    } else if (start >= kCompactAt) {
        bytes.remove(0, start);
        start = 0;
    }
}

} // namespace

SocketStream::SocketStream(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    // recv() in readSocket() passes no flag against waiting, so on a blocking descriptor it would
    // stall the event loop once the socket is drained.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    }
    readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &SocketStream::readSocket);
}

SocketStream::~SocketStream() {
    // The notifiers go before the descriptor: a number the system may hand out again must not
    // stay watched.
    delete readNotifier_;
    delete writeNotifier_;
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void SocketStream::setReadBufferSize(qsizetype bytes) {
    // A negative size counts as 0, no limit. Unread bytes beyond a lowered limit stay; reading
    // only rests until enough are taken.
    readLimit_ = std::max<qsizetype>(bytes, 0);
    updateReadNotifier();
}

qsizetype SocketStream::read(char* data, qsizetype max) {
    const qsizetype count = std::min(max, bytesAvailable());
    if (count > 0) {
        // Copied before skip(), which may shift or clear the buffer that peek() points into.
        std::memcpy(data, peek(), static_cast<std::size_t>(count));
        skip(count);
    }
    return count;
}

void SocketStream::skip(qsizetype count) {
    inStart_ += std::clamp<qsizetype>(count, 0, bytesAvailable());
    compact(in_, inStart_);
    updateReadNotifier();
}

QByteArray SocketStream::readAll() {
    QByteArray bytes(peek(), bytesAvailable());
    skip(bytes.size());
    return bytes;
}

bool SocketStream::canReadLine() const {
    return std::memchr(peek(), '\n', static_cast<std::size_t>(bytesAvailable())) != nullptr;
}

QByteArray SocketStream::readLine() {
    const auto* end = static_cast<const char*>(
        std::memchr(peek(), '\n', static_cast<std::size_t>(bytesAvailable())));
    // The line end counts: "ab\ncd" gives a length of 3. Without one the unfinished rest is taken,
    // so a caller that wants whole lines asks canReadLine() first.
    const qsizetype length = end ? end - peek() + 1 : bytesAvailable();
    QByteArray line(peek(), length);
    skip(length);
    return line;
}

bool SocketStream::write(const char* data, qsizetype length) {
    if (fd_ < 0 || closing_) {
        return false;
    }
    if (length <= 0) {
        return true;
    }
    // Only with an empty queue: sending past waiting bytes would put the stream out of order.
    if (bytesToWrite() == 0) {
        // Straight to the socket: the common answer fits and leaves in this call.
        while (length > 0) {
            const ssize_t n =
                ::send(fd_, data, static_cast<std::size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                data += n;
                length -= n;
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            shutDown();
            return false;
        }
        if (length == 0) {
            return true;
        }
    }
    // Only the unsent tail: when 4 of 10 bytes went out above, data and length now describe the
    // other 6.
    out_.append(data, length);
    // Made when first needed: most connections never fill the socket's buffer.
    if (!writeNotifier_) {
        writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
        connect(writeNotifier_, &QSocketNotifier::activated, this, &SocketStream::writeSocket);
    }
    writeNotifier_->setEnabled(true);
    return true;
}

void SocketStream::abort() {
    if (fd_ >= 0) {
        shutDown();
    }
}

void SocketStream::closeAfterWriting() {
    if (fd_ < 0) {
        return;
    }
    // From here write() refuses new bytes; if some are still queued, writeSocket() closes after
    // the last of them.
    closing_ = true;
    updateReadNotifier();
    if (bytesToWrite() == 0) {
        shutDown();
    }
}

void SocketStream::readSocket() {
    if (fd_ < 0 || closing_) {
        return;
    }
    bool arrived = false;
    bool ended = false;
    qsizetype taken = 0;
    while (taken < kReadPerTurn) {
        // With a limit of 100000 and nothing unread, the first round has room for 65536 bytes, the
        // second for 34464, and the third finds none and stops.
        const qsizetype room =
            readLimit_ > 0 ? std::min(readLimit_ - bytesAvailable(), kReadChunk) : kReadChunk;
        if (room <= 0) {
            break;
        }
        compact(in_, inStart_);
        const qsizetype before = in_.size();
        in_.resize(before + room);
        const ssize_t n = ::recv(fd_, in_.data() + before, static_cast<std::size_t>(room), 0);
        // Cut back to what arrived, also after 0 or -1, so that bytesAvailable() does not count
        // unfilled room.
        in_.resize(before + std::max<qsizetype>(n, 0));
        if (n > 0) {
            arrived = true;
            taken += n;
            if (n < room) {
                break; // drained for now; an end that follows wakes the notifier again
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        ended = true; // the peer closed its end, or the connection failed
        break;
    }
    updateReadNotifier();
    if (arrived) {
        // A slot may delete this stream, and then no member may be touched; it may also close it,
        // hence the second look at fd_ below.
        const QPointer<SocketStream> self(this);
        Q_EMIT readyRead();
        if (!self) {
            return;
        }
    }
    if (ended && fd_ >= 0) {
        shutDown();
    }
}

void SocketStream::writeSocket() {
    if (!sendQueued()) {
        shutDown();
        return;
    }
    if (bytesToWrite() > 0) {
        return;
    }
    // A socket with room stays writable, so with an empty queue this notifier would fire on every
    // turn of the loop.
    writeNotifier_->setEnabled(false);
    if (closing_) {
        shutDown();
    }
}

bool SocketStream::sendQueued() {
    while (bytesToWrite() > 0) {
        const ssize_t n =
            ::send(fd_, out_.constData() + outStart_, static_cast<std::size_t>(bytesToWrite()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outStart_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        return false;
    }
    compact(out_, outStart_);
    return true;
}

void SocketStream::updateReadNotifier() {
    if (readNotifier_) {
        // With a limit of 4096, reading stops at 4096 unread bytes and resumes at 4095.
        readNotifier_->setEnabled(fd_ >= 0 && !closing_ &&
                                  (readLimit_ == 0 || bytesAvailable() < readLimit_));
    }
}

void SocketStream::shutDown() {
    // Unwatched before the descriptor closes; deleted later, as this may run inside one of
    // their own signals.
    for (QSocketNotifier** notifier : {&readNotifier_, &writeNotifier_}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    ::close(fd_);
    fd_ = -1;
    // Only the output is dropped; bytes in in_ can still be taken after the end.
    out_.clear();
    outStart_ = 0;
    QMetaObject::invokeMethod(this, &SocketStream::closed, Qt::QueuedConnection);
}

} // namespace tzgm::platform
