/*
 * Checks how device notifications become watcher signals and how a burst of them is settled into
 * one piece of follow-up work. Most tests hand the watcher a plain notification source, keep a raw
 * pointer to it and emit its signals directly, which runs the handlers before the emit returns.
 * Two tests use real socket files in a temporary folder instead, so they need the event loop to
 * run before a notification is seen. The table at the end drives the debounce timer alone, with
 * pokes at chosen gaps.
 */
#include "core/driver/debounce_timer.h"
#include "core/driver/nx_hid_event.h"
#include "platform/devices/device_notifications_linux.h"
#include "platform/runtime/runtime_dir.h"
#include "support/scoped_environment.h"
#include "support/socket_file.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;
using tzgm::DebounceTimer;
using tzgm::TnxHIDEvent;
using tzgm::platform::DeviceNotifications;
using tzgm::test::runEventLoopFor;
using tzgm::test::SocketFile;
using tzgm::test::waitUntil;

namespace {

// Long enough that the made-up arrival never lands inside a test that does not wait for it.
constexpr auto noStartupArrival = std::chrono::hours(1);

TEST(TnxHIDEventTest, ReportsOneMadeUpArrivalAfterStartupDelay) {
    QElapsedTimer clock;
    // The clock starts before the watcher exists, so the measured time can't come out shorter than
    // the watcher's own delay.
    clock.start();
    TnxHIDEvent watcher(std::make_unique<DeviceNotifications>());
    qint64 arrivalAt = -1;
    int arrivals = 0;
    int changes = 0;
    int changesBeforeArrival = 0;
    QObject::connect(&watcher, &TnxHIDEvent::OnDeviceArrival, [&](QObject* sender) {
        EXPECT_EQ(sender, &watcher);
        arrivalAt = clock.elapsed();
        // Taking the change count inside the arrival handler fixes the order: one change notice is
        // already there when the arrival comes. As the total is still 1 at the end, the made-up
        // arrival raises no change notice of its own.
        changesBeforeArrival = changes;
        ++arrivals;
    });
    QObject::connect(&watcher, &TnxHIDEvent::OnDeviceChange, [&](QObject*) { ++changes; });

    ASSERT_TRUE(waitUntil([&] { return arrivals == 1; }));
    EXPECT_GE(arrivalAt, 1500);
    EXPECT_EQ(changesBeforeArrival, 1) << "the first change notice comes as the loop starts";
    // Another 1600 ms is longer than the 1500 ms checked above, so a timer that repeated instead
    // of firing once would show a second arrival here.
    runEventLoopFor(1600ms);
    EXPECT_EQ(arrivals, 1) << "the made-up arrival fires once";
    EXPECT_EQ(changes, 1);
}

TEST(TnxHIDEventTest, ForwardsArrivalsAndRemovalsWithItselfAsSender) {
    auto* source = new DeviceNotifications;
    // The watcher takes ownership of the source. The raw pointer is kept just to emit from it and
    // is valid as long as the watcher lives.
    TnxHIDEvent watcher(std::unique_ptr<DeviceNotifications>(source), nullptr, noStartupArrival);
    QSignalSpy arrival(&watcher, &TnxHIDEvent::OnDeviceArrival);
    QSignalSpy removal(&watcher, &TnxHIDEvent::OnDeviceRemove);
    QSignalSpy change(&watcher, &TnxHIDEvent::OnDeviceChange);
    QCoreApplication::processEvents(); // the start-up change notice
    // Without this the start-up notice would be counted too, and the three notifications below
    // would give four changes.
    change.clear();

    Q_EMIT source->deviceArrived(QStringLiteral("a"));
    Q_EMIT source->deviceRemoved(QStringLiteral("a"));
    Q_EMIT source->deviceArrived(QStringLiteral("b"));
    ASSERT_EQ(arrival.size(), 2);
    ASSERT_EQ(removal.size(), 1);
    EXPECT_EQ(change.size(), 3);
    EXPECT_EQ(arrival.at(0).at(0).value<QObject*>(), &watcher);
    EXPECT_EQ(removal.at(0).at(0).value<QObject*>(), &watcher);
}

TEST(TnxHIDEventTest, HandlerThatThrowsIsReportedAndWatcherKeepsWorking) {
    auto* source = new DeviceNotifications;
    TnxHIDEvent watcher(std::unique_ptr<DeviceNotifications>(source), nullptr, noStartupArrival);
    int calls = 0;
    QObject::connect(&watcher, &TnxHIDEvent::OnDeviceArrival, [&](QObject*) {
        if (++calls == 1) {
            throw std::runtime_error("handler failed");
        }
    });
    // A Qt message handler is a plain function pointer, so the lambda can't capture a local and
    // the list has to be static. It is cleared because a static keeps its content when the test is
    // repeated in one process.
    static QStringList reported;
    reported.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg) {
                reported << text;
            }
        });
    Q_EMIT source->deviceArrived(QStringLiteral("a"));
    Q_EMIT source->deviceArrived(QStringLiteral("a"));
    // The previous handler goes back before the first assertion, since a failing ASSERT returns at
    // once and would leave this one installed for later tests.
    qInstallMessageHandler(previous);

    EXPECT_EQ(calls, 2);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("handler failed")));
}

