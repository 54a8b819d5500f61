#pragma once
// The pointer values Apply passes to the desktop, on a worker thread with its own copy:
// acceleration, pointer speed and wheel lines, in that order.
#include "config/state/config_state.h"

namespace tzgm::platform {
class PointerSettings;
}

namespace tzgm::config {

// A level outside 0..3 (a profile from elsewhere) has no acceleration row: the acceleration
// is left as it is and the speed and the wheel lines are still applied.
void ApplySystemMouseSettings(const TSystemMouseSettings& settings,
                              platform::PointerSettings& target);

} // namespace tzgm::config
