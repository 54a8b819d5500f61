// ctest-labels: threads
// Monitoring against a real tzgm-vmouse: the table reaches the device a restart delay after
// the first arrival and after every replug, injected events arrive once each on the reader
// threads, unplugging ends the pending read, and a storm of replugs leaves exactly one running
// monitor and nothing leaked.
#include "core/device/device_packet.h"
#include "core/driver/nx_std_command.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_notifications.h"
#include "platform/devices/device_protocol.h"
#include "support/process_resources.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::kReadLine;
using tzgm::test::kTableLine;
using tzgm::test::openDescriptorCount;
using tzgm::test::threadCount;
using tzgm::test::VmouseProcess;
using tzgm::test::waitUntil;

namespace {

// Runs the driver command object inside the test process against a virtual mouse and checks what
// its two reader threads deliver. A test first calls create, which builds the object, hooks up the
// data callback and hands over the table; it then waits until reading() holds before it injects
// events or replugs through the control socket. The callback records each buffer on the reader
// thread that brought it, and the test thread looks at copies, with one mutex guarding the shared
// list. Results are judged by those records, the mouse's call log and the numbers of readers,
// threads and descriptors.
struct Delivery {
    std::thread::id thread;
    Cardinal size = 0;
    std::vector<Word> ids;
};

class MonitoringE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.start()) << mouse.output().toStdString(); }

    // Must run before anything else touches command, which is null until then. The two delays are
    // chosen by each test: the real restart delay where timing is measured, a few milliseconds
    // where only the outcome counts.
    void create(std::chrono::milliseconds restartDelay, std::chrono::milliseconds startupDelay) {
        TnxSTDCommandTimings timings;
        timings.restartDelay = restartDelay;
        timings.startupArrivalDelay = startupDelay;
        timings.destroyPause = 20ms;
        platform::DeviceNotificationSources sources;
        // Watches the folder that holds the virtual device, with udev off, so arrivals and
        // removals are noticed from that folder.
        sources.devicesFolder = QFileInfo(mouse.devicePath()).absolutePath();
        sources.useUdev = false;
        command =
            std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")),
                                            platform::createDeviceNotifications(sources), timings);
        // Called on a reader thread, so it must not touch other test state without the lock. A
        // buffer of an unexpected size is still recorded, with no ids, and then fails the size
        // check.
        command->SetOnDataReceived([this](const void* buffer, Cardinal size) {
            Delivery delivery{std::this_thread::get_id(), size, {}};
            if (size == kMonitorReturnDataSize) {
                MONITOR_RETURN_DATA data;
                std::memcpy(&data, buffer, sizeof data);
                // The count comes from the device, so it is capped at the capacity of the array
                // before it is used as a bound.
                for (int i = 0; i < std::min<int>(data.EntryCount, kMonitorReturnEntryCapacity);
                     ++i) {
                    const Word id = data.Entries[i].EventID; // packed: read by value
                    delivery.ids.push_back(id);
                }
            }
            // Taken after the buffer has been unpacked, so two readers hold each other up only for
            // the append.
            std::lock_guard lock(mutex);
            deliveries.push_back(std::move(delivery));
        });
        // Fields not set here are zero.
        MONITOR_UNIT_GROUP table{};
        table.password = platform::kDeviceGuardWord;
        table.UnitCount = 12;
        command->SetDeviceInitData(&table, sizeof table, IOCTL_SET_MONITOR_UNIT,
                                   IOCTL_GET_RETURN_DATA, kMonitorReturnDataSize,
                                   kMonitorReturnDataSize);
    }

    int linesOf(const QString& what) const { return mouse.callLinesEndingWith(what); }

    // Monitoring runs and the device has a read pending since the table it was last sent.
    bool reading() const {
        // Both readers must be running; a single one means that monitoring is starting or ending.
        if (!command->Active() || command->RunningReaders() != 2) {
            return false;
        }
        const QStringList lines = mouse.callLines();
        // Walks back from the newest line, and the first table or read line decides. Table, read,
        // table gives false, because the read belongs to the earlier table; one more read turns it
        // true. With neither line in the log the answer is false.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->endsWith(kReadLine)) {
                return true;
            }
            if (it->endsWith(kTableLine)) {
                return false;
            }
        }
        return false;
    }

    // The control socket of the running virtual mouse, spoken to directly: a verb takes
    // well under a millisecond this way, so a storm of replugs takes moments.
    bool control(const QByteArray& line) {
        // Connects on first use and keeps the connection, so later calls open no further
        // descriptor.
        if (controlSocket.state() != QLocalSocket::ConnectedState) {
            controlSocket.connectToServer(mouse.runtimeDir() + QStringLiteral("/tzgm/vmouse/") +
                                          mouse.name());
            if (!controlSocket.waitForConnected(2000)) {
                return false;
            }
        }
        controlSocket.write(line + '\n');
        controlSocket.flush();
        // The answer may arrive in pieces; the loop goes on until a whole line is there or 5
        // seconds pass without new data.
        while (!controlSocket.canReadLine()) {
            if (!controlSocket.waitForReadyRead(5000)) {
                return false;
            }
        }
        return controlSocket.readLine().trimmed() == "ok";
    }

    // Returns a copy made under the lock, so the caller can go through it while the readers keep
    // appending.
    std::vector<Delivery> delivered() {
        std::lock_guard lock(mutex);
        return deliveries;
    }

    // Joins the ids in the order the buffers were recorded, which need not be the order sent when
    // two deliveries overlap.
    std::vector<Word> idsDelivered() {
        std::vector<Word> ids;
        for (const Delivery& d : delivered()) {
            ids.insert(ids.end(), d.ids.begin(), d.ids.end());
        }
        return ids;
    }

    VmouseProcess mouse;
    QTemporaryDir dir;
    QLocalSocket controlSocket;
    std::unique_ptr<TnxSTDCommand> command;
    std::mutex mutex;
    std::vector<Delivery> deliveries;
};

