#pragma once
// The virtual mouse: serves the device socket <runtime>/devices/NAME with the driver's three
// control codes, keeps the mouse's memory, and takes the control verbs (event, unplug, plug)
// on <runtime>/vmouse/NAME. Only processes of its own user are served. What a client can make
// it hold is bounded: the connections, a control line, the replies a client leaves unread, and
// the time a request may take to arrive.
#include "vmouse_state.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>

namespace tzgm::vmouse {

// At most this many device and control connections at once; more are closed on arrival.
inline constexpr int kConnectionLimit = 64;
// A control line longer than this ends its connection.
inline constexpr qint64 kControlLineLimit = 4096;
// A client that leaves more than this of its replies unread is dropped.
inline constexpr qint64 kUnreadOutputLimit = 1024 * 1024;

struct VmouseLimits {
    // A request (or control line) begun must arrive whole within this time.
    int requestTimeoutMs = 5000;
    // calls.log is moved to calls.log.1 before it grows beyond this.
    qint64 callsLogLimit = 1024 * 1024;
};

class VirtualMouse : public QObject {
    Q_OBJECT
public:
    VirtualMouse(QString name, QString stateFolder, VmouseLimits limits = {},
                 QObject* parent = nullptr);
    ~VirtualMouse() override;

    // Opens the state and starts serving; false and *error when it cannot.
    bool start(QString* error);
    // Leaves: pending reads end with 1167, every handle is dropped, the socket disappears.
    void unplug();
    bool plug(QString* error);
    void injectEvents(const QList<std::uint16_t>& ids);

private:
    struct PendingRead {
        QPointer<QLocalSocket> socket;
        std::uint32_t id;
    };

    void acceptDevice();
    void acceptControl();
    // Closes a connection of another user or one that would go beyond kConnectionLimit;
    // true when it did.
    bool refused(QLocalSocket* socket);
    // Starts the client's stall timer for a request begun, or stops it when none is.
    void watchForStall(QLocalSocket* socket, bool partial, bool progressed);
    // Takes the client's requests no longer and ends its connection once control returns to
    // the event loop, so that no loop over clients or reads sees it vanish.
    void dropClient(QLocalSocket* socket, const QString& why);
    // True (and the client dropped) when it has left more than kUnreadOutputLimit unread.
    bool dropWhenNotReading(QLocalSocket* socket);
    void readDevice(QLocalSocket* socket);
    void readControl(QLocalSocket* socket);
    void handleRequest(QLocalSocket* socket, std::uint32_t code, std::uint32_t id,
                       const QByteArray& input, std::uint32_t outLength);
    void handleCommand(QLocalSocket* socket, std::uint32_t id, const QByteArray& input,
                       std::uint32_t outLength);
    void handleMonitorTable(QLocalSocket* socket, std::uint32_t id, const QByteArray& input,
                            std::uint32_t outLength);
    void cancelRead(QLocalSocket* socket, std::uint32_t id);
    void deliverEvents();
    void refuse(QLocalSocket* socket, std::uint32_t id, std::uint32_t code, std::uint32_t status);
    void reply(QLocalSocket* socket, std::uint32_t id, std::uint32_t status,
               const QByteArray& data);
    void restartSoon();
    bool listenOn(QLocalServer& server, const QString& path, QString* error);
    void warn(const QString& message);

    QString name_;
    QString stateFolder_;
    QString devicePath_;
    QString controlPath_;
    VmouseState state_;
    QLocalServer device_;
    QLocalServer control_;
    VmouseLimits limits_;
    QHash<QLocalSocket*, QByteArray> incoming_; // device clients with their unfinished request
    QHash<QLocalSocket*, bool> controls_;       // control clients; false once dropped
    std::deque<PendingRead> reads_;
    std::deque<std::uint16_t> events_;
    // Brings the device back after command 1; an unplug or plug from the control socket
    // cancels that, so the person's choice is not undone a moment later. The timer runs out
    // all the same and says in calls.log what it did.
    QTimer restart_;
    bool restartCancelled_ = false;
};

} // namespace tzgm::vmouse
