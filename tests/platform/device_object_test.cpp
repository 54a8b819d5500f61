// ctest-labels: threads
// The device object against a real tzgm-vmouse: synchronous calls, the overlapped read of the
// return data with its three endings (data, cancel, device gone), and refused opens.
#include "core/device/device_packet.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "support/scoped_environment.h"
#include "support/unix_socket.h"
#include "support/vmouse_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tzgm;
using namespace tzgm::platform;
using tzgm::test::VmouseProcess;

namespace {

// Runs DeviceObject against a started virtual mouse and against small hand-made peers on a Unix
// socket. A read takes two steps: startIoControl sends the request and reports it as pending, then
// waitIoControl collects the reply or the reason the read ended. Tests that act on a pending read
// mostly wait first until the mouse has logged it. The peers cover what the mouse does not do: a
// reply longer than asked, and a request that is never read. Operations that may block run on a
// second thread, and their futures are waited on with a time limit.
TDeviceCommandPacket groupPacket(Byte group) {
    TDeviceCommandPacket p{};
    p.Guard[0] = 0x5A;
    p.Guard[1] = 0xA5;
    p.Command[0] = DEVICE_COMMAND_PROFILE_STATE;
    p.Command[1] = group;
    return p;
}

class DeviceObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.start()) << mouse.output().toStdString(); }

    std::unique_ptr<DeviceObject> open() {
        // 99 is a marker: the check below passes only if openDeviceObject writes the success code
        // itself.
        std::uint32_t error = 99;
        auto device = openDeviceObject(mouse.name(), &error);
        EXPECT_EQ(error, kErrorSuccess);
        return device;
    }
    // Only starts the read. The result comes later through the buffer given to waitIoControl, so
    // the zeroed input array here never holds return data.
    std::uint32_t startRead(DeviceObject& device) {
        std::array<Byte, kMonitorReturnDataSize> in{};
        return device.startIoControl(IOCTL_GET_RETURN_DATA, in.data(), in.size(),
                                     kMonitorReturnDataSize);
    }
    // Waits until the virtual mouse has logged the pending read, so that what the test
    // does next really meets a pending read.
    int loggedReads() const {
        // Counts the log lines that contain this text, finished and cancelled reads included. The
        // number does not go down when a read ends, so a test that starts a second read has to
        // wait for a count of two.
        return static_cast<int>(mouse.callLines().filter(QStringLiteral("0x8000C000 read")).size());
    }
    // Polls for at most 200 x 10 ms, about two seconds. FAIL needs a function returning void and
    // ends only this helper, so the failure is recorded but the calling test goes on.
    void waitForPendingReads(int count) {
        for (int i = 0; i < 200; ++i) {
            if (loggedReads() >= count) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the read never reached the device";
    }

    // GoogleTest builds a new fixture for each test, so a log, an event queue or an unplugged
    // state does not carry over from one test to the next.
    VmouseProcess mouse;
};

TEST(DeviceObjectOpen, RefusesBadNamesAndAbsentDevicesWithNotReady) {
    VmouseProcess mouse; // only for its private runtime folder; not started
    // Two kinds of refusal share one error code: names that are malformed, such as the last one
    // with its 65 characters, and "nobody", which is well formed but has no device behind it.
    for (const char* name : {"", ".", "..", "../devices/x", "a/b", "name with space", "nobody",
                             "x123456789x123456789x123456789x123456789x123456789x123456789xxxxx"}) {
        std::uint32_t error = 0;
        EXPECT_EQ(openDeviceObject(QString::fromLatin1(name), &error), nullptr) << name;
        EXPECT_EQ(error, kErrorNotReady) << name;
    }
    // The counterpart to the refusals: a dot, a hyphen, an underscore and digits are all allowed
    // inside a name.
    EXPECT_TRUE(isValidDeviceName(QStringLiteral("usb.trev-00_1")));
}

