// What a client can make the virtual mouse hold is bounded: each limit is reached, the client
// that reached it is dropped, and the virtual mouse goes on serving the others. Its sockets and
// files are its user's alone whatever the umask, and a socket path too long is named.
#include "core/device/device_packet.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "support/raw_packets.h"
#include "support/scoped_environment.h"
#include "support/unix_socket.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

using namespace tzgm;
using namespace tzgm::platform;
using tzgm::test::blockWrite;
using tzgm::test::VmouseProcess;

namespace {

constexpr int kGenerousMs = 30000;

// A connection of our own to a socket, below QLocalSocket, so that the test decides exactly
// what is sent and when it is read.
class RawClient {
public:
    explicit RawClient(const QString& path) : fd_(tzgm::test::connectUnixSocket(path)) {}
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }

    bool send(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.constData() + done,
                                     static_cast<std::size_t>(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            done += n;
        }
        return true;
    }

    bool sendRequest(std::uint32_t code, const QByteArray& in, std::uint32_t outLength) {
        DeviceRequestHeader header;
        header.op = kDeviceOpIoControl;
        header.id = nextId_++;
        header.code = code;
        header.inLength = static_cast<std::uint32_t>(in.size());
        header.outLength = outLength;
        const auto head = encodeRequestHeader(header);
        return send(QByteArray(reinterpret_cast<const char*>(head.data()),
                               static_cast<qsizetype>(head.size())) +
                    in);
    }

    // Reads exactly count bytes; false when the connection ended or nothing came in time.
    bool receive(QByteArray& bytes, qsizetype count) {
        bytes.resize(count);
        qsizetype done = 0;
        while (done < count) {
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, kGenerousMs) <= 0) {
                return false;
            }
            const ssize_t n =
                ::recv(fd_, bytes.data() + done, static_cast<std::size_t>(count - done), 0);
            if (n <= 0) {
                return false;
            }
            done += n;
        }
        return true;
    }

    // The status of the next reply, or -1.
    long long replyStatus() {
        QByteArray head;
        if (!receive(head, static_cast<qsizetype>(kDeviceReplyHeaderSize))) {
            return -1;
        }
        const auto reply =
            decodeReplyHeader(reinterpret_cast<const unsigned char*>(head.constData()));
        QByteArray body;
        if (!reply || !receive(body, reply->returnedLength)) {
            return -1;
        }
        return reply->status;
    }

    // Reads and drops everything until the other side ends the connection; false when it
    // did not end in time.
    bool endedByPeer() {
        std::vector<char> sink(64 * 1024);
        for (;;) {
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, kGenerousMs) <= 0) {
                return false;
            }
            const ssize_t n = ::recv(fd_, sink.data(), sink.size(), 0);
            if (n <= 0) {
                return true; // the end, or a reset
            }
        }
    }

private:
    int fd_ = -1;
    std::uint32_t nextId_ = 1;
};

class VmouseLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mouse.start({QStringLiteral("--request-timeout"), QStringLiteral("300"),
                                 QStringLiteral("--log-limit"), QStringLiteral("10000")}))
            << mouse.output().toStdString();
    }

    // A whole call on a connection of its own, as the programs make it.
    std::uint32_t call(const QByteArray& in) {
        std::uint32_t error = 0;
        auto device = openDeviceObject(mouse.name(), &error);
        if (!device) {
            return error;
        }
        QByteArray out(in.size(), '\0');
        return device->ioControl(IOCTL_COMMAND_DATA, in.constData(),
                                 static_cast<std::size_t>(in.size()), out.data(),
                                 static_cast<std::size_t>(out.size()), nullptr);
    }

    bool stillServing() { return call(blockWrite(500, "\x5A")) == kErrorSuccess; }

    VmouseProcess mouse{QStringLiteral("limits")};
};

TEST_F(VmouseLimitsTest, AConnectionBeyondTheLimitIsClosedAndTheOthersAreServed) {
    constexpr int kLimit = 64;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kLimit; ++i) {
        clients.push_back(std::make_unique<RawClient>(mouse.devicePath()));
        ASSERT_TRUE(clients.back()->connected());
    }
    // Each of them is served: the virtual mouse has taken all of them in.
    for (auto& client : clients) {
        ASSERT_TRUE(client->sendRequest(IOCTL_COMMAND_DATA, blockWrite(600, "\x01"), 2059));
        ASSERT_EQ(client->replyStatus(), 0);
    }
    RawClient oneTooMany(mouse.devicePath());
    ASSERT_TRUE(oneTooMany.connected()) << "the system queues it; the virtual mouse closes it";
    EXPECT_TRUE(oneTooMany.endedByPeer());

    ASSERT_TRUE(clients.front()->sendRequest(IOCTL_COMMAND_DATA, blockWrite(601, "\x02"), 2059));
    EXPECT_EQ(clients.front()->replyStatus(), 0) << "those within the limit are still served";
    clients.clear();
    EXPECT_TRUE(tzgm::test::waitUntil([&] { return stillServing(); }, std::chrono::seconds(30)))
        << "room for new connections once the others have gone";
}

