/*
 * Encodes a profile record into byte blocks without touching the device. EncodeProfileBlocks runs
 * the encoders in turn into one local result, so an exception from a range check leaves the caller
 * with no blocks at all. UsedMacroList ties two encoders together: EncodeButtonTables writes a
 * macro's position in that list into the button entry, and EncodeMacroTables stores the macro's
 * events in the slot of the same position. Both must therefore see the same unchanged profile.
 */
#include "core/device/profile_encoder.h"

#include "core/device/byte_split.h"
#include "core/keys/key_code.h"
#include "core/records/constant_tables.h"
#include "core/records/range_error.h"
#include "core/records/record_access.h"

#include <algorithm>
#include <cstring>

namespace tzgm {
namespace {

// The two function codes whose entry carries FunctionParam as its first parameter byte. No
// menu entry produces them; a record that holds one is written all the same.
constexpr Byte kFunctionCodeWithParam1 = 11;
constexpr Byte kFunctionCodeWithParam2 = 12;

// The event that makes a macro loop, carrying its nLoopCount. It exists only in the device
// image, after the macro's own events; no record stores it.
constexpr Cardinal kMacroLoopEvent = 7;

// value / 10 to the nearest integer, halves to the even neighbour: a delay in units of 10 ms.
unsigned tensRoundedToEven(unsigned value) {
    unsigned q = value / 10;
    const unsigned r = value % 10;
    // 26 leaves rest 6 and becomes 3; 25 is a half above the even 2 and stays 2; 35 is a half
    // above the odd 3 and becomes 4.
    if (r > 5 || (r == 5 && (q & 1) != 0)) {
        ++q;
    }
    return q;
}

// A key's HID usage; a usage that needs more than 16 bits has no form in a button entry.
int keyUsage(int vk, int extended) {
    return static_cast<int>(checkedRange(VKToHIDCode(vk, extended), 0, 0xFFFF, "HID usage"));
}

// Fills the four bytes of one button entry: the function code, then three parameters that depend
// on it. The parameters start at 0, so a code without any sends zeros. The entry is written only
// after the checks have passed, either at the end or by hidForm.
void encodeButton(const TBUTTONFUNCINFO& b, const std::vector<int>& usedMacros, Byte* entry) {
    const Byte code = narrowTo<Byte>(b.FunctionCode, "function code");
    Byte p1 = 0;
    Byte p2 = 0;
    Byte p3 = 0;
    // A usage above one byte goes out as a HID-code entry of its own.
    const auto hidForm = [&](int usage) {
        entry[0] = FUNC_HID_CODE;
        entry[1] = 0;
        entry[2] = lowByte(static_cast<unsigned>(usage));
        entry[3] = highByte(static_cast<unsigned>(usage));
    };
    switch (code) {
    case kFunctionCodeWithParam1:
    case kFunctionCodeWithParam2:
        p1 = narrowTo<Byte>(b.FunctionParam, "function parameter");
        break;
    case FUNC_HID_CODE:
        p2 = narrowTo<Byte>(b.HIDCode.nKeyValue1, "HID code");
        p3 = narrowTo<Byte>(b.HIDCode.nKeyValue2, "HID code");
        break;
    case FUNC_COMBO_KEY: {
        p1 = narrowTo<Byte>(ModifierToHIDModifier(b.ComboKey.nModifier), "HID modifier");
        const int u1 = keyUsage(b.ComboKey.nKeyValue1, b.ComboKey.nKey1Extended);
        // The two-byte form has no room for the modifier or the second key, so such a combination
        // goes out as its first key alone.
        if (u1 > 0xFF) {
            hidForm(u1);
            return;
        }
        p2 = static_cast<Byte>(u1);
        p3 = narrowTo<Byte>(VKToHIDCode(b.ComboKey.nKeyValue2, b.ComboKey.nKey2Extended),
                            "HID usage of key 2");
        break;
    }
    case FUNC_SINGLE_KEY: {
        const int u = keyUsage(b.SingleKey.nKeyValue1, b.SingleKey.nKey1Extended);
        if (u > 0xFF) {
            hidForm(u);
            return;
        }
        p2 = static_cast<Byte>(u);
        break;
    }
    case FUNC_MACRO: {
        // This position is also the slot within the set that EncodeMacroTables fills. The length
        // comes from the button's own copy of the macro, the image from the profile's list, so
        // they agree only while both copies match. Four events plus a loop give 3 * 5 = 15 bytes.
        p1 = narrowTo<Byte>(IndexOfMacroOrZero(&usedMacros, b.MacroKey.nMacroIndex), "macro");
        const auto length = static_cast<unsigned>(3 * GetMacroEventCount(b.MacroKey));
        p2 = lowByte(length);
        p3 = highByte(length);
        break;
    }
    case FUNC_FIRE_KEY: {
        p1 = narrowTo<Byte>(b.FireKey.nLoopCount, "fire key loop count");
        // A delay of 3000 becomes 300 units, which is 44 + 256 * 1 and goes out as 44, then 1.
        const unsigned d = tensRoundedToEven(b.FireKey.DelyValue);
        p2 = lowByte(d);
        p3 = highByte(d);
        break;
    }
    default:
        break; // no parameters
    }
    entry[0] = code;
    entry[1] = p1;
    entry[2] = p2;
    entry[3] = p3;
}

void putLength(TMacroImage& image, int m, Integer length) {
    const auto value = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) {
        image[static_cast<std::size_t>(kMacroLengthsOffset + 4 * m + i)] =
            static_cast<Byte>(value >> (8 * i));
    }
}

} // namespace

