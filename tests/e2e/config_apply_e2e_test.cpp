// ctest-labels: threads
// Apply end to end: the main window built offscreen, its buttons clicked by name, against a
// real tzgm-vmouse. calls.log proves the order of the commands and the pauses between them
// (each gap at least its pause, with room for a loaded machine above), memory.bin what the
// encoders give; a test window stands in for the monitor.
#include "../config/support/test_monitor_window.h"
#include "config/dialogs/message_dialog.h"
#include "config/mainwindow/main_window.h"
#include "core/device/device_pause.h"
#include "core/device/profile_encoder.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "support/registry_fixture.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::TemporaryRegistry;
using tzgm::test::TestMonitorWindow;
using tzgm::test::VmouseProcess;
using tzgm::test::waitUntil;

namespace {

// One command line of calls.log.
struct LoggedCommand {
    qint64 ms = 0;
    int command = 0;
    int value = 0; // command byte 1
    // Stays -1 for a line that carries no address and data fields.
    int address = -1;
    int count = 0;
    QByteArray data;
};

// Fields are parted by spaces: the time in ms, the control code, eight command bytes as 16 hex
// digits and, for some commands, address, count and data. "1200 0x80004000 0601000000000000" gives
// ms 1200, command 6 and value 1. Lines with another code or a command of another length are
// skipped, so positions in the result are not line numbers of the log.
QList<LoggedCommand> commandsOf(const QStringList& lines) {
    QList<LoggedCommand> out;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 3 || f[1] != QStringLiteral("0x80004000") || f[2].size() != 16) {
            continue;
        }
        LoggedCommand c;
        c.ms = f[0].toLongLong();
        const QByteArray bytes = QByteArray::fromHex(f[2].toLatin1());
        // Read as unsigned, so a byte above 0x7f does not turn into a negative number.
        c.command = static_cast<unsigned char>(bytes[0]);
        c.value = static_cast<unsigned char>(bytes[1]);
        // The three fields belong together; a line with only some of them keeps the defaults.
        if (f.size() >= 6) {
            c.address = f[3].toInt();
            c.count = f[4].toInt();
            c.data = QByteArray::fromHex(f[5].toLatin1());
        }
        out << c;
    }
    return out;
}

class ConfigApplyE2E : public ::testing::Test {
protected:
    // Starts all that the window talks to, but not the window itself. The data is loaded here,
    // after the temporary registry member was built, so it comes from that registry.
    void SetUp() override {
        ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
        dm = std::make_unique<TDM>();
        monitor = std::make_unique<TestMonitorWindow>();
        ASSERT_TRUE(monitor->listening());
    }

    // Called by each test rather than by SetUp, so that a test can change the profiles or unplug
    // the mouse before the window is built.
    void create() {
        TqdGMConfigMain::Components components;
        components.command =
            std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")), nullptr);
        components.pointer = platform::createKeepingPointerSettings();
        components.programFolder = dir.path();
        // The window works on the fixture's own data object, so what a test changes through dm is
        // what Apply sends.
        window = std::make_unique<TqdGMConfigMain>(*dm, std::move(components));
        window->show();
    }

