// The pages against a real tzgm-vmouse: the live light preview, the mode command, a profile
// bound to Mode2 and written by the next Apply, and the report rate's restart.
#include "config/apply/apply_sequence.h"
#include "config/pages/page_platform.h"
#include "config/pages/pages_fixture.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "support/vmouse_process.h"

namespace tzgm::test {
namespace {

struct QuietHost : ApplyHost {
    void StartProgress(int) override {}
    void StopProgress() override {}
    void ShowMessage(const QString& title, const QString& text) override {
        messages << title + u'|' + text;
    }
    std::uint32_t SendSettingsApplied(std::int64_t, std::int64_t) override { return 0; }
    void DisableApplyButton() override {}
    void ApplyPointerSettings(const TSystemMouseSettings&) override {}
    QStringList messages;
};

class PagesWithVirtualMouse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
        pages.InitializePages();
    }
    // The command lines of calls.log: "<command bytes> [address count data]".
    QStringList commands() const {
        QStringList out;
        // Keeps lines whose second field is 0x80004000 and returns what follows it, so other
        // control codes do not disturb the counts.
        for (const QString& line : mouse.callLines()) {
            if (line.section(u' ', 1, 1) == QLatin1String("0x80004000")) {
                out << line.section(u' ', 2);
            }
        }
        return out;
    }
    ApplyResult apply() {
        TApplySequence sequence(*dm, command, state, host);
        return sequence.ApplySettings();
    }

    // The order matters: the temporary registry is in place before TDM is created, and pages comes
    // last because it takes references to members above it.
    TemporaryRegistry registry;
    VmouseProcess mouse;
    ScopedPauseHandler noSleeping{[](int) {}};
    TnxSTDCommand command{QStringLiteral(TZGM_BIN_DIR "/config.ini"), nullptr};
    std::unique_ptr<TDM> dm = std::make_unique<TDM>();
    TConfigState state;
    ScriptedDialogs dialogs;
    CommandPageDevice device{command};
    RecordingDesktop desktop;
    FakeLanguage language;
    QuietHost host;
    ConfigPages pages{*dm, state, dialogs, device, desktop, language};
};

TEST_F(PagesWithVirtualMouse, APresetSquareLightsTheMouseTwiceAndStoresTheColour) {
    pages.BrightnessChosen(2);
    pages.BreathingSpeedChosen(1);
    // Counted after brightness and speed are chosen, so only what the colour click sends is
    // compared.
    const qsizetype before = commands().size();
    pages.ColourSquareClicked(0xFFFF4700);
    const QStringList sent = commands().mid(before);
    // After the command byte 04 come red, green and blue with their bits inverted: ff, 47, 00
    // become 00, b8, ff. Brightness 2 and speed 1 follow as they are.
    EXPECT_EQ(sent, (QStringList{"0400b8ff02010000", "0400b8ff02010000"}));
    // The settings keep the plain colour; the inversion belongs to the device's format.
    const TLEDCONFIG& led = dm->FCurrentMouseSettingInfo.LEDConfig;
    EXPECT_EQ(led.R, 255);
    EXPECT_EQ(led.G, 71);
    EXPECT_EQ(led.B, 0);
}

TEST_F(PagesWithVirtualMouse, Mode2SendsCommand8WithOneOnlyWithTheMouse) {
    pages.ModeButtonClicked(1);
    EXPECT_EQ(commands().last(), QStringLiteral("0801000000000000"));
    EXPECT_EQ(dm->FProfileIndex, 1);

    ASSERT_EQ(mouse.control({QStringLiteral("unplug")}), 0);
    const qsizetype before = commands().size();
    pages.ModeButtonClicked(0);
    pages.ModeButtonClicked(1);
    // Without the mouse neither click sends a command, yet the profile index still follows the
    // buttons and ends at 1.
    EXPECT_EQ(commands().size(), before);
    EXPECT_EQ(dm->FProfileIndex, 1);
}

TEST_F(PagesWithVirtualMouse, Profile4UnderMode2IsWrittenIntoSlot1ByApply) {
    pages.ModeButtonClicked(1);
    // Indexes count from 0, so 3 is profile 4.
    pages.ProfileButtonClicked(3);
    pages.ColourSquareClicked(0xFF26A2EA); // profile 4 told apart by its light
    ASSERT_EQ(apply(), ApplyResult::Written) << host.messages.join(u';').toStdString();

    // A new TDM loads the settings afresh, which shows that the binding was stored and not just
    // held in memory.
    EXPECT_EQ(std::make_unique<TDM>()->FAllProfileSettingInfo.ReservedData.IntegerData[2], 3);
    const QByteArray memory = mouse.memory();
    ASSERT_EQ(memory.size(), 65536);
    // The light block of slot 1 and not of slot 3: profile 4 lands in the slot that belongs to
    // Mode2.
    const int led = kLEDBlockAddress[1];
    EXPECT_EQ(static_cast<Byte>(memory[led]), Byte(~0x26));
    EXPECT_EQ(static_cast<Byte>(memory[led + 1]), Byte(~0xA2));
    EXPECT_EQ(static_cast<Byte>(memory[led + 2]), Byte(~0xEA));
    EXPECT_EQ(static_cast<Byte>(memory[kAddressCurrentProfile]), 3);
}

TEST_F(PagesWithVirtualMouse, A250HzChoiceReachesEveryProfileAndTheNextApplyRestarts) {
    pages.ReportRateClicked(1);
    auto fresh = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    for (int p = 0; p < 5; ++p) {
        // Reads each profile back into a separate record, so the rate must have been stored for
        // all five and not only for the current one.
        dm->ReadProfileInfo(*fresh, p);
        EXPECT_EQ(fresh->MouseSettingInfo.ReportRate, 250) << p;
    }
    ASSERT_EQ(apply(), ApplyResult::Written) << host.messages.join(u';').toStdString();
    // The restart command has to be the last one, after the new rate has been written.
    EXPECT_EQ(commands().last(), QStringLiteral("0100000000000000"));
    EXPECT_EQ(static_cast<Byte>(mouse.memory()[kAddressReportRate]), 4); // the code of 250 Hz
}

} // namespace
} // namespace tzgm::test