Integer GetMacroEventCount(const TMACROKEYINFO& Macro) {
    return macroListCount(Macro) + (Macro.nLoopCount != 0 ? 1 : 0);
}

int IndexOfMacroOrZero(const std::vector<int>* List, int Value) {
    if (List == nullptr) {
        return 0;
    }
    const auto it = std::find(List->begin(), List->end(), Value);
    return it == List->end() ? 0 : static_cast<int>(it - List->begin());
}

// FunctionGroup decides which buttons count, and a macro on several buttons is listed once:
// indexes 7, 2, 7 give {7, 2}. The order matters, because the position in the result is the
// macro's slot number within the set.
std::vector<int> UsedMacroList(const TMouseProfileInfoLayerkeyEx& Profile, int set) {
    checkedRange(set, 0, kEncodedSetCount - 1, "button set");
    const int count = buttonCount(Profile.MouseSettingInfo);
    const auto& buttons = Profile.MouseButtonConfigInfoSet[set].ButtonFuncInfo;
    std::vector<int> used;
    for (int i = 0; i < count; ++i) {
        if (buttons[i].FunctionGroup != FUNCTION_GROUP_MACRO) {
            continue;
        }
        const int index = buttons[i].MacroKey.nMacroIndex;
        if (std::find(used.begin(), used.end(), index) == used.end()) {
            // The set has five macro slots; a sixth would land in the next set's first one.
            checkedRange(static_cast<std::int64_t>(used.size()) + 1, 1, kMacroSlotsPerSet,
                         "distinct macros of a button set");
            used.push_back(index);
        }
    }
    return used;
}

void EncodeButtonTables(const TMouseProfileInfoLayerkeyEx& Profile, TButtonTables& Tables) {
    const int count = buttonCount(Profile.MouseSettingInfo);
    for (int set = 0; set < kEncodedSetCount; ++set) {
        TButtonTable& table = Tables[static_cast<std::size_t>(set)];
        table.fill(0);
        table[0] = static_cast<Byte>(count);
        const std::vector<int> used = UsedMacroList(Profile, set);
        const auto& buttons = Profile.MouseButtonConfigInfoSet[set].ButtonFuncInfo;
        for (int i = 0; i < count; ++i) {
            // Byte 0 holds the button count, so entry i starts at 1 + 4 * i: button 3 fills bytes
            // 13 to 16.
            encodeButton(buttons[i], used, table.data() + 1 + 4 * i);
        }
    }
}