TEST_F(DeviceObjectTest, SynchronousCallReturnsTheDevicesStatusAndBytes) {
    auto device = open();
    ASSERT_TRUE(device);
    auto packet = groupPacket(2);
    TDeviceCommandPacket out{};
    // Carried over between the calls: the first sets it to the packet size, so the later check for
    // 0 shows that a failing call resets it.
    std::size_t returned = 0;
    EXPECT_EQ(
        device->ioControl(IOCTL_COMMAND_DATA, &packet, sizeof packet, &out, sizeof out, &returned),
        kErrorSuccess);
    EXPECT_EQ(returned, sizeof out);
    EXPECT_EQ(std::memcmp(&out, &packet, sizeof out), 0) << "the buffer comes back as output";

    // Breaks one of the two guard bytes set by groupPacket. The device must refuse the packet
    // although its command bytes are unchanged.
    packet.Guard[0] = 0;
    EXPECT_EQ(
        device->ioControl(IOCTL_COMMAND_DATA, &packet, sizeof packet, &out, sizeof out, &returned),
        kErrorInvalidParameter);
    EXPECT_EQ(returned, 0u);
    // A control code the device does not know. The call also passes no output buffer and no place
    // for the returned length, so the status alone has to carry the answer.
    EXPECT_EQ(device->ioControl(0x80010000, &packet, sizeof packet, nullptr, 0, nullptr),
              kErrorInvalidFunction);
}

TEST_F(DeviceObjectTest, PendingReadCompletesWithInjectedEventsAndQueuesTheRest) {
    auto device = open();
    ASSERT_EQ(startRead(*device), kErrorIoPending);
    MONITOR_RETURN_DATA data{};
    std::size_t returned = 0;
    // A wait that runs out after 50 ms does not end the read: the later wait with 5000 ms collects
    // the data of this same read, with no new start in between.
    EXPECT_EQ(device->waitIoControl(&data, sizeof data, &returned, 50), kErrorIoPending)
        << "no data yet: the read stays pending";
    waitForPendingReads(1);

    // Twelve events: ten fill one buffer, two wait for the next read.
    QStringList args{QStringLiteral("event")};
    // The ids run from 4533 to 4544. The first read gets 4533 to 4542 in entries 0 to 9, and 4543
    // and 4544 stay queued.
    for (int id = 4533; id < 4545; ++id) {
        args << QString::number(id);
    }
    ASSERT_EQ(mouse.control(args), 0);
    ASSERT_EQ(device->waitIoControl(&data, sizeof data, &returned, 5000), kErrorSuccess);
    EXPECT_EQ(returned, kMonitorReturnDataSize);
    ASSERT_EQ(data.EntryCount, 10);
    EXPECT_EQ(Word{data.Entries[0].EventID}, 4533);
    EXPECT_EQ(Word{data.Entries[9].EventID}, 4542);

    // No event is injected for this read, so it can only be answered from the two left in the
    // queue.
    ASSERT_EQ(startRead(*device), kErrorIoPending);
    ASSERT_EQ(device->waitIoControl(&data, sizeof data, &returned, 5000), kErrorSuccess);
    ASSERT_EQ(data.EntryCount, 2);
    EXPECT_EQ(Word{data.Entries[0].EventID}, 4543);
    EXPECT_EQ(Word{data.Entries[1].EventID}, 4544);
    // The same struct held 4535 in this entry after the first read. A 0 here shows that the second
    // reply replaced the unused entries too, not just the two it filled.
    EXPECT_EQ(Word{data.Entries[2].EventID}, 0);
}

TEST_F(DeviceObjectTest, CancelFromAnotherThreadEndsTheReadWith995AndTheHandleGoesOn) {
    auto device = open();
    ASSERT_EQ(startRead(*device), kErrorIoPending);
    waitForPendingReads(1);
    // Passes -1 instead of a number of milliseconds, so the cancel, not a wait that runs out, has
    // to end this call.
    auto waiter = std::async(std::launch::async, [&] {
        MONITOR_RETURN_DATA data{};
        return device->waitIoControl(&data, sizeof data, nullptr, -1);
    });
    // Gives the other thread time to get into waitIoControl, so that the cancel normally meets a
    // thread already waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device->cancel();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), kErrorOperationAborted);

    // The device's own answer to the cancelled read must not be taken for the next one.
    ASSERT_EQ(startRead(*device), kErrorIoPending);
    // Two, because the cancelled read is still in the log as the first one. Waiting for one would
    // return at once, and the event could be injected before the second read arrived.
    waitForPendingReads(2);
    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4553")}), 0);
    MONITOR_RETURN_DATA data{};
    ASSERT_EQ(device->waitIoControl(&data, sizeof data, nullptr, 5000), kErrorSuccess);
    // Exactly one event, the one injected after the cancel. A late answer to the cancelled read
    // would show up here as another status or count.
    EXPECT_EQ(data.EntryCount, 1);
    EXPECT_EQ(Word{data.Entries[0].EventID}, 4553);
}

