#include "platform/programs/window_message_server.h"

#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "platform/programs/window_message_local.h"
#include "platform/programs/window_message_protocol.h"
#include "platform/runtime/socket_stream.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include <unistd.h>

namespace tzgm::platform {
namespace {

// What is read ahead of the requests taken: a peer that streams faster than we answer is held
// back by the socket's own buffer instead of our memory.
constexpr qint64 kReadBufferSize = 256 * kWindowRequestSize;
// The listening servers of this process, for senders on a server's own thread (below).
std::mutex localMutex;
std::map<QString, WindowMessageServer*>& localServers() {
    static std::map<QString, WindowMessageServer*> servers;
    return servers;
}

} // namespace

WindowMessageServer::WindowMessageServer(QString windowClass, QObject* parent)
    : QObject(parent), windowClass_(std::move(windowClass)) {
    connect(&listener_, &SocketListener::incoming, this, &WindowMessageServer::acceptConnections);
}

WindowMessageServer::~WindowMessageServer() {
    *alive_ = false;
    close();
}

WindowMessageServer::ListenResult WindowMessageServer::listen(QString* error) {
    if (isListening()) {
        return ListenResult::Listening;
    }
    const QString path = windowSocketPath(windowClass_, error);
    if (path.isEmpty()) {
        return ListenResult::Failed;
    }
    switch (listener_.listen(path, error)) {
    case SocketListener::ListenResult::Listening:
        break;
    case SocketListener::ListenResult::AnotherInstance:
        return ListenResult::AnotherInstance;
    case SocketListener::ListenResult::Failed:
        return ListenResult::Failed;
    }
    path_ = path;
    {
        std::lock_guard lock(localMutex);
        localServers()[windowClass_] = this;
    }
    return ListenResult::Listening;
}

void WindowMessageServer::close() {
    if (listener_.isListening()) {
        {
            std::lock_guard lock(localMutex);
            const auto it = localServers().find(windowClass_);
            if (it != localServers().end() && it->second == this) {
                localServers().erase(it);
            }
        }
        listener_.close();
    }
    queue_.clear();
    queuedByProcess_.clear();
    queuedFromPeers_ = 0;
    ready_.clear();
    while (!connections_.empty()) {
        dropConnection(connections_.begin()->first);
    }
}

void WindowMessageServer::postFromAnyThread(std::uint32_t msg, std::int64_t wParam,
                                            std::int64_t lParam) {
    QMetaObject::invokeMethod(
        this,
        [this, msg, wParam, lParam] {
            if (!isListening()) {
                return;
            }
            queue_.push_back({nullptr, 0, static_cast<std::uint16_t>(WindowRequestKind::Post), msg,
                              wParam, lParam});
            // At once when the window is idle; otherwise the running dispatch, or the release
            // of held messages, comes to it after what waits already.
            dispatchQueued();
        },
        Qt::QueuedConnection);
}

void WindowMessageServer::holdMessages() {
    ++holds_;
}

void WindowMessageServer::releaseMessages() {
    if (holds_ > 0 && --holds_ == 0) {
        scheduleTurn();
    }
}

void WindowMessageServer::acceptConnections() {
    // The rest wait in the system's backlog, and the notifier calls again on the next turn:
    // clients that connect faster than we serve them cannot keep the loop here.
    for (std::size_t taken = 0; taken < limits_.acceptsPerTurn; ++taken) {
        SocketListener::Peer peer;
        const int fd = listener_.accept(&peer);
        if (fd < 0) {
            return;
        }
        // The folder and the socket are the user's own; a peer of another user got in only
        // through a mistake elsewhere and is turned away.
        if (peer.user != ::getuid()) {
            ::close(fd);
            continue;
        }
        // Accepting goes on past the cap: held connections must not lock a real sender out.
        if (connections_.size() >= limits_.connections && !makeRoom()) {
            ::close(fd);
            continue;
        }
        auto* connection = new SocketStream(fd, this);
        connection->setReadBufferSize(kReadBufferSize);
        auto* timer = new QTimer(connection);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, connection] { dropConnection(connection); });
        Client client;
        client.process = peer.process;
        client.lastActive = std::chrono::steady_clock::now();
        client.timer = timer;
        connections_[connection] = client;
        connect(connection, &SocketStream::readyRead, this,
                [this, connection] { readRequests(connection); });
        connect(connection, &SocketStream::closed, this,
                [this, connection] { dropConnection(connection); });
        // A request that came with the connection is taken now (readyRead); otherwise the
        // deadlines start.
        const QPointer<SocketStream> alive(connection);
        connection->readNow();
        if (alive && connection->bytesAvailable() == 0) {
            const auto it = connections_.find(connection);
            if (it != connections_.end()) {
                watchDeadlines(connection, it->second, false);
            }
        }
    }
}

