#pragma once
// The window messages between the two programs. Each carries only its two integers.
#include <cstdint>

namespace tzgm::config {

inline constexpr std::uint32_t TM_SETTINGSAPPLIED =
    0x21B0; // WParam NoDeviceRestart, LParam profile
inline constexpr std::uint32_t TM_LANGUAGECHANGED = 0x1B7D;
inline constexpr std::uint32_t TM_LAYERKEYCHANGED = 0x2214;
inline constexpr std::uint32_t TM_CLOSECONFIG = 0x1B7C;
inline constexpr std::uint32_t TM_PROFILECHANGED = 0x1B7E; // WParam a profile index
inline constexpr std::uint32_t TM_APPLYLANGUAGE = 0x1B8E;

} // namespace tzgm::config