TEST_F(VmouseLimitsTest, AControlLineBeyondTheLimitEndsItsConnection) {
    QLocalSocket control;
    control.connectToServer(mouse.controlPath());
    ASSERT_TRUE(control.waitForConnected(kGenerousMs));
    control.write(QByteArray(5000, 'x'));
    ASSERT_TRUE(
        tzgm::test::waitUntil([&] { return control.canReadLine(); }, std::chrono::seconds(30)));
    EXPECT_EQ(control.readLine(), "error: a control line holds at most 4096 bytes\n");
    EXPECT_TRUE(control.state() == QLocalSocket::UnconnectedState ||
                control.waitForDisconnected(kGenerousMs));

    const QByteArray longest = "plug" + QByteArray(4091, ' ') + '\n';
    ASSERT_EQ(longest.size(), 4096);
    QLocalSocket second;
    second.connectToServer(mouse.controlPath());
    ASSERT_TRUE(second.waitForConnected(kGenerousMs));
    second.write(longest);
    ASSERT_TRUE(
        tzgm::test::waitUntil([&] { return second.canReadLine(); }, std::chrono::seconds(30)));
    EXPECT_EQ(second.readLine(), "ok\n") << "a line of exactly the limit is taken";
    EXPECT_EQ(mouse.control({QStringLiteral("plug")}), 0);
    EXPECT_TRUE(stillServing());
}

TEST_F(VmouseLimitsTest, AClientStalledInTheMiddleOfARequestIsDropped) {
    RawClient device(mouse.devicePath());
    ASSERT_TRUE(device.connected());
    DeviceRequestHeader header;
    header.op = kDeviceOpIoControl;
    header.id = 1;
    header.code = IOCTL_COMMAND_DATA;
    header.inLength = 2059;
    header.outLength = 2059;
    const auto head = encodeRequestHeader(header);
    // The whole header and a part of the body, then nothing more.
    ASSERT_TRUE(device.send(QByteArray(reinterpret_cast<const char*>(head.data()),
                                       static_cast<qsizetype>(head.size())) +
                            blockWrite(700, "\x07").left(100)));

    RawClient control(mouse.controlPath());
    ASSERT_TRUE(control.connected());
    ASSERT_TRUE(control.send("unpl"));

    EXPECT_TRUE(device.endedByPeer());
    EXPECT_TRUE(control.endedByPeer());
    EXPECT_EQ(mouse.memory()[700], 0) << "nothing of the unfinished request was taken";
    EXPECT_TRUE(stillServing());
    EXPECT_EQ(mouse.control({QStringLiteral("plug")}), 0);
}

TEST_F(VmouseLimitsTest, AClientThatLeavesItsRepliesUnreadIsDropped) {
    RawClient greedy(mouse.devicePath());
    ASSERT_TRUE(greedy.connected());
    QByteArray table(kMonitorUnitGroupSize, '\0');
    table[0] = char(0x5A);
    table[1] = char(0xA5);
    // Each reply is as long as the table; the client reads none of them. The virtual mouse
    // drops it once more than its limit stays unread, and the sends then fail.
    int sent = 0;
    while (sent < 200 && greedy.sendRequest(IOCTL_SET_MONITOR_UNIT, table, kMonitorUnitGroupSize)) {
        ++sent;
    }
    EXPECT_LT(sent, 200) << "the client was never dropped";
    EXPECT_TRUE(greedy.endedByPeer());
    EXPECT_TRUE(stillServing());
}

TEST_F(VmouseLimitsTest, CallsLogKeepsTheNewestLinesWithinItsLimit) {
    // Each block write of 2048 bytes leaves a line of some 4 KiB.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(call(blockWrite(4096 * i, QByteArray(2048, static_cast<char>(0x10 + i)))), 0u);
    }
    const QString log = mouse.stateDir() + "/calls.log";
    EXPECT_LE(QFileInfo(log).size(), 10000);
    EXPECT_LE(QFileInfo(log + ".1").size(), 10000);
    const QStringList newest = mouse.callLines();
    ASSERT_FALSE(newest.isEmpty());
    EXPECT_TRUE(newest.last().contains(" 02007000") && newest.last().contains(" 28672 2048 1717"))
        << "the last write is the last line";
    QFile older(log + ".1");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderText = older.readAll();
    EXPECT_FALSE(olderText.isEmpty());
    EXPECT_FALSE(olderText.contains(" 0 2048 1010")) << "the oldest lines are gone";
}

