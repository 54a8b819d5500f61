#pragma once
// What the two programs agree on to reach each other: the window class each one serves, by
// which the other finds it, and the window messages they take. A message carries only its two
// integers.
#include <cstdint>

namespace tzgm {

inline constexpr const char* kConfigWindowClass = "TqdGMConfigMain";
inline constexpr const char* kMonitorWindowClass = "TqdMonitorMain";

// WParam NoDeviceRestart, LParam the profile shown.
inline constexpr std::uint32_t TM_SETTINGSAPPLIED = 0x21B0;
// WParam the language index.
inline constexpr std::uint32_t TM_LANGUAGECHANGED = 0x1B7D;
inline constexpr std::uint32_t TM_LAYERKEYCHANGED = 0x2214;
inline constexpr std::uint32_t TM_CLOSECONFIG = 0x1B7C;
// WParam a profile index.
inline constexpr std::uint32_t TM_PROFILECHANGED = 0x1B7E;
// The configuration window to itself after a language switch.
inline constexpr std::uint32_t TM_APPLYLANGUAGE = 0x1B8E;
// To the monitor; WParam a virtual-key code.
inline constexpr std::uint32_t TM_SWITCHGROUP = 0x1B84;
// The monitor to itself when the mouse reports a group key; WParam 21 or 22.
inline constexpr std::uint32_t TM_PROFILE1 = 0x5F4;

} // namespace tzgm
