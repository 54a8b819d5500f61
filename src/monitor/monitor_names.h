#pragma once
// The names only the monitor uses: its single-instance mutex, the configuration program's file
// beside it and the registry value that keeps the profile shown. The names both programs share
// are in core/records/program_messages.h.
namespace tzgm::monitor {

inline constexpr const char* kMonitorMutexName = "tzZORivuzMonitor";
inline constexpr const char* kConfigProgramFileName = "tzGMConfig";
inline constexpr const char* kProfileIdValueName = "ProfileID";

} // namespace tzgm::monitor
