#pragma once
// One connected Unix stream socket, served on the event loop of the thread it lives in, with
// plain system calls and QSocketNotifier: what the window sockets and the virtual mouse need
// of a local socket, without QtNetwork (and the proxy and Kerberos libraries it loads).
//
// Bytes that arrive are read into a buffer, up to a limit, and announced with readyRead; the
// owner takes them at its own pace. Bytes written are handed to the system at once, in the
// call, so an answer leaves before the owner returns to the event loop; what the system does
// not take yet waits here and goes out as the peer reads.
#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace tzgm::platform {

class SocketStream : public QObject {
    Q_OBJECT
public:
    // Takes over fd, a connected stream socket, and makes it non-blocking.
    explicit SocketStream(int fd, QObject* parent = nullptr);
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // While this many bytes wait unread, nothing more is read from the socket: a peer that
    // sends faster than its requests are taken is held back by the socket's own buffer, not
    // by our memory. 0 (the default) reads without a limit.
    void setReadBufferSize(qsizetype bytes);
    qsizetype bytesAvailable() const { return in_.size() - inStart_; }
    // The bytes that wait unread; valid until the next call that reads or skips.
    const char* peek() const { return in_.constData() + inStart_; }
    // Takes up to max bytes; the count taken.
    qsizetype read(char* data, qsizetype max);
    void skip(qsizetype count);
    QByteArray readAll();
    bool canReadLine() const;
    // Up to and including the first line end; everything when there is none.
    QByteArray readLine();

    // Sends now what the socket takes and keeps the rest for later. False, and nothing
    // queued, when the connection is closed or fails: closed() follows.
    bool write(const char* data, qsizetype length);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Written bytes the system has not taken yet: the peer does not read.
    qsizetype bytesToWrite() const { return out_.size() - outStart_; }

    // Reads what has arrived now rather than on the next turn of the event loop, announcing
    // it with readyRead as usual: for the request that came with a connection just accepted.
    void readNow() { readSocket(); }

    // Closes at once, dropping what waits to be sent.
    void abort();
    // Reads no more and closes once everything written has been sent.
    void closeAfterWriting();

Q_SIGNALS:
    // New bytes wait to be read.
    void readyRead();
    // The connection ended: the peer closed it, it failed, or abort or closeAfterWriting
    // ended it. Emitted once, always from the event loop, never inside a call of the owner;
    // bytes that arrived before the end were announced with readyRead first.
    void closed();

private:
    void readSocket();
    void writeSocket();
    // Sends queued bytes until the socket takes no more; false when the connection failed.
    bool sendQueued();
    void updateReadNotifier();
    void shutDown();

    int fd_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray in_;
    qsizetype inStart_ = 0;
    QByteArray out_;
    qsizetype outStart_ = 0;
    qsizetype readLimit_ = 0;
    bool closing_ = false;
};

} // namespace tzgm::platform
