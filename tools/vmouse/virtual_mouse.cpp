/*
 * Plays the mouse and its driver over two local sockets, one for binary device requests and one
 * for control lines of text. Device bytes go from readDevice() through handleRequest() to a
 * handler, which uses state_ and answers through reply(). Reads wait in reads_ and injected ids in
 * events_; deliverEvents() pairs them whenever either grows. Membership in incoming_, or a true
 * value in controls_, marks a client as still served, and code that may have dropped a client
 * tests it before going on. start() must succeed before clients can connect.
 */
#include "virtual_mouse.h"

#include "core/device/device_packet.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_protocol.h"
#include "platform/runtime/event_path_stamps.h"
#include "platform/runtime/runtime_dir.h"

#include <QTextStream>
#include <QTimer>
#include <cstring>
#include <functional>

#include <unistd.h>

namespace tzgm::vmouse {

using platform::SocketListener;
using platform::SocketStream;

namespace {

using namespace tzgm::platform;

// How long command 1 keeps the mouse away before it arrives again.
constexpr int kRestartAbsenceMs = 500;

// Pads to eight digits: 0x1A2B becomes "0x00001A2B". The prefix is added apart from the digits, so
// its x stays small.
QString codeText(std::uint32_t code) {
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(8, u'0');
}

// Low byte first: the bytes 34 12 give 0x1234. The casts keep bytes of 0x80 and above from being
// sign-extended. The caller makes sure that at + 1 lies inside the array.
std::uint16_t word(const QByteArray& bytes, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// The range excludes its end, so from equal to to counts as zero.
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
    // The packet must have its full size, which handleCommand() has checked; the reads below do
    // not test bounds.
    constexpr int cmd = offsetof(TDeviceCommandPacket, Command);
    constexpr int data = offsetof(TDeviceCommandPacket, Data);
    if (word(p, 0) != kDeviceGuardWord || p[2] != '\0') {
        return kErrorInvalidParameter;
    }
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(p[cmd + i]); };
    // How many bytes from the command byte on may hold something. A value still 0 after the switch
    // means an unknown command or an argument out of range.
    int usedCommandBytes = 0;
    switch (byte(0)) {
    case DEVICE_COMMAND_RESTART:
        // The two bytes after the command byte may hold anything; the rest must be zero.
        usedCommandBytes = 3;
        break;
    case DEVICE_COMMAND_WRITE_BLOCK: {
        // Address and count are both low byte first. A block may end exactly at kMemorySize, and a
        // count of 0 passes. The data area beyond count must be zero.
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
        // The command byte and the five values that handleCommand() stores as led.
        usedCommandBytes = 6;
        break;
    case DEVICE_COMMAND_6:
        // An argument of 0 or 1 is accepted; 2 leaves the count at 0 and so fails below.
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
    // The check runs to the end of the packet, data area included. With a count of 2, everything
    // from the third command byte on must be zero.
    if (usedCommandBytes == 0 || !allZero(p, cmd + usedCommandBytes, p.size())) {
        return kErrorInvalidParameter;
    }
    return kErrorSuccess;
}

} // namespace

// Connects signals and prepares the restart timer; nothing listens until start() is called.
VirtualMouse::VirtualMouse(QString name, QString stateFolder, VmouseLimits limits, QObject* parent)
    : QObject(parent), name_(std::move(name)), stateFolder_(std::move(stateFolder)),
      state_(limits.callsLogLimit), limits_(limits) {
    connect(&device_, &SocketListener::incoming, this, &VirtualMouse::acceptDevice);
    connect(&control_, &SocketListener::incoming, this, &VirtualMouse::acceptControl);
    restart_.setSingleShot(true);
    restart_.setInterval(kRestartAbsenceMs);
    connect(&restart_, &QTimer::timeout, this, [this] {
        // A control request sets this flag and lets the timer run on, so that the skipped restart
        // still leaves a line in the log.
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
    // Does no harm after an earlier unplug(): the reads and clients are gone by then, and there is
    // nothing left to answer.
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
    // The state is opened before either socket listens, so the first request already finds memory,
    // settings and log in place.
    if (!state_.open(stateFolder_, error)) {
        return false;
    }
    // The control socket first: it is what tells a second instance that this name is taken.
    return listenOn(control_, controlPath_, error) && plug(error);
}

bool VirtualMouse::plug(QString* error) {
    // Plugging in a mouse that is already there succeeds and changes nothing, so a repeated "plug"
    // is answered with "ok".
    if (device_.isListening()) {
        return true;
    }
    return listenOn(device_, devicePath_, error);
}

// The order matters: waiting reads are answered while their sockets are still in incoming_,
// because reply() discards what is meant for others. Control clients are left alone, or "plug"
// could not follow. Events not yet delivered stay queued for a read after the next plug().
void VirtualMouse::unplug() {
    for (const auto& read : reads_) {
        if (read.socket) {
            reply(read.socket, read.id, kErrorDeviceNotConnected, {});
        }
    }
    reads_.clear();
    device_.close();
    // Works on a copy of the set, because the closed handler removes sockets from incoming_.
    const auto sockets = incoming_.values();
    incoming_.clear();
    for (SocketStream* socket : sockets) {
        // Replies already written go out before the connection ends; the socket is deleted
        // once it has closed, not before, or they would be lost.
        socket->closeAfterWriting();
    }
}

void VirtualMouse::injectEvents(const QList<std::uint16_t>& ids) {
    // Ids are queued even when no read is waiting or the device is unplugged. An empty list
    // changes nothing.
    events_.insert(events_.end(), ids.begin(), ids.end());
    deliverEvents();
}

bool VirtualMouse::listenOn(SocketListener& listener, const QString& path, QString* error) {
    QString why;
    switch (listener.listen(path, &why)) {
    case SocketListener::ListenResult::Listening:
        return true;
    // Reported apart from other failures, so that the user learns that the name is taken.
    case SocketListener::ListenResult::AnotherInstance:
        *error = QStringLiteral("%1 is already served by a running program").arg(path);
        return false;
    case SocketListener::ListenResult::Failed:
        break;
    }
    *error = QStringLiteral("cannot listen on %1: %2").arg(path, why);
    return false;
}

// Decides about a fresh descriptor. On true it has been closed here and the caller must forget it;
// on false the caller still owns it.
bool VirtualMouse::refused(int fd, const SocketListener::Peer& peer) {
    // The folders are the user's alone, but their modes can be loosened; the peer's user is
    // what decides, as it does for the window sockets.
    if (peer.user != ::getuid()) {
        warn(QStringLiteral("refusing a connection of another user (uid %1)").arg(peer.user));
    } else if (incoming_.size() + controls_.size() >= kConnectionLimit) {
        // Device and control connections share one limit, so many of one kind leave less room for
        // the other.
        warn(QStringLiteral("refusing a connection: %1 are open already").arg(kConnectionLimit));
    } else {
        return false;
    }
    ::close(fd);
    return true;
}

// Called after the buffered input has been worked through. partial says that an unfinished request
// is left over, progressed that at least one was completed in this pass.
void VirtualMouse::watchForStall(SocketStream* socket, bool partial, bool progressed) {
    auto* timer = socket->findChild<QTimer*>(QStringLiteral("stall"));
    if (!timer) {
        return;
    }
    if (!partial) {
        // A completed request means that the leftover bytes belong to a new one, which gets the
        // full time. Otherwise a running timer is left alone: with a limit of 1000 ms, bytes
        // arriving at 0 and at 900 ms still run out at 1000.
        timer->stop();
    } else if (progressed || !timer->isActive()) {
        // The time runs from the first byte of each request, so a trickle cannot hold it open.
        timer->start(limits_.requestTimeoutMs);
    }
}

// Every client gets a stall timer of its own, ended with its socket.
static void addStallTimer(SocketStream* socket, std::function<void()> onStall) {
    auto* timer = new QTimer(socket);
    // watchForStall() finds the timer by this name, so the two must agree.
    timer->setObjectName(QStringLiteral("stall"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, std::move(onStall));
}

// Stops serving a client at once and closes it a little later. Taking it out of incoming_, or
// setting its entry in controls_ to false, makes the read loops stop and the stall handlers ignore
// it.
void VirtualMouse::dropClient(SocketStream* socket, const QString& why) {
    warn(QStringLiteral("dropping a client: ") + why);
    incoming_.remove(socket);
    if (controls_.contains(socket)) {
        // The entry stays until the closed signal removes it, and until then the connection still
        // counts towards the limit.
        controls_[socket] = false;
    }
    // Left to the event loop because callers further up are still using the socket or walking
    // through reads_. With the socket as context, the call lapses if the socket is deleted first.
    QTimer::singleShot(0, socket, [socket] { socket->abort(); });
}

bool VirtualMouse::dropWhenNotReading(SocketStream* socket) {
    // Writes go to the system at once: what it took is not left unread, only what stays
    // behind counts.
    if (socket->bytesToWrite() <= kUnreadOutputLimit) {
        return false;
    }
    dropClient(
        socket,
        QStringLiteral("it left more than %1 bytes of replies unread").arg(kUnreadOutputLimit));
    return true;
}

void VirtualMouse::acceptDevice() {
    SocketListener::Peer peer;
    // Takes connections until accept() has none left, since one signal may stand for several.
    for (int fd = device_.accept(&peer); fd >= 0; fd = device_.accept(&peer)) {
        if (refused(fd, peer)) {
            continue;
        }
        stampEventPath("vmouse-accept");
        auto* socket = new SocketStream(fd, this);
        // Must come before readNow(): readDevice() ignores sockets that are not in this set.
        incoming_.insert(socket);
        addStallTimer(socket, [this, socket] {
            if (incoming_.contains(socket)) {
                dropClient(socket, QStringLiteral("a request stayed unfinished for %1 ms")
                                       .arg(limits_.requestTimeoutMs));
            }
        });
        connect(socket, &SocketStream::readyRead, this, [this, socket] { readDevice(socket); });
        connect(socket, &SocketStream::closed, this, [this, socket] {
            incoming_.remove(socket);
            // Reads of a closed connection are forgotten, so that later events go to a reader that
            // is still there.
            std::erase_if(reads_, [socket](const PendingRead& r) { return r.socket == socket; });
            // Not deleted directly, because this runs inside a signal of the same socket.
            socket->deleteLater();
        });
        // A program's call sends its request right after connecting: it is answered now, not
        // a turn of the event loop later.
        socket->readNow();
    }
}

// Handles the complete requests in the buffer one after another and leaves an unfinished one there
// for the next call. The loop condition tests incoming_ again each time, because handling a
// request may drop the client.
void VirtualMouse::readDevice(SocketStream* socket) {
    bool progressed = false;
    while (incoming_.contains(socket) &&
           socket->bytesAvailable() >= static_cast<qsizetype>(kDeviceRequestHeaderSize)) {
        const auto header =
            decodeRequestHeader(reinterpret_cast<const unsigned char*>(socket->peek()));
        // After a bad header there is no telling where the next request starts, so the connection
        // ends without a reply.
        if (!header) {
            warn(QStringLiteral("dropping a connection that broke the wire protocol"));
            incoming_.remove(socket);
            socket->abort();
            return;
        }
        const qsizetype total = static_cast<qsizetype>(kDeviceRequestHeaderSize) +
                                static_cast<qsizetype>(header->inLength);
        // The header was only peeked at, so it is still in the buffer and is decoded again when
        // more bytes arrive.
        if (socket->bytesAvailable() < total) {
            break;
        }
        // Copies the bytes out first, since skip() below gives up the buffer space they lie in.
        const QByteArray input(socket->peek() + kDeviceRequestHeaderSize,
                               static_cast<qsizetype>(header->inLength));
        socket->skip(total);
        progressed = true;
        // A command 1, an unplug or a reply left unread may drop this connection.
        if (header->op == kDeviceOpCancel) {
            cancelRead(socket, header->id);
        } else {
            handleRequest(socket, header->code, header->id, input, header->outLength);
        }
    }
    if (incoming_.contains(socket)) {
        watchForStall(socket, socket->bytesAvailable() > 0, progressed);
    }
}

void VirtualMouse::handleRequest(SocketStream* socket, std::uint32_t code, std::uint32_t id,
                                 const QByteArray& input, std::uint32_t outLength) {
    switch (code) {
    case IOCTL_COMMAND_DATA:
        handleCommand(socket, id, input, outLength);
        return;
    case IOCTL_SET_MONITOR_UNIT:
        handleMonitorTable(socket, id, input, outLength);
        return;
    case IOCTL_GET_RETURN_DATA:
        // Checked before the read is queued, so deliverEvents() can send a full record without
        // looking at the size again.
        if (outLength < kMonitorReturnDataSize) {
            refuse(socket, id, code, kErrorInsufficientBuffer);
            return;
        }
        state_.log(codeText(code) + QStringLiteral(" read"));
        // No reply yet: the read waits its turn in order of arrival. If events are already queued,
        // the call below answers it at once.
        reads_.push_back({socket, id});
        deliverEvents();
        return;
    default:
        refuse(socket, id, code, kErrorInvalidFunction);
    }
}

// Runs in a fixed order: check, store, log, reply, and for command 1 the restart. A refused packet
// changes neither memory nor settings.
void VirtualMouse::handleCommand(SocketStream* socket, std::uint32_t id, const QByteArray& input,
                                 std::uint32_t outLength) {
    // Has to come first, because checkCommand() reads at fixed offsets.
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
    // A copy: the cases below change one part of it and hand the whole to saveSettings().
    DeviceSettings settings = state_.settings();
    switch (byte(0)) {
    case DEVICE_COMMAND_WRITE_BLOCK: {
        const int address = byte(1) | (byte(2) << 8);
        const int count = byte(3) | (byte(4) << 8);
        const QByteArray data = input.mid(offsetof(TDeviceCommandPacket, Data), count);
        // Address and count are logged in decimal, the data in hex: two bytes AB CD written to
        // address 16 add " 16 2 abcd".
        line += QStringLiteral(" %1 %2").arg(address).arg(count);
        if (count > 0) {
            line += QLatin1Char(' ') + QString::fromLatin1(data.toHex());
        }
        // A block of 0 bytes counts as stored without touching the memory.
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
    // Command 1 ends up here and stores nothing; checkCommand() has already turned unknown
    // commands away.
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
    // The answer is the packet itself, cut to the room the caller offered; an outLength of 0 gives
    // a bare success.
    reply(socket, id, kErrorSuccess, input.left(outLength));
    if (byte(0) == DEVICE_COMMAND_RESTART) {
        // After the reply, because the unplug() inside takes this socket out of incoming_, and a
        // reply written later would be discarded.
        restartSoon();
    }
}

void VirtualMouse::handleMonitorTable(SocketStream* socket, std::uint32_t id,
                                      const QByteArray& input, std::uint32_t outLength) {
    if (input.size() != static_cast<qsizetype>(kMonitorUnitGroupSize)) {
        refuse(socket, id, IOCTL_SET_MONITOR_UNIT, kErrorBadLength);
        return;
    }
    const auto unitCount =
        static_cast<std::uint8_t>(input[offsetof(MONITOR_UNIT_GROUP, UnitCount)]);
    // The count is read as an unsigned byte, so 0x80 and above are compared as 128 and more and
    // cannot slip under the limit as negative numbers.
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

// Both socket and id must match, since two clients may use the same id. The read itself gets the
// aborted status; the cancel request has no reply of its own. An id that is no longer waiting is
// ignored, as its read has been answered already.
void VirtualMouse::cancelRead(SocketStream* socket, std::uint32_t id) {
    for (auto it = reads_.begin(); it != reads_.end(); ++it) {
        if (it->socket == socket && it->id == id) {
            reads_.erase(it);
            reply(socket, id, kErrorOperationAborted, {});
            return;
        }
    }
}

// Gives the oldest read as many events as one record holds, then goes on to the next. With three
// events, two reads and room for three, the first read takes them all and the second keeps
// waiting.
void VirtualMouse::deliverEvents() {
    while (!events_.empty() && !reads_.empty()) {
        const PendingRead read = reads_.front();
        reads_.pop_front();
        // The socket is gone: this read is passed over before events are taken from the queue, so
        // they remain for the next one.
        if (!read.socket) {
            continue;
        }
        // Zeroed because the whole record is sent, entries that stay empty included.
        MONITOR_RETURN_DATA data{};
        while (!events_.empty() && data.EntryCount < kMonitorReturnEntryCapacity) {
            data.Entries[data.EntryCount++].EventID = events_.front();
            events_.pop_front();
        }
        // Before the reply: its send may hand the processor to the reader at once.
        stampEventPath("vmouse-event-out");
        reply(read.socket, read.id, kErrorSuccess,
              QByteArray(reinterpret_cast<const char*>(&data), sizeof data));
    }
}

// The common way out for a failed request: one log line, then a reply with the status and no data.
void VirtualMouse::refuse(SocketStream* socket, std::uint32_t id, std::uint32_t code,
                          std::uint32_t status) {
    state_.log(QStringLiteral("%1 error %2").arg(codeText(code)).arg(status));
    reply(socket, id, status, {});
}

void VirtualMouse::reply(SocketStream* socket, std::uint32_t id, std::uint32_t status,
                         const QByteArray& data) {
    if (!incoming_.contains(socket)) {
        return; // dropped, and about to be closed
    }
    DeviceReplyHeader header;
    header.id = id;
    header.status = status;
    // The data length, without the header, tells the client how much follows.
    header.returnedLength = static_cast<std::uint32_t>(data.size());
    const auto head = encodeReplyHeader(header);
    // One write, so that the reply leaves in one piece.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(head.size()) + data.size());
    bytes.append(reinterpret_cast<const char*>(head.data()), static_cast<qsizetype>(head.size()));
    bytes.append(data);
    // A peer gone is told by the stream's end, which drops the client.
    if (socket->write(bytes)) {
        dropWhenNotReading(socket);
    }
}

// Takes the mouse away now and lets the timer bring it back. The flag is cleared so that an
// earlier "plug" or "unplug" does not cancel this restart, and start() on a running timer begins
// the wait anew.
void VirtualMouse::restartSoon() {
    unplug();
    restartCancelled_ = false;
    restart_.start();
}

void VirtualMouse::acceptControl() {
    SocketListener::Peer peer;
    for (int fd = control_.accept(&peer); fd >= 0; fd = control_.accept(&peer)) {
        if (refused(fd, peer)) {
            continue;
        }
        auto* socket = new SocketStream(fd, this);
        // True means that lines are still taken from this client; dropClient() turns it to false.
        controls_.insert(socket, true);
        // A full buffer without a line end is a line too long: the socket takes no more.
        socket->setReadBufferSize(kControlLineLimit);
        addStallTimer(socket, [this, socket] {
            if (controls_.value(socket)) {
                dropClient(socket, QStringLiteral("a control line stayed unfinished for %1 ms")
                                       .arg(limits_.requestTimeoutMs));
            }
        });
        connect(socket, &SocketStream::readyRead, this, [this, socket] { readControl(socket); });
        connect(socket, &SocketStream::closed, this, [this, socket] {
            controls_.remove(socket);
            socket->deleteLater();
        });
        socket->readNow();
    }
}

// One line per request: "event ID...", "unplug" or "plug"; the answer is "ok" or
// "error: <why>".
void VirtualMouse::readControl(SocketStream* socket) {
    bool progressed = false;
    // Several lines may arrive together; each gets its own answer, in order, until the client is
    // dropped.
    while (controls_.value(socket) && socket->canReadLine()) {
        progressed = true;
        const QStringList words = QString::fromUtf8(socket->readLine())
                                      .simplified()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString answer = QStringLiteral("ok");
        // A blank line has no first word; value(0) then gives an empty string and the line is
        // answered as unknown.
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
                    // All or nothing: for "event 1 70000" the id 1 is thrown away too, and the
                    // error names 70000.
                    ids.clear();
                    break;
                }
                ids.append(static_cast<std::uint16_t>(id));
            }
            injectEvents(ids);
        } else if (verb == QLatin1String("unplug") && words.size() == 1) {
            // Without this, a restart still waiting on its timer would plug the mouse back in
            // against the user's wish.
            restartCancelled_ = true;
            unplug();
        } else if (verb == QLatin1String("plug") && words.size() == 1) {
            // The mouse is back right away, so a waiting restart has nothing left to do.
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
    // Reached when no whole line is left. A full buffer can then no longer be completed, because
    // the socket takes no more bytes.
    if (socket->bytesAvailable() >= kControlLineLimit) {
        socket->write(QStringLiteral("error: a control line holds at most %1 bytes\n")
                          .arg(kControlLineLimit)
                          .toUtf8());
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