// The state becomes the top bit of the first byte: type 5 with state 1 gives 133. A type of 128 or
// more with state 1 passes 255 and raises RangeError.
void EncodeMacroEvent(Cardinal EventType, Cardinal State, Cardinal Value1, Cardinal Value2,
                      TMacroEventBytes& Bytes) {
    Bytes.fill(0);
    // A state above 1 raises nothing: the event becomes three zero bytes and, in the macro image,
    // still takes its place in the slot.
    if (State > 1) {
        return;
    }
    checkedRange(EventType, 0, 0xFF, "macro event type");
    checkedRange(Value1, 0, 0xFF, "macro event value 1");
    checkedRange(Value2, 0, 0xFF, "macro event value 2");
    if (EventType == MACRO_EVENT_DELAY) {
        // Value1 and Value2 are the low and high byte of the delay: 44 and 1 make 300, sent as 30.
        // Delays of 0 to 5 round to 0 and are lifted to 1, the shortest one sent.
        const unsigned t = std::max(1u, tensRoundedToEven(Value1 + 256 * Value2));
        Bytes = {MACRO_EVENT_DELAY, lowByte(t), highByte(t)};
        return;
    }
    Bytes = {narrowTo<Byte>(EventType + 128 * State, "macro event type and state"),
             static_cast<Byte>(Value1), static_cast<Byte>(Value2)};
}

void EncodeMacroTables(const TMouseProfileInfoLayerkeyEx& Profile, TMacroImage& Image) {
    for (int m = 0; m < kMacroImageSlots; ++m) {
        // A slot that no macro claims keeps length 0, and WriteDeviceBlock sends nothing for it.
        putLength(Image, m, 0);
    }
    for (int set = 0; set < kEncodedSetCount; ++set) {
        const std::vector<int> used = UsedMacroList(Profile, set);
        const TMACROKEYINFOLIST& list = Profile.MacroKeyInfoListSet[set];
        const int macros = macroInfoCount(list);
        for (int j = 0; j < macros; ++j) {
            const TMACROKEYINFO& macro = list.MacroInfos[j];
            const auto it = std::find(used.begin(), used.end(), macro.nMacroIndex);
            if (it == used.end()) {
                continue;
            }
            // Each set owns five consecutive slots: position 3 of set 2 is slot 5 * 2 + 3 = 13,
            // which starts at byte 180 * 13 = 2340.
            const int m = kMacroSlotsPerSet * set + static_cast<int>(it - used.begin());
            const int events = macroListCount(macro);
            const bool loops = macro.nLoopCount != 0;
            if (loops) {
                // The loop event follows the macro's own events in the same slot, so one place
                // must stay free for it.
                checkedRange(events, 0, kMacroEventCapacity - 1, "events of a looping macro");
            }
            Byte* slot = Image.data() + kMacroSlotSize * m;
            TMacroEventBytes bytes{};
            for (int e = 0; e < events; ++e) {
                const TMACROEVENT& ev = macro.MacroList[e];
                if (ev.nEventType == MACRO_EVENT_KEY) {
                    // A key event has one byte for the usage, so a wide usage raises RangeError
                    // here, while a button entry can switch to the two-byte form.
                    const int u = static_cast<int>(
                        checkedRange(VKToHIDCode(ev.nValue1, ev.nValue2), 0, 0xFF, "HID usage"));
                    EncodeMacroEvent(MACRO_EVENT_KEY, ev.nEventState, static_cast<Cardinal>(u),
                                     ev.nValue2, bytes);
                } else if (ev.nEventType == MACRO_EVENT_DELAY) {
                    // The state is passed as 0 so that a stored state above 1 cannot turn the
                    // delay into zero bytes.
                    EncodeMacroEvent(MACRO_EVENT_DELAY, 0, ev.nValue1, ev.nValue2, bytes);
                } else {
                    EncodeMacroEvent(ev.nEventType, ev.nEventState, ev.nValue1, ev.nValue2, bytes);
                }
                std::memcpy(slot + 3 * e, bytes.data(), bytes.size());
            }
            if (loops) {
                EncodeMacroEvent(kMacroLoopEvent, 0, lowByte(macro.nLoopCount),
                                 highByte(macro.nLoopCount), bytes);
                std::memcpy(slot + 3 * events, bytes.data(), bytes.size());
            }
            putLength(Image, m, 3 * events + (loops ? 3 : 0));
        }
    }
}