TEST_F(DeviceObjectTest, CloseEndsThePendingReadAndRefusesLaterCalls) {
    auto device = open();
    ASSERT_EQ(startRead(*device), kErrorIoPending);
    auto waiter = std::async(std::launch::async, [&] {
        MONITOR_RETURN_DATA data{};
        return device->waitIoControl(&data, sizeof data, nullptr, -1);
    });
    // Nothing makes the waiter reach waitIoControl before this close. Either order must give the
    // same result: the read was already started, so it ends as aborted.
    device->close();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), kErrorOperationAborted);
    EXPECT_EQ(startRead(*device), kErrorInvalidHandle);
}

TEST_F(DeviceObjectTest, DeviceLeavingEndsThePendingReadWith1167) {
    struct Case {
        const char* how;
    };
    // The order matters: after "unplug" the device is plugged in again for the next round, while
    // "stop" ends the process and leaves nothing to open, so it comes last.
    for (const Case c : {Case{"unplug"}, Case{"stop"}}) {
        SCOPED_TRACE(c.how);
        auto device = open();
        ASSERT_TRUE(device);
        // Both rounds use the same mouse, so the wait is for one read more than the log holds now,
        // not for a fixed count.
        const int before = loggedReads();
        ASSERT_EQ(startRead(*device), kErrorIoPending);
        waitForPendingReads(before + 1);
        // Compares the text. A plain == on the two char pointers would compare addresses.
        if (QLatin1String(c.how) == QLatin1String("unplug")) {
            ASSERT_EQ(mouse.control({QStringLiteral("unplug")}), 0);
        } else {
            EXPECT_EQ(mouse.stop(), 0) << "SIGTERM ends it cleanly";
        }
        MONITOR_RETURN_DATA data{};
        EXPECT_EQ(device->waitIoControl(&data, sizeof data, nullptr, 5000),
                  kErrorDeviceNotConnected);
        // The old handle remembers the loss: a new read fails when it is started, without reaching
        // a wait.
        EXPECT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, nullptr, 0, 3211),
                  kErrorDeviceNotConnected);
        EXPECT_FALSE(QFile::exists(mouse.devicePath())) << "no stale socket";
        std::uint32_t error = 0;
        // A fresh open gives a different code from the old handle: not ready, since there is no
        // device to connect to, instead of no longer connected.
        EXPECT_EQ(openDeviceObject(mouse.name(), &error), nullptr);
        EXPECT_EQ(error, kErrorNotReady);
        if (QLatin1String(c.how) == QLatin1String("unplug")) {
            ASSERT_EQ(mouse.control({QStringLiteral("plug")}), 0);
            // The handle returned here is temporary and is gone at the end of the statement, so it
            // holds no connection in the next round.
            EXPECT_TRUE(open());
        }
    }
}

} // namespace

// A peer that answers every request with more bytes than were asked for.
class OverlongReplyDevice {
public:
    // Listens before the thread starts, so a client can connect as soon as the constructor
    // returns, even if accept has not been reached. If listening failed, accept fails on -1, the
    // thread ends at once and bound() tells the test.
    explicit OverlongReplyDevice(const QString& name) {
        const QString path = deviceSocketPath(name);
        listener_ = test::listenUnixSocket(path, 1);
        bound_ = listener_ >= 0;
        path_ = QFile::encodeName(path);
        server_ = std::thread([this] { serveOne(); });
    }
    // Wakes a thread still waiting in accept, joins it, and only then closes the listener, so the
    // descriptor is not closed while the thread uses it. If a client is connected, the join lasts
    // until that client hangs up, so the client has to be destroyed before this object.
    ~OverlongReplyDevice() {
        ::shutdown(listener_, SHUT_RDWR);
        server_.join();
        ::close(listener_);
        ::unlink(path_.constData());
    }
    bool bound() const { return bound_; }

private:
    // Serves one connection and one request: header, input bytes, then the overlong reply. A
    // header that arrives incomplete gets no reply and the connection is closed.
    void serveOne() {
        const int peer = ::accept(listener_, nullptr, nullptr);
        if (peer < 0) {
            return;
        }
        DeviceRequestBytes head{};
        if (::recv(peer, head.data(), head.size(), MSG_WAITALL) ==
            static_cast<ssize_t>(head.size())) {
            const auto request = decodeRequestHeader(head.data());
            // The input has to be taken off the stream in full, by the length in the header. A
            // header that cannot be decoded counts as having no input.
            std::vector<unsigned char> in(request ? request->inLength : 0);
            if (!in.empty()) {
                ::recv(peer, in.data(), in.size(), MSG_WAITALL);
            }
            DeviceReplyHeader reply;
            reply.id = request ? request->id : 0;
            // Keeps the request's id so that the reply belongs to the pending read and only its
            // length is wrong. A request for 16 bytes is answered with 26.
            reply.returnedLength = (request ? request->outLength : 0) + 10;
            const auto out = encodeReplyHeader(reply);
            // The filler is not zero, so any byte of it that reached the caller's zeroed buffer
            // would be seen.
            std::vector<unsigned char> body(reply.returnedLength, 0xEE);
            ::send(peer, out.data(), out.size(), MSG_NOSIGNAL);
            ::send(peer, body.data(), body.size(), MSG_NOSIGNAL);
            char rest[64];
            // Holds the connection open until the client closes it, so the client's failure comes
            // from the reply's length and not from a connection that ended.
            while (::recv(peer, rest, sizeof rest, 0) > 0) {
            }
        }
        ::close(peer);
    }

