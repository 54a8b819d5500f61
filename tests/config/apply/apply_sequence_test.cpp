// The Apply sequence without a window: a fake device records every command, the pauses are
// recorded instead of slept, and a recording host stands in for the window. Proves the order
// of commands and pauses, the report-rate restart, the slot bindings, Apply without a device,
// and the mended faults: nothing is sent for a profile that cannot be encoded, a failed
// command ends the sequence, and a monitor that does not answer does not stop it.
#include "config/apply/apply_sequence.h"
#include "config/apply/system_mouse_settings.h"
#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "core/store/dm.h"
#include "platform/devices/device_protocol.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_device.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::FakeDeviceLog;
using tzgm::test::TemporaryRegistry;

namespace {

// A non-zero status for the host to return when the monitor gives no answer in time. The test that
// uses it expects Apply to end as written all the same.
constexpr std::uint32_t kSendTimedOut = 1460;

// What one command packet was, in words a reader of the trace knows.
QString describe(const QByteArray& packet) {
    // The inner cast keeps a byte of 0x80 or more from being sign-extended where char is signed:
    // 0xE1 has to read as 225, not as a huge unsigned number.
    const auto at = [&](int i) { return static_cast<unsigned>(static_cast<Byte>(packet[i])); };
    const unsigned command = at(3);
    if (command != DEVICE_COMMAND_WRITE_BLOCK) {
        return QStringLiteral("cmd%1(%2)").arg(command).arg(at(4));
    }
    // Address and count are stored low byte first, so count bytes 0x40 0x01 make 0x140, or 320.
    // The data of a write begins at byte 11, which is where the one-byte writes below find their
    // value.
    const Word address = static_cast<Word>(at(4) | (at(5) << 8));
    const unsigned count = at(6) | (at(7) << 8);
    if (address == kAddressReportRate && count == 1) {
        return QStringLiteral("rate=%1").arg(at(11));
    }
    if (address == kAddressCurrentProfile && count == 1) {
        return QStringLiteral("profile=%1").arg(at(11));
    }
    if (address == kAddressZeroByte && count == 1) {
        return QStringLiteral("zero=%1").arg(at(11));
    }
    for (int slot = 0; slot < 2; ++slot) {
        if (address == kLEDBlockAddress[slot] && count == kLEDBlockSize) {
            return QStringLiteral("led%1").arg(slot);
        }
        if (address == kSettingsBlockAddress[slot] && count == kSettingsBlockSize) {
            return QStringLiteral("settings%1").arg(slot);
        }
        // The set number is left out of the label on purpose: the button tables of one slot then
        // read alike, and condensed() can fold them into a single counted entry.
        for (int set = 0; set < kEncodedSetCount; ++set) {
            if (address == SetBlockAddress(slot, set, kButtonTableBase) &&
                count == kButtonTableSize) {
                return QStringLiteral("buttons%1").arg(slot);
            }
            // A macro slot is recognised by its start address alone, whatever the count, unlike
            // the blocks above, which must match in size too.
            for (int m = 0; m < kMacroSlotsPerSet; ++m) {
                if (address == SetBlockAddress(slot, set, kMacroSlotBase, m)) {
                    return QStringLiteral("macro%1").arg(slot);
                }
            }
        }
    }
    // The plus sign in this fallback also matters to run(), which takes an entry containing one as
    // closed and gives the next short pause an entry of its own.
    return QStringLiteral("write@%1+%2").arg(address).arg(count);
}

// Every override calls beforeEvent before adding its own entry, because commands reach the trace
// only when somebody collects them. Without that call a host event would appear ahead of the
// commands sent before it.
class RecordingHost : public ApplyHost {
public:
    explicit RecordingHost(QStringList& trace) : trace_(trace) {}
    void StartProgress(int intervalMs) override {
        beforeEvent();
        trace_ << QStringLiteral("progress(%1)").arg(intervalMs);
    }
    void StopProgress() override {
        beforeEvent();
        trace_ << QStringLiteral("progress stopped");
    }
    void ShowMessage(const QString& title, const QString& text) override {
        beforeEvent();
        trace_ << QStringLiteral("dialog");
        // The trace keeps only the word dialog, so sequences can be compared without the wording.
        // The texts collect here and are not cleared between runs, so a size of 1 covers every run
        // of a test.
        messages << title + QStringLiteral(" / ") + text;
    }
    std::uint32_t SendSettingsApplied(std::int64_t wparam, std::int64_t lparam) override {
        beforeEvent();
        trace_ << QStringLiteral("TM_SETTINGSAPPLIED(%1,%2)").arg(wparam).arg(lparam);
        return sendStatus;
    }
    void DisableApplyButton() override {
        beforeEvent();
        trace_ << QStringLiteral("APPLY disabled");
    }
    void ApplyPointerSettings(const TSystemMouseSettings& s) override {
        beforeEvent();
        trace_ << QStringLiteral("pointer(%1,%2,%3)")
                      .arg(s.PointerSpeed)
                      .arg(s.WheelScrollLines)
                      .arg(s.AccelerationLevel);
    }

