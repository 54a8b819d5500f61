#pragma once
// Window messages between the two programs: each main window serves the socket
// <runtime>/windows/<window class>; finding a window is a successful connect. A sent message
// waits for the handler's result, a posted one only until it is queued.
//
// The serving side hands messages to its handler one at a time: a message that arrives while
// a handler runs (a handler that pauses pumps events) waits its turn instead of running inside
// the handler it interrupted.
#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

class QLocalSocket;

namespace tzgm::monitor {

struct WindowMessage {
    std::uint32_t Msg = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
};

inline constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;
inline constexpr std::uint32_t kErrorTimeout = 1460;
inline constexpr std::uint32_t kErrorInvalidFunction = 1;

// The socket of a window class in the runtime folder; empty when that folder is unusable.
QString WindowSocketPath(const QString& WindowClass);

class MessageWindow : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::int64_t(const WindowMessage&)>;

    explicit MessageWindow(QObject* parent = nullptr);
    ~MessageWindow() override;

    // Serves the class's socket. False with *error when another live window of the class
    // answers there or the socket cannot be made; a socket nobody answers on is replaced.
    bool Listen(const QString& WindowClass, QString* error);
    void Close();
    QString SocketPath() const { return path_; }

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void SetBringToFrontHandler(std::function<void()> handler) { front_ = std::move(handler); }

    // Queues a message for this window from any thread; it is handled on the window's thread.
    void PostToSelf(const WindowMessage& message);

    // Messages handled so far (tests wait on it).
    int HandledCount() const { return handled_; }

private:
    struct Pending {
        WindowMessage message;
        QPointer<QLocalSocket> replyTo; // set for a sent message
        bool sent = false;
    };

    void Accept();
    void Read(QLocalSocket* socket);
    void Enqueue(Pending pending);
    void Dispatch();

    QLocalServer server_;
    QString path_;
    Handler handler_;
    std::function<void()> front_;
    QHash<QLocalSocket*, QByteArray> incoming_;
    std::deque<Pending> queue_;
    bool dispatching_ = false;
    int handled_ = 0;
};

// True when a window of the class answers.
bool FindWindowOfClass(const QString& WindowClass);
// 0 once queued, kErrorInvalidWindowHandle when no window of the class answers, kErrorTimeout
// when it did not reply within 5 s.
std::uint32_t PostMessageToClass(const QString& WindowClass, const WindowMessage& message);
// As above, once the handler has returned; *result gets its result.
std::uint32_t SendMessageToClass(const QString& WindowClass, const WindowMessage& message,
                                 std::int64_t* result = nullptr);
std::uint32_t BringWindowOfClassToFront(const QString& WindowClass);

} // namespace tzgm::monitor
