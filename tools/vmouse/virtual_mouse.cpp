#include "virtual_mouse.h"

#include "core/device/device_packet.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_protocol.h"
#include "platform/runtime/event_path_stamps.h"
#include "platform/runtime/runtime_dir.h"

#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <unistd.h>

namespace tzgm::vmouse {
namespace {

using namespace tzgm::platform;

// How long command 1 keeps the mouse away before it arrives again.
constexpr int kRestartAbsenceMs = 500;

QString codeText(std::uint32_t code) {
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(8, u'0');
}

std::uint16_t word(const QByteArray& bytes, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

bool allZero(const QByteArray& bytes, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (bytes[i] != '\0') {
            return false;
        }
    }
    return true;
}

// Checks a command packet; 0 when the device accepts it. Bytes a command leaves open must be
// zero, so a sender that fills the wrong byte is caught here.
std::uint32_t checkCommand(const QByteArray& p) {
    constexpr int cmd = offsetof(TDeviceCommandPacket, Command);
    constexpr int data = offsetof(TDeviceCommandPacket, Data);
    if (word(p, 0) != kDeviceGuardWord || p[2] != '\0') {
        return kErrorInvalidParameter;
    }
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(p[cmd + i]); };
    int usedCommandBytes = 0;
    switch (byte(0)) {
    case DEVICE_COMMAND_RESTART:
        usedCommandBytes = 3;
        break;
    case DEVICE_COMMAND_WRITE_BLOCK: {
        const int address = byte(1) | (byte(2) << 8);
        const int count = byte(3) | (byte(4) << 8);
        if (byte(5) != kWriteBlockMarker || byte(6) != kWriteBlockMarker ||
            byte(7) != kWriteBlockMarker || count > kCommandDataCapacity ||
            address + count > kMemorySize || !allZero(p, data + count, p.size())) {
            return kErrorInvalidParameter;
        }
        return kErrorSuccess;
    }
    case DEVICE_COMMAND_LED:
        usedCommandBytes = 6;
        break;
    case DEVICE_COMMAND_6:
        usedCommandBytes = byte(1) <= 1 ? 2 : 0;
        break;
    case DEVICE_COMMAND_PROFILE_STATE:
        usedCommandBytes = byte(1) <= 3 ? 2 : 0;
        break;
    case DEVICE_COMMAND_MODE_SLOT:
        usedCommandBytes = byte(1) <= 1 ? 2 : 0;
        break;
    default:
        break;
    }
    if (usedCommandBytes == 0 || !allZero(p, cmd + usedCommandBytes, p.size())) {
        return kErrorInvalidParameter;
    }
    return kErrorSuccess;
}

} // namespace

VirtualMouse::VirtualMouse(QString name, QString stateFolder, VmouseLimits limits, QObject* parent)
    : QObject(parent), name_(std::move(name)), stateFolder_(std::move(stateFolder)),
      state_(limits.callsLogLimit), limits_(limits) {
    connect(&device_, &QLocalServer::newConnection, this, &VirtualMouse::acceptDevice);
    connect(&control_, &QLocalServer::newConnection, this, &VirtualMouse::acceptControl);
    restart_.setSingleShot(true);
    restart_.setInterval(kRestartAbsenceMs);
    connect(&restart_, &QTimer::timeout, this, [this] {
        if (restartCancelled_) {
            state_.log(QStringLiteral("restart skipped: unplugged or plugged meanwhile"));
            return;
        }
        QString error;
        if (!plug(&error)) {
            warn(error);
            state_.log(QStringLiteral("restart failed"));
            return;
        }
        state_.log(QStringLiteral("restarted"));
    });
}

VirtualMouse::~VirtualMouse() {
    unplug();
    control_.close();
}