    QStringList messages;
    std::uint32_t sendStatus = 0;
    // Puts the commands sent so far into the trace before the host's own entry.
    std::function<void()> beforeEvent = [] {};

private:
    // The fixture's own list, held by reference, so host events, commands and pauses share one
    // order.
    QStringList& trace_;
};

class ApplySequenceTest : public ::testing::Test {
protected:
    ApplySequenceTest()
        : command(dir.filePath(QStringLiteral("absent.ini")), nullptr), host(trace),
          apply(dm, command, state, host) {
        tzgm::test::useFakeDevice(command, device);
    }

    // Runs Apply with the pauses recorded. A writer's own pause (below 20 ms) joins the write
    // before it, and runs of the same entry are counted, so the trace reads as the sequence.
    ApplyResult run() {
        // Each run starts with an empty trace and call log, while pauseSum and the host's messages
        // carry on from one run to the next.
        trace.clear();
        device->calls.clear();
        // Index of the first device call not yet in the trace. Each collection moves it forward,
        // so a call is described exactly once, at the event that follows it.
        qsizetype seen = 0;
        const auto takeCalls = [&] {
            for (; seen < device->calls.size(); ++seen) {
                trace << describe(device->calls[seen].input);
            }
        };
        host.beforeEvent = takeCalls;
        ScopedPauseHandler pauses([&](int ms) {
            takeCalls();
            pauseSum += ms;
            // A short pause joins only an entry that is neither a pause nor already joined. The
            // test for a small p also shuts out progress, pointer and profile entries. Thus
            // buttons0 followed by 10 ms becomes buttons0+p10, while 5 ms after P50 stands alone
            // as p5, and so does the next 5 ms after that.
            const bool afterWrite = !trace.isEmpty() &&
                                    !trace.last().startsWith(QLatin1Char('P')) &&
                                    !trace.last().startsWith(QLatin1Char('p')) &&
                                    !trace.last().contains(QLatin1Char('+'));
            if (ms < 20 && afterWrite) {
                trace.last() += QStringLiteral("+p%1").arg(ms);
            } else {
                // The case of the letter marks the length: p for less than 20 ms, P from 20 ms up,
                // so a 20 ms pause is P20 and never joins a write.
                trace << (ms < 20 ? QStringLiteral("p%1") : QStringLiteral("P%1")).arg(ms);
            }
        });
        const ApplyResult result = apply.ApplySettings();
        // Picks up commands sent after the last pause or host event, which nothing else would have
        // collected.
        takeCalls();
        // The collector refers to locals of this function, so the host must let go of it before
        // they end.
        host.beforeEvent = [] {};
        return result;
    }

    // Folds neighbours that are equal, and only neighbours: P50, P50, led0, P50 becomes P50 x2,
    // led0, P50. A single entry gets no count.
    QStringList condensed() const {
        QStringList out;
        for (qsizetype i = 0; i < trace.size();) {
            qsizetype j = i;
            while (j < trace.size() && trace[j] == trace[i]) {
                ++j;
            }
            out << (j - i > 1 ? QStringLiteral("%1 x%2").arg(trace[i]).arg(j - i) : trace[i]);
            i = j;
        }
        return out;
    }

    // What one slot adds to the condensed trace. It stops at the settings block without the pause
    // after it, since that pause merges with the one after the slot into P50 x2, which the caller
    // appends.
    static QStringList slotWrites(int slot) {
        const QString n = QString::number(slot);
        return {QStringLiteral("p5 x20"),
                QStringLiteral("P50"),
                QStringLiteral("buttons%1+p10 x4").arg(n),
                QStringLiteral("P50"),
                QStringLiteral("led%1").arg(n),
                QStringLiteral("P50"),
                QStringLiteral("settings%1").arg(n)};
    }

