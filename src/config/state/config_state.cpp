/*
 * Copies the pointer values and the light of the profile now shown into the shared state,
 * unclamped, so that later edits and Apply do not work with those of the profile shown before.
 */
#include "config/state/config_state.h"

namespace tzgm::config {

void TConfigState::RefreshCopies(const TMouseSettingInfoLayerkeyEx& Shown) {
    SystemMouseSettings.PointerSpeed = Shown.PointerSpeed;
    SystemMouseSettings.WheelScrollLines = Shown.VWheelSpeed;
    SystemMouseSettings.AccelerationLevel = Shown.PointerAcceleration;
    CurrentLEDConfig.R = Shown.LEDConfig.R;
    CurrentLEDConfig.G = Shown.LEDConfig.G;
    CurrentLEDConfig.B = Shown.LEDConfig.B;
    CurrentLEDConfig.BRIGHT_LEVEL = Shown.LEDConfig.BRIGHT_LEVEL;
    CurrentLEDConfig.BREATH_SPEED = Shown.LEDConfig.BREATH_SPEED;
}

} // namespace tzgm::config
