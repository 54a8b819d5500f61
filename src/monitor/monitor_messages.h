#pragma once
// The window messages the monitor takes and sends, and the names by which the two programs
// find each other.
#include <cstdint>

namespace tzgm::monitor {

inline constexpr std::uint32_t TM_SETTINGSAPPLIED = 0x21B0;
inline constexpr std::uint32_t TM_LANGUAGECHANGED = 0x1B7D;
inline constexpr std::uint32_t TM_LAYERKEYCHANGED = 0x2214;
inline constexpr std::uint32_t TM_CLOSECONFIG = 0x1B7C;
inline constexpr std::uint32_t TM_PROFILECHANGED = 0x1B7E;
inline constexpr std::uint32_t TM_APPLYLANGUAGE = 0x1B8E;
inline constexpr std::uint32_t TM_SWITCHGROUP = 0x1B84;
inline constexpr std::uint32_t TM_PROFILE1 = 0x5F4;

inline constexpr const char* kMonitorMutexName = "tzZORivuzMonitor";
inline constexpr const char* kMonitorWindowClass = "TqdMonitorMain";
inline constexpr const char* kConfigWindowClass = "TqdGMConfigMain";
// The file names of the programs beside each other.
inline constexpr const char* kConfigProgramFileName = "tzGMConfig";
inline constexpr const char* kProfileIdValueName = "ProfileID";

} // namespace tzgm::monitor