bool WindowMessageServer::makeRoom() {
    // Idle connections go first, then those stuck in the middle of a request; of each kind the
    // one quiet the longest. A send waiting for its handler is never given up.
    SocketStream* victim = nullptr;
    bool victimIdle = false;
    std::chrono::steady_clock::time_point victimActive;
    for (const auto& [connection, client] : connections_) {
        if (client.awaitingReply) {
            continue;
        }
        const bool idle = connection->bytesAvailable() == 0;
        if (!victim || (idle && !victimIdle) ||
            (idle == victimIdle && client.lastActive < victimActive)) {
            victim = connection;
            victimIdle = idle;
            victimActive = client.lastActive;
        }
    }
    if (!victim) {
        return false;
    }
    dropConnection(victim);
    return true;
}

void WindowMessageServer::readRequests(SocketStream* connection) {
    bool progressed = false;
    for (std::size_t taken = 0;; ++taken) {
        const auto it = connections_.find(connection);
        if (it == connections_.end()) {
            return;
        }
        Client& client = it->second;
        if (client.awaitingReply ||
            connection->bytesAvailable() < static_cast<qint64>(kWindowRequestSize)) {
            watchDeadlines(connection, client, progressed);
            return;
        }
        if (taken == limits_.requestsPerTurn) {
            // Its turn is over: the others' come first.
            watchDeadlines(connection, client, progressed);
            if (!client.ready) {
                client.ready = true;
                ready_.push_back(connection);
            }
            scheduleTurn();
            return;
        }
        WindowRequestBytes bytes{};
        if (connection->read(reinterpret_cast<char*>(bytes.data()), bytes.size()) !=
            static_cast<qint64>(bytes.size())) {
            dropConnection(connection);
            return;
        }
        progressed = true;
        client.lastActive = std::chrono::steady_clock::now();
        const auto request = decodeWindowRequest(bytes.data());
        if (!request) {
            // Not our protocol: nothing that follows can be framed, so the peer goes.
            dropConnection(connection);
            return;
        }
        if (request->reserved != 0) {
            if (!reply(connection, kErrorInvalidParameter, 0)) {
                return;
            }
            continue;
        }
        const auto kind = static_cast<WindowRequestKind>(request->kind);
        if (kind != WindowRequestKind::Send && kind != WindowRequestKind::Post &&
            kind != WindowRequestKind::BringToFront) {
            if (!reply(connection, kErrorInvalidFunction, 0)) {
                return;
            }
            continue;
        }
        const pid_t process = client.process;
        if (!admit(process)) {
            // A flood of one process would otherwise stand before every other sender's
            // message; refused at once, a send of it fails as a post to a full queue does.
            if (!reply(connection, kErrorNotEnoughQuota, 0)) {
                return;
            }
            continue;
        }
        queue_.push_back(
            {connection, process, request->kind, request->msg, request->wParam, request->lParam});
        ++queuedByProcess_[process];
        ++queuedFromPeers_;
        scheduleTurn();
        if (kind == WindowRequestKind::Post) {
            if (!reply(connection, kErrorSuccess, 0)) {
                return;
            }
            continue;
        }
        // admit() may have answered another connection, but never this one: the client
        // found again in case that reply dropped a connection (the map stays valid).
        connections_.at(connection).awaitingReply = true; // the next request waits for it
    }
}