    int listener_ = -1;
    bool bound_ = false;
    QByteArray path_;
    std::thread server_;
};

TEST(DeviceObjectPeer, AReplyLongerThanAskedIsAFailureNeverData) {
    QTemporaryDir runtime;
    const tzgm::test::ScopedEnvironmentVariable runtimeDir("XDG_RUNTIME_DIR",
                                                           QFile::encodeName(runtime.path()));
    {
        // Declared before the device handle and so destroyed after it. The handle's end closes the
        // connection, which lets the peer's thread finish and the join return.
        OverlongReplyDevice peer(QStringLiteral("overlong"));
        ASSERT_TRUE(peer.bound());
        std::uint32_t error = 99;
        auto device = openDeviceObject(QStringLiteral("overlong"), &error);
        ASSERT_TRUE(device);
        std::array<Byte, 16> buffer{};
        // Has room for all 26 bytes of the reply. The refusal must therefore come from the 16
        // bytes the read asked for, not from a buffer that is too small.
        std::array<Byte, 32> out{};
        std::size_t returned = 99;
        ASSERT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, buffer.data(), buffer.size(), 16),
                  kErrorIoPending);
        EXPECT_EQ(device->waitIoControl(out.data(), out.size(), &returned, 5000), kErrorGenFailure);
        EXPECT_EQ(returned, 0u);
        EXPECT_EQ(out, (std::array<Byte, 32>{})) << "nothing of the reply is handed on";
        EXPECT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, buffer.data(), buffer.size(), 16),
                  kErrorDeviceNotConnected)
            << "the connection is not trusted again";
    }
}

// A peer that accepts one connection and never reads from it: a request larger than the
// socket's buffer then stays in the middle of its send.
class NeverReadingDevice {
public:
    explicit NeverReadingDevice(const QString& name) {
        path_ = QFile::encodeName(deviceSocketPath(name));
        listener_ = test::listenUnixSocket(deviceSocketPath(name), 1);
        bound_ = listener_ >= 0;
        // Accepts on another thread, since the client connects only later. The future hands over
        // the descriptor, or -1 if accept failed.
        accepted_ = std::async(std::launch::async, [this] {
            return ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        });
    }
    ~NeverReadingDevice() {
        // Has to come first: with no client, accept would go on waiting, and the end of a future
        // made by std::async waits for its thread.
        hangUp();
        ::close(listener_);
        ::unlink(path_.constData());
    }
    bool bound() const { return bound_; }