bool VirtualMouse::start(QString* error) {
    devicePath_ = deviceSocketPath(name_, error);
    if (devicePath_.isEmpty()) {
        return false;
    }
    controlPath_ = runtimeSocketPath(QStringLiteral("vmouse"), name_, error);
    if (controlPath_.isEmpty()) {
        return false;
    }
    if (!state_.open(stateFolder_, error)) {
        return false;
    }
    // The control socket first: it is what tells a second instance that this name is taken.
    return listenOn(control_, controlPath_, error) && plug(error);
}

bool VirtualMouse::plug(QString* error) {
    if (device_.isListening()) {
        return true;
    }
    return listenOn(device_, devicePath_, error);
}

void VirtualMouse::unplug() {
    for (const auto& read : reads_) {
        if (read.socket) {
            reply(read.socket, read.id, kErrorDeviceNotConnected, {});
        }
    }
    reads_.clear();
    device_.close();
    const auto sockets = incoming_.keys();
    incoming_.clear();
    for (QLocalSocket* socket : sockets) {
        // Replies already written go out before the connection ends; the socket is deleted
        // once it has disconnected, not before, or they would be lost.
        socket->flush();
        socket->disconnectFromServer();
    }
}

void VirtualMouse::injectEvents(const QList<std::uint16_t>& ids) {
    events_.insert(events_.end(), ids.begin(), ids.end());
    deliverEvents();
}

bool VirtualMouse::listenOn(QLocalServer& server, const QString& path, QString* error) {
    if (QFile::exists(path)) {
        // Only a socket nobody answers on may be taken over.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            *error = QStringLiteral("%1 is already served by a running program").arg(path);
            return false;
        }
        QLocalServer::removeServer(path);
    }
    if (!server.listen(path)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, server.errorString());
        return false;
    }
    return true;
}

bool VirtualMouse::refused(QLocalSocket* socket) {
    // The folders are the user's alone, but their modes can be loosened; the peer's user is
    // what decides, as it does for the window sockets.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &size) != 0 ||
        peer.uid != ::getuid()) {
        warn(QStringLiteral("refusing a connection of another user (uid %1)").arg(peer.uid));
    } else if (incoming_.size() + controls_.size() >= kConnectionLimit) {
        warn(QStringLiteral("refusing a connection: %1 are open already").arg(kConnectionLimit));
    } else {
        return false;
    }
    socket->abort();
    socket->deleteLater();
    return true;
}

void VirtualMouse::watchForStall(QLocalSocket* socket, bool partial, bool progressed) {
    auto* timer = socket->findChild<QTimer*>(QStringLiteral("stall"));
    if (!timer) {
        return;
    }
    if (!partial) {
        timer->stop();
    } else if (progressed || !timer->isActive()) {
        // The time runs from the first byte of each request, so a trickle cannot hold it open.
        timer->start(limits_.requestTimeoutMs);
    }
}