TEST_F(MonitoringE2E, TableIsSentARestartDelayAfterTheFirstArrivalAndAgainAfterAReplug) {
    // Uses the default restart delay, since this test measures it.
    create(TnxSTDCommandTimings{}.restartDelay, 200ms);
    QElapsedTimer clock;
    clock.start();
    // -1 means that no arrival has been seen. Each later arrival overwrites the value, so the
    // delay is measured from the last one of a burst.
    qint64 lastArrival = -1;
    QObject::connect(command.get(), &TnxSTDCommand::OnDeviceArrialEvent,
                     [&](QObject*) { lastArrival = clock.elapsed(); });

    ASSERT_TRUE(waitUntil([&] { return linesOf(kTableLine) == 1; }));
    ASSERT_GE(lastArrival, 0) << "the watcher's made-up arrival";
    const qint64 firstDelay = clock.elapsed() - lastArrival;
    EXPECT_GE(firstDelay, 1450);
    EXPECT_LT(firstDelay, 3000);
    ASSERT_TRUE(waitUntil([&] { return reading(); }));

    ASSERT_TRUE(control("unplug"));
    // The removal must have been dealt with before the mouse is plugged in again, or the two
    // changes could run into one.
    ASSERT_TRUE(waitUntil([&] { return command->RunningReaders() == 0; }));
    ASSERT_TRUE(control("plug"));
    const qint64 plugged = clock.elapsed();
    // Without this check lastArrival could still be the time of the first arrival, and the second
    // delay would come out far too long.
    ASSERT_TRUE(waitUntil([&] { return lastArrival >= plugged; }));
    ASSERT_TRUE(waitUntil([&] { return linesOf(kTableLine) == 2; }));
    const qint64 secondDelay = clock.elapsed() - lastArrival;
    EXPECT_GE(secondDelay, 1450);
    EXPECT_LT(secondDelay, 3000);
    ASSERT_TRUE(waitUntil([&] { return reading(); }));
    // Longer than the shortest delay accepted above, so a second restart from the same burst would
    // have time to send a third table.
    test::runEventLoopFor(1600ms);
    EXPECT_EQ(linesOf(kTableLine), 2) << "one restart per burst";
}

TEST_F(MonitoringE2E, InjectedEventsArriveOnceEachInOrderOnTheReaderThreads) {
    create(20ms, 20ms);
    ASSERT_TRUE(waitUntil([&] { return reading(); }));
    const auto mainThread = std::this_thread::get_id();

    // One at a time: strictly in order, consecutive buffers on alternating readers.
    std::vector<Word> sent;
    for (Word id = 4533; id < 4541; ++id) {
        ASSERT_TRUE(control("event " + QByteArray::number(id)));
        sent.push_back(id);
        // Waiting for each delivery before the next event gives every id a buffer of its own,
        // eight in all for 4533 to 4540.
        ASSERT_TRUE(waitUntil([&] { return delivered().size() == sent.size(); }));
    }
    EXPECT_EQ(idsDelivered(), sent);
    const auto single = delivered();
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(single[i].size, kMonitorReturnDataSize);
        EXPECT_NE(single[i].thread, mainThread);
        if (i > 0) {
            // The readers take turns, so neighbouring buffers come from different threads.
            EXPECT_NE(single[i].thread, single[i - 1].thread);
        }
    }

    // Bursts fill several buffers back to back. Two deliveries may overlap, so each buffer
    // must hold a run of the sequence in order, and the runs together every id exactly once.
    std::vector<Word> burst;
    for (int round = 0; round < 4; ++round) {
        QByteArray line = "event";
        for (int i = 0; i < 37; ++i) {
            // Numbered on across the rounds: 4 rounds of 37 ids give 10000 to 10147, the second
            // starting at 10037. None of them equals an id sent singly.
            const auto id = static_cast<Word>(10000 + burst.size());
            burst.push_back(id);
            line += ' ' + QByteArray::number(id);
        }
        ASSERT_TRUE(control(line));
    }
    ASSERT_TRUE(waitUntil([&] { return idsDelivered().size() >= sent.size() + burst.size(); }));
    // The wait above ends at 8 + 148 = 156 ids; this pause gives a duplicate time to show up.
    test::runEventLoopFor(100ms);
    auto buffers = delivered();
    buffers.erase(buffers.begin(), buffers.begin() + static_cast<std::ptrdiff_t>(single.size()));
    // Puts overlapping deliveries back in order by their first id. The joined runs then equal the
    // burst only if no id is missing, repeated or out of order within its buffer.
    std::sort(buffers.begin(), buffers.end(),
              [](const Delivery& a, const Delivery& b) { return a.ids.front() < b.ids.front(); });
    std::vector<Word> joined;
    for (const Delivery& d : buffers) {
        EXPECT_EQ(d.size, kMonitorReturnDataSize);
        EXPECT_NE(d.thread, mainThread);
        joined.insert(joined.end(), d.ids.begin(), d.ids.end());
    }
    EXPECT_EQ(joined, burst);
}