    QAbstractButton* button(const char* name) {
        return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // The ASSERT leaves only this helper. A test that goes on after a missing button fails at its
    // next check of the result.
    void click(const char* name) {
        QAbstractButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // To be awaited before Apply is clicked: while the window has not found the mouse, Apply ends
    // with NoDevice and sends nothing.
    bool mouseReady() {
        return waitUntil([&] { return window->nxSTDCommand1().IsDeviceExist(); }, 15s);
    }
    QByteArray memoryAt(int address, int count) { return mouse.memory().mid(address, count); }

    // The blocks both slots must hold, from the encoders.
    void expectMemoryHolds(int slot, const TMouseProfileInfoLayerkeyEx& profile) {
        const TProfileBlocks blocks = EncodeProfileBlocks(profile);
        for (int set = 0; set < kEncodedSetCount; ++set) {
            const auto& table = blocks.Tables[static_cast<std::size_t>(set)];
            EXPECT_EQ(memoryAt(SetBlockAddress(slot, set, kButtonTableBase), kButtonTableSize),
                      QByteArray(reinterpret_cast<const char*>(table.data()), kButtonTableSize))
                << "slot " << slot << " set " << set;
        }
        // Slot 0's light block ends where slot 1's settings begin: slot 1 is written last.
        const int ledBytes = slot == 0 ? kLEDBlockSize - 1 : kLEDBlockSize;
        EXPECT_EQ(memoryAt(kLEDBlockAddress[slot], ledBytes),
                  QByteArray(reinterpret_cast<const char*>(blocks.LED.data()), ledBytes));
        EXPECT_EQ(
            memoryAt(kSettingsBlockAddress[slot], kSettingsBlockSize),
            QByteArray(reinterpret_cast<const char*>(blocks.Settings.data()), kSettingsBlockSize));
    }

    // Returns a separate copy. Changes to it reach the data only through SaveBackToProfileInfo.
    // The read is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<TMouseProfileInfoLayerkeyEx> profile(int index) {
        auto p = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        EXPECT_TRUE(dm->ReadProfileInfo(*p, index));
        return p;
    }

    VmouseProcess mouse;
    QTemporaryDir dir;
    TemporaryRegistry registry;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TestMonitorWindow> monitor;
    // Declared before the dialog handler that appends to it, so it exists for as long as the
    // handler does.
    QStringList questions;
    // Answers message dialogs with 1 in place of a user, who would otherwise have to close them,
    // and records each as "title / text" for the tests to check.
    ScopedMessageDialogAnswer dialogs{[this](const QString& title, const QString& text) {
        questions << title + QStringLiteral(" / ") + text;
        return 1;
    }};
    // Declared last and so destroyed first, while the data, the monitor window and the dialog
    // handler it may use still exist.
    std::unique_ptr<TqdGMConfigMain> window;
};

TEST_F(ConfigApplyE2E, DefaultProfilesReachTheMouseInOrderWithThePausesBetween) {
    create();
    ASSERT_TRUE(mouseReady());
    // Commands logged before the click, for instance while the window was starting, are counted
    // here and cut off below, so the log holds only what Apply sent.
    const qsizetype before = commandsOf(mouse.callLines()).size();
    click("BSBTNAPPLY");
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written)
        << questions.join('\n').toStdString();
    const QList<LoggedCommand> log = commandsOf(mouse.callLines()).mid(before);

    // Name each command and keep, for each, the least gap to the one before it.
    struct Step {
        QString what;
        int minGapMs;
    };
    // Built in the order in which the commands must arrive. "@101" stands for a memory write,
    // command 2, at address 101; "cmd6(0)" stands for command 6 with value 0.
    QList<Step> expected{{QStringLiteral("cmd6(0)"), 0}, {QStringLiteral("@101"), 0}};
    for (int slot = 0; slot < 2; ++slot) {
        // The slot before: its settings block, the long pause after it and the one after the
        // slot; the first slot: the rate byte's pause. Then 20 empty macro slots of 5 ms and
        // the pause after the macros.
        const int lead = slot == 0 ? 50 : 50 + 50;
        for (int set = 0; set < kEncodedSetCount; ++set) {
            // The first set of a slot waits longest: 50 + 100 + 50 = 200 ms in slot 0 and 100 +
            // 100 + 50 = 250 ms in slot 1. Each further set follows the one before it after at
            // least 10 ms.
            expected << Step{
                QStringLiteral("@%1").arg(SetBlockAddress(slot, set, kButtonTableBase)),
                set == 0 ? lead + 20 * 5 + 50 : 10};
        }
        expected << Step{QStringLiteral("@%1").arg(kLEDBlockAddress[slot]), 10 + 50}
                 << Step{QStringLiteral("@%1").arg(kSettingsBlockAddress[slot]), 50};
    }
    expected << Step{QStringLiteral("@93"), 50 + 50} << Step{QStringLiteral("@94"), 20}
             << Step{QStringLiteral("cmd8(0)"), 50} << Step{QStringLiteral("cmd7(0)"), 20}
             << Step{QStringLiteral("cmd6(1)"), 50};

    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(log.size(), expected.size());
    for (qsizetype i = 0; i < log.size(); ++i) {
        const LoggedCommand& c = log[i];
        const QString what = c.command == 2
                                 ? QStringLiteral("@%1").arg(c.address)
                                 : QStringLiteral("cmd%1(%2)").arg(c.command).arg(c.value);
        EXPECT_EQ(what, expected[i].what) << "command " << i;
        // The first command has no earlier one in this list to measure from.
        if (i > 0) {
            const qint64 gap = c.ms - log[i - 1].ms;
            // The log counts whole milliseconds: one may be lost to rounding.
            EXPECT_GE(gap, expected[i].minGapMs - 1) << "before " << what.toStdString();
            EXPECT_LE(gap, expected[i].minGapMs + 2000) << "before " << what.toStdString();
        }
    }

