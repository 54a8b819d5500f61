// ctest-labels: threads
// TnxSTDCommand's monitoring against an in-process device whose reads complete on cue: the
// turn-taking of the two readers, the edge cases of a read, the table copy, the restart after
// device notifications, stopping in any order and destruction.
#include "core/device/device_packet.h"
#include "core/driver/nx_hid_event.h"
#include "core/driver/nx_std_command.h"
#include "core/records/monitor_units.h"
#include "core/records/range_error.h"
#include "platform/devices/device_notifications.h"
#include "platform/devices/device_protocol.h"
#include "platform/devices/driver_install_sysfs.h"
#include "support/fake_return_data_device.h"
#include "support/process_resources.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::FakeReturnDataDevice;
using tzgm::test::ScriptedRead;
using tzgm::test::threadCount;
using tzgm::test::waitUntil;

namespace {

// The monitoring calls take signed lengths, so the unsigned structure size is converted once here.
constexpr Integer kReportLength = static_cast<Integer>(kMonitorReturnDataSize);

// Builds a full-size table whose first two bytes are fixed and whose other bytes are the fill.
// Tables with different fills can therefore be told apart when a test asks which one was sent.
QByteArray monitorTable(char fill) {
    QByteArray table(static_cast<qsizetype>(kMonitorUnitGroupSize), fill);
    table[0] = 0x5A;
    table[1] = static_cast<char>(0xA5);
    return table;
}

// The result has the size of the whole structure however few ids are given: two ids set EntryCount
// to 2 and leave the remaining entries zero. The caller must not pass more ids than Entries has
// room for.
QByteArray returnData(std::initializer_list<Word> ids) {
    MONITOR_RETURN_DATA data{};
    for (const Word id : ids) {
        data.Entries[data.EntryCount++].EventID = id;
    }
    return QByteArray(reinterpret_cast<const char*>(&data), sizeof data);
}

// The thread is kept beside the bytes so that a test can tell which of the two readers made the
// delivery.
struct Delivery {
    std::thread::id thread;
    QByteArray bytes;
};

class MonitorTest : public ::testing::Test {
protected:
    // The delays are short so that tests can wait for a restart, except the start-up arrival: at
    // one hour it can't cause a restart in the middle of a test. A derived fixture passes a longer
    // restart delay when it needs room for several notifications.
    explicit MonitorTest(std::chrono::milliseconds restartDelay = 50ms) {
        TnxSTDCommandTimings timings;
        timings.restartDelay = restartDelay;
        timings.destroyPause = 20ms;
        timings.startupArrivalDelay = std::chrono::hours(1);
        // The command owns the source once it is constructed. The pointer stays for emitting
        // notifications by hand and must not be used after the command is reset.
        source = new platform::DeviceNotifications;
        command = std::make_unique<TnxSTDCommand>(
            dir.filePath(QStringLiteral("absent.ini")),
            std::unique_ptr<platform::DeviceNotifications>(source), timings);
        device->attach(*command);
        command->SetOnDataReceived([this](const void* buffer, Cardinal size) {
            // Copying all BufferSize bytes is what a handler does: a size beyond the reader's
            // buffer would show as an overrun under AddressSanitizer.
            QByteArray bytes(static_cast<const char*>(buffer), static_cast<qsizetype>(size));
            // Deliveries arrive on the reader threads while the test thread looks at the list, so
            // both sides take this mutex.
            std::lock_guard lock(mutex);
            deliveries.push_back({std::this_thread::get_id(), bytes});
        });
    }

    // Gives the command a table, the code that sends it, the code for the reads and the two report
    // lengths. Nothing is opened or sent until a start.
    void holdTable(const QByteArray& table) {
        command->SetDeviceInitData(table.constData(), static_cast<Cardinal>(table.size()),
                                   IOCTL_SET_MONITOR_UNIT, IOCTL_GET_RETURN_DATA, kReportLength,
                                   kReportLength);
    }