    // Waits until the client's request has begun to arrive.
    bool requestArriving() {
        if (accepted_.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            return false;
        }
        // get() empties the future, so this method can get this far only once. From here on peer_
        // holds the connection, and hangUp sees an invalid future and leaves it alone.
        peer_ = accepted_.get();
        for (int i = 0; i < 2000 && peer_ >= 0; ++i) {
            int queued = 0;
            // FIONREAD tells how many bytes are queued without taking any, so the peer still reads
            // nothing and the client's send stays stuck.
            if (::ioctl(peer_, FIONREAD, &queued) == 0 && queued > 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Ends the connection, which sets free a client stuck in its send.
    void hangUp() {
        ::shutdown(listener_, SHUT_RDWR);
        // Still valid if requestArriving was never called or gave up. The shutdown above wakes a
        // waiting accept, so get() returns either a connection made earlier or -1.
        if (accepted_.valid()) {
            peer_ = accepted_.get();
        }
        if (peer_ >= 0) {
            ::close(peer_);
            // hangUp can run twice, from ends() and again from the destructor. The -1 keeps the
            // second run from closing a descriptor number that may by then belong to something
            // else.
            peer_ = -1;
        }
    }

private:
    int listener_ = -1;
    int peer_ = -1;
    bool bound_ = false;
    QByteArray path_;
    std::future<int> accepted_;
};

class DeviceObjectNeverReadingPeer : public ::testing::Test {
protected:
    // Waits for an operation run on another thread; should it never end, the peer hangs up so
    // that the test fails instead of hanging.
    template <typename T> bool ends(std::future<T>& operation) {
        if (operation.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
            return true;
        }
        // The operation is late, so the result is false even though it ends after the hang-up. The
        // wait is still needed, because the operation uses objects of the test that are about to
        // go.
        peer.hangUp();
        operation.wait();
        return false;
    }

    // The order of these members counts: the folder exists before the variable names it, and the
    // variable is set before the peer takes its socket path. They are destroyed in reverse, so the
    // peer removes its socket while the folder is still there.
    QTemporaryDir runtime;
    tzgm::test::ScopedEnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR",
                                                     QFile::encodeName(runtime.path())};
    NeverReadingDevice peer{QStringLiteral("silent")};
    // Larger than any socket buffer: its send cannot finish while the peer does not read.
    std::vector<unsigned char> request = std::vector<unsigned char>(kDeviceWireMaxLength, 0x5A);
};

TEST_F(DeviceObjectNeverReadingPeer, CloseFromAnotherThreadEndsTheSendAtOnce) {
    ASSERT_TRUE(peer.bound());
    std::uint32_t error = 99;
    const auto device = openDeviceObject(QStringLiteral("silent"), &error);
    ASSERT_TRUE(device);
    auto call = std::async(std::launch::async, [&] {
        return device->ioControl(IOCTL_GET_RETURN_DATA, request.data(), request.size(), nullptr, 0,
                                 nullptr);
    });
    // Makes sure that close() meets a send in progress and not a call that has yet to begin.
    ASSERT_TRUE(peer.requestArriving());

    // Runs on its own thread so that a close() stuck behind the send shows up as a failed check
    // after 20 seconds instead of blocking the test.
    auto closing = std::async(std::launch::async, [&] { device->close(); });
    EXPECT_TRUE(ends(closing)) << "close() waited for the send";
    ASSERT_TRUE(ends(call));
    EXPECT_EQ(call.get(), kErrorOperationAborted);
    EXPECT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, nullptr, 0, 0), kErrorInvalidHandle);
}

TEST_F(DeviceObjectNeverReadingPeer, CancelFromAnotherThreadEndsTheSendAndTheHandleIsSpent) {
    ASSERT_TRUE(peer.bound());
    std::uint32_t error = 99;
    const auto device = openDeviceObject(QStringLiteral("silent"), &error);
    ASSERT_TRUE(device);
    // The start itself blocks here, because it sends the request. No wait is involved, unlike the
    // cancel of a read whose request has already gone out whole and whose handle stays usable.
    auto start = std::async(std::launch::async, [&] {
        return device->startIoControl(IOCTL_GET_RETURN_DATA, request.data(), request.size(), 0);
    });
    ASSERT_TRUE(peer.requestArriving());

    auto cancelling = std::async(std::launch::async, [&] { device->cancel(); });
    EXPECT_TRUE(ends(cancelling)) << "cancel() waited for the send";
    ASSERT_TRUE(ends(start));
    EXPECT_EQ(start.get(), kErrorOperationAborted);
    EXPECT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, nullptr, 0, 0),
              kErrorDeviceNotConnected)
        << "half a request on the wire leaves the connection out of step";
}

TEST_F(DeviceObjectNeverReadingPeer, TheSendEndsAtTheCallLimit) {
    ASSERT_TRUE(peer.bound());
    std::uint32_t error = 99;
    // A limit of 200 ms lies far below the 20 seconds that ends() allows, so the call has to end
    // by itself and not through the peer hanging up.
    const auto device = openDeviceObjectWithCallLimit(QStringLiteral("silent"), &error,
                                                      std::chrono::milliseconds(200));
    ASSERT_TRUE(device);
    auto call = std::async(std::launch::async, [&] {
        return device->ioControl(IOCTL_GET_RETURN_DATA, request.data(), request.size(), nullptr, 0,
                                 nullptr);
    });
    ASSERT_TRUE(ends(call));
    EXPECT_EQ(call.get(), kErrorTimeout);
    // Differs from the cancelled send above, which leaves the handle reporting a lost connection:
    // here the handle counts as closed.
    EXPECT_EQ(device->startIoControl(IOCTL_GET_RETURN_DATA, nullptr, 0, 0), kErrorInvalidHandle)
        << "a call past its limit closes the handle";
}