    // Members are built in this order and destroyed in reverse, and the order counts: the registry
    // is in place before dm, trace exists before the host that refers to it, and apply comes last
    // because it is handed dm, command, state and host.
    QTemporaryDir dir;
    TemporaryRegistry registry;
    TDM dm;
    std::shared_ptr<FakeDeviceLog> device = std::make_shared<FakeDeviceLog>();
    TnxSTDCommand command;
    TConfigState state;
    QStringList trace;
    RecordingHost host;
    TApplySequence apply;
    // Milliseconds over all runs of one test, so an exact check needs a test that runs once.
    int pauseSum = 0;
};

TEST_F(ApplySequenceTest, DefaultProfilesAreWrittenInOrderWithThePausesBetween) {
    EXPECT_EQ(run(), ApplyResult::Written);

    QStringList expected{QStringLiteral("P50"), QStringLiteral("cmd6(0)"),
                         QStringLiteral("progress(100)"), QStringLiteral("rate=2"),
                         QStringLiteral("P50")};
    // The pause after the slot's last block, then the one after the slot.
    expected << slotWrites(0) << QStringLiteral("P50 x2") << slotWrites(1)
             << QStringLiteral("P50 x2");
    // The closing commands come only after both slots are written, and with no rate change the run
    // ends without cmd1.
    expected << QStringLiteral("profile=0") << QStringLiteral("P20") << QStringLiteral("zero=0")
             << QStringLiteral("P50") << QStringLiteral("cmd8(0)") << QStringLiteral("P20")
             << QStringLiteral("cmd7(0)") << QStringLiteral("P50") << QStringLiteral("cmd6(1)")
             << QStringLiteral("P50") << QStringLiteral("TM_SETTINGSAPPLIED(1,0)")
             << QStringLiteral("P50 x5");
    // Compared as one string, so a failure prints both sequences whole.
    EXPECT_EQ(condensed().join(QStringLiteral(" | ")).toStdString(),
              expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(state.NoDeviceRestart, 1);
    EXPECT_EQ(apply.LastMessage(), QString());
    // The pauses Apply itself must make, and those of the block writers.
    EXPECT_EQ(pauseSum, 50 * 20 + 20 * 2 + 2 * (20 * 5 + 4 * 10));
}

TEST_F(ApplySequenceTest, AReportRateChangeRestartsTheMouseLastOnceAndTellsTheMonitor) {
    state.ReportRateChanged = true;
    ASSERT_EQ(run(), ApplyResult::Written);
    // If cmd6(1) is absent, indexOf gives -1 and the list taken cannot equal the expected tail, so
    // the check still fails.
    QStringList tail = condensed().mid(condensed().indexOf(QStringLiteral("cmd6(1)")));
    EXPECT_EQ(tail,
              (QStringList{QStringLiteral("cmd6(1)"), QStringLiteral("P50"),
                           QStringLiteral("APPLY disabled"), QStringLiteral("cmd1(0)"),
                           QStringLiteral("TM_SETTINGSAPPLIED(0,0)"), QStringLiteral("P50 x5")}));
    EXPECT_TRUE(trace.contains(QStringLiteral("progress(200)")));
    EXPECT_FALSE(state.ReportRateChanged);

    // The first run used up the flag, so a second one goes back to the shorter progress interval
    // and sends no restart.
    ASSERT_EQ(run(), ApplyResult::Written);
    EXPECT_FALSE(trace.contains(QStringLiteral("cmd1(0)")));
    EXPECT_TRUE(trace.contains(QStringLiteral("progress(100)")));
    EXPECT_TRUE(trace.contains(QStringLiteral("TM_SETTINGSAPPLIED(1,0)")));
}

TEST_F(ApplySequenceTest, SlotBindingsOutsideTheProfilesFallBackToTheirDefaults) {
    auto& data = dm.FAllProfileSettingInfo.ReservedData.IntegerData;
    // Binding 3 names an existing profile and must survive; 7 lies outside them, and the second
    // slot is expected to fall back to profile 1, with the corrected value stored.
    data[kReservedMode1Profile] = 3;
    data[kReservedMode2Profile] = 7;
    // Tell the profiles apart by their light.
    for (int index : {1, 3}) {
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        ASSERT_TRUE(dm.ReadProfileInfo(*profile, index));
        profile->MouseSettingInfo.LEDConfig.R = static_cast<Byte>(index * 10);
        ASSERT_TRUE(dm.SaveBackToProfileInfo(*profile, index));
    }
    ASSERT_EQ(run(), ApplyResult::Written);
    EXPECT_EQ(data[kReservedMode1Profile], 3);
    EXPECT_EQ(data[kReservedMode2Profile], 1);
    const auto ledRed = [&](int slot) {
        for (const auto& call : device->calls) {
            if (describe(call.input) == QStringLiteral("led%1").arg(slot)) {
                // The colour is sent inverted: red 30, 0x1E, travels as 0xE1. The complement is
                // computed as an int, so the outer cast cuts it back to one byte.
                return static_cast<Byte>(~static_cast<Byte>(call.input[11]));
            }
        }
        // Stands for no light block found; 0xEE is 238 and cannot pass for the expected 30 or 10.
        return Byte{0xEE};
    };
    EXPECT_EQ(ledRed(0), 30);
    EXPECT_EQ(ledRed(1), 10);
}

TEST_F(ApplySequenceTest, WithoutADeviceEverythingIsSavedNothingSentAndTheMonitorTold) {
    device->present = false;
    state.NoDeviceRestart = 1;
    state.SettingsModified = true;
    dm.FProfileIndex = 0;
    dm.FCurrentMouseSettingInfo.ReportRate = 250; // an edit that must reach the registry
    ASSERT_EQ(run(), ApplyResult::NoDevice);
    EXPECT_EQ(condensed(), (QStringList{QStringLiteral("P50"), QStringLiteral("dialog"),
                                        QStringLiteral("TM_SETTINGSAPPLIED(1,0)")}));
    EXPECT_TRUE(device->calls.isEmpty());
    EXPECT_FALSE(state.SettingsModified);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], QStringLiteral("Warning! / Please connect your mouse device "
                                               "before apply new settings!"));
    // A second TDM, built after the run, shows that the edit was stored and not just held in dm.
    TDM reloaded;
    EXPECT_EQ(reloaded.FCurrentMouseSettingInfo.ReportRate, 250);
}