    expectMemoryHolds(0, *profile(0));
    expectMemoryHolds(1, *profile(1));
    EXPECT_EQ(memoryAt(kAddressReportRate, 1), QByteArray(1, char(ReportRateToCode(*profile(0)))));
    EXPECT_EQ(memoryAt(kAddressCurrentProfile, 2), QByteArray(2, '\0'));
    // One Apply posts one message to the monitor. wParam is 1 here, where the report rate was left
    // alone; the next test gets 0 after a change of rate.
    ASSERT_EQ(monitor->messages().size(), 1u);
    EXPECT_EQ(monitor->messages()[0].msg, TM_SETTINGSAPPLIED);
    EXPECT_EQ(monitor->messages()[0].wParam, 1);
    EXPECT_EQ(monitor->messages()[0].lParam, 0);
}

TEST_F(ConfigApplyE2E, AReportRateChangeRestartsTheMouseOnceAtTheEnd) {
    create();
    ASSERT_TRUE(mouseReady());
    // What the report-rate choice does to the data and the state.
    dm->FCurrentMouseSettingInfo.ReportRate = 1000;
    window->State().ReportRateChanged = true;
    window->State().SettingsModified = true;

    qsizetype before = commandsOf(mouse.callLines()).size();
    click("BSBTNAPPLY");
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written);
    QList<LoggedCommand> log = commandsOf(mouse.callLines()).mid(before);
    ASSERT_FALSE(log.isEmpty());
    // Command 1 must come last, straight after command 6. Sent any earlier, the restart would cut
    // off the writes that follow it.
    EXPECT_EQ(log.last().command, 1);
    EXPECT_EQ(log[log.size() - 2].command, 6);
    EXPECT_EQ(log[1].address, kAddressReportRate);
    // The rate goes out as a one-byte code, not as the number itself: 1000 becomes 1.
    EXPECT_EQ(log[1].data, QByteArray(1, '\1'));
    ASSERT_EQ(monitor->messages().size(), 1u);
    EXPECT_EQ(monitor->messages()[0].wParam, 0);

    // The restart takes the mouse away for a while, so the second Apply has to wait until the
    // window finds it again.
    ASSERT_TRUE(mouseReady());
    before = commandsOf(mouse.callLines()).size();
    click("BSBTNAPPLY");
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written);
    log = commandsOf(mouse.callLines()).mid(before);
    // The second Apply changes no rate and ends with command 6. The loop makes sure that command 1
    // appears nowhere, so the first Apply must have used up the restart request.
    EXPECT_EQ(log.last().command, 6);
    for (const LoggedCommand& c : log) {
        EXPECT_NE(c.command, 1);
    }
    // The monitor keeps its earlier messages, so the second Apply adds entry 1 behind entry 0.
    ASSERT_EQ(monitor->messages().size(), 2u);
    EXPECT_EQ(monitor->messages()[1].wParam, 1);
}

