/*
 * Checks that a folder watcher turns sockets appearing in and leaving a devices folder into
 * arrival and removal signals. The tests change a temporary folder, let the event loop run until a
 * spy has recorded the signal, then compare the names it carried. The watcher has to exist before
 * the change is made, since what is already there is not announced. Further cases cover entries
 * that aren't sockets, a folder that moves away or is missing, and the optional udev watch.
 */
#include "platform/devices/device_notifications_linux.h"
#include "support/socket_file.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using tzgm::platform::DeviceNotificationSources;
using tzgm::platform::LinuxDeviceNotifications;
using tzgm::test::SocketFile;
using tzgm::test::waitUntil;

namespace {

class DevicesFolderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a folder
    // that couldn't be created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Starts watching with the udev source switched off, so that only changes in the temporary
    // folder can cause signals. Sockets meant to count as already present must be created before
    // this call. The check is an EXPECT because ASSERT can't be used in a function that returns a
    // value.
    std::unique_ptr<LinuxDeviceNotifications> watch() {
        auto notifications = std::make_unique<LinuxDeviceNotifications>(
            DeviceNotificationSources{dir_.path(), false});
        EXPECT_TRUE(notifications->watchesDevicesFolder());
        return notifications;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// Takes the first argument of each recorded signal, in order of emission, so one comparison checks
// the names, their order and their number.
QStringList names(const QSignalSpy& spy) {
    QStringList result;
    for (const auto& call : spy) {
        result << call.at(0).toString();
    }
    return result;
}

TEST_F(DevicesFolderTest, SocketArrivingAndLeavingIsReportedOnce) {
    auto notifications = watch();
    QSignalSpy arrived(notifications.get(), &LinuxDeviceNotifications::deviceArrived);
    QSignalSpy removed(notifications.get(), &LinuxDeviceNotifications::deviceRemoved);
    {
        // The inner scope sets the socket's lifetime: it must outlast the wait for the arrival,
        // and its end is what triggers the removal.
        SocketFile mouse(path(QStringLiteral("usbtrev00001")));
        ASSERT_TRUE(mouse.isBound());
        ASSERT_TRUE(waitUntil([&] { return arrived.size() == 1; }));
    }
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(names(arrived), QStringList{QStringLiteral("usbtrev00001")});
    EXPECT_EQ(names(removed), QStringList{QStringLiteral("usbtrev00001")});
}

// Only sockets are devices. Each case leaves something else in the folder, then a marker
// socket arrives: the kernel reports in order, so the marker must be the only arrival.
TEST_F(DevicesFolderTest, EntriesThatAreNotSocketsAreNotDevices) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. An ASSERT that
        // fails inside one returns only from that lambda, and the loop goes on with the test
        // marked as failed.
        void (*make)(const QString& path);
    };
    const Case cases[] = {
        {"regular file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        {"dangling symlink",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent"), p)); }},
    };
    auto notifications = watch();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The watcher is shared by all rounds but the spies are new in each, so a round sees only
        // its own signals and can expect exactly one name.
        QSignalSpy arrived(notifications.get(), &LinuxDeviceNotifications::deviceArrived);
        QSignalSpy removed(notifications.get(), &LinuxDeviceNotifications::deviceRemoved);
        const QString other = path(QStringLiteral("other%1").arg(round));
        c.make(other);
        // The number goes up only after both names are built, so a round uses a matching pair,
        // such as other0 and marker0, and no name is used twice.
        const QString markerName = QStringLiteral("marker%1").arg(round++);
        {
            SocketFile marker(path(markerName));
            ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty(); }));
        }
        // Two calls cover the three kinds of entry: the first deletes the folder, the second the
        // regular file or the symlink. The one that doesn't apply does nothing, so the results are
        // ignored.
        QDir(other).removeRecursively();
        QFile::remove(other);
        ASSERT_TRUE(waitUntil([&] { return !removed.isEmpty(); }));
        EXPECT_EQ(names(arrived), QStringList{markerName});
        EXPECT_EQ(names(removed), QStringList{markerName});
    }
}