void WindowMessageServer::watchDeadlines(SocketStream* connection, Client& client,
                                         bool progressed) {
    if (client.awaitingReply) {
        client.timer->stop();
        client.deadline = Deadline::None;
        return;
    }
    if (connection->bytesAvailable() > 0) {
        // The time runs from the first byte of each request, so a trickle cannot hold it open.
        if (client.deadline != Deadline::Request || progressed) {
            client.timer->start(limits_.requestDeadline);
            client.deadline = Deadline::Request;
        }
        return;
    }
    client.timer->start(limits_.idleDeadline);
    client.deadline = Deadline::Idle;
}

void WindowMessageServer::dropConnection(SocketStream* connection) {
    const auto it = connections_.find(connection);
    if (it == connections_.end()) {
        return;
    }
    it->second.timer->stop();
    if (it->second.ready) {
        std::erase(ready_, connection);
    }
    connections_.erase(it);
    // Queued messages of a sender that went are still handled, as on Windows; only their
    // answers have nowhere to go.
    for (Pending& p : queue_) {
        if (p.connection == connection) {
            p.connection = nullptr;
        }
    }
    connection->disconnect(this);
    connection->abort();
    // Now rather than later: a loop that accepts and drops thousands of connections before it
    // returns to the event loop would otherwise hold all their buffers. Nothing of the stream
    // runs on after this: its own signals (readyRead, closed, the timer's) guard against it.
    delete connection;
}

bool WindowMessageServer::reply(SocketStream* connection, std::uint32_t status,
                                std::int64_t result) {
    WindowReply r;
    r.status = status;
    r.result = result;
    const auto bytes = encodeWindowReply(r);
    // Out now, in this call: the next handler may run long without returning to the event loop.
    if (!connection->write(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        dropConnection(connection); // writing found the peer gone
        return false;
    }
    // What the system took is on its way; only what stays behind with us is left unread.
    if (connection->bytesToWrite() > limits_.unreadReplyBytes) {
        dropConnection(connection);
        return false;
    }
    return true;
}

bool WindowMessageServer::admit(pid_t process) {
    const auto mine = queuedByProcess_.find(process);
    const std::size_t held = mine == queuedByProcess_.end() ? 0 : mine->second;
    if (held >= limits_.queueShare) {
        return false;
    }
    if (queuedFromPeers_ < limits_.queueLimit) {
        return true;
    }
    // Full: the process holding the most gives up its oldest message, when it holds more than
    // this one. So the shares even out, and one with nothing queued always gets in.
    const auto heaviest =
        std::max_element(queuedByProcess_.begin(), queuedByProcess_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (heaviest == queuedByProcess_.end() || heaviest->second <= held) {
        return false;
    }
    shedOldestOf(heaviest->first);
    return true;
}

void WindowMessageServer::shedOldestOf(pid_t process) {
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [process](const Pending& p) { return p.process == process; });
    if (it == queue_.end()) {
        return;
    }
    const Pending shed = *it;
    queue_.erase(it);
    countOut(process);
    if (shed.kind == static_cast<std::uint16_t>(WindowRequestKind::Post) || !shed.connection) {
        return; // a post was answered when queued
    }
    // A send is answered as if the queue had been full when it came, and its connection's
    // next requests are read in a later turn.
    const auto client = connections_.find(shed.connection);
    if (client == connections_.end()) {
        return;
    }
    client->second.awaitingReply = false;
    if (reply(shed.connection, kErrorNotEnoughQuota, 0) && !client->second.ready) {
        client->second.ready = true;
        ready_.push_back(shed.connection);
        scheduleTurn();
    }
}

void WindowMessageServer::countOut(pid_t process) {
    if (const auto share = queuedByProcess_.find(process); share != queuedByProcess_.end()) {
        --queuedFromPeers_;
        if (--share->second == 0) {
            queuedByProcess_.erase(share);
        }
    }
}

void WindowMessageServer::scheduleTurn() {
    if (turnScheduled_) {
        return;
    }
    turnScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            turnScheduled_ = false;
            serveTurn();
        },
        Qt::QueuedConnection);
}

