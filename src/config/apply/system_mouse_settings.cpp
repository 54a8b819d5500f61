/*
 * Hands one set of pointer values to the given target; only the acceleration level is
 * range-checked here, while the pointer speed and the wheel lines are passed on exactly as stored.
 */
#include "config/apply/system_mouse_settings.h"

#include "platform/pointer/pointer_settings.h"
#include "platform/pointer/pointer_settings_mapping.h"

namespace tzgm::config {

void ApplySystemMouseSettings(const TSystemMouseSettings& settings,
                              platform::PointerSettings& target) {
    if (settings.AccelerationLevel >= 0 &&
        settings.AccelerationLevel <= platform::kMaxAccelerationLevel) {
        target.setAccelerationLevel(settings.AccelerationLevel);
    }
    target.setPointerSpeed(settings.PointerSpeed);
    target.setWheelScrollLines(settings.WheelScrollLines);
}

} // namespace tzgm::config