TEST_F(ApplySequenceTest, AProfileThatCannotBeEncodedSendsNothingAndNamesTheField) {
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    ASSERT_TRUE(dm.ReadProfileInfo(*profile, 1));
    // The fault sits in the second profile while the first is sound, so an empty call log proves
    // that both are encoded before the first command goes out. The message counts profiles from
    // one, hence #2 for index 1.
    profile->MouseButtonConfigInfoSet[0].ButtonFuncInfo[2].FunctionCode = 300;
    ASSERT_TRUE(dm.SaveBackToProfileInfo(*profile, 1));
    state.ReportRateChanged = true;

    ASSERT_EQ(run(), ApplyResult::CannotEncode);
    EXPECT_TRUE(device->calls.isEmpty()) << trace.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("Profile #2")));
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("function code is 300")));
    EXPECT_TRUE(state.ReportRateChanged);
    EXPECT_TRUE(trace.contains(QStringLiteral("TM_SETTINGSAPPLIED(0,0)")));
}

// The command numbers at which the mouse is lost: the first, one inside slot 0's blocks, one
// inside slot 1's, the final command 6 and the restart.
class ApplyFailureTest : public ApplySequenceTest, public ::testing::WithParamInterface<int> {};

TEST_P(ApplyFailureTest, AFailedCommandEndsTheSequenceAndKeepsTheRestartPending) {
    state.ReportRateChanged = true;
    state.NoDeviceRestart = 1;
    // A run without failures gives the number of commands, from which the parameters at or below 0
    // count back.
    const int totalCommands = [&] {
        ApplySequenceTest::run();
        return static_cast<int>(device->calls.size());
    }();
    // The trial run succeeded and cleared the restart flag, so both values are set again for the
    // run under test.
    state.ReportRateChanged = true;
    state.NoDeviceRestart = 1;
    // Command numbers start at 1. With the default profiles and a restart there are 20 commands,
    // so 0 stands for the 20th, the restart, and -1 for the 19th, the final command 6.
    const int failing = GetParam() > 0 ? GetParam() : totalCommands + GetParam();
    device->failFrom = failing;

    ASSERT_EQ(run(), ApplyResult::DeviceFailed);
    // A block writer goes on to its last block; nothing is sent after it.
    ASSERT_GE(device->calls.size(), failing);
    const QString failed = describe(device->calls[failing - 1].input);
    // Later calls may only be the same writer finishing its blocks. If command 4 fails, the second
    // button table of slot 0, commands 5 and 6 still go out and carry the same label buttons0.
    for (qsizetype i = failing; i < device->calls.size(); ++i) {
        EXPECT_EQ(describe(device->calls[i].input), failed)
            << "command " << i + 1 << " was sent after the failed command " << failing;
    }
    EXPECT_EQ(apply.LastErrorCode(), platform::kErrorDeviceNotConnected);
    EXPECT_TRUE(state.ReportRateChanged);
    EXPECT_EQ(state.NoDeviceRestart, 1);
    EXPECT_TRUE(trace.contains(QStringLiteral("progress stopped")));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("Warning! / The mouse did not take")));
    EXPECT_EQ(trace.last(), QStringLiteral("TM_SETTINGSAPPLIED(1,0)"));
    // With the mouse back, the pending flag must lead to exactly one restart; the trace holds this
    // run alone.
    device->failFrom.reset();
    EXPECT_EQ(run(), ApplyResult::Written);
    EXPECT_EQ(trace.filter(QStringLiteral("cmd1(0)")).size(), 1);
}

