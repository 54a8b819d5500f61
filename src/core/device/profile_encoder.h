#pragma once
// Turns a profile into the mouse's blocks: four button tables, the macro image of one memory
// slot, the light block, the settings block and the report-rate code. Every count or index
// read from the profile is checked; a value that does not fit its byte raises RangeError and
// nothing is truncated, so a profile that cannot be encoded never reaches the mouse in part.
#include "core/records/device_memory_map.h"
#include "core/records/profile_records.h"

#include <array>
#include <vector>

namespace tzgm {

using TButtonTable = std::array<Byte, kButtonTableSize>;
using TButtonTables = std::array<TButtonTable, 5>; // table 4 (Win) is never filled
inline constexpr int kMacroImageSlots = kEncodedSetCount * kMacroSlotsPerSet;     // 20
inline constexpr int kMacroLengthsOffset = kMacroImageSlots * kMacroSlotSize;     // 3600
using TMacroImage = std::array<Byte, kMacroLengthsOffset + 4 * kMacroImageSlots>; // 3680
using TSettingsBlock = std::array<Byte, kSettingsBlockSize>;
using TLEDBlock = std::array<Byte, kLEDBlockSize>;
using TMacroEventBytes = std::array<Byte, 3>;

// Fills tables 0 to 3; table 4 keeps what it held.
void EncodeButtonTables(const TMouseProfileInfoLayerkeyEx& Profile, TButtonTables& Tables);
// The caller clears the image; the lengths are cleared here.
void EncodeMacroTables(const TMouseProfileInfoLayerkeyEx& Profile, TMacroImage& Image);
void EncodeSettingsBlock(const TMouseProfileInfoLayerkeyEx& Profile, TSettingsBlock& Block);
void EncodeMacroEvent(Cardinal EventType, Cardinal State, Cardinal Value1, Cardinal Value2,
                      TMacroEventBytes& Bytes);
// The colour inverted, as the mouse holds it, then brightness, breath speed and seconds.
TLEDBlock EncodeLEDBlock(const TLEDCONFIG& LED);

// MacroListCount, plus 1 for the loop event when nLoopCount is not 0.
Integer GetMacroEventCount(const TMACROKEYINFO& Macro);
// The position of Value in List; 0 when absent or when there is no list.
int IndexOfMacroOrZero(const std::vector<int>* List, int Value);
Byte ReportRateToCode(const TMouseProfileInfoLayerkeyEx& Profile);
// The StageCode of DPITable row Index; -1 outside 0..8.
Integer DPIIndexToCode(Integer Index);

// The distinct nMacroIndex values of the set's macro buttons, in button order. A sixth
// distinct macro has no slot in the mouse and raises RangeError.
std::vector<int> UsedMacroList(const TMouseProfileInfoLayerkeyEx& Profile, int set);
// The byte length of macro slot m (0..19) as the image holds it.
Integer MacroSlotLength(const TMacroImage& Image, int m);

// Everything one memory slot receives, encoded whole before anything is written.
struct TProfileBlocks {
    TButtonTables Tables{};
    TMacroImage Macros{};
    TLEDBlock LED{};
    TSettingsBlock Settings{};
    Byte ReportRateCode = 0;
};
TProfileBlocks EncodeProfileBlocks(const TMouseProfileInfoLayerkeyEx& Profile);

} // namespace tzgm
