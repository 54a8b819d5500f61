#pragma once
// Numbers of the window messages the pages send, post or handle.
namespace tzgm::config {

inline constexpr unsigned TM_LANGUAGECHANGED = 0x1B7D;
inline constexpr unsigned TM_LAYERKEYCHANGED = 0x2214;
inline constexpr unsigned TM_PROFILECHANGED = 0x1B7E;
inline constexpr unsigned TM_APPLYLANGUAGE = 0x1B8E;

} // namespace tzgm::config
