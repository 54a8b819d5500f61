#pragma once
// The ready-made shortcuts of the function menu: basic (menu ids 801..808), advanced
// (901..906) and media keys (1001..1007), each as a key combination with virtual keys and as
// HID usages. Built on first use.
#include "core/records/profile_records.h"

#include <array>
#include <cstdint>

namespace tzgm {

inline constexpr int kPresetEntries = 50;

template <typename Info> using PresetArray = std::array<Info, kPresetEntries>;

// Every value must fit its 16-bit field; one that does not raises RangeError and leaves Info
// as it was.
void MakeComboKeyInfo(std::int32_t Modifier, std::int32_t VK1, std::int32_t Ext1, std::int32_t VK2,
                      std::int32_t Ext2, TCOMBOKEYINFO& Info);
// The keys become their HID usages; Modifier is taken as HID modifier bits.
void MakeHIDCodeInfo(std::int32_t Modifier, std::int32_t VK1, std::int32_t Ext1, std::int32_t VK2,
                     std::int32_t Ext2, THID_CODE_INFO& Info);

void BuildComboKeyPresets(); // idempotent, thread-safe first use
void BuildHIDCodePresets();  // idempotent, thread-safe first use

const PresetArray<TCOMBOKEYINFO>& BasicShortcuts();
const PresetArray<TCOMBOKEYINFO>& AdvancedShortcuts();
const PresetArray<TCOMBOKEYINFO>& MediaKeys();
const PresetArray<THID_CODE_INFO>& HIDBasicShortcuts();
const PresetArray<THID_CODE_INFO>& HIDAdvancedShortcuts();
const PresetArray<THID_CODE_INFO>& HIDMediaKeys();

// Index 0..49 (menu id - 801, - 901, - 1001); entries past the named shortcuts are all zero.
// Any other index raises RangeError and leaves Info as it was.
void GetBasicShortcutPreset(std::int32_t Index, TCOMBOKEYINFO& Info);
void GetAdvancedShortcutPreset(std::int32_t Index, TCOMBOKEYINFO& Info);
void GetMediaKeyPreset(std::int32_t Index, THID_CODE_INFO& Info);

} // namespace tzgm
