// The monitor as a program against a real tzgm-vmouse: the table reaches the device after the
// start and after every replug, the driver's group-key event brings command 7 with the current
// group, the configuration program's messages arrive through the window socket, and only one
// monitor runs while a killed one blocks nothing.
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "monitor/monitor_unit_table.h"
#include "platform/programs/window_handle.h"
#include "platform/programs/window_message_server.h"
#include "support/child_process.h"
#include "support/display_with_tray.h"
#include "support/prerequisites.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <memory>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::ChildProcess;
using tzgm::test::DisplayWithTray;
using tzgm::test::kReadLine;
using tzgm::test::kTableLine;
using tzgm::test::VmouseProcess;
using tzgm::test::waitUntil;

namespace {

// Runs the monitor program as a child process beside a virtual mouse and judges it from outside:
// by the mouse's call log, the monitor's window socket, the registry and the child's exit code and
// output. The fixture starts the mouse and stores the settings first, so a monitor finds both when
// it comes up. The call log keeps growing over a whole test, across several monitors, so the
// expected counts are running totals or are compared with a count taken earlier. Starting a
// monitor does not wait for it; a test waits for the window or a log line before it goes on.
QString MonitorPath() {
    return QStringLiteral(TZGM_BIN_DIR "/tzGMMonitor");
}

// The end of a log line for command 7: GroupLine(2) gives "0x80004000 0702000000000000", which is
// the command byte 07, the group as two hex digits and six zero bytes. Groups count from 0.
QString GroupLine(int group) {
    return QStringLiteral("0x80004000 07") + QString::number(group, 16).rightJustified(2, '0') +
           QStringLiteral("000000000000");
}

class MonitorE2E : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no monitor is started without a
    // mouse or without stored settings.
    void SetUp() override {
        ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
        // What the configuration program would have stored: group keys of type 0, feature on,
        // English texts.
        TDM dm;
        dm.FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType = 0;
        dm.FAllProfileSettingInfo.LayerkeyOptions.EnableFeature = 1;
        // English: "0409" of nx.local beside the programs, else the built-in "US".
        dm.FAllProfileSettingInfo.CurrentLanguage =
            QFileInfo::exists(QStringLiteral(TZGM_BIN_DIR "/nx.local")) ? 0 : 1;
        // This must come before StartMonitor, since the monitor is a separate process and can only
        // see what has been stored.
        ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    }
    // Monitors a test has already ended or killed are passed over; the others get up to 10 seconds
    // to end by themselves, before the mouse goes away.
    void TearDown() override {
        for (auto& monitor : monitors) {
            if (monitor->running()) {
                monitor->terminate();
                monitor->waitForExit(10000);
            }
        }
    }

    // The vector holds pointers, so a returned reference stays valid when a later call makes the
    // vector grow. A failed start is a non-fatal failure because fatal assertions cannot be used
    // in a function that returns a value.
    ChildProcess& StartMonitor() {
        monitors.push_back(std::make_unique<ChildProcess>());
        EXPECT_TRUE(monitors.back()->start(MonitorPath(), {}));
        return *monitors.back();
    }

    int Count(const QString& needle) { return mouse.callLinesEndingWith(needle); }
    // Succeeds at count or more. Where an extra line would be wrong, the test also checks Count
    // for equality.
    bool WaitForCount(const QString& needle, int count, std::chrono::milliseconds limit = 15s) {
        return waitUntil([&] { return Count(needle) >= count; }, limit);
    }
    // True when a monitor answers for its window class. This differs from the existence of the
    // socket file, which can outlive a killed monitor.
    bool ServesWindow() { return platform::findWindow(QString::fromLatin1(kMonitorWindowClass)); }
    QString WindowSocketPath() const {
        return mouse.runtimeDir() + QStringLiteral("/tzgm/windows/") +
               QString::fromLatin1(kMonitorWindowClass);
    }

    // The result starts at -1 and the call itself is expected to report 0, so a message that could
    // not be delivered fails the test at this point.
    std::int64_t Send(std::uint32_t msg, std::int64_t w, std::int64_t l) {
        std::int64_t result = -1;
        EXPECT_EQ(platform::sendWindowMessage(QString::fromLatin1(kMonitorWindowClass), msg, w, l,
                                              &result),
                  0u);
        return result;
    }

