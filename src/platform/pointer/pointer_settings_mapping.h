#pragma once
// How the Windows pointer values of a profile become the desktop's, in one place.
//
// Every back end first checks a value with normalisePointerValue:
//   pointer speed       1..20; values outside are clamped (a profile from elsewhere).
//   acceleration level  0..3; anything else has no row in Apply's table and is refused,
//                       leaving the desktop's acceleration as it is.
//   wheel scroll lines  0 and up; a negative count is refused.
//   double-click time   0 becomes 500 and above 5000 becomes 5000, as SetDoubleClickTime
//                       does; a negative time is refused.
//
// GNOME (org.gnome.desktop.peripherals.mouse):
//   "speed" (double -1..1, 0 the desktop's default) from pointer speed p, piecewise linear so
//   that Windows' default meets GNOME's: p 1 -> -1, p 10 -> 0, p 20 -> 1
//   (s = (p - 10) / 9 below 10, (p - 10) / 10 above). Read back, s is rounded to the nearest p.
//   "accel-profile" from the level: 0 (none: Windows' row 0, 0, 0) -> "flat"; 1..3 (rows that
//   accelerate past a threshold) -> "adaptive". GNOME has one accelerating profile, so 1..3
//   differ only on Windows; read back, "flat" is 0, and "adaptive" or "default" (libinput's
//   default for a mouse is adaptive) is the level this back end wrote last, or 1.
//   "double-click" (int, ms) takes the time as it is.
//   Wheel scroll lines have no key: kept by us and reported as not supported.
#include "platform/pointer/pointer_settings.h"

namespace tzgm::platform {

inline constexpr int kMinPointerSpeed = 1;
inline constexpr int kMaxPointerSpeed = 20;
inline constexpr int kDefaultPointerSpeed = 10;
inline constexpr int kMaxAccelerationLevel = 3;
inline constexpr int kDefaultDoubleClickTime = 500;
inline constexpr int kMaxDoubleClickTime = 5000;
inline constexpr int kDefaultWheelScrollLines = 3;

// Applied with the value to use, or InvalidValue with a message.
PointerResult normalisePointerValue(PointerSetting setting, int value);

double gnomeSpeedFromPointerSpeed(int speed);
int pointerSpeedFromGnomeSpeed(double speed);

// "flat" or "adaptive" for a level 0..3.
const char* gnomeAccelProfileFromLevel(int level);
// lastWrittenLevel: the level this back end wrote last, -1 when none.
int accelerationLevelFromGnomeProfile(const QString& profile, int lastWrittenLevel);

} // namespace tzgm::platform