Integer DPIIndexToCode(Integer Index) {
    if (Index < 0 || Index >= kDpiTableRows) {
        return -1;
    }
    return DPITable[static_cast<std::size_t>(Index)].StageCode;
}

void EncodeSettingsBlock(const TMouseProfileInfoLayerkeyEx& Profile, TSettingsBlock& Block) {
    const TMouseSettingInfoLayerkeyEx& s = Profile.MouseSettingInfo;
    Block.fill(0);
    Block[0] = narrowTo<Byte>(s.CPILevel, "CPILevel");
    Block[1] = narrowTo<Byte>(s.CurrentCPIIndex, "CurrentCPIIndex");
    for (int stage = 0; stage < kDPIStages; ++stage) {
        const TCPISTATE& cpi = s.CPIState[stage];
        Byte* at = Block.data() + 2 + 3 * stage;
        at[0] = narrowTo<Byte>(cpi.Enabled, "DPI stage enabled");
        // For an index outside the table DPIIndexToCode returns -1, and narrowTo then raises
        // RangeError. Disabled stages are encoded as well, so their indexes must be valid too.
        at[1] = narrowTo<Byte>(DPIIndexToCode(cpi.X), "DPI stage X");
        at[2] = narrowTo<Byte>(DPIIndexToCode(cpi.Y), "DPI stage Y");
    }
}

// The code matches the milliseconds between two reports, rounded: 1000 / 125 = 8, 1000 / 333 = 3.
Byte ReportRateToCode(const TMouseProfileInfoLayerkeyEx& Profile) {
    switch (Profile.MouseSettingInfo.ReportRate) {
    case 125:
        return 8;
    case 250:
        return 4;
    case 333:
        return 3;
    case 1000:
        return 1;
    default:
        // 500 Hz, and the rate the defaults choose for any value no screen stores.
        return 2;
    }
}

TLEDBlock EncodeLEDBlock(const TLEDCONFIG& LED) {
    return {static_cast<Byte>(255 - LED.R),
            static_cast<Byte>(255 - LED.G),
            static_cast<Byte>(255 - LED.B),
            LED.BRIGHT_LEVEL,
            LED.BREATH_SPEED,
            LED.BREATH_SECOND};
}

Integer MacroSlotLength(const TMacroImage& Image, int m) {
    checkedRange(m, 0, kMacroImageSlots - 1, "macro slot");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= std::uint32_t{Image[static_cast<std::size_t>(kMacroLengthsOffset + 4 * m + i)]}
                 << (8 * i);
    }
    return static_cast<Integer>(value);
}

TProfileBlocks EncodeProfileBlocks(const TMouseProfileInfoLayerkeyEx& Profile) {
    // The member initialisers zero every block, which gives EncodeMacroTables the cleared image it
    // relies on.
    TProfileBlocks blocks;
    EncodeButtonTables(Profile, blocks.Tables);
    EncodeMacroTables(Profile, blocks.Macros);
    blocks.LED = EncodeLEDBlock(Profile.MouseSettingInfo.LEDConfig);
    EncodeSettingsBlock(Profile, blocks.Settings);
    blocks.ReportRateCode = ReportRateToCode(Profile);
    return blocks;
}

} // namespace tzgm