    // Read from the registry and not through a TDM, so it shows what the monitor process has
    // written.
    std::optional<std::uint32_t> StoredProfileId() {
        return registry.getDword(kRegistryKeyPath, QStringLiteral("ProfileID"));
    }

    // Members are destroyed in reverse order: the child processes first, then the mouse they talk
    // to, and the registry last.
    test::TemporaryRegistry registry;
    VmouseProcess mouse;
    std::vector<std::unique_ptr<ChildProcess>> monitors;
};

TEST_F(MonitorE2E, TableAfterStartIsTheBuiltTableAndEventsResendTheGroup) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    StartMonitor();
    ASSERT_TRUE(WaitForCount(kTableLine, 1)) << mouse.callLines().join('\n').toStdString();
    std::printf("table reached the device %lld ms after the start\n",
                static_cast<long long>(sinceStart.elapsed()));
    // The read request follows the table; waiting for it means the monitor has got as far as
    // asking for events before one is injected.
    ASSERT_TRUE(WaitForCount(kReadLine, 1));

    auto expected = std::make_unique<MONITOR_UNIT_GROUP>();
    // The comparison below covers the raw bytes of the whole structure, so bytes that
    // FillMonitorUnits does not set need a known value.
    std::memset(expected.get(), 0, sizeof *expected);
    FillMonitorUnits(*expected);
    QFile stored(mouse.stateDir() + QStringLiteral("/monitor-units.bin"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(),
              QByteArray(reinterpret_cast<const char*>(expected.get()), sizeof *expected));

    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4553")}), 0);
    EXPECT_TRUE(WaitForCount(GroupLine(0), 1));

    // Group 2 chosen by its key; both group-key events now bring group 2, other ids nothing.
    Send(TM_SWITCHGROUP, 162, 0);
    // Key 162 stands for group 2 here; key 164 in the messages test stands for group 1.
    EXPECT_TRUE(WaitForCount(GroupLine(2), 1));
    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4554"),
                             QStringLiteral("4533"), QStringLiteral("4553")}),
              0);
    // One line from the key message plus one each for 4554 and 4553 make 3; 4533 adds none.
    EXPECT_TRUE(WaitForCount(GroupLine(2), 3));
    // Still the single line from before the switch: no later event was answered with the old
    // group.
    EXPECT_EQ(Count(GroupLine(0)), 1);
}

TEST_F(MonitorE2E, UnplugAndPlugSendTheTableAgain) {
    StartMonitor();
    ASSERT_TRUE(WaitForCount(kReadLine, 1));
    // Counted before the unplugging, so that the table sent after the replug is the one that
    // raises the total.
    const int tables = Count(kTableLine);
    ASSERT_EQ(mouse.control({QStringLiteral("unplug")}), 0);
    ASSERT_EQ(mouse.control({QStringLiteral("plug")}), 0);
    EXPECT_TRUE(WaitForCount(kTableLine, tables + 1));
    // The second read request shows that the monitor listens again after the replug; the event
    // below shows that it also acts on what it reads.
    EXPECT_TRUE(WaitForCount(kReadLine, 2));
    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4553")}), 0);
    EXPECT_TRUE(WaitForCount(GroupLine(0), 1));
}

TEST_F(MonitorE2E, MessagesOfTheConfigurationProgram) {
    StartMonitor();
    // Send needs a window that is already served, and the mouse's log alone does not show that.
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); }));
    ASSERT_TRUE(WaitForCount(kReadLine, 1));

    Send(TM_SETTINGSAPPLIED, 1, 3);
    // Checked without waiting: the profile must be stored by the time the send has returned.
    EXPECT_EQ(StoredProfileId(), std::optional<std::uint32_t>(3));
    EXPECT_TRUE(WaitForCount(GroupLine(0), 1));

    // A profile that does not exist: the settings are still reloaded and group 0 sent.
    Send(TM_SETTINGSAPPLIED, 1, 9);
    // Profile 9 is refused, so the 3 from the message before stays.
    EXPECT_EQ(StoredProfileId(), std::optional<std::uint32_t>(3));
    EXPECT_TRUE(WaitForCount(GroupLine(0), 2));

    Send(TM_SWITCHGROUP, 164, 1); // LParam not 0
    Send(TM_SWITCHGROUP, 164, 0);
    // This line may come from the second message only; the equality check at the end of the test
    // would catch one caused by the first.
    EXPECT_TRUE(WaitForCount(GroupLine(1), 1));
    Send(TM_LAYERKEYCHANGED, 0, 0);
    // The changed layer key takes the monitor from group 1 back to group 0, which makes the third
    // line for group 0. The event after it repeats group 0 as the fourth.
    EXPECT_TRUE(WaitForCount(GroupLine(0), 3));
    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4553")}), 0);
    EXPECT_TRUE(WaitForCount(GroupLine(0), 4));
    EXPECT_EQ(Count(GroupLine(1)), 1);
}