TEST_F(ConfigApplyE2E, AMode2BindingOfSevenWritesSlot1FromProfile1AndStores1) {
    auto p1 = profile(1);
    p1->MouseSettingInfo.LEDConfig.R = 0x12;
    p1->MouseSettingInfo.LEDConfig.G = 0x34;
    // Puts the changed copy back into the data before the window exists, so the colours can only
    // have come from profile 1.
    ASSERT_TRUE(dm->SaveBackToProfileInfo(*p1, 1));
    dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile] = 7;
    create();
    ASSERT_TRUE(mouseReady());
    click("BSBTNAPPLY");
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written);
    // Apply also corrects the stored number: the 7 set above has become 1, the profile that was
    // written to slot 1.
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile], 1);
    expectMemoryHolds(1, *profile(1));
    // The light block holds the colours inverted: 0xff - 0x12 = 0xed and 0xff - 0x34 = 0xcb.
    // Spelling the bytes out checks the encoder too, which expectMemoryHolds cannot do because it
    // uses the same encoder.
    EXPECT_EQ(memoryAt(kLEDBlockAddress[1], 2), QByteArray::fromHex("edcb"));
}

TEST_F(ConfigApplyE2E, WithoutTheMouseNothingIsSentTheRegistryIsSavedAndOkKeepsTheWindow) {
    // Unplugged before the window is built, so the window finds no mouse from the start.
    ASSERT_EQ(mouse.control({QStringLiteral("unplug")}), 0);
    create();
    dm->FCurrentMouseSettingInfo.PointerSpeed = 17;
    window->State().SettingsModified = true;
    const qsizetype before = commandsOf(mouse.callLines()).size();
    click("BSBTNOK");
    EXPECT_EQ(window->LastApplyResult(), ApplyResult::NoDevice);
    // Lets the event loop run on, so that a close scheduled for a little later would have happened
    // before the window is checked.
    test::runEventLoopFor(800ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(commandsOf(mouse.callLines()).size(), before);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Please connect your mouse device")));
    ASSERT_EQ(monitor->messages().size(), 1u);
    EXPECT_EQ(monitor->messages()[0].wParam, 0);
    EXPECT_EQ(monitor->messages()[0].lParam, dm->FProfileIndex);
    // A second data object shares nothing with dm except the registry, so finding 17 in it proves
    // that the new speed was saved although the mouse got nothing.
    TDM reloaded;
    EXPECT_EQ(reloaded.FCurrentMouseSettingInfo.PointerSpeed, 17);
}

TEST_F(ConfigApplyE2E, UnpluggingInTheMiddleFailsTheApplyAndALaterApplyWritesEverything) {
    create();
    ASSERT_TRUE(mouseReady());
    {
        int pauses = 0;
        // Takes the place of the real pauses until the end of this block. It counts them and pulls
        // the mouse at the 30th, when part of the data has already been sent.
        ScopedPauseHandler unplugInTheMiddle([&](int ms) {
            if (++pauses == 30) {
                mouse.control({QStringLiteral("unplug")});
            }
            // The handler replaces the pause, so it has to sleep itself to keep the usual spacing
            // between commands.
            QThread::msleep(static_cast<unsigned long>(ms));
        });
        click("BSBTNAPPLY");
    }
    EXPECT_EQ(window->LastApplyResult(), ApplyResult::DeviceFailed);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("The mouse did not take the new settings")));
    // The button must stay usable after the failure, since a new Apply is how the user tries
    // again.
    EXPECT_TRUE(button("BSBTNAPPLY")->isEnabled());

    ASSERT_EQ(mouse.control({QStringLiteral("plug")}), 0);
    ASSERT_TRUE(mouseReady());
    click("BSBTNAPPLY");
    EXPECT_EQ(window->LastApplyResult(), ApplyResult::Written);
    // The first Apply broke off part way, so both slots are compared in full: the second one must
    // write everything again and not just what was left.
    expectMemoryHolds(0, *profile(0));
    expectMemoryHolds(1, *profile(1));
}

} // namespace