TEST_F(DevicesFolderTest, DevicePresentAtStartIsReportedOnlyWhenItLeaves) {
    auto early = std::make_unique<SocketFile>(path(QStringLiteral("early")));
    auto notifications = watch();
    QSignalSpy arrived(notifications.get(), &LinuxDeviceNotifications::deviceArrived);
    QSignalSpy removed(notifications.get(), &LinuxDeviceNotifications::deviceRemoved);
    // Destroying the socket is the only change made after the watch began. A removal signal for it
    // means the watcher had noted the entry when it started.
    early.reset();
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    EXPECT_TRUE(arrived.isEmpty());
}

TEST_F(DevicesFolderTest, SocketMovedInAndOutCountsAsArrivalAndRemoval) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("dev"));
    SocketFile socket(outside);
    ASSERT_TRUE(socket.isBound());
    auto notifications = watch();
    QSignalSpy arrived(notifications.get(), &LinuxDeviceNotifications::deviceArrived);
    QSignalSpy removed(notifications.get(), &LinuxDeviceNotifications::deviceRemoved);

    // A rename puts a finished socket into the folder without creating one there, so the kernel
    // reports a move, not a creation. The watcher has to treat both the same way, and likewise a
    // move out as a deletion.
    ASSERT_TRUE(QFile::rename(outside, path(QStringLiteral("moved"))));
    ASSERT_TRUE(waitUntil([&] { return arrived.size() == 1; }));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("moved")), outside));
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    // The name reported is the one the entry had inside the folder, not the name "dev" it has
    // outside.
    EXPECT_EQ(names(removed), QStringList{QStringLiteral("moved")});
}

// When the folder itself goes away (moved, or the runtime folder cleared), what was in it is
// gone for us: each known device is reported removed and the watch ends quietly.
TEST_F(DevicesFolderTest, FolderMovedAwayReportsItsDevicesGoneAndStopsWatching) {
    SocketFile device(path(QStringLiteral("dev")));
    ASSERT_TRUE(device.isBound());
    auto notifications = watch();
    QSignalSpy removed(notifications.get(), &LinuxDeviceNotifications::deviceRemoved);
    const QString movedTo = dir_.path() + QStringLiteral(".moved");
    ASSERT_TRUE(QDir().rename(dir_.path(), movedTo));
    // The wait is for the end of the watch, and the removals are compared right after it without
    // another wait. The watcher must therefore have reported its devices gone by the time it says
    // it no longer watches.
    ASSERT_TRUE(waitUntil([&] { return !notifications->watchesDevicesFolder(); }));
    EXPECT_EQ(names(removed), QStringList{QStringLiteral("dev")});
    // The temporary folder deletes itself by its original path, so it is moved back for the
    // cleanup to find it.
    QDir().rename(movedTo, dir_.path());
}

// Containers and CI have no udevd: the hidraw watch is left out and the folder still works.
TEST(DeviceNotificationsTest, WithoutUdevdTheFolderWatchStillWorks) {
    QTemporaryDir dir;
    LinuxDeviceNotifications notifications(DeviceNotificationSources{dir.path(), true});
#ifdef TZGM_HAVE_UDEV
    // In a build with udev support the watch must be active exactly when the daemon is running, so
    // the test holds on a desktop and in a container. Without that support it must be off even
    // though it was asked for.
    EXPECT_EQ(notifications.watchesUdev(), tzgm::platform::udevIsRunning());
#else
    EXPECT_FALSE(notifications.watchesUdev());
#endif
    QSignalSpy arrived(&notifications, &LinuxDeviceNotifications::deviceArrived);
    SocketFile device(dir.filePath(QStringLiteral("dev")));
    EXPECT_TRUE(waitUntil([&] { return arrived.size() == 1; }));
}

// A missing folder is not an error for the constructor: the object is still usable and just
// reports that it isn't watching.
TEST(DeviceNotificationsTest, MissingFolderLeavesTheFolderUnwatched) {
    LinuxDeviceNotifications notifications(
        DeviceNotificationSources{QStringLiteral("/nonexistent/devices"), false});
    EXPECT_FALSE(notifications.watchesDevicesFolder());
}

} // namespace