// Positive: the n-th command fails; 0 and below count back from the last (the restart).
INSTANTIATE_TEST_SUITE_P(Commands, ApplyFailureTest, ::testing::Values(1, 2, 4, 14, -1, 0));

TEST_F(ApplySequenceTest, PointerValuesAreHandedOverOncePerChange) {
    state.PointerSettingsChanged = true;
    // The values are speed, wheel lines and acceleration level, the order in which the trace entry
    // prints them.
    state.SystemMouseSettings = {12, 5, 2};
    run();
    EXPECT_EQ(trace.first(), QStringLiteral("pointer(12,5,2)"));
    EXPECT_FALSE(state.PointerSettingsChanged);
    run();
    EXPECT_TRUE(trace.filter(QStringLiteral("pointer")).isEmpty());
}

TEST_F(ApplySequenceTest, AMonitorThatDoesNotAnswerDoesNotStopApply) {
    host.sendStatus = kSendTimedOut;
    EXPECT_EQ(run(), ApplyResult::Written);
    EXPECT_EQ(condensed().last(), QStringLiteral("P50 x5"));
}

// Notes each write in order and reports it as applied, without touching the desktop's settings.
class RecordingPointer : public platform::PointerSettings {
public:
    QString backendName() const override { return QStringLiteral("test"); }
    // A desktop whose values cannot be read back: every value is written.
    platform::PointerResult read(platform::PointerSetting) override {
        return {platform::PointerStatus::NotSupported, -1, {}};
    }
    platform::PointerResult write(platform::PointerSetting setting, int value) override {
        // Indexed by the setting's numeric value, so the names must stay in the order of the
        // PointerSetting enumerators.
        static const char* const names[] = {"speed", "accel", "wheel", "double-click"};
        calls << QStringLiteral("%1 %2")
                     .arg(QLatin1String(names[static_cast<int>(setting)]))
                     .arg(value);
        return {platform::PointerStatus::Applied, value, {}};
    }
    QStringList calls;
};

TEST(ApplySystemMouseSettings, ALevelOutsideTheTableLeavesTheAccelerationAlone) {
    // Covers both edges of the range 0 to 3 from inside and outside, and a far larger value.
    // Levels -1, 4 and 65535 must drop only the acceleration write, with speed and wheel still
    // written.
    for (int level : {-1, 0, 1, 2, 3, 4, 65535}) {
        RecordingPointer pointer;
        ApplySystemMouseSettings({10, 3, level}, pointer);
        QStringList expected;
        if (level >= 0 && level <= 3) {
            expected << QStringLiteral("accel %1").arg(level);
        }
        expected << QStringLiteral("speed 10") << QStringLiteral("wheel 3");
        EXPECT_EQ(pointer.calls, expected) << "level " << level;
    }
}

} // namespace
