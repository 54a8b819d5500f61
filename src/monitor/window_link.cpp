/*
 * Carries fixed-size little-endian messages between programs over a local socket named after the
 * window class. On the client side, post, send and front requests go through Call, which opens a
 * fresh connection, writes one 32-byte request and blocks until a 24-byte reply, a timeout or a
 * disconnect. On the serving side, Accept registers each connection, Read cuts its bytes into
 * requests, and Enqueue and Dispatch run the handler for one message after another. The queue and
 * the per-connection buffers have no lock, so they belong to the window's thread; PostToSelf is
 * the way in from other threads.
 */
#include "monitor/window_link.h"

#include "platform/runtime_dir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMetaObject>
#include <QtEndian>

#include <exception>

namespace tzgm::monitor {

namespace {

constexpr std::uint32_t kRequestMagic = 0x4D5A4757; // "WGZM"
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kKindSend = 1;
constexpr std::uint16_t kKindPost = 2;
constexpr std::uint16_t kKindFront = 3;
constexpr std::uint16_t kKindReply = 0x81;
constexpr int kRequestSize = 32;
constexpr int kReplySize = 24;
constexpr int kPeerWaitMs = 5000;
constexpr int kProbeConnectMs = 1000;

template <typename T> void put(QByteArray& out, int offset, T value) {
    qToLittleEndian(value, out.data() + offset);
}
template <typename T> T get(const QByteArray& in, int offset) {
    return qFromLittleEndian<T>(in.constData() + offset);
}

// Bytes 12 to 15 stay zero, which puts the two 64-bit values at offsets 16 and 24. Any change to
// the layout has to be made in Read as well, which takes the same offsets apart.
QByteArray Request(std::uint16_t kind, const WindowMessage& message) {
    QByteArray out(kRequestSize, '\0');
    put<std::uint32_t>(out, 0, kRequestMagic);
    put<std::uint16_t>(out, 4, kVersion);
    put<std::uint16_t>(out, 6, kind);
    put<std::uint32_t>(out, 8, message.Msg);
    put<std::int64_t>(out, 16, message.WParam);
    put<std::int64_t>(out, 24, message.LParam);
    return out;
}

QByteArray Reply(std::uint32_t status, std::int64_t result) {
    QByteArray out(kReplySize, '\0');
    put<std::uint32_t>(out, 0, kRequestMagic);
    put<std::uint16_t>(out, 4, kVersion);
    put<std::uint16_t>(out, 6, kKindReply);
    put<std::uint32_t>(out, 8, status);
    put<std::int64_t>(out, 16, result);
    return out;
}

// Blocks the calling thread without running its event loop, for up to 1 s to connect, 5 s to write
// and 5 s for the reply, 11 s in all. A window that calls its own class on its own thread
// therefore cannot answer and gets a timeout.
std::uint32_t Call(const QString& WindowClass, std::uint16_t kind, const WindowMessage& message,
                   std::int64_t* result) {
    const QString path = WindowSocketPath(WindowClass);
    if (path.isEmpty()) {
        return kErrorInvalidWindowHandle;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kProbeConnectMs)) {
        return kErrorInvalidWindowHandle;
    }
    socket.write(Request(kind, message));
    if (!socket.waitForBytesWritten(kPeerWaitMs)) {
        return kErrorTimeout;
    }
    QByteArray reply;
    // One deadline covers the whole reply, so a peer that sends it byte by byte gets no fresh 5 s
    // for each piece.
    QDeadlineTimer deadline(kPeerWaitMs);
    while (reply.size() < kReplySize) {
        // Bytes already buffered are taken first, because waitForReadyRead waits for new data
        // only. When the wait fails, the socket state tells a slow window, still connected, from
        // one that went away.
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return socket.state() == QLocalSocket::ConnectedState ? kErrorTimeout
                                                                  : kErrorInvalidWindowHandle;
        }
        reply += socket.read(kReplySize - reply.size());
    }
    if (get<std::uint32_t>(reply, 0) != kRequestMagic ||
        get<std::uint16_t>(reply, 6) != kKindReply) {
        return kErrorInvalidFunction;
    }
    // Reached only with a well-formed reply; on the earlier returns the caller's result keeps its
    // old value.
    if (result) {
        *result = get<std::int64_t>(reply, 16);
    }
    return get<std::uint32_t>(reply, 8);
}

} // namespace

QString WindowSocketPath(const QString& WindowClass) {
    const QString dir = platform::runtimeSubdir(QStringLiteral("windows"));
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + WindowClass;
}

MessageWindow::MessageWindow(QObject* parent) : QObject(parent), server_(this) {
    connect(&server_, &QLocalServer::newConnection, this, &MessageWindow::Accept);
}

MessageWindow::~MessageWindow() {
    Close();
    // The connections are the server's children and go after the members: first cut them off
    // from the table they report to.
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
        socket->disconnect(this);
    }
    incoming_.clear();
}

