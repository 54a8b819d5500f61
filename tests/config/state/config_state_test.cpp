#include "config/state/config_state.h"

#include <gtest/gtest.h>

using namespace tzgm;
using namespace tzgm::config;

// Every value differs, so a value copied into its neighbour's field shows.
TEST(ConfigState, RefreshCopiesTakesEachShownValueIntoItsOwnField) {
    TMouseSettingInfoLayerkeyEx shown{};
    shown.PointerSpeed = 17;
    shown.VWheelSpeed = 6;
    shown.PointerAcceleration = 2;
    shown.LEDConfig = {10, 20, 30, 3, 1, 9};
    TConfigState state;
    state.SettingsModified = true;
    state.ActiveModeSlot = 1;
    state.CurrentLEDConfig.BREATH_SECOND = 4;

    state.RefreshCopies(shown);

    EXPECT_EQ(state.SystemMouseSettings.PointerSpeed, 17);
    EXPECT_EQ(state.SystemMouseSettings.WheelScrollLines, 6);
    EXPECT_EQ(state.SystemMouseSettings.AccelerationLevel, 2);
    EXPECT_EQ(state.CurrentLEDConfig.R, 10);
    EXPECT_EQ(state.CurrentLEDConfig.G, 20);
    EXPECT_EQ(state.CurrentLEDConfig.B, 30);
    EXPECT_EQ(state.CurrentLEDConfig.BRIGHT_LEVEL, 3);
    EXPECT_EQ(state.CurrentLEDConfig.BREATH_SPEED, 1);
    // The light is copied by its first five bytes only; the window's flags are not copies.
    EXPECT_EQ(state.CurrentLEDConfig.BREATH_SECOND, 4);
    EXPECT_TRUE(state.SettingsModified);
    EXPECT_EQ(state.ActiveModeSlot, 1);
}