    // Returns a copy, so the caller can index and compare it without the lock while readers go on
    // appending.
    std::vector<Delivery> delivered() {
        std::lock_guard lock(mutex);
        return deliveries;
    }

    // A start that finds the device sends the table once, so the tests also use the length of this
    // list to count restarts.
    QList<QByteArray> tablesSent() const {
        return device->synchronousInputs(IOCTL_SET_MONITOR_UNIT);
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeReturnDataDevice> device = FakeReturnDataDevice::create();
    platform::DeviceNotifications* source = nullptr;
    std::unique_ptr<TnxSTDCommand> command;
    std::mutex mutex;
    std::vector<Delivery> deliveries;
};

TEST_F(MonitorTest, ReadersTakeTurnsIssuingTheNextReadBeforeDelivering) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> nextReadBeforeFirstDelivery{false};
    // Replaces the fixture's handler for this test; it has to be in place before the start, since
    // the readers deliver as soon as a read completes.
    command->SetOnDataReceived([&](const void* buffer, Cardinal size) {
        if (delivered().empty()) {
            // Blocking here is what a handler must not do; it proves the other reader
            // already has its read out while this one still holds its buffer.
            nextReadBeforeFirstDelivery = device->waitForReads(2, 2s);
        }
        // The lock is taken after the wait above. Held during it, it would block the test thread
        // in delivered(), and delivered() in this handler would lock the same non-recursive mutex
        // twice.
        std::lock_guard lock(mutex);
        deliveries.push_back(
            {std::this_thread::get_id(), QByteArray(static_cast<const char*>(buffer), size)});
    });
    holdTable(monitorTable(0));
    command->StartMonitorDevice();
    EXPECT_TRUE(command->Active());
    EXPECT_EQ(command->RunningReaders(), 2);
    // Two readers are running but just one read is out: the second reader waits for its turn.
    ASSERT_TRUE(device->waitForReads(1));

    const std::vector<QByteArray> sent = {returnData({4553}), returnData({4554, 4533}),
                                          returnData({4542})};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Completing one read at a time and waiting for its delivery makes the order of the
        // buffers certain, so the thread comparison below is meaningful.
        device->complete({0, sent[i]});
        ASSERT_TRUE(waitUntil([&] { return delivered().size() == i + 1; }));
    }
    EXPECT_TRUE(nextReadBeforeFirstDelivery);
    const auto got = delivered();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].bytes, sent[i]) << i;
        EXPECT_NE(got[i].thread, mainThread);
        if (i > 0) {
            EXPECT_NE(got[i].thread, got[i - 1].thread) << "consecutive buffers alternate";
        }
    }
    // With two readers the three buffers go to A, B and A again, so the first and the third share
    // a thread.
    EXPECT_EQ(got[0].thread, got[2].thread);
    // Three reads were completed and the next one is already pending, which makes four.
    ASSERT_TRUE(device->waitForReads(4));
    for (const auto& read : device->startedReads()) {
        EXPECT_EQ(read.code, IOCTL_GET_RETURN_DATA);
        EXPECT_EQ(read.inLength, kMonitorReturnDataSize);
        EXPECT_EQ(read.outLength, kMonitorReturnDataSize);
    }
    EXPECT_EQ(tablesSent().size(), 1);
}

TEST_F(MonitorTest, ZeroByteReadDeliversNothingButHandsTheTurnOn) {
    holdTable(monitorTable(0));
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(1));
    // Status 0 with no bytes is a successful read without data. It differs from a failed read,
    // which would end the reader.
    device->complete({0, {}});
    ASSERT_TRUE(device->waitForReads(2)) << "the other reader issues the next read";
    device->complete({0, returnData({4553})});
    ASSERT_TRUE(waitUntil([&] { return delivered().size() == 1; }));
    ASSERT_TRUE(device->waitForReads(3));
    EXPECT_EQ(delivered()[0].bytes, returnData({4553}));
    EXPECT_EQ(command->RunningReaders(), 2);
}