bool MessageWindow::Listen(const QString& WindowClass, QString* error) {
    const QString path = WindowSocketPath(WindowClass);
    if (path.isEmpty()) {
        *error = QStringLiteral("the runtime folder cannot be used");
        return false;
    }
    // Removing first would take the name from a live window.
    if (FindWindowOfClass(WindowClass)) {
        *error = QStringLiteral("a window of class %1 already answers").arg(WindowClass);
        return false;
    }
    // A socket file left behind by a program that died would make listen fail. The probe above got
    // no answer, so the name can be cleared. The access option must be set before listen, as it
    // decides who may connect to the new socket.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(path)) {
        *error = server_.errorString();
        return false;
    }
    path_ = path;
    return true;
}

// Stops new connections only; those already accepted stay open and can still deliver requests. A
// second call does nothing, so the destructor may follow an explicit Close.
void MessageWindow::Close() {
    if (server_.isListening()) {
        server_.close();
        // QLocalServer::close removes the socket file only when it made it.
        QFile::remove(path_);
    }
}

void MessageWindow::PostToSelf(const WindowMessage& message) {
    // With this window as the context object, the call runs on its thread and is dropped if the
    // window is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            Enqueue({message, nullptr, false});
        },
        Qt::QueuedConnection);
}

void MessageWindow::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        incoming_.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            incoming_.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected raise no further signal, so they are
        // read here once.
        Read(socket);
    }
}

// A request may arrive in pieces or several at once: with 40 bytes buffered, the first 32 are
// handled and 8 wait for the next readyRead.
void MessageWindow::Read(QLocalSocket* socket) {
    QByteArray& buffer = incoming_[socket];
    buffer += socket->readAll();
    while (buffer.size() >= kRequestSize) {
        const QByteArray request = buffer.left(kRequestSize);
        buffer.remove(0, kRequestSize);
        if (get<std::uint32_t>(request, 0) != kRequestMagic ||
            get<std::uint16_t>(request, 4) != kVersion) {
            // The buffer reference points into this entry, so nothing may use it after the
            // removal. The abort raises disconnected, whose slot finds no entry left and schedules
            // the socket's deletion.
            incoming_.remove(socket);
            socket->abort();
            return;
        }
        const std::uint16_t kind = get<std::uint16_t>(request, 6);
        const WindowMessage message{get<std::uint32_t>(request, 8), get<std::int64_t>(request, 16),
                                    get<std::int64_t>(request, 24)};
        switch (kind) {
        case kKindSend:
            Enqueue({message, socket, true});
            break;
        case kKindPost:
            socket->write(Reply(0, 0));
            Enqueue({message, nullptr, false});
            break;
        case kKindFront:
            if (front_) {
                front_();
            }
            socket->write(Reply(0, 0));
            break;
        default:
            socket->write(Reply(kErrorInvalidFunction, 0));
            break;
        }
    }
}

// With no handler running, the message is handled before this returns; otherwise it is only
// queued.
void MessageWindow::Enqueue(Pending pending) {
    queue_.push_back(std::move(pending));
    Dispatch();
}

void MessageWindow::Dispatch() {
    if (dispatching_) {
        return; // the running handler's loop below takes it next
    }
    dispatching_ = true;
    while (!queue_.empty()) {
        // Taken off the queue before the handler runs, since a handler that pumps events can
        // append more, which this same loop then picks up.
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        std::int64_t result = 0;
        try {
            if (handler_) {
                result = handler_(next.message);
            }
        } catch (const std::exception& e) {
            // One failing message must not stop the window from taking the next.
            qWarning("message 0x%x failed: %s", next.message.Msg, e.what());
        }
        ++handled_;
        // The pointer becomes null once the sender's socket is deleted, and the result is then
        // dropped. Without a handler, or after a caught exception, the sender gets status 0 and
        // result 0.
        if (next.sent && next.replyTo) {
            next.replyTo->write(Reply(0, result));
        }
    }
    dispatching_ = false;
}

// Sends nothing; the serving side just sees a connection that closes again.
bool FindWindowOfClass(const QString& WindowClass) {
    const QString path = WindowSocketPath(WindowClass);
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(kProbeConnectMs);
}

std::uint32_t PostMessageToClass(const QString& WindowClass, const WindowMessage& message) {
    return Call(WindowClass, kKindPost, message, nullptr);
}

std::uint32_t SendMessageToClass(const QString& WindowClass, const WindowMessage& message,
                                 std::int64_t* result) {
    return Call(WindowClass, kKindSend, message, result);
}

std::uint32_t BringWindowOfClassToFront(const QString& WindowClass) {
    return Call(WindowClass, kKindFront, {}, nullptr);
}

} // namespace tzgm::monitor
