/*
 * Stateless conversions between a profile's Windows values and GNOME's. A write passes through
 * normalisePointerValue first and then a to-GNOME function; a read takes the matching function
 * back. The level written last is the caller's to remember and pass in.
 */
#include "platform/pointer/pointer_settings_mapping.h"

#include <algorithm>
#include <cmath>

namespace tzgm::platform {

// The result starts as Applied, so accepted values set only the value; a refused one comes back
// unchanged beside its message.
PointerResult normalisePointerValue(PointerSetting setting, int value) {
    PointerResult r;
    switch (setting) {
    case PointerSetting::PointerSpeed:
        r.value = std::clamp(value, kMinPointerSpeed, kMaxPointerSpeed);
        return r;
    case PointerSetting::AccelerationLevel:
        if (value < 0 || value > kMaxAccelerationLevel) {
            r.status = PointerStatus::InvalidValue;
            r.value = value;
            r.message = QStringLiteral("acceleration level %1 is outside 0..3").arg(value);
            return r;
        }
        r.value = value;
        return r;
    case PointerSetting::WheelScrollLines:
        if (value < 0) {
            r.status = PointerStatus::InvalidValue;
            r.value = value;
            r.message = QStringLiteral("wheel scroll lines %1 is negative").arg(value);
            return r;
        }
        r.value = value;
        return r;
    case PointerSetting::DoubleClickTime:
        if (value < 0) {
            r.status = PointerStatus::InvalidValue;
            r.value = value;
            r.message = QStringLiteral("double-click time %1 is negative").arg(value);
            return r;
        }
        // Zero is tested apart because the cap alone would keep it: 0 gives 500, 9000 gives 5000.
        r.value = value == 0 ? kDefaultDoubleClickTime : std::min(value, kMaxDoubleClickTime);
        return r;
    }
    r.status = PointerStatus::InvalidValue;
    r.message = QStringLiteral("unknown pointer setting");
    return r;
}

double gnomeSpeedFromPointerSpeed(int speed) {
    const int p = std::clamp(speed, kMinPointerSpeed, kMaxPointerSpeed);
    const int offset = p - kDefaultPointerSpeed;
    // The divisors are doubles because integer division would lose the fraction: speed 4 gives -6
    // / 9.0, about -0.667.
    return offset <= 0 ? offset / 9.0 : offset / 10.0;
}

int pointerSpeedFromGnomeSpeed(double speed) {
    // NaN would pass through the clamp and has no defined rounding.
    if (std::isnan(speed)) {
        return kDefaultPointerSpeed;
    }
    const double s = std::clamp(speed, -1.0, 1.0);
    const double p = kDefaultPointerSpeed + (s <= 0 ? 9.0 * s : 10.0 * s);
    // Rounding, not truncating, brings -0.667 back to 4; 0.33 gives 13.3, so 13.
    return std::clamp(static_cast<int>(std::lround(p)), kMinPointerSpeed, kMaxPointerSpeed);
}

const char* gnomeAccelProfileFromLevel(int level) {
    return level == 0 ? "flat" : "adaptive";
}

int accelerationLevelFromGnomeProfile(const QString& profile, int lastWrittenLevel) {
    if (profile == QLatin1String("flat")) {
        return 0;
    }
    // A last level of 0 or -1 contradicts an accelerating profile, so it reads as 1.
    return lastWrittenLevel >= 1 && lastWrittenLevel <= kMaxAccelerationLevel ? lastWrittenLevel
                                                                              : 1;
}

} // namespace tzgm::platform