// Connects to each path as the given user, writes the bytes and tells whether anything came
// back before the connection ended: bit 0 for the first path, bit 1 for the second; 8 when
// the user could not be taken on, 16 when a path could not be reached. Plain system calls on
// memory prepared before the fork only: the caller is a threaded program.
int answeredAsUser(uid_t user, const std::array<QByteArray, 2>& paths,
                   const std::array<QByteArray, 2>& requests) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
            ::_exit(8);
        }
        int answered = 0;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, paths[i].constData(),
                        static_cast<std::size_t>(paths[i].size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::_exit(16);
            }
            ::send(fd, requests[i].constData(), static_cast<std::size_t>(requests[i].size()),
                   MSG_NOSIGNAL);
            pollfd p{fd, POLLIN, 0};
            char byte = 0;
            if (::poll(&p, 1, kGenerousMs) > 0 && ::recv(fd, &byte, 1, 0) == 1) {
                answered |= 1 << i;
            }
            ::close(fd);
        }
        ::_exit(answered);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Nobody's uid and gid on Debian.
constexpr uid_t kNobody = 65534;

TEST_F(VmouseLimitsTest, APeerOfAnotherUserIsRefusedEvenWhenTheFoldersAreOpen) {
    if (::getuid() != 0) {
        GTEST_SKIP() << "acting as another user needs root";
    }
    // Every folder above the runtime folder must let the other user through.
    for (QDir dir(mouse.runtimeDir()); !dir.isRoot(); dir.cdUp()) {
        if ((QFileInfo(dir.absolutePath()).permissions() & QFile::ExeOther) == 0 &&
            dir.absolutePath() != mouse.runtimeDir()) {
            GTEST_SKIP() << dir.absolutePath().toStdString() << " is closed to other users";
        }
    }
    const QString runtime = mouse.runtimeDir();
    for (const QString& folder :
         {runtime, runtime + "/tzgm", runtime + "/tzgm/devices", runtime + "/tzgm/vmouse"}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0) << folder.toStdString();
    }
    for (const QString& socket : {mouse.devicePath(), mouse.controlPath()}) {
        ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0777), 0);
    }
    DeviceRequestHeader header;
    header.id = 1;
    header.code = IOCTL_COMMAND_DATA;
    const QByteArray command = blockWrite(800, "\x33");
    header.inLength = static_cast<std::uint32_t>(command.size());
    header.outLength = header.inLength;
    const auto head = encodeRequestHeader(header);
    const std::array<QByteArray, 2> paths{QFile::encodeName(mouse.devicePath()),
                                          QFile::encodeName(mouse.controlPath())};
    const std::array<QByteArray, 2> requests{QByteArray(reinterpret_cast<const char*>(head.data()),
                                                        static_cast<qsizetype>(head.size())) +
                                                 command,
                                             QByteArray("unplug\n")};

    EXPECT_EQ(answeredAsUser(kNobody, paths, requests), 0)
        << "1: the device answered, 2: the control socket answered";
    EXPECT_EQ(mouse.memory()[800], 0);
    EXPECT_TRUE(stillServing()) << "the refused peer changed nothing";
}

TEST(VmouseFiles, SocketsFoldersAndStateFilesAreTheUsersAloneWhateverTheUmask) {
    VmouseProcess mouse(QStringLiteral("private"));
    // A loose folder left from before is tightened too.
    ASSERT_TRUE(QDir().mkpath(mouse.runtimeDir() + "/tzgm/vmouse"));
    ASSERT_EQ(::chmod(QFile::encodeName(mouse.runtimeDir() + "/tzgm").constData(), 0777), 0);
    const mode_t saved = ::umask(0);
    const bool started = mouse.start();
    ::umask(saved);
    ASSERT_TRUE(started) << mouse.output().toStdString();
    const QString runtime = mouse.runtimeDir() + "/tzgm";
    for (const QString& path :
         {runtime, runtime + "/devices", runtime + "/vmouse", mouse.devicePath(),
          mouse.controlPath(), mouse.stateDir() + "/memory.bin", mouse.stateDir() + "/calls.log"}) {
        SCOPED_TRACE(path.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
}

TEST(VmouseFiles, ASocketPathTooLongIsNamed) {
    const QString name(64, 'n');
    VmouseProcess mouse(name);
    const QString longRuntime = mouse.runtimeDir() + '/' + QString(40, 'r');
    ASSERT_TRUE(QDir().mkpath(longRuntime));
    const tzgm::test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR",
                                                        QFile::encodeName(longRuntime));
    EXPECT_FALSE(mouse.start());
    EXPECT_TRUE(mouse.output().contains("the socket path " + longRuntime + "/tzgm/devices/" + name +
                                        " is "))
        << mouse.output().toStdString();
}

} // namespace