// A failed or impossible read ends its reader instead of the two readers passing a failing
// read back and forth; the other reader waits for a turn that no longer comes, and the next
// restart brings both back.
TEST_F(MonitorTest, FailedReadEndsItsReaderWithoutSpinningUntilTheNextRestart) {
    struct Case {
        const char* what;
        // Holds the status, the bytes and, where a third value is given, the length the device
        // claims to have returned. The claimed length may exceed the bytes that were really
        // supplied.
        ScriptedRead read;
        // For a failing status the reader exits with that same status. In the last two cases the
        // status is 0 and the reader itself rejects the length, so the code is a different one.
        Cardinal exitCode;
    };
    const Case cases[] = {
        {"cancelled", {platform::kErrorOperationAborted, {}}, platform::kErrorOperationAborted},
        {"device gone",
         {platform::kErrorDeviceNotConnected, {}},
         platform::kErrorDeviceNotConnected},
        {"device failure", {platform::kErrorGenFailure, {}}, platform::kErrorGenFailure},
        {"device refuses the read code",
         {platform::kErrorInvalidFunction, {}},
         platform::kErrorInvalidFunction},
        {"returned length one past the asked",
         {0, returnData({4553}), kMonitorReturnDataSize + 1},
         platform::kErrorInsufficientBuffer},
        {"returned length beyond the reader's buffer",
         {0, returnData({4553}), 20000},
         platform::kErrorInsufficientBuffer},
    };
    holdTable(monitorTable(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake's log of reads keeps growing over the cases, so the checks are relative: the
        // first case goes from 0 to 1, the second from 1 to 2.
        const std::size_t readsBefore = device->startedReads().size();
        // From the second case on, one reader of the previous run is still waiting for its turn.
        // The start has to end that one and bring up a fresh pair.
        command->StartMonitorDevice();
        ASSERT_TRUE(device->waitForReads(readsBefore + 1));
        device->complete(c.read);
        ASSERT_TRUE(waitUntil([&] { return command->RunningReaders() == 1; }));
        EXPECT_EQ(command->LastReaderExitCode(), c.exitCode);
        // Time for two readers that passed the failure back and forth to issue more reads, which
        // the next check would count.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(device->startedReads().size(), readsBefore + 1) << "no further read";
        EXPECT_TRUE(delivered().empty());
    }
}

// A device object whose read raises, with or without a standard exception: the reader ends
// with 31 instead of taking the whole program down, and the other reader keeps waiting.
class RaisingReadHandle final : public platform::DeviceObject {
public:
    explicit RaisingReadHandle(bool standard) : standard_(standard) {}
    // Sending the table has to succeed here, or the start would not get as far as the first read,
    // which is the call under test.
    std::uint32_t ioControl(std::uint32_t, const void*, std::size_t, void*, std::size_t,
                            std::size_t* returned) override {
        if (returned) {
            *returned = 0;
        }
        return platform::kErrorSuccess;
    }
    // Runs on a reader thread, where an exception that nobody catches ends the process. The int
    // covers code that catches std::exception alone.
    std::uint32_t startIoControl(std::uint32_t, const void*, std::size_t, std::size_t) override {
        if (standard_) {
            throw std::runtime_error("read refused");
        }
        throw 42;
    }
    // Starting a read always throws in this class, so there is never a pending read to wait for.
    std::uint32_t waitIoControl(void*, std::size_t, std::size_t*, int) override {
        return platform::kErrorInvalidParameter;
    }
    void cancel() override {}
    void close() override {}

private:
    bool standard_;
};

TEST_F(MonitorTest, ReadThatRaisesEndsOnlyItsReader) {
    holdTable(monitorTable(0));
    for (const bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "standard exception" : "other exception");
        // Takes the place of the fake device's opener. Each open gets a new handle, as the command
        // owns what it receives, and the error is set to 0 to report success.
        command->SetDeviceOpener([standard](const QString&, std::uint32_t* error) {
            *error = 0;
            return std::make_unique<RaisingReadHandle>(standard);
        });
        command->StartMonitorDevice();
        ASSERT_TRUE(waitUntil([&] { return command->RunningReaders() == 1; }));
        EXPECT_EQ(command->LastReaderExitCode(), platform::kErrorGenFailure);
        // Stopping also has to wake and join the reader that is still waiting for a turn, which is
        // why the count then drops to 0.
        command->StopMonitorDevice();
        EXPECT_EQ(command->RunningReaders(), 0);
    }
}