// The default watcher listens to the runtime devices folder: a device socket appearing
// there is an arrival, its leaving a removal.
TEST(TnxHIDEventTest, DefaultWatcherFollowsTheRuntimeDevicesFolder) {
    QTemporaryDir runtime;
    // The variable has to be set before the folder is looked up and before the watcher is built,
    // so that both use the temporary directory.
    const tzgm::test::ScopedEnvironmentVariable runtimeDir("XDG_RUNTIME_DIR",
                                                           runtime.path().toLocal8Bit());
    const QString devices = tzgm::platform::runtimeSubdir(QStringLiteral("devices"));
    ASSERT_FALSE(devices.isEmpty());
    {
        // The inner scope ends the watcher while the folder and the environment variable are still
        // in place.
        TnxHIDEvent watcher;
        QSignalSpy arrival(&watcher, &TnxHIDEvent::OnDeviceArrival);
        QSignalSpy removal(&watcher, &TnxHIDEvent::OnDeviceRemove);
        {
            SocketFile device(devices + QStringLiteral("/usbtrev00001"));
            EXPECT_TRUE(waitUntil([&] { return arrival.size() == 1; }));
        }
        EXPECT_TRUE(waitUntil([&] { return removal.size() == 1; }));
    }
}

// What the driver component builds on: each notification of a burst pokes a debounce timer,
// and the follow-up work runs once, one quiet period after the last notification. Real
// sockets come and go in the folder, so the whole path from inotify to the watcher is in it.
TEST(TnxHIDEventTest, BurstOfNotificationsSettlesOnceAfterTheLast) {
    QTemporaryDir folder;
    TnxHIDEvent watcher(std::make_unique<tzgm::platform::LinuxDeviceNotifications>(
                            tzgm::platform::DeviceNotificationSources{folder.path(), false}),
                        nullptr, noStartupArrival);
    // The quiet period is the watcher's own start-up delay, which is why the check at the end
    // expects at least 1500 ms.
    DebounceTimer restart(TnxHIDEvent::StartupArrivalDelay);
    QElapsedTimer clock;
    clock.start();
    qint64 lastNotification = -1;
    int notifications = 0;
    auto poke = [&](QObject*) {
        // The time is taken just before the poke, so the distance to the settling can't be shorter
        // than the quiet period.
        lastNotification = clock.elapsed();
        ++notifications;
        restart.poke();
    };
    QObject::connect(&watcher, &TnxHIDEvent::OnDeviceArrival, poke);
    QObject::connect(&watcher, &TnxHIDEvent::OnDeviceRemove, poke);
    qint64 settledAt = -1;
    int settled = 0;
    QObject::connect(&restart, &DebounceTimer::settled, [&] {
        settledAt = clock.elapsed();
        ++settled;
    });

    for (int cycle = 0; cycle < 5; ++cycle) {
        {
            SocketFile device(folder.filePath(QStringLiteral("dev")));
            // Each cycle adds one arrival and one removal: cycle 0 waits for counts 1 and 2, cycle
            // 4 for 9 and 10. Waiting for the arrival before the socket goes keeps the two
            // notifications apart.
            ASSERT_TRUE(waitUntil([&] { return notifications == 2 * cycle + 1; }));
        }
        ASSERT_TRUE(waitUntil([&] { return notifications == 2 * cycle + 2; }));
        runEventLoopFor(100ms);
    }
    ASSERT_TRUE(waitUntil([&] { return settled == 1; }));
    EXPECT_GE(settledAt - lastNotification, 1500);
    runEventLoopFor(500ms);
    EXPECT_EQ(settled, 1);
}

TEST(DebounceTimerTest, PokesSettleOnceAfterTheLastQuietPeriod) {
    struct Case {
        const char* what;
        // Each entry is the wait before one poke, so the number of entries is the number of pokes.
        std::vector<std::chrono::milliseconds> gapsBeforePoke;
        bool cancelAtEnd;
        int expectedSettles;
    };
    // With a 400 ms quiet period, pokes at 0, 50, 100 and 150 ms settle once at about 550 ms.
    // Pokes at 0 and 900 ms settle twice, at about 400 and 1300 ms.
    const Case cases[] = {
        {"single poke", {0ms}, false, 1},
        {"burst inside the quiet period", {0ms, 50ms, 50ms, 50ms}, false, 1},
        {"pokes further apart than the quiet period", {0ms, 900ms}, false, 2},
        {"cancelled", {0ms, 50ms}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebounceTimer timer(400ms);
        QSignalSpy settled(&timer, &DebounceTimer::settled);
        for (auto gap : c.gapsBeforePoke) {
            runEventLoopFor(gap);
            timer.poke();
        }
        if (c.cancelAtEnd) {
            timer.cancel();
        }
        EXPECT_EQ(timer.isPending(), !c.cancelAtEnd);
        // Twice the quiet period, so a pending timer has fired by now and a second, unwanted
        // settling would have had time to show.
        runEventLoopFor(800ms);
        EXPECT_EQ(settled.size(), c.expectedSettles);
        EXPECT_FALSE(timer.isPending());
    }
}

} // namespace