// Every client gets a stall timer of its own, ended with its socket.
static void addStallTimer(QLocalSocket* socket, std::function<void()> onStall) {
    auto* timer = new QTimer(socket);
    timer->setObjectName(QStringLiteral("stall"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, std::move(onStall));
}

void VirtualMouse::dropClient(QLocalSocket* socket, const QString& why) {
    warn(QStringLiteral("dropping a client: ") + why);
    incoming_.remove(socket);
    if (controls_.contains(socket)) {
        controls_[socket] = false;
    }
    QTimer::singleShot(0, socket, [socket] { socket->abort(); });
}

bool VirtualMouse::dropWhenNotReading(QLocalSocket* socket) {
    if (socket->bytesToWrite() <= kUnreadOutputLimit) {
        return false;
    }
    // What the system takes at once is not left unread; only what stays behind counts.
    socket->flush();
    if (socket->bytesToWrite() <= kUnreadOutputLimit) {
        return false;
    }
    dropClient(
        socket,
        QStringLiteral("it left more than %1 bytes of replies unread").arg(kUnreadOutputLimit));
    return true;
}

void VirtualMouse::acceptDevice() {
    while (QLocalSocket* socket = device_.nextPendingConnection()) {
        if (refused(socket)) {
            continue;
        }
        stampEventPath("vmouse-accept");
        incoming_.insert(socket, {});
        addStallTimer(socket, [this, socket] {
            if (incoming_.contains(socket)) {
                dropClient(socket, QStringLiteral("a request stayed unfinished for %1 ms")
                                       .arg(limits_.requestTimeoutMs));
            }
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readDevice(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            incoming_.remove(socket);
            std::erase_if(reads_, [socket](const PendingRead& r) { return r.socket == socket; });
            socket->deleteLater();
        });
    }
}

void VirtualMouse::readDevice(QLocalSocket* socket) {
    auto it = incoming_.find(socket);
    if (it == incoming_.end()) {
        return;
    }
    it->append(socket->readAll());
    bool progressed = false;
    while (it->size() >= static_cast<qsizetype>(kDeviceRequestHeaderSize)) {
        QByteArray& buffer = *it;
        const auto header =
            decodeRequestHeader(reinterpret_cast<const unsigned char*>(buffer.constData()));
        if (!header) {
            warn(QStringLiteral("dropping a connection that broke the wire protocol"));
            incoming_.remove(socket);
            socket->abort();
            return;
        }
        const qsizetype total = static_cast<qsizetype>(kDeviceRequestHeaderSize) +
                                static_cast<qsizetype>(header->inLength);
        if (buffer.size() < total) {
            break;
        }
        const QByteArray input = buffer.mid(kDeviceRequestHeaderSize, header->inLength);
        buffer.remove(0, total);
        progressed = true;
        if (header->op == kDeviceOpCancel) {
            cancelRead(socket, header->id);
        } else {
            handleRequest(socket, header->code, header->id, input, header->outLength);
        }
        // A command 1, an unplug or a reply left unread may have dropped this connection.
        it = incoming_.find(socket);
        if (it == incoming_.end()) {
            return;
        }
    }
    watchForStall(socket, !it->isEmpty(), progressed);
}

void VirtualMouse::handleRequest(QLocalSocket* socket, std::uint32_t code, std::uint32_t id,
                                 const QByteArray& input, std::uint32_t outLength) {
    switch (code) {
    case IOCTL_COMMAND_DATA:
        handleCommand(socket, id, input, outLength);
        return;
    case IOCTL_SET_MONITOR_UNIT:
        handleMonitorTable(socket, id, input, outLength);
        return;
    case IOCTL_GET_RETURN_DATA:
        if (outLength < kMonitorReturnDataSize) {
            refuse(socket, id, code, kErrorInsufficientBuffer);
            return;
        }
        state_.log(codeText(code) + QStringLiteral(" read"));
        reads_.push_back({socket, id});
        deliverEvents();
        return;
    default:
        refuse(socket, id, code, kErrorInvalidFunction);
    }
}

void VirtualMouse::handleCommand(QLocalSocket* socket, std::uint32_t id, const QByteArray& input,
                                 std::uint32_t outLength) {
    if (input.size() != static_cast<qsizetype>(kCommandPacketSize)) {
        refuse(socket, id, IOCTL_COMMAND_DATA, kErrorBadLength);
        return;
    }
    if (const auto status = checkCommand(input); status != kErrorSuccess) {
        refuse(socket, id, IOCTL_COMMAND_DATA, status);
        return;
    }
    stampEventPath("vmouse-command");
    constexpr int cmd = offsetof(TDeviceCommandPacket, Command);
    const QByteArray commandBytes = input.mid(cmd, 8);
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(commandBytes[i]); };
    QString line = codeText(IOCTL_COMMAND_DATA) + QLatin1Char(' ') + commandBytes.toHex();
    QString error;
    bool stored = true;
    DeviceSettings settings = state_.settings();
    switch (byte(0)) {
    case DEVICE_COMMAND_WRITE_BLOCK: {
        const int address = byte(1) | (byte(2) << 8);
        const int count = byte(3) | (byte(4) << 8);
        const QByteArray data = input.mid(offsetof(TDeviceCommandPacket, Data), count);
        line += QStringLiteral(" %1 %2").arg(address).arg(count);
        if (count > 0) {
            line += QLatin1Char(' ') + QString::fromLatin1(data.toHex());
        }
        stored = count == 0 || state_.writeMemory(address, data, &error);
        break;
    }
    case DEVICE_COMMAND_LED:
        for (int i = 0; i < 5; ++i) {
            settings.led[static_cast<std::size_t>(i)] = byte(i + 1);
        }
        stored = state_.saveSettings(settings, &error);
        break;
    case DEVICE_COMMAND_6:
        settings.command6 = byte(1);
        stored = state_.saveSettings(settings, &error);
        break;
    case DEVICE_COMMAND_PROFILE_STATE:
        settings.group = byte(1);
        stored = state_.saveSettings(settings, &error);
        break;
    case DEVICE_COMMAND_MODE_SLOT:
        settings.slot = byte(1);
        stored = state_.saveSettings(settings, &error);
        break;
    default:
        break;
    }
    if (!stored) {
        warn(error);
        refuse(socket, id, IOCTL_COMMAND_DATA, kErrorGenFailure);
        return;
    }
    state_.log(line);
    stampEventPath("vmouse-logged");
    reply(socket, id, kErrorSuccess, input.left(outLength));
    if (byte(0) == DEVICE_COMMAND_RESTART) {
        restartSoon();
    }
}

void VirtualMouse::handleMonitorTable(QLocalSocket* socket, std::uint32_t id,
                                      const QByteArray& input, std::uint32_t outLength) {
    if (input.size() != static_cast<qsizetype>(kMonitorUnitGroupSize)) {
        refuse(socket, id, IOCTL_SET_MONITOR_UNIT, kErrorBadLength);
        return;
    }
    const auto unitCount =
        static_cast<std::uint8_t>(input[offsetof(MONITOR_UNIT_GROUP, UnitCount)]);
    if (word(input, 0) != kDeviceGuardWord || unitCount > kMonitorUnitCapacity) {
        refuse(socket, id, IOCTL_SET_MONITOR_UNIT, kErrorInvalidParameter);
        return;
    }
    QString error;
    if (!state_.storeMonitorUnits(input, &error)) {
        warn(error);
        refuse(socket, id, IOCTL_SET_MONITOR_UNIT, kErrorGenFailure);
        return;
    }
    state_.log(codeText(IOCTL_SET_MONITOR_UNIT) + QLatin1Char(' ') + QString::number(input.size()));
    reply(socket, id, kErrorSuccess, input.left(outLength));
}

void VirtualMouse::cancelRead(QLocalSocket* socket, std::uint32_t id) {
    for (auto it = reads_.begin(); it != reads_.end(); ++it) {
        if (it->socket == socket && it->id == id) {
            reads_.erase(it);
            reply(socket, id, kErrorOperationAborted, {});
            return;
        }
    }
}

void VirtualMouse::deliverEvents() {
    while (!events_.empty() && !reads_.empty()) {
        const PendingRead read = reads_.front();
        reads_.pop_front();
        if (!read.socket) {
            continue;
        }
        MONITOR_RETURN_DATA data{};
        while (!events_.empty() && data.EntryCount < kMonitorReturnEntryCapacity) {
            data.Entries[data.EntryCount++].EventID = events_.front();
            events_.pop_front();
        }
        reply(read.socket, read.id, kErrorSuccess,
              QByteArray(reinterpret_cast<const char*>(&data), sizeof data));
        stampEventPath("vmouse-event-out");
    }
}

void VirtualMouse::refuse(QLocalSocket* socket, std::uint32_t id, std::uint32_t code,
                          std::uint32_t status) {
    state_.log(QStringLiteral("%1 error %2").arg(codeText(code)).arg(status));
    reply(socket, id, status, {});
}

void VirtualMouse::reply(QLocalSocket* socket, std::uint32_t id, std::uint32_t status,
                         const QByteArray& data) {
    if (!incoming_.contains(socket)) {
        return; // dropped, and about to be closed
    }
    DeviceReplyHeader header;
    header.id = id;
    header.status = status;
    header.returnedLength = static_cast<std::uint32_t>(data.size());
    const auto head = encodeReplyHeader(header);
    socket->write(reinterpret_cast<const char*>(head.data()), static_cast<qint64>(head.size()));
    socket->write(data);
    dropWhenNotReading(socket);
}

void VirtualMouse::restartSoon() {
    unplug();
    restartCancelled_ = false;
    restart_.start();
}

void VirtualMouse::acceptControl() {
    while (QLocalSocket* socket = control_.nextPendingConnection()) {
        if (refused(socket)) {
            continue;
        }
        controls_.insert(socket, true);
        // A full buffer without a line end is a line too long: the socket takes no more.
        socket->setReadBufferSize(kControlLineLimit);
        addStallTimer(socket, [this, socket] {
            if (controls_.value(socket)) {
                dropClient(socket, QStringLiteral("a control line stayed unfinished for %1 ms")
                                       .arg(limits_.requestTimeoutMs));
            }
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readControl(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            controls_.remove(socket);
            socket->deleteLater();
        });
    }
}

// One line per request: "event ID...", "unplug" or "plug"; the answer is "ok" or
// "error: <why>".
void VirtualMouse::readControl(QLocalSocket* socket) {
    bool progressed = false;
    while (controls_.value(socket) && socket->canReadLine()) {
        progressed = true;
        const QStringList words = QString::fromUtf8(socket->readLine())
                                      .simplified()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString answer = QStringLiteral("ok");
        const QString verb = words.value(0);
        if (verb == QLatin1String("event") && words.size() > 1) {
            stampEventPath("vmouse-control");
            QList<std::uint16_t> ids;
            for (qsizetype i = 1; i < words.size(); ++i) {
                bool ok = false;
                const uint id = words[i].toUInt(&ok, 0);
                if (!ok || id > 0xFFFF) {
                    answer = QStringLiteral("error: \"%1\" is not an event id (0 to 65535)")
                                 .arg(words[i]);
                    ids.clear();
                    break;
                }
                ids.append(static_cast<std::uint16_t>(id));
            }
            injectEvents(ids);
        } else if (verb == QLatin1String("unplug") && words.size() == 1) {
            restartCancelled_ = true;
            unplug();
        } else if (verb == QLatin1String("plug") && words.size() == 1) {
            restartCancelled_ = true;
            QString error;
            if (!plug(&error)) {
                answer = QStringLiteral("error: ") + error;
            }
        } else {
            answer =
                QStringLiteral("error: unknown request \"%1\"").arg(words.join(QLatin1Char(' ')));
        }
        socket->write(answer.toUtf8() + '\n');
        dropWhenNotReading(socket);
    }
    if (!controls_.value(socket)) {
        return;
    }
    if (socket->bytesAvailable() >= kControlLineLimit) {
        socket->write(QStringLiteral("error: a control line holds at most %1 bytes\n")
                          .arg(kControlLineLimit)
                          .toUtf8());
        socket->flush();
        dropClient(socket,
                   QStringLiteral("a control line longer than %1 bytes").arg(kControlLineLimit));
        return;
    }
    watchForStall(socket, socket->bytesAvailable() > 0, progressed);
}

void VirtualMouse::warn(const QString& message) {
    QTextStream(stderr) << "tzgm-vmouse: " << message << Qt::endl;
}

} // namespace tzgm::vmouse