TEST_F(MonitorTest, TableSentIsTheCopyTakenNotWhatTheDriverOrCallerWroteSince) {
    QByteArray table = monitorTable(0x11);
    holdTable(table);
    table.fill(0x22); // the caller's own table changes afterwards
    const QByteArray other = monitorTable(0x33);
    // The codes 1 and 2 and the lengths 3 and 4 would show up in the properties below if a call
    // with size 0 stored any of its arguments.
    command->SetDeviceInitData(other.constData(), 0, 1, 2, 3, 4); // size 0: nothing changes
    EXPECT_EQ(command->DeviceDataInitIOCode(), IOCTL_SET_MONITOR_UNIT);
    EXPECT_EQ(command->ReadIOCode(), IOCTL_GET_RETURN_DATA);
    EXPECT_EQ(command->WriteIOCode(), 0u);

    // The fake answers every call by overwriting the buffer it was given.
    command->StartMonitorDevice();
    // A start while monitoring is already on is a restart and sends the table again. With the
    // explicit send after it that makes three.
    command->StartMonitorDevice();
    EXPECT_EQ(command->SetMonitorData(), 0u);
    const auto sent = tablesSent();
    ASSERT_EQ(sent.size(), 3);
    // The fake has overwritten its input each time, so the second and third sends match the
    // original just because each one works on a fresh copy of the held table.
    for (const QByteArray& t : sent) {
        EXPECT_EQ(t, monitorTable(0x11));
    }

    // This overload sends the table it is given at once, and its bytes are the fourth send.
    EXPECT_EQ(command->SetMonitorData(other.constData(), static_cast<Cardinal>(other.size()),
                                      IOCTL_SET_MONITOR_UNIT, IOCTL_GET_RETURN_DATA, kReportLength,
                                      kReportLength),
              0u);
    EXPECT_EQ(command->SetMonitorData(other.constData(), 0, 7, 8, 9, 9), 0u);
    ASSERT_EQ(tablesSent().size(), 4) << "size 0 sends nothing";
    EXPECT_EQ(tablesSent().last(), other);
}

TEST_F(MonitorTest, ReportLengthsOutsideTheReadersBuffersAreRangeErrors) {
    holdTable(monitorTable(0));
    const QByteArray table = monitorTable(0x44);
    // The limit is inclusive: a length equal to it is accepted at the end of this test, while one
    // more is refused.
    const Integer maxLength = static_cast<Integer>(TnxSTDCommand::MaxReportLength);
    // Each pair puts one length out of range, below zero or one past the limit, so that the check
    // of the input and of the output length is tried separately at both ends.
    for (const auto& [in, out] : std::vector<std::pair<Integer, Integer>>{
             {-1, 3211}, {3211, -1}, {maxLength + 1, 3211}, {3211, maxLength + 1}}) {
        SCOPED_TRACE(testing::Message() << in << " " << out);
        // A call that went through would make the read code 6. That it stays unchanged shows the
        // lengths are checked before anything is stored.
        EXPECT_THROW(command->SetDeviceInitData(table.constData(), 10, 5, 6, in, out), RangeError);
        EXPECT_EQ(command->ReadIOCode(), IOCTL_GET_RETURN_DATA) << "nothing changed";
    }
    EXPECT_NO_THROW(command->SetDeviceInitData(
        table.constData(), static_cast<Cardinal>(table.size()), 5, 6, maxLength, 0));
    EXPECT_EQ(command->ReadIOCode(), 6u);
}

