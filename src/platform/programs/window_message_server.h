#pragma once
// The receiving side of the window messages: what a main window's window procedure is on
// Windows. Each main window owns one server, which serves <runtime>/windows/<window class>
// (mode 0600) on the thread the server lives in.
//
// Messages are handled one at a time, in the order they arrived, on that thread. A message
// that arrives while a handler runs (a handler that pumps events in a pause, or one held by
// holdMessages) waits its turn in the queue; the handler is never entered twice. A sent
// message is answered with the handler's result once the handler has returned; a posted one
// is answered as soon as it is queued and handled later.
//
// A sender on the server's own thread cannot wait for the socket to be served: its requests
// go to the server directly. A send then runs the handler at once when the window is idle;
// when the window is busy (a handler runs, messages are held or wait), the message is queued
// and the send fails at once with 1460, as it would after waiting for a busy window.
//
// Any process of the user may connect, so what one client can make the window hold is
// bounded (window_message_limits.h): the connections, the time a request may take to arrive
// and a connection may sit idle, the replies it leaves unread, and its share of the queue.
// So is the work of one turn of the event loop: connections are served in turn, a few
// requests each, and a few dozen messages are handled before the loop turns again.
#include "platform/programs/window_message_limits.h"
#include "platform/runtime/socket_listener.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace tzgm::platform {

class SocketStream;

class WindowMessageServer : public QObject {
    Q_OBJECT
public:
    using MessageHandler =
        std::function<std::int64_t(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam)>;
    using BringToFrontHandler = std::function<void()>;

    enum class ListenResult {
        Listening,       // the socket is ours
        AnotherInstance, // a live window of this class answers: never taken from it
        Failed,          // see the error text
    };

    explicit WindowMessageServer(QString windowClass, QObject* parent = nullptr);
    ~WindowMessageServer() override;

    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    void setBringToFrontHandler(BringToFrontHandler handler) { frontHandler_ = std::move(handler); }
    // The defaults suit the programs; tests shorten the deadlines. Takes effect for
    // connections accepted from then on.
    void setLimits(const WindowServerLimits& limits) { limits_ = limits; }
    const WindowServerLimits& limits() const { return limits_; }

    // Takes the window class's socket. A socket of that class that nobody answers on was left
    // by a program that died and is replaced; one that answers belongs to a running instance.
    ListenResult listen(QString* error = nullptr);
    // Stops serving and removes the socket (only while it is still ours). Requests that were
    // queued but not yet handled are dropped; their senders see the window gone.
    void close();
    bool isListening() const { return listener_.isListening(); }
    const QString& windowClass() const { return windowClass_; }
    QString socketPath() const { return path_; }

    // PostMessage to this window from any thread of this process (a reader thread): the
    // message joins the window's queue on the window's own thread in a single hand-over, no
    // socket and no second turn of the event loop, and its handler runs there in its turn.
    // Dropped when the window no longer serves by then, as a post to a closed window fails.
    void postFromAnyThread(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam);

    // While held (calls nest), messages are queued and answered later: a window keeps a
    // sequence of its own (one that pumps events) from being interleaved with them.
    void holdMessages();
    void releaseMessages();

private:
    friend bool deliverToLocalWindow(const QString&, std::uint16_t, std::uint32_t, std::int64_t,
                                     std::int64_t, std::int64_t*, std::uint32_t*);
    bool deliverLocally(std::uint16_t kind, std::uint32_t msg, std::int64_t wParam,
                        std::int64_t lParam, std::int64_t* result, std::uint32_t* status);

    struct Pending {
        SocketStream* connection = nullptr; // null once the sender has gone
        pid_t process = 0;                  // the sending process; 0 for this thread's own
        std::uint16_t kind = 0;
        std::uint32_t msg = 0;
        std::int64_t wParam = 0;
        std::int64_t lParam = 0;
    };

    enum class Deadline { None, Request, Idle };

    struct Client {
        pid_t process = 0;
        // A send of it waits for its handler: its later requests are read only after that
        // reply, so replies leave in the order of the requests.
        bool awaitingReply = false;
        bool ready = false; // in ready_: whole requests wait to be read in its next turn
        std::chrono::steady_clock::time_point lastActive;
        QTimer* timer = nullptr; // owned by the connection
        Deadline deadline = Deadline::None;
    };

    void acceptConnections();
    // Drops the connection that does least, to take a new one past the cap; false when every
    // connection waits for its handler.
    bool makeRoom();
    // Reads, queues or refuses at most limits_.requestsPerTurn of the connection's requests;
    // one with more waiting joins the back of ready_ for a later turn.
    void readRequests(SocketStream* connection);
    // Runs the client's request deadline while a request is begun, its idle deadline while
    // nothing is under way, and neither while its send waits for the handler.
    void watchDeadlines(SocketStream* connection, Client& client, bool progressed);
    // Closes the connection and frees it at once: a flood of connections must not pile up
    // until the event loop gets round to deleting them.
    void dropConnection(SocketStream* connection);
    // False when the connection went: its peer is gone, or it left too much unread.
    bool reply(SocketStream* connection, std::uint32_t status, std::int64_t result);
    // Whether a message of the process may join the queue, making room for it as
    // window_message_limits.h says when the queue is full.
    bool admit(pid_t process);
    void shedOldestOf(pid_t process);
    void countOut(pid_t process);
    // One turn: the connections in ready_ in their order, a bounded number of requests each,
    // then a bounded number of queued messages; another turn follows while work is left.
    void scheduleTurn();
    void serveTurn();
    void dispatchQueued();

    QString windowClass_;
    QString path_;
    SocketListener listener_{this};
    MessageHandler messageHandler_;
    BringToFrontHandler frontHandler_;
    WindowServerLimits limits_;
    std::map<SocketStream*, Client> connections_;
    std::deque<Pending> queue_;
    // Queued messages per sending process, its own connections' and gone ones' alike.
    std::map<pid_t, std::size_t> queuedByProcess_;
    std::size_t queuedFromPeers_ = 0; // the sum of queuedByProcess_
    std::deque<SocketStream*> ready_;
    bool dispatching_ = false;
    bool turnScheduled_ = false;
    int holds_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tzgm::platform