TEST_F(MonitoringE2E, UnplugEndsThePendingReadWith1167AndStopsTheReaders) {
    create(100ms, 20ms);
    ASSERT_TRUE(waitUntil([&] { return reading(); }));

    // No event loop runs here, so the removal notice cannot be what ends the read.
    ASSERT_TRUE(control("unplug"));
    const QDeadlineTimer deadline(5000);
    // Sleeps instead of using waitUntil, to keep the event loop still. The count goes from 2 to 1
    // when the pending read fails.
    while (command->RunningReaders() != 1 && !deadline.hasExpired()) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(command->RunningReaders(), 1) << "the reader with the pending read ended";
    EXPECT_EQ(command->LastReaderExitCode(), platform::kErrorDeviceNotConnected);

    // Now events are handled again, so the removal notice gets through and stops the reader that
    // had no read pending.
    ASSERT_TRUE(waitUntil([&] { return command->RunningReaders() == 0; }))
        << "the removal stops the other reader";
    ASSERT_TRUE(waitUntil([&] { return !command->Active(); }))
        << "the restart without the device leaves monitoring off";

    ASSERT_TRUE(control("plug"));
    // The total of 2 is the table of the first start and the one after the replug.
    ASSERT_TRUE(waitUntil([&] { return reading() && linesOf(kTableLine) == 2; }));
    ASSERT_TRUE(control("event 4553"));
    ASSERT_TRUE(waitUntil([&] { return idsDelivered() == std::vector<Word>{4553}; }));
}

TEST_F(MonitoringE2E, StormOfReplugsEndsWithOneRunningMonitorAndNothingLeaked) {
    create(10ms, 10ms);
    ASSERT_TRUE(control("plug")); // opens the control connection before counting
    ASSERT_TRUE(waitUntil([&] { return reading(); }));
    // Both baselines are taken with monitoring running, so they include the two readers and the
    // open control connection.
    const int descriptors = openDescriptorCount();
    const int threads = test::settledThreadCount();

    auto* random = QRandomGenerator::global();
    for (int cycle = 0; cycle < 50; ++cycle) {
        ASSERT_TRUE(control("unplug"));
        // Pauses of 0 to 24 ms lie on both sides of the 10 ms restart delay, so some changes come
        // before the restart and others after it.
        test::runEventLoopFor(std::chrono::milliseconds(random->bounded(0, 25)));
        ASSERT_TRUE(control("plug"));
        test::runEventLoopFor(std::chrono::milliseconds(random->bounded(0, 25)));
    }
    const int tablesBefore = linesOf(kTableLine);
    ASSERT_TRUE(waitUntil([&] { return reading(); }));
    test::runEventLoopFor(200ms); // past the last restart
    ASSERT_TRUE(reading());
    EXPECT_GE(linesOf(kTableLine), tablesBefore);
    EXPECT_EQ(openDescriptorCount(), descriptors);
    EXPECT_TRUE(test::threadCountSettlesAt(threads)) << threadCount();

    ASSERT_TRUE(control("event 4553 4554 4542"));
    ASSERT_TRUE(waitUntil([&] { return idsDelivered().size() >= 3; }));
    test::runEventLoopFor(100ms);
    // The exact comparison rejects a lost id as well as one delivered twice.
    EXPECT_EQ(idsDelivered(), (std::vector<Word>{4553, 4554, 4542}));

    command.reset();
    // The baseline counted the two readers, so destroying the command must leave two threads
    // fewer.
    EXPECT_TRUE(test::threadCountSettlesAt(threads - 2)) << threadCount();
}

} // namespace
