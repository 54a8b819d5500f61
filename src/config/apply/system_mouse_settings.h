#pragma once
// The pointer values Apply passes to the desktop: acceleration, pointer speed and wheel
// lines, in the order and with the acceleration rows the mouse settings have always used.
#include "config/mainwindow/config_state.h"

#include <array>
#include <optional>

namespace tzgm::config {

// Where the values go: the desktop's pointer settings (or a recorder in tests).
class PointerSettingsTarget {
public:
    virtual ~PointerSettingsTarget() = default;
    // {threshold 1, threshold 2, acceleration}, the three numbers of one level.
    virtual void SetMouseAcceleration(const std::array<int, 3>& row) = 0;
    virtual void SetMouseSpeed(int speed) = 0;
    virtual void SetWheelScrollLines(int lines) = 0;
};

// The row of acceleration level 0..3; none for any other level.
std::optional<std::array<int, 3>> AccelerationRow(int level);

// Runs on the worker with its own copy. A level without a row (a profile from elsewhere)
// leaves the acceleration as it is and still applies the speed and the wheel lines.
void ApplySystemMouseSettings(const TSystemMouseSettings& settings, PointerSettingsTarget& target);

} // namespace tzgm::config
