#pragma once
// The virtual mouse: serves the device socket <runtime>/devices/NAME with the driver's three
// control codes, keeps the mouse's memory, and takes the control verbs (event, unplug, plug)
// on <runtime>/vmouse/NAME. Only processes of its own user are served. What a client can make
// it hold is bounded: the connections, a control line, the replies a client leaves unread, and
// the time a request may take to arrive.
#include "vmouse_state.h"

#include "platform/runtime/socket_listener.h"
#include "platform/runtime/socket_stream.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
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
        QPointer<platform::SocketStream> socket;
        std::uint32_t id;
    };

    void acceptDevice();
    void acceptControl();
    // True, with the connection closed, for one of another user or one that would go beyond
    // kConnectionLimit.
    bool refused(int fd, const platform::SocketListener::Peer& peer);
    // Starts the client's stall timer for a request begun, or stops it when none is.
    void watchForStall(platform::SocketStream* socket, bool partial, bool progressed);
    // Takes the client's requests no longer and ends its connection once control returns to
    // the event loop, so that no loop over clients or reads sees it vanish.
    void dropClient(platform::SocketStream* socket, const QString& why);
    // True (and the client dropped) when it has left more than kUnreadOutputLimit unread.
    bool dropWhenNotReading(platform::SocketStream* socket);
    void readDevice(platform::SocketStream* socket);
    void readControl(platform::SocketStream* socket);
    void handleRequest(platform::SocketStream* socket, std::uint32_t code, std::uint32_t id,
                       const QByteArray& input, std::uint32_t outLength);
    void handleCommand(platform::SocketStream* socket, std::uint32_t id, const QByteArray& input,
                       std::uint32_t outLength);
    void handleMonitorTable(platform::SocketStream* socket, std::uint32_t id,
                            const QByteArray& input, std::uint32_t outLength);
    void cancelRead(platform::SocketStream* socket, std::uint32_t id);
    void deliverEvents();
    void refuse(platform::SocketStream* socket, std::uint32_t id, std::uint32_t code,
                std::uint32_t status);
    void reply(platform::SocketStream* socket, std::uint32_t id, std::uint32_t status,
               const QByteArray& data);
    void restartSoon();
    bool listenOn(platform::SocketListener& listener, const QString& path, QString* error);
    void warn(const QString& message);

    QString name_;
    QString stateFolder_;
    QString devicePath_;
    QString controlPath_;
    VmouseState state_;
    platform::SocketListener device_{this};
    platform::SocketListener control_{this};
    VmouseLimits limits_;
    QSet<platform::SocketStream*> incoming_;        // device clients
    QHash<platform::SocketStream*, bool> controls_; // control clients; false once dropped
    std::deque<PendingRead> reads_;
    std::deque<std::uint16_t> events_;
    // Brings the device back after command 1; an unplug or plug from the control socket
    // cancels that, so the person's choice is not undone a moment later. The timer runs out
    // all the same and says in calls.log what it did.
    QTimer restart_;
    bool restartCancelled_ = false;
};

} // namespace tzgm::vmouse