TEST_F(MonitorTest, WithoutATableNotificationsAndRestartsOpenNothingAndStartNoThread) {
    // The baseline is taken before the first notification, so a thread started by any of the steps
    // below would raise the count.
    const int threads = test::settledThreadCount();
    QSignalSpy arrivals(command.get(), &TnxSTDCommand::OnDeviceArrialEvent);
    Q_EMIT source->deviceArrived(QStringLiteral("usbtrev00001"));
    Q_EMIT source->deviceRemoved(QStringLiteral("usbtrev00001"));
    Q_EMIT source->deviceArrived(QStringLiteral("usbtrev00001"));
    // Four times the fixture's 50 ms restart delay, so a restart triggered by the notifications
    // has had its turn before the checks.
    test::runEventLoopFor(200ms);
    command->StartMonitorDevice();
    command->StopMonitorDevice();
    // Arrivals are passed on even though there is no table to monitor with; the missing table
    // holds back the restart, not the signals.
    EXPECT_EQ(arrivals.size(), 2);
    EXPECT_EQ(device->opens(), 0);
    EXPECT_FALSE(command->Active());
    EXPECT_EQ(command->RunningReaders(), 0);
    EXPECT_TRUE(test::threadCountSettlesAt(threads)) << threadCount();

    // Sending the table without one is an empty call whose result is the device's own.
    EXPECT_EQ(command->SetMonitorData(), 0u);
    ASSERT_EQ(device->synchronousInputs(0).size(), 1);
    EXPECT_TRUE(device->synchronousInputs(0).front().isEmpty());
    // With the device absent there is nothing to open, and the send reports that instead of a
    // result from the device.
    device->setPresent(false);
    EXPECT_EQ(command->SetMonitorData(), platform::kErrorNotReady);
}

// A handler that stops or restarts monitoring from its reader thread would join itself and
// free the handle under the other reader; the call is refused and monitoring goes on.
TEST_F(MonitorTest, StartOrStopFromAReaderThreadIsRefused) {
    std::atomic<int> calls{0};
    command->SetOnDataReceived([&](const void*, Cardinal) {
        // The first delivery tries a stop and the second a start, so both calls are made from a
        // reader thread.
        if (++calls % 2 == 1) {
            command->StopMonitorDevice();
        } else {
            command->StartMonitorDevice();
        }
    });
    holdTable(monitorTable(0));
    command->StartMonitorDevice();
    for (std::size_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(device->waitForReads(i));
        device->complete({0, returnData({4553})});
        ASSERT_TRUE(waitUntil([&] { return calls == static_cast<int>(i); }));
    }
    ASSERT_TRUE(device->waitForReads(3));
    EXPECT_EQ(command->RunningReaders(), 2);
    // A start that was carried out would have sent the table a second time, so a count of 1 shows
    // that it was refused.
    EXPECT_EQ(tablesSent().size(), 1);
}

TEST_F(MonitorTest, CodesChangedThroughTheirPropertiesApplyFromTheNextStart) {
    holdTable(monitorTable(0));
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(1));
    constexpr Cardinal initCode = 0x80008004;
    constexpr Cardinal readCode = 0x8000C004;
    // Changed while the two readers are running. They keep the codes they were started with, so
    // the second read still goes out with the old one.
    command->SetDeviceDataInitIOCode(initCode);
    command->SetReadIOCode(readCode);
    EXPECT_EQ(command->DeviceDataInitIOCode(), initCode);
    EXPECT_EQ(command->ReadIOCode(), readCode);
    device->complete({0, returnData({4553})});
    ASSERT_TRUE(device->waitForReads(2));
    EXPECT_EQ(device->startedReads()[1].code, IOCTL_GET_RETURN_DATA) << "the running readers";

    // This restart picks up both new codes: the third read uses the new read code, and the same
    // held table is sent under the new init code.
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(3));
    EXPECT_EQ(device->startedReads()[2].code, readCode);
    ASSERT_EQ(device->synchronousInputs(initCode).size(), 1);
    EXPECT_EQ(device->synchronousInputs(initCode).front(), monitorTable(0));
}

