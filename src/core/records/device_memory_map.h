#pragma once
// Where the mouse keeps what: two memory slots (Mode1 and Mode2), each with four button
// tables and their macro slots, a settings block and a light block; single bytes for the
// global choices. Addresses are the 16-bit byte addresses of block writes.
#include "core/records/profile_records.h"
#include "core/records/range_error.h"

namespace tzgm {

inline constexpr Word kAddressCurrentProfile = 93;
inline constexpr Word kAddressZeroByte = 94;
inline constexpr Word kAddressReportRate = 101;
inline constexpr Word kSettingsBlockAddress[2] = {104, 173};
inline constexpr Word kLEDBlockAddress[2] = {168, 237};
inline constexpr Word kButtonTableBase = 256;
inline constexpr Word kMacroSlotBase = 321;

inline constexpr int kMemorySlotCount = 2;
inline constexpr int kEncodedSetCount = 4; // Normal, Alt, Ctrl, Shift; the Win set is never sent
inline constexpr int kButtonTableSize = 65;
inline constexpr int kMacroSlotSize = 180;
inline constexpr int kMacroSlotsPerSet = 5;
inline constexpr int kSetStride = kButtonTableSize + kMacroSlotsPerSet * kMacroSlotSize; // 965
inline constexpr int kSettingsBlockSize = 32;
inline constexpr int kLEDBlockSize = 6;

// (4 x slot + set) x 965 + base + 180 x macroSlot, which must be a 16-bit address.
inline Word SetBlockAddress(int slot, int set, int base, int macroSlot = 0) {
    const long long address =
        (4LL * slot + set) * kSetStride + base + static_cast<long long>(kMacroSlotSize) * macroSlot;
    return static_cast<Word>(checkedRange(address, 0, 0xFFFF, "block address"));
}

} // namespace tzgm