TEST_F(MonitorE2E, SecondMonitorEndsAtOnceAndTheFirstKeepsServing) {
    StartMonitor();
    // The first monitor must hold its window before the second starts, or it would be open which
    // of the two has to give way.
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); }));
    ChildProcess& second = StartMonitor();
    // Giving way to a running monitor counts as a normal end: exit code 0 and not a word of
    // output.
    EXPECT_EQ(second.waitForExit(10000), 0);
    EXPECT_TRUE(second.output().isEmpty()) << second.output().toStdString();
    EXPECT_TRUE(monitors.front()->running());
    EXPECT_TRUE(ServesWindow());
}

TEST_F(MonitorE2E, EndedOrKilledMonitorLeavesNothingThatStopsTheNext) {
    ChildProcess& first = StartMonitor();
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); }));
    first.terminate();
    EXPECT_EQ(first.waitForExit(10000), 0);
    // Without a tray (the offscreen platform) it said so, once.
    EXPECT_EQ(first.output().count(QStringLiteral("no system tray")), 1)
        << first.output().toStdString();
    // An orderly end removes the socket file, unlike the kill further down.
    EXPECT_FALSE(QFileInfo::exists(WindowSocketPath()));

    ChildProcess& second = StartMonitor();
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); }));
    second.kill();
    second.waitForExit(10000);
    // The socket file stays behind; nobody answers on it.
    EXPECT_FALSE(ServesWindow());

    // Taken once the second monitor is dead, so the increase awaited below can only be the third
    // monitor's table.
    const int tables = Count(kTableLine);
    ChildProcess& third = StartMonitor();
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); })) << third.output().toStdString();
    EXPECT_TRUE(WaitForCount(kTableLine, tables + 1));
    EXPECT_TRUE(third.running());
}

TEST_F(MonitorE2E, UnderXWithATrayTheIconIsShownAndTheMouseServed) {
    // The display and its tray have to be up before the monitor starts, as the missing "no system
    // tray" message is part of what is checked.
    DisplayWithTray desktop;
    QString why;
    if (!desktop.Start(&why)) {
        TZGM_PREREQUISITE_MISSING(why.toStdString());
    }
    ChildProcess& monitor = StartMonitor();
    ASSERT_TRUE(WaitForCount(kReadLine, 1)) << monitor.output().toStdString();
    ASSERT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("4553")}), 0);
    EXPECT_TRUE(WaitForCount(GroupLine(0), 1));
    monitor.terminate();
    EXPECT_EQ(monitor.waitForExit(10000), 0) << monitor.output().toStdString();
    EXPECT_FALSE(monitor.output().contains(QStringLiteral("no system tray")))
        << monitor.output().toStdString();
}

// Opens the monitor's tray menu with a right click on its icon and chooses "Exit", its last
// entry, with the keyboard the menu takes.
bool ChooseExitFromTheTrayMenu(const QString& xdotool) {
    // The icon: the program's one window of its class before the menu opens.
    QString icon;
    // Judged by the output and not by the exit code: the search is repeated until it prints a
    // window id.
    if (!waitUntil([&] {
            test::runProgram(xdotool, {"search", "--class", "^tzGMMonitor$"}, 5000, &icon);
            return !icon.trimmed().isEmpty();
        })) {
        return false;
    }
    const QString window = icon.trimmed().split('\n').first();
    // The icon may still be on its way into the tray: click again until the menu shows. The
    // menu is a window named after the application's title.
    const bool opened = waitUntil(
        [&] {
            // Look first, then click: once the menu is open, the round ends without another click
            // that could close it.
            QString tree;
            test::runProgram(test::findTool(QStringLiteral("xwininfo")), {"-root", "-tree"}, 5000,
                             &tree);
            if (tree.contains(QStringLiteral("\"Gaming Mouse Driver\": ("))) {
                return true;
            }
            test::runProgram(xdotool, {"mousemove", "--window", window, "10", "10", "click", "3"},
                             5000);
            return false;
        },
        20s);
    // Up in a freshly opened menu goes to the last entry and Return chooses it. True means that
    // the keys were sent, not that the monitor has ended.
    return opened && test::runProgram(xdotool, {"key", "Up", "Return"}, 5000) == 0;
}

