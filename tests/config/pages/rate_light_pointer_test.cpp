// Report rate, light and pointer settings.
#include "config/pages/pages_fixture.h"

namespace tzgm::test {
namespace {

TEST_F(PagesTest, ARateIsCopiedToEveryProfile) {
    // Tag 1 stands for the rate 250. The loop reads all five stored profiles, so a handler that
    // wrote only the current one would fail here.
    pages.ReportRateClicked(1);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(stored(p)->MouseSettingInfo.ReportRate, 250) << p;
    }
    EXPECT_EQ(mouse().ReportRate, 250);
    EXPECT_TRUE(state.ReportRateChanged);
    EXPECT_TRUE(state.SettingsModified);
    EXPECT_EQ(pages.View().ReportRateTag, 1);
}

TEST_F(PagesTest, TheCheckedRateFollowsTheProfileIncludingTheHiddenOne) {
    for (const auto& [rate, tag] : {std::pair{333, 2}, std::pair{1000, 4}, std::pair{125, 0}}) {
        mouse().ReportRate = static_cast<Word>(rate);
        // The edited rate is saved back to the current profile before the refresh, so the working
        // copy and the stored profile hold the same value.
        dm->SaveBackToCurrentProfileInfo();
        pages.RefreshPages();
        EXPECT_EQ(pages.View().ReportRateTag, tag) << rate;
    }
    // This relies on 125 being the last rate of the loop above: it left tag 0 checked, and 42 must
    // not replace it.
    mouse().ReportRate = 42; // no radio: the last stays
    dm->SaveBackToCurrentProfileInfo();
    pages.RefreshPages();
    EXPECT_EQ(pages.View().ReportRateTag, 0);
}

TEST_F(PagesTest, APresetSquareSendsTheInvertedColourTwiceAndStoresIt) {
    mouse().LEDConfig.BRIGHT_LEVEL = 2;
    mouse().LEDConfig.BREATH_SPEED = 1;
    dm->SaveBackToCurrentProfileInfo();
    pages.RefreshPages();
    // Cleared so that the flag checked at the end can only have been set by the click.
    state.SettingsModified = false;
    pages.ColourSquareClicked(kPresetColours[1]); // "#FFFF4700"
    ASSERT_EQ(device.lights.size(), 2u);
    // Each colour byte is sent as 255 minus its value: FF 47 00 is 255, 71, 0 and goes out as 0,
    // 184, 255. The profile below keeps the colour uninverted.
    for (const TLEDCONFIG& sent : device.lights) {
        EXPECT_EQ(sent.R, 0);
        EXPECT_EQ(sent.G, 184);
        EXPECT_EQ(sent.B, 255);
        EXPECT_EQ(sent.BRIGHT_LEVEL, 2);
        EXPECT_EQ(sent.BREATH_SPEED, 1);
    }
    const auto profile = stored(0);
    const TLEDCONFIG& led = profile->MouseSettingInfo.LEDConfig;
    EXPECT_EQ(led.R, 255);
    EXPECT_EQ(led.G, 71);
    EXPECT_EQ(led.B, 0);
    EXPECT_EQ(led.BREATH_SECOND, 0);
    EXPECT_EQ(pages.View().LightColour, 0xFFFF4700u);
    EXPECT_TRUE(state.SettingsModified);
}

TEST_F(PagesTest, BrightnessAndBreathingAreStoredButNotSent) {
    // A non-zero start value makes the final 0 proof of a reset, not of a field nobody touched.
    mouse().LEDConfig.BREATH_SECOND = 7;
    dm->SaveBackToCurrentProfileInfo();
    pages.BrightnessChosen(3);
    pages.BreathingSpeedChosen(2);
    EXPECT_TRUE(device.lights.empty());
    const auto profile = stored(0);
    const TLEDCONFIG& led = profile->MouseSettingInfo.LEDConfig;
    EXPECT_EQ(led.BRIGHT_LEVEL, 3);
    EXPECT_EQ(led.BREATH_SPEED, 2);
    EXPECT_EQ(led.BREATH_SECOND, 0); // after any light edit
}

TEST_F(PagesTest, TheDoubleClickTrackIsReversedAndTakesEffectAtOnce) {
    state.PointerSettingsChanged = false;
    // The time is 1100 minus the track position, so position 300 gives 800.
    pages.PointerTrackChanged(PointerTrack::DoubleClick, 300);
    EXPECT_EQ(desktop.doubleClickTimes.back(), 800);
    EXPECT_EQ(mouse().DoubleClickSpeed, 800);
    EXPECT_TRUE(state.PointerSettingsChanged);
    EXPECT_TRUE(state.SettingsModified);
}

TEST_F(PagesTest, ShowingAProfileSetsTheDoubleClickTimeWithoutMarkingAChange) {
    mouse().DoubleClickSpeed = 550;
    dm->SaveBackToCurrentProfileInfo();
    state.PointerSettingsChanged = false;
    // Emptied so that the comparison below proves the refresh set the time exactly once.
    desktop.doubleClickTimes.clear();
    pages.RefreshPages();
    EXPECT_EQ(desktop.doubleClickTimes, std::vector<int>{550});
    // 550 is the midpoint of the track (1100 - 550 = 550), so it reads the same in both
    // directions; the clamping test covers the reversal.
    EXPECT_EQ(pages.View().DoubleClickTrack, 550);
    EXPECT_FALSE(state.PointerSettingsChanged);
}

TEST_F(PagesTest, StoredDoubleClickTimesOutsideTheRangeAreClamped) {
    // Times are held within 200 to 900. Stored 0 becomes 200 and shows at track position 900;
    // 65535, the largest Word, becomes 900 and shows at 200.
    for (const auto& [stored, time] :
         {std::pair{0, 200}, std::pair{65535, 900}, std::pair{199, 200}}) {
        mouse().DoubleClickSpeed = static_cast<Word>(stored);
        dm->SaveBackToCurrentProfileInfo();
        pages.RefreshPages();
        EXPECT_EQ(desktop.doubleClickTimes.back(), time) << stored;
        EXPECT_EQ(pages.View().DoubleClickTrack, 1100 - time) << stored;
    }
}

TEST_F(PagesTest, PointerTracksGoIntoTheProfileAndTheWorkerCopy) {
    pages.PointerTrackChanged(PointerTrack::PointerSpeed, 14);
    pages.PointerTrackChanged(PointerTrack::ScrollSpeed, 7);
    pages.PointerTrackChanged(PointerTrack::Acceleration, 3);
    EXPECT_EQ(mouse().PointerSpeed, 14);
    EXPECT_EQ(mouse().VWheelSpeed, 7);
    EXPECT_EQ(mouse().PointerAcceleration, 3);
    EXPECT_EQ(state.SystemMouseSettings.PointerSpeed, 14);
    EXPECT_EQ(state.SystemMouseSettings.WheelScrollLines, 7);
    EXPECT_EQ(state.SystemMouseSettings.AccelerationLevel, 3);
    EXPECT_TRUE(state.PointerSettingsChanged);
    // The test never saves, so the track handler itself must have written the value to the stored
    // profile.
    EXPECT_EQ(stored(0)->MouseSettingInfo.PointerSpeed, 14);
}

TEST_F(PagesTest, TheTestBoxCentresOnlyOnce) {
    // The first call uses up the pending request, so the second finds none.
    EXPECT_TRUE(pages.TakeMouseTestCentring());
    EXPECT_FALSE(pages.TakeMouseTestCentring());
}

} // namespace
} // namespace tzgm::test