class MonitorRestartTest : public MonitorTest {
protected:
    // With 300 ms the gaps of 150 and 100 ms used in the test stay well inside the quiet period,
    // which the fixture's usual 50 ms would not allow.
    MonitorRestartTest() : MonitorTest(300ms) {}
};

// The notifications come at about 0, 150 and 250 ms, so the one restart is due at about 550 ms.
// Counting from the first notification would give 300 ms instead.
TEST_F(MonitorRestartTest, BurstOfNotificationsGivesOneRestartAfterTheLast) {
    holdTable(monitorTable(0));
    QSignalSpy arrivals(command.get(), &TnxSTDCommand::OnDeviceArrialEvent);
    QSignalSpy removals(command.get(), &TnxSTDCommand::OnDeviceRemovalEvent);
    QElapsedTimer clock;
    clock.start();
    Q_EMIT source->deviceArrived(QStringLiteral("a"));
    test::runEventLoopFor(150ms);
    Q_EMIT source->deviceRemoved(QStringLiteral("b"));
    test::runEventLoopFor(100ms);
    // Read just before the last notification, so the time measured to the restart can't fall short
    // of the delay.
    const qint64 last = clock.elapsed();
    Q_EMIT source->deviceArrived(QStringLiteral("c"));
    ASSERT_TRUE(waitUntil([&] { return tablesSent().size() == 1; }));
    EXPECT_GE(clock.elapsed() - last, 300);
    // Two more restart delays, enough for a second restart to show if each notification had its
    // own timer.
    test::runEventLoopFor(600ms);
    EXPECT_EQ(tablesSent().size(), 1) << "one restart for the burst";
    EXPECT_TRUE(command->Active());
    ASSERT_EQ(arrivals.size(), 2);
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(arrivals[0][0].value<QObject*>(), &command->HIDEvent());
    EXPECT_EQ(removals[0][0].value<QObject*>(), &command->HIDEvent());
}

TEST_F(MonitorTest, RemovalEndsTheReadersAndTheNextArrivalStartsThemAgain) {
    holdTable(monitorTable(0));
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(1));

    // Unplugging fails the pending read, which ends the reader that issued it. The other one has
    // no read out and stays waiting, hence the count of 1.
    device->unplug();
    ASSERT_TRUE(waitUntil([&] { return command->RunningReaders() == 1; }));
    EXPECT_EQ(command->LastReaderExitCode(), platform::kErrorDeviceNotConnected);
    Q_EMIT source->deviceRemoved(QStringLiteral("usbtrev00001"));
    // Checked right after the emit without running the event loop: the removal stops the readers
    // and closes the handle at once, and just the restart is delayed.
    EXPECT_EQ(command->RunningReaders(), 0);
    EXPECT_EQ(device->handlesAlive(), 0) << "the read handle is closed";
    EXPECT_TRUE(command->Active()) << "on in name until the restart";

    // The restart finds no device: armed, nothing running.
    ASSERT_TRUE(waitUntil([&] { return !command->Active(); }));
    // The count is still the one from the first start, as the restart could not open the device
    // and so had nothing to send the table to.
    EXPECT_EQ(tablesSent().size(), 1);

    device->setPresent(true);
    Q_EMIT source->deviceArrived(QStringLiteral("usbtrev00001"));
    ASSERT_TRUE(waitUntil([&] { return command->Active() && tablesSent().size() == 2; }));
    // The first read was the one that failed on unplugging, so the second belongs to the new pair
    // of readers.
    ASSERT_TRUE(device->waitForReads(2));
    device->complete({0, returnData({4554})});
    ASSERT_TRUE(waitUntil([&] { return delivered().size() == 1; }));
}