TEST_F(MonitorE2E, ExitFromTheTrayMenuClosesTheConfigurationWindowAndEndsTheMonitor) {
    DisplayWithTray desktop;
    QString why;
    const QString xdotool = test::findTool(QStringLiteral("xdotool"));
    if (xdotool.isEmpty() || !desktop.Start(&why)) {
        TZGM_PREREQUISITE_MISSING(xdotool.isEmpty() ? "xdotool is not installed"
                                                    : why.toStdString());
    }
    // The configuration program's window, served by this test.
    platform::WindowMessageServer config(QString::fromLatin1(kConfigWindowClass));
    ASSERT_EQ(config.listen(), platform::WindowMessageServer::ListenResult::Listening);
    std::vector<std::array<std::int64_t, 3>> received;
    // Keeps each message with both parameters, so the test can check the number of messages as
    // well as their content.
    config.setMessageHandler([&](std::uint32_t msg, std::int64_t w, std::int64_t l) {
        received.push_back({msg, w, l});
        return std::int64_t{0};
    });

    ChildProcess& monitor = StartMonitor();
    ASSERT_TRUE(waitUntil([&] { return ServesWindow(); }));
    ASSERT_TRUE(ChooseExitFromTheTrayMenu(xdotool));

    ASSERT_TRUE(waitUntil([&] { return !monitor.running(); }, 20s))
        << monitor.output().toStdString();
    EXPECT_EQ(monitor.waitForExit(5000), 0);
    // Exactly one message: Exit asks the configuration window to close once and sends it nothing
    // else.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::array<std::int64_t, 3>{TM_CLOSECONFIG, 0, 0}));
    EXPECT_FALSE(ServesWindow());
    EXPECT_FALSE(QFileInfo::exists(WindowSocketPath()));
    // The lock went with it: a new monitor starts.
    ChildProcess& next = StartMonitor();
    EXPECT_TRUE(waitUntil([&] { return ServesWindow(); })) << next.output().toStdString();
}

TEST_F(MonitorE2E, TheConfigurationProgramStartsTheMonitorAndExitEndsBoth) {
    const QString configPath = QStringLiteral(TZGM_BIN_DIR "/tzGMConfig");
    if (!QFileInfo(configPath).isExecutable()) {
        GTEST_SKIP() << "tzGMConfig is not part of this build";
    }
    DisplayWithTray desktop;
    QString why;
    const QString xdotool = test::findTool(QStringLiteral("xdotool"));
    if (xdotool.isEmpty() || !desktop.Start(&why)) {
        TZGM_PREREQUISITE_MISSING(xdotool.isEmpty() ? "xdotool is not installed"
                                                    : why.toStdString());
    }
    // Not started through StartMonitor, so TearDown does not know this process; the end of the
    // test has to clean up after a failure.
    ChildProcess config;
    ASSERT_TRUE(config.start(configPath, {}));
    // The monitor it started hands the mouse its table.
    EXPECT_TRUE(waitUntil([&] { return ServesWindow(); }, 20s)) << config.output().toStdString();
    EXPECT_TRUE(WaitForCount(kTableLine, 1));
    ASSERT_TRUE(platform::findWindow(QString::fromLatin1(kConfigWindowClass)));

    // Kept in a variable and checked without stopping the test, so that the cleanup below is still
    // reached when the menu could not be used.
    const bool chosen = ChooseExitFromTheTrayMenu(xdotool);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(waitUntil([&] { return !config.running(); }, 20s)) << config.output().toStdString();
    // The monitor is a child of the configuration program, so there is no process object to ask;
    // its end shows by its window.
    EXPECT_TRUE(waitUntil([&] { return !ServesWindow(); }, 20s));
    if (ServesWindow() || !chosen) {
        // Finds the monitor by its program path and this test's runtime folder, which leaves
        // monitors of other folders alone.
        test::terminateProgramsOf(MonitorPath(), mouse.runtimeDir());
    }
    if (config.running()) {
        config.terminate();
        config.waitForExit(10000);
    }
}

} // namespace
