#include "config/apply/system_mouse_settings.h"

namespace tzgm::config {

std::optional<std::array<int, 3>> AccelerationRow(int level) {
    static constexpr std::array<std::array<int, 3>, 4> rows{{
        {0, 0, 0},
        {7, 0, 1},
        {4, 6, 2},
        {4, 0, 1},
    }};
    if (level < 0 || level >= static_cast<int>(rows.size())) {
        return std::nullopt;
    }
    return rows[static_cast<std::size_t>(level)];
}

void ApplySystemMouseSettings(const TSystemMouseSettings& settings, PointerSettingsTarget& target) {
    if (const auto row = AccelerationRow(settings.AccelerationLevel)) {
        target.SetMouseAcceleration(*row);
    }
    target.SetMouseSpeed(settings.PointerSpeed);
    target.SetWheelScrollLines(settings.WheelScrollLines);
}

} // namespace tzgm::config