TEST_F(MonitorTest, StartsAndStopsInAnyOrderWithoutLeakingAThreadOrHandle) {
    holdTable(monitorTable(0));
    // One run before counting, so that threads which stay after the first use are part of the
    // baseline.
    command->StartMonitorDevice();
    command->StopMonitorDevice();
    const int threads = test::settledThreadCount();
    enum Step { Start, Stop, Arrival, Removal, Complete, Unplug, Plug };
    // The order covers doubled starts and stops, a start while the device is unplugged,
    // completions in a row and notifications around a stop. It ends with a start and begins with a
    // stop, so each round also takes over a running pair from the one before.
    const std::vector<Step> steps = {Stop,    Stop,  Start,   Start,    Complete, Removal,
                                     Start,   Start, Stop,    Arrival,  Removal,  Unplug,
                                     Start,   Plug,  Start,   Complete, Complete, Stop,
                                     Removal, Start, Arrival, Stop,     Start};
    // Repeating the rounds makes a thread or handle that is lost once per round add up to a clear
    // difference.
    for (int round = 0; round < 10; ++round) {
        for (const Step step : steps) {
            switch (step) {
            case Start:
                command->StartMonitorDevice();
                break;
            case Stop:
                command->StopMonitorDevice();
                break;
            case Arrival:
                Q_EMIT source->deviceArrived(QStringLiteral("x"));
                break;
            case Removal:
                Q_EMIT source->deviceRemoved(QStringLiteral("x"));
                break;
            case Complete:
                device->complete({0, returnData({4553})});
                break;
            case Unplug:
                device->unplug();
                break;
            case Plug:
                device->setPresent(true);
                break;
            }
            // Lets queued events and timers that are due run between the steps, so restarts can
            // fall at different places in the sequence.
            QCoreApplication::processEvents();
        }
    }
    // Twice the 50 ms restart delay. The restart has to happen before the final stop, so that
    // nothing is left that could start the readers again during the counting.
    test::runEventLoopFor(100ms); // the last restart of the arrivals above
    command->StopMonitorDevice();
    EXPECT_EQ(command->RunningReaders(), 0);
    EXPECT_EQ(device->handlesAlive(), 0);
    EXPECT_TRUE(test::threadCountSettlesAt(threads)) << threadCount();

    // The log holds the reads of all the rounds, so the new one is counted from here.
    const std::size_t reads = device->startedReads().size();
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(reads + 1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(device->startedReads().size(), reads + 1) << "one read pending, not two";
    EXPECT_EQ(command->RunningReaders(), 2);
    // Exactly the two readers come on top of the baseline, even after all the restarts before.
    EXPECT_TRUE(test::threadCountSettlesAt(threads + 2)) << threadCount();
}

TEST_F(MonitorTest, DestructionLetsADeliveryFinishThenJoinsAndClosesEverything) {
    holdTable(monitorTable(0));
    // A first run lets any helper thread of the runtime (a sanitizer's) come up before
    // counting.
    command->StartMonitorDevice();
    command->StopMonitorDevice();
    const int threads = test::settledThreadCount();
    // Written on a reader thread and read by the test thread, hence atomic.
    std::atomic<bool> inHandler{false};
    std::atomic<bool> handlerFinished{false};
    command->SetOnDataReceived([&](const void*, Cardinal) {
        inHandler = true;
        std::this_thread::sleep_for(100ms);
        handlerFinished = true;
    });
    command->StartMonitorDevice();
    ASSERT_TRUE(device->waitForReads(1));
    device->complete({0, returnData({4553})});
    // Destruction must begin while the handler is still in its 100 ms sleep, otherwise the test
    // would not show that it is waited for.
    ASSERT_TRUE(waitUntil([&] { return inHandler.load(); }));
    // The other reader now has a read out, so the destructor meets both cases at once: a delivery
    // in progress and a pending read that has to be cancelled.
    ASSERT_TRUE(device->waitForReads(2));
    command.reset();
    // Checked directly after the reset, without waiting. The handler uses locals of this test by
    // reference, so a reader that outlived the command would touch them after they are gone.
    EXPECT_TRUE(handlerFinished);
    EXPECT_EQ(device->handlesAlive(), 0);
    EXPECT_TRUE(test::threadCountSettlesAt(threads)) << threadCount();
}

TEST(MonitorStartupTest, FirstArrivalOfTheWatcherStartsMonitoringAfterTheRestartDelay) {
    QTemporaryDir dir;
    TnxSTDCommandTimings timings;
    // The made-up arrival comes after 100 ms and the restart 200 ms after that, which gives the
    // 300 ms checked below.
    timings.startupArrivalDelay = 100ms;
    timings.restartDelay = 200ms;
    QElapsedTimer clock;
    clock.start();
    TnxSTDCommand command(dir.filePath(QStringLiteral("absent.ini")),
                          std::make_unique<platform::DeviceNotifications>(), timings);
    auto device = FakeReturnDataDevice::create();
    // Attaching after construction is early enough, because the start-up arrival needs the event
    // loop, which first runs in the wait below.
    device->attach(command);
    const QByteArray table = monitorTable(0);
    command.SetDeviceInitData(table.constData(), static_cast<Cardinal>(table.size()),
                              IOCTL_SET_MONITOR_UNIT, IOCTL_GET_RETURN_DATA, kReportLength,
                              kReportLength);
    ASSERT_TRUE(
        waitUntil([&] { return device->synchronousInputs(IOCTL_SET_MONITOR_UNIT).size() == 1; }));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(device->waitForReads(1));
}

// The installation operations on the lists of config.ini and a given set of present devices.
class ListedDevices : public platform::HidDeviceSource {
public:
    // One device with two hardware ids, with and without the revision. The lists in the test name
    // the id without it, so a match has to look past the first entry.
    std::vector<platform::HidDevice> presentHidDevices() const override {
        return {{QStringLiteral("/sys/bus/hid/devices/0003:1A2B:0001.0001"),
                 {QStringLiteral("HID\\VID_1A2B&PID_0001&REV_0100"),
                  QStringLiteral("HID\\VID_1A2B&PID_0001")}}};
    }
};

TEST(NxStdCommandInstallTest, UsesTheListsOfConfigIniAndChangesNothingHere) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("config.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two lists hold the same id in different case, and the device reports it in upper case,
    // so the checks below also cover matching without regard to case.
    file.write(
        "[devicelist]\nid1=hid\\vid_1a2b&pid_0001\n[usbdevicelist]\nid1=HID\\VID_1A2B&PID_0001\n");
    file.close();
    TnxSTDCommand command(ini, std::make_unique<platform::DeviceNotifications>(),
                          TnxSTDCommandTimings{});
    command.SetDriverInstallPlatform(std::make_unique<ListedDevices>(),
                                     platform::createDriverInstaller());
    EXPECT_TRUE(command.IsHIDDeviceExist());
    EXPECT_TRUE(command.ISHIDDeviceExist(QStringLiteral("hid\\VID_1A2B&pid_0001")));
    // A part of an id is not enough: the vendor alone is the beginning of both ids of the device,
    // yet it does not match.
    EXPECT_FALSE(command.ISHIDDeviceExist(QStringLiteral("HID\\VID_1A2B")));
    EXPECT_TRUE(command.HardwareIdsInConfigUsbList({QStringLiteral("HID\\VID_1A2B&PID_0001")}));
    EXPECT_FALSE(command.HardwareIdsInConfigHidList({QStringLiteral("HID\\VID_1A2B&PID_0002")}));
    // The device is present and listed, so the installation is really tried, and the installer of
    // this platform answers that it is not supported.
    const auto installed = command.HidInstallDriver(true);
    EXPECT_FALSE(installed.ok);
    EXPECT_EQ(installed.error, platform::notSupportedOnThisPlatform);

    // Without a present device nothing is found and nothing is tried.
    command.SetDriverInstallPlatform(
        std::make_unique<platform::SysfsHidDevices>(dir.filePath(QStringLiteral("no-sysfs"))),
        platform::createDriverInstaller());
    EXPECT_FALSE(command.IsHIDDeviceExist());
    // The result is ok because no listed device was found and the installer was not called, so
    // there was no step that could fail.
    EXPECT_TRUE(command.HidInstallDriver(false).ok);
}

} // namespace
