#pragma once
// Checked reads of the indexes and counts that stored data carries. A profile or settings
// block may come from a damaged file or another build; every count or index that decides
// where the code reads next goes through one of these, which raise RangeError instead of
// letting a stored number walk outside its record.
#include "core/records/profile_records.h"
#include "core/records/range_error.h"

namespace tzgm {

inline constexpr int kButtonFunctionRows = 35;
inline constexpr int kDpiTableRows = 9;
inline constexpr int kLanguageCount = 3;
inline constexpr int kShortCutsTypeCount = 6;

inline int buttonCount(const TMouseSettingInfoLayerkeyEx& s) {
    return static_cast<int>(checkedRange(s.ButtonCount, 0, kButtonSlots, "ButtonCount"));
}
inline int macroInfoCount(const TMACROKEYINFOLIST& list) {
    return static_cast<int>(
        checkedRange(list.nMacroInfoCount, 0, kMacroListCapacity, "nMacroInfoCount"));
}
inline int macroListCount(const TMACROKEYINFO& macro) {
    return static_cast<int>(
        checkedRange(macro.MacroListCount, 0, kMacroEventCapacity, "MacroListCount"));
}
inline int functionIndex(const TBUTTONFUNCINFO& button) {
    return static_cast<int>(
        checkedRange(button.FunctionIndex, 0, kButtonFunctionRows - 1, "FunctionIndex"));
}
// A DPI stage's X or Y as an index into DPITable (sensor type 81).
inline int dpiStageIndex(Word value) {
    return static_cast<int>(checkedRange(value, 0, kDpiTableRows - 1, "DPI stage"));
}
inline int currentLanguage(const TALLPROFILESETTINGINFO& s) {
    return static_cast<int>(
        checkedRange(s.CurrentLanguage, 0, kLanguageCount - 1, "CurrentLanguage"));
}
// The profile bound to memory slot 1 (Mode1) or 2 (Mode2).
inline int slotProfile(const TALLPROFILESETTINGINFO& s, int slot) {
    checkedRange(slot, 1, 2, "memory slot");
    const int element = slot == 1 ? kReservedMode1Profile : kReservedMode2Profile;
    return static_cast<int>(
        checkedRange(s.ReservedData.IntegerData[element], 0, kProfileCount - 1, "slot profile"));
}
inline int shortCutsType(const TALLPROFILESETTINGINFO& s) {
    return static_cast<int>(
        checkedRange(s.LayerkeyOptions.ShortCutsType, 0, kShortCutsTypeCount - 1, "ShortCutsType"));
}

} // namespace tzgm