void WindowMessageServer::serveTurn() {
    // Those waiting now, each once; one that still has requests goes to the back again.
    for (std::size_t n = ready_.size(); n > 0 && !ready_.empty(); --n) {
        SocketStream* connection = ready_.front();
        ready_.pop_front();
        connections_.at(connection).ready = false;
        readRequests(connection);
    }
    const std::shared_ptr<bool> alive = alive_;
    dispatchQueued();
    if (!*alive) {
        return;
    }
    if (!ready_.empty() || (!queue_.empty() && !dispatching_ && holds_ == 0)) {
        scheduleTurn();
    }
}

bool WindowMessageServer::deliverLocally(std::uint16_t kind, std::uint32_t msg, std::int64_t wParam,
                                         std::int64_t lParam, std::int64_t* result,
                                         std::uint32_t* status) {
    *result = 0;
    *status = kErrorSuccess;
    if (kind == static_cast<std::uint16_t>(WindowRequestKind::Post) || dispatching_ || holds_ > 0 ||
        !queue_.empty()) {
        // Its turn comes after what waits already. A send cannot wait for it on this very
        // thread: it fails as a send to a busy window of another thread does, and the
        // message is still handled in its turn.
        queue_.push_back({nullptr, 0, kind, msg, wParam, lParam});
        scheduleTurn();
        if (kind != static_cast<std::uint16_t>(WindowRequestKind::Post)) {
            *status = kErrorTimeout;
        }
        return true;
    }
    // Idle: the handler runs at once, as a window procedure does for a send from its own
    // thread.
    dispatching_ = true;
    const std::shared_ptr<bool> alive = alive_;
    try {
        if (kind == static_cast<std::uint16_t>(WindowRequestKind::BringToFront)) {
            if (frontHandler_) {
                frontHandler_();
            }
        } else if (messageHandler_) {
            *result = messageHandler_(msg, wParam, lParam);
        }
    } catch (...) {
        *result = 0;
        *status = kErrorGenFailure;
    }
    if (*alive) {
        dispatching_ = false;
        if (!queue_.empty()) {
            scheduleTurn();
        }
    }
    return true;
}

bool deliverToLocalWindow(const QString& windowClass, std::uint16_t kind, std::uint32_t msg,
                          std::int64_t wParam, std::int64_t lParam, std::int64_t* result,
                          std::uint32_t* status) {
    WindowMessageServer* server = nullptr;
    {
        std::lock_guard lock(localMutex);
        const auto it = localServers().find(windowClass);
        if (it == localServers().end() || it->second->thread() != QThread::currentThread()) {
            return false;
        }
        server = it->second;
    }
    // Only this thread closes or destroys that server, so it stays valid from here on.
    return server->deliverLocally(kind, msg, wParam, lParam, result, status);
}

void WindowMessageServer::dispatchQueued() {
    if (dispatching_ || holds_ > 0) {
        return; // the running loop below, or releaseMessages, takes them in turn
    }
    dispatching_ = true;
    const std::shared_ptr<bool> alive = alive_;
    for (std::size_t handled = 0;
         !queue_.empty() && holds_ == 0 && handled < limits_.messagesPerTurn; ++handled) {
        const Pending item = queue_.front();
        queue_.pop_front();
        countOut(item.process);
        QPointer<SocketStream> connection = item.connection;
        std::uint32_t status = kErrorSuccess;
        std::int64_t result = 0;
        try {
            if (item.kind == static_cast<std::uint16_t>(WindowRequestKind::BringToFront)) {
                if (frontHandler_) {
                    frontHandler_();
                }
            } else if (messageHandler_) {
                result = messageHandler_(item.msg, item.wParam, item.lParam);
            }
        } catch (...) {
            status = kErrorGenFailure;
            result = 0;
        }
        if (!*alive) {
            return; // the handler destroyed the window
        }
        if (item.kind == static_cast<std::uint16_t>(WindowRequestKind::Post) || !connection) {
            continue;
        }
        const auto it = connections_.find(connection.data());
        if (it == connections_.end()) {
            continue;
        }
        it->second.awaitingReply = false;
        // Its next requests are read in its next turn, behind those already waiting.
        if (reply(connection.data(), status, result) && !it->second.ready) {
            it->second.ready = true;
            ready_.push_back(connection.data());
        }
    }
    dispatching_ = false;
    if (!queue_.empty() || !ready_.empty()) {
        scheduleTurn();
    }
}

} // namespace tzgm::platform
