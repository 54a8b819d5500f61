/*
 * Defines the nested plain structs for a profile and for the settings block, and fixes their
 * binary layout at compile time. A profile holds mouse settings followed by five button sets and
 * five macro lists; the settings block holds five game entries followed by selection and option
 * fields. Because the records are copied whole with memcpy, changing the width of one field shifts
 * the fields behind it and alters what stored bytes mean. The assertions near the end stop the
 * build when that happens, and the two size constants after them tell other code how many bytes to
 * copy.
 */
#pragma once
// The records that hold the mouse's whole configuration. A profile and the settings block are
// stored byte for byte (registry values, .GPX files), so their layout is a file format: every
// field keeps its offset, width and signedness, every gap and unused area keeps its place and
// is carried through unchanged. Fields lie at natural alignment; the gaps that alignment
// leaves are spelled out as members, so the compiler adds no padding of its own (proved below
// by has_unique_object_representations). Little-endian, as on every machine we build for.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tzgm {

// Whole records are copied without swapping bytes, so a big-endian build would misread the
// multi-byte numbers.
static_assert(std::endian::native == std::endian::little, "stored records are little-endian");

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using WideChar = char16_t;

// Key-record modifier flags (TCOMBOKEYINFO.nModifier and everything recorded from the keyboard).
enum KeyModifier : Word { MOD_ALT = 1, MOD_CTRL = 2, MOD_SHIFT = 4, MOD_WIN = 8 };
// HID modifier bits (THID_CODE_INFO.nModifier and the device tables).
enum HidModifier : Word { HID_MOD_CTRL = 1, HID_MOD_SHIFT = 2, HID_MOD_ALT = 4, HID_MOD_WIN = 8 };

// The button set, or Layerkey group.
enum TPROFILE_STATE : Integer {
    // The values double as indexes into MouseButtonConfigInfoSet and MacroKeyInfoListSet, in the
    // order the named accessors use, so they cannot be renumbered on their own.
    PROFILE_STATE_NORMAL = 0,
    PROFILE_STATE_ALT = 1,
    PROFILE_STATE_CTRL = 2,
    PROFILE_STATE_SHIFT = 3,
    PROFILE_STATE_WIN = 4,
};
// One set for each TPROFILE_STATE value. This count sizes two arrays inside the profile, so
// changing it changes the stored size.
inline constexpr int kButtonSetCount = 5;

// The sizes 8 + 44 + 4 give 56 bytes, and the Cardinal falls at offset 52, a multiple of four, so
// no gap is needed.
struct TProfileHeader {
    Byte FFileType[8];
    Byte FFileName[44];
    Cardinal FProfileSize;
};

struct TFUNCTIONLIST {
    Byte FunctionInfo[800];
};

struct TOtherConfig {
    Integer ShowNumLock;
    Integer ShowCapsLock;
    Integer ShowScrollLock;
    Integer ShowLockStatePop;
};

// Embedded in both the profile and the settings block, so a change here moves fields in both. The
// settings block gives meaning to the first three IntegerData elements.
struct TReservedData {
    Integer IntegerData[10];
    Byte SingleData[40];
    Byte BooleanData[10];
    Byte CharData[130];
};

// One DPI stage. With sensor type 81, X and Y are indexes into DPITable.
struct TCPISTATE {
    // With the indexed sensor a default of 3 selects row 3 of the table; with the direct sensor
    // the same field holds a number such as 1600. The record does not say which, so a reader must
    // know the sensor type. Indexes are limited to 0 to 8 by dpiStageIndex.
    Word X;
    Word Y;
    Word Enabled;
};

struct TLEDCONFIG {
    Byte R;
    Byte G;
    Byte B;
    Byte BRIGHT_LEVEL;
    Byte BREATH_SPEED;
    Byte BREATH_SECOND;
};

struct TSENSORLIFT {
    Byte SensorLift;
};

struct TPROFILE_MACRO_PATH {
    Byte FilePath[1026];
};

// Sizes two parallel arrays in the mouse settings: 11 flags take 22 bytes and 11 stages take 66.
// It stays at 11 even though fewer stages are in use, because later offsets depend on it.
inline constexpr int kDpiStageSlots = 11;
// The DPI stages in use, the first of the slots: the mouse has four (CPILevel is always 4).
inline constexpr int kDPIStages = 4;

struct TMouseSettingInfoLayerkeyEx {
    Word VWheelType;
    Word HWheelType;
    Word VWheelSpeed;
    Word HWheelSpeed;
    Word DoubleClickSpeed;
    Word PointerSpeed;
    Word PointerAcceleration;
    Word UseSystemPointerSpeedSetting;
    Word ReportRate;
    // Nine Words end at offset 18, but the Integer that follows needs a multiple of four, so two
    // bytes bring it to 20.
    Byte gap18[2];
    Integer CurrentCPIIndex;
    Word CurrentCPIX;
    Word CurrentCPIY;
    Word MinCPI;
    Word MaxCPI;
    // Element i belongs to CPIState[i]; the defaults set it to 0 and store equal X and Y.
    Word UseDiffentXY[kDpiStageSlots];
    Word UseCPIOnScreenFlyShow;
    TCPISTATE CPIState[kDpiStageSlots];
    Word CPILevel;
    Word AutoSwitchProfileWhenAppRun;
    Byte ApplicationList[10260];
    TLEDCONFIG LEDConfig;
    TSENSORLIFT Sensorlift;
    // The LED bytes end at 10392 and Sensorlift takes one more, so three bytes are needed to align
    // ButtonCount at 10396.
    Byte gap10393[3];
    // How many leading entries of a set's ButtonFuncInfo are in use, 8 by default. Read it through
    // buttonCount, which rejects values outside 0 to 16 before they can drive a loop.
    Integer ButtonCount;
    TPROFILE_MACRO_PATH ProfilePath;
    TPROFILE_MACRO_PATH MacroPath;
};

struct TSINGLEKEYINFO {
    Word nKeyValue1;
    Word nKey1Extended;
};

struct TCOMBOKEYINFO {
    Word nKeyValue1;
    Word nKey1Extended;
    Word nKeyValue2;
    Word nKey2Extended;
    // Uses the KeyModifier bits, so Ctrl with Shift is 2 + 4 = 6.
    Word nModifier;
};

struct THID_CODE_INFO {
    Word nKeyValue1;
    Word nKeyValue2;
    // Uses the HidModifier bits, so Ctrl with Shift is 1 + 2 = 3. A value from TCOMBOKEYINFO must
    // be translated bit by bit, not copied.
    Word nModifier;
};

// The default fire buttons differ only in the loop count, 2 and 3, and share the delay value.
struct TFIREKEYINFO {
    Word nLoopCount;
    Word DelyValue;
};

enum MacroEventType : Word { MACRO_EVENT_MOUSE = 1, MACRO_EVENT_KEY = 4, MACRO_EVENT_DELAY = 6 };

struct TMACROEVENT {
    Word nEventType;
    Word nEventState;
    Byte nValue1;
    Byte nValue2;
};

// Sixty events of 6 bytes fill 360 bytes, which is why MacroListCount lies at offset 360. Raising
// the capacity would change the size of macros, buttons, lists and profiles together.
inline constexpr int kMacroEventCapacity = 60;
inline constexpr int kMacroNameLength = 50;

struct TMACROKEYINFO {
    TMACROEVENT MacroList[kMacroEventCapacity];
    // Number of events in use. It is signed and comes from stored data, so macroListCount checks
    // it against 0 to 60 before it is used as a bound.
    Integer MacroListCount;
    Word nAutoAddDelay;
    Word nLoopCount;
    Word nMacroIndex;
    Byte MacroUse;
    // MacroUse ends at the odd offset 371, and the UTF-16 name needs an even one.
    Byte gap371;
    // A name of exactly 50 code units has no terminator, so read it with wideText rather than as a
    // zero-terminated string.
    WideChar szMacroName[kMacroNameLength];
};

// Twenty-one macros of 472 bytes take 9912 bytes, which places the count directly behind them.
inline constexpr int kMacroListCapacity = 21;

struct TMACROKEYINFOLIST {
    TMACROKEYINFO MacroInfos[kMacroListCapacity];
    // Entries in use, from 0 to 21; macroInfoCount enforces the limit.
    Word nMacroInfoCount;
    // The macros contain Integers, so the list size must be a multiple of four. These two bytes
    // take it from 9914 to 9916 and keep the elements of MacroKeyInfoListSet aligned.
    Byte gap9914[2];
};

// The values FunctionGroup takes.
enum FunctionGroupKind : Byte {
    // Zero is a real group, so a cleared button also shows this value. FunctionCode tells them
    // apart, since no code listed in DeviceFunctionCode is zero.
    FUNCTION_GROUP_DPI_MODE = 0,
    FUNCTION_GROUP_MOUSE = 1,
    FUNCTION_GROUP_COMBO = 3,
    FUNCTION_GROUP_MACRO = 4,
    FUNCTION_GROUP_FIRE = 5,
    FUNCTION_GROUP_SINGLE = 8,
    FUNCTION_GROUP_HID = 10,
};

// The mouse's function codes (the first byte of a button's entry in its button table).
enum DeviceFunctionCode : Integer {
    // These numbers are stored in FunctionCode, so renumbering one would change what existing
    // profiles mean.
    FUNC_CLICK = 1,
    FUNC_RIGHT_CLICK = 2,
    FUNC_MIDDLE = 3,
    FUNC_BACKWARD = 4,
    FUNC_FORWARD = 5,
    FUNC_DPI_SWITCH = 8,
    FUNC_DPI_DOWN = 9,
    FUNC_DPI_UP = 10,
    FUNC_HID_CODE = 14,
    FUNC_COMBO_KEY = 15,
    FUNC_SINGLE_KEY = 16,
    FUNC_MACRO = 17,
    FUNC_FIRE_KEY = 18,
    FUNC_MODE_SWITCH = 19,
};

// The function of one button. Each kind of function has its own place; only the place that
// belongs to FunctionCode is meaningful, the others keep what earlier assignments left.
struct TBUTTONFUNCINFO {
    // Keeps SingleKey at offset 2. Alignment alone would not ask for these bytes, so they must not
    // be dropped as padding.
    Byte gap0[2];
    TSINGLEKEYINFO SingleKey;
    TCOMBOKEYINFO ComboKey;
    THID_CODE_INFO HIDCode;
    // HIDCode ends at 22 and the macro contains an Integer, so it has to start at 24.
    Byte gap22[2];
    // A complete macro held by value, not a reference into a macro list. Editing a list entry
    // leaves this copy unchanged until it is assigned again.
    TMACROKEYINFO MacroKey;
    TFIREKEYINFO FireKey;
    Byte unused500[4];
    Integer FunctionParam;
    // Fills offsets 508 to 3331 so that ButtonIndex stays at 3332. It accounts for most of the
    // record's 3352 bytes.
    Byte unused508[2824];
    // The default profile sets this to the button's own position in ButtonFuncInfo, counted from
    // zero.
    Word ButtonIndex;
    // Row of ButtonFunctionTable. functionIndex accepts 0 to 34 and raises RangeError for anything
    // else.
    Word FunctionIndex;
    Byte FunctionGroup;
    Byte gap3337[3];
    // Decides which of the function places above is meaningful, so set it together with the place
    // it selects.
    Integer FunctionCode;
    Integer MenuID;
    Byte unused3348[4];
};

// Room for 16 buttons of 3352 bytes, 53632 in all, whatever ButtonCount says. Unused slots are
// stored too.
inline constexpr int kButtonSlots = 16;

struct TMouseButtonConfigInfoLayerkeyEx {
    TBUTTONFUNCINFO ButtonFuncInfo[kButtonSlots];
};

// One game profile. The five button sets and the five macro lists are kept as arrays (set n
// and list n belong together); the named accessors address the same bytes.
struct TMouseProfileInfoLayerkeyEx {
    TProfileHeader ProfileHeader;
    TFUNCTIONLIST FunctionList;
    TFUNCTIONLIST HWheelFunctionList;
    TFUNCTIONLIST VWheelFunctionList;
    TOtherConfig OtherConfig;
    TReservedData ReservedData;
    TMouseSettingInfoLayerkeyEx MouseSettingInfo;
    // Starts at 15144; five sets of 53632 bytes take 268160, so the macro lists begin at 283304.
    // Five lists of 9916 bytes then end the profile at 332884.
    TMouseButtonConfigInfoLayerkeyEx MouseButtonConfigInfoSet[kButtonSetCount];
    TMACROKEYINFOLIST MacroKeyInfoListSet[kButtonSetCount];

    // Returns a reference into this profile, so assigning through it overwrites the stored set in
    // place. The reference is valid only as long as the profile exists.
    TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfo() {
        return MouseButtonConfigInfoSet[0];
    }
    TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoAlt() {
        return MouseButtonConfigInfoSet[1];
    }
    TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoCtrl() {
        return MouseButtonConfigInfoSet[2];
    }
    TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoShift() {
        return MouseButtonConfigInfoSet[3];
    }
    TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoWin() {
        return MouseButtonConfigInfoSet[4];
    }
    // The const overloads must use the same indexes as the ones above, or reading and writing
    // would reach different sets.
    const TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfo() const {
        return MouseButtonConfigInfoSet[0];
    }
    const TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoAlt() const {
        return MouseButtonConfigInfoSet[1];
    }
    const TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoCtrl() const {
        return MouseButtonConfigInfoSet[2];
    }
    const TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoShift() const {
        return MouseButtonConfigInfoSet[3];
    }
    const TMouseButtonConfigInfoLayerkeyEx& MouseButtonConfigInfoWin() const {
        return MouseButtonConfigInfoSet[4];
    }

    // Same index order as the button sets: normal, Alt, Ctrl, Shift, Win.
    TMACROKEYINFOLIST& MacroKeyInfoList() { return MacroKeyInfoListSet[0]; }
    TMACROKEYINFOLIST& MacroKeyInfoListAlt() { return MacroKeyInfoListSet[1]; }
    TMACROKEYINFOLIST& MacroKeyInfoListCtrl() { return MacroKeyInfoListSet[2]; }
    TMACROKEYINFOLIST& MacroKeyInfoListShift() { return MacroKeyInfoListSet[3]; }
    TMACROKEYINFOLIST& MacroKeyInfoListWin() { return MacroKeyInfoListSet[4]; }
    const TMACROKEYINFOLIST& MacroKeyInfoList() const { return MacroKeyInfoListSet[0]; }
    const TMACROKEYINFOLIST& MacroKeyInfoListAlt() const { return MacroKeyInfoListSet[1]; }
    const TMACROKEYINFOLIST& MacroKeyInfoListCtrl() const { return MacroKeyInfoListSet[2]; }
    const TMACROKEYINFOLIST& MacroKeyInfoListShift() const { return MacroKeyInfoListSet[3]; }
    const TMACROKEYINFOLIST& MacroKeyInfoListWin() const { return MacroKeyInfoListSet[4]; }
};

// Counted in UTF-16 code units, not bytes: 1024 units take 2048 bytes, so the path runs from
// offset 2 to 2050.
inline constexpr int kGameFilePathLength = 1024;

// The widest member is two bytes, so the closing gap byte is needed to reach an even size, 6190.
struct TGAMESETINFO {
    // The defaults set this to 1 in the first entry and 0 in the others.
    Word GameFlag;
    WideChar FilePath[kGameFilePathLength];
    Byte unused2050[4138];
    Byte StorageKind;
    Byte gap6189;
};

struct TLayerkeyOptions {
    // Valid from 0 to 5, as checked by shortCutsType; the default is 1.
    Integer ShortCutsType;
    Integer EnableFeature;
    Integer EnableGroup1;
    Integer EnableGroup2;
    Integer EnableGroup3;
    Integer EnableGroup4;
};

// Also the upper limit for a slot's profile: slotProfile accepts 0 to 4.
inline constexpr int kProfileCount = 5;

// ReservedData.IntegerData elements used by the settings block.
inline constexpr int kReservedRunAutoShow = 0;
// The element numbers happen to equal the memory slot numbers, but the values stored there are
// zero-based profile indexes.
inline constexpr int kReservedMode1Profile = 1;
inline constexpr int kReservedMode2Profile = 2;

struct TALLPROFILESETTINGINFO {
    // Five entries of 6190 bytes end at 30950. The Word and the language byte bring the offset to
    // 30953, and three gap bytes align ReservedData at 30956.
    TGAMESETINFO Allgameset[kProfileCount];
    Word CurrentProfileIndex;
    Byte CurrentLanguage;
    Byte gap30953[3];
    TReservedData ReservedData;
    TLayerkeyOptions LayerkeyOptions;
};

// ---- Layout proofs ------------------------------------------------------------------------

#define TZGM_FIELD(record, field, offset)                                                          \
    static_assert(offsetof(record, field) == (offset), #record "." #field " offset")
// Trivial copying is what permits memcpy on a record, and standard layout is what makes offsetof
// dependable. The last check catches gaps that the others miss: without gap371 the compiler would
// insert a hidden byte, and the name's offset and the record size would still match.
#define TZGM_RECORD(record, size)                                                                  \
    static_assert(sizeof(record) == (size), #record " size");                                      \
    static_assert(std::is_trivially_copyable_v<record> && std::is_standard_layout_v<record>,       \
                  #record " must be a plain record");                                              \
    static_assert(std::has_unique_object_representations_v<record>, #record " has padding")

// The numbers are written out rather than computed from the structs, so they act as an independent
// statement of the format. If one fails, correct the struct; changing the number would accept a
// layout that no longer fits existing data.
TZGM_RECORD(TProfileHeader, 56);
TZGM_FIELD(TProfileHeader, FFileType, 0);
TZGM_FIELD(TProfileHeader, FFileName, 8);
TZGM_FIELD(TProfileHeader, FProfileSize, 52);

TZGM_RECORD(TFUNCTIONLIST, 800);
TZGM_FIELD(TFUNCTIONLIST, FunctionInfo, 0);

TZGM_RECORD(TOtherConfig, 16);
TZGM_FIELD(TOtherConfig, ShowNumLock, 0);
TZGM_FIELD(TOtherConfig, ShowCapsLock, 4);
TZGM_FIELD(TOtherConfig, ShowScrollLock, 8);
TZGM_FIELD(TOtherConfig, ShowLockStatePop, 12);

TZGM_RECORD(TReservedData, 220);
TZGM_FIELD(TReservedData, IntegerData, 0);
TZGM_FIELD(TReservedData, SingleData, 40);
TZGM_FIELD(TReservedData, BooleanData, 80);
TZGM_FIELD(TReservedData, CharData, 90);

TZGM_RECORD(TCPISTATE, 6);
TZGM_FIELD(TCPISTATE, X, 0);
TZGM_FIELD(TCPISTATE, Y, 2);
TZGM_FIELD(TCPISTATE, Enabled, 4);

TZGM_RECORD(TLEDCONFIG, 6);
TZGM_FIELD(TLEDCONFIG, R, 0);
TZGM_FIELD(TLEDCONFIG, G, 1);
TZGM_FIELD(TLEDCONFIG, B, 2);
TZGM_FIELD(TLEDCONFIG, BRIGHT_LEVEL, 3);
TZGM_FIELD(TLEDCONFIG, BREATH_SPEED, 4);
TZGM_FIELD(TLEDCONFIG, BREATH_SECOND, 5);

TZGM_RECORD(TSENSORLIFT, 1);
TZGM_FIELD(TSENSORLIFT, SensorLift, 0);
TZGM_RECORD(TPROFILE_MACRO_PATH, 1026);
TZGM_FIELD(TPROFILE_MACRO_PATH, FilePath, 0);

TZGM_RECORD(TMouseSettingInfoLayerkeyEx, 12452);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, VWheelType, 0);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, HWheelType, 2);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, VWheelSpeed, 4);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, HWheelSpeed, 6);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, DoubleClickSpeed, 8);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, PointerSpeed, 10);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, PointerAcceleration, 12);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, UseSystemPointerSpeedSetting, 14);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, ReportRate, 16);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, gap18, 18);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, CurrentCPIIndex, 20);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, CurrentCPIX, 24);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, CurrentCPIY, 26);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, MinCPI, 28);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, MaxCPI, 30);
// Eleven Words from 32 end at 54, one more Word ends at 56, and eleven stages of 6 bytes end at
// 122, where CPILevel begins.
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, UseDiffentXY, 32);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, UseCPIOnScreenFlyShow, 54);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, CPIState, 56);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, CPILevel, 122);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, AutoSwitchProfileWhenAppRun, 124);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, ApplicationList, 126);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, LEDConfig, 10386);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, Sensorlift, 10392);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, gap10393, 10393);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, ButtonCount, 10396);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, ProfilePath, 10400);
TZGM_FIELD(TMouseSettingInfoLayerkeyEx, MacroPath, 11426);

TZGM_RECORD(TSINGLEKEYINFO, 4);
TZGM_FIELD(TSINGLEKEYINFO, nKeyValue1, 0);
TZGM_FIELD(TSINGLEKEYINFO, nKey1Extended, 2);

TZGM_RECORD(TCOMBOKEYINFO, 10);
TZGM_FIELD(TCOMBOKEYINFO, nKeyValue1, 0);
TZGM_FIELD(TCOMBOKEYINFO, nKey1Extended, 2);
TZGM_FIELD(TCOMBOKEYINFO, nKeyValue2, 4);
TZGM_FIELD(TCOMBOKEYINFO, nKey2Extended, 6);
TZGM_FIELD(TCOMBOKEYINFO, nModifier, 8);

TZGM_RECORD(THID_CODE_INFO, 6);
TZGM_FIELD(THID_CODE_INFO, nKeyValue1, 0);
TZGM_FIELD(THID_CODE_INFO, nKeyValue2, 2);
TZGM_FIELD(THID_CODE_INFO, nModifier, 4);

TZGM_RECORD(TFIREKEYINFO, 4);
TZGM_FIELD(TFIREKEYINFO, nLoopCount, 0);
TZGM_FIELD(TFIREKEYINFO, DelyValue, 2);

TZGM_RECORD(TMACROEVENT, 6);
TZGM_FIELD(TMACROEVENT, nEventType, 0);
TZGM_FIELD(TMACROEVENT, nEventState, 2);
TZGM_FIELD(TMACROEVENT, nValue1, 4);
TZGM_FIELD(TMACROEVENT, nValue2, 5);

TZGM_RECORD(TMACROKEYINFO, 472);
TZGM_FIELD(TMACROKEYINFO, MacroList, 0);
TZGM_FIELD(TMACROKEYINFO, MacroListCount, 360);
TZGM_FIELD(TMACROKEYINFO, nAutoAddDelay, 364);
TZGM_FIELD(TMACROKEYINFO, nLoopCount, 366);
TZGM_FIELD(TMACROKEYINFO, nMacroIndex, 368);
TZGM_FIELD(TMACROKEYINFO, MacroUse, 370);
TZGM_FIELD(TMACROKEYINFO, gap371, 371);
TZGM_FIELD(TMACROKEYINFO, szMacroName, 372);

TZGM_RECORD(TMACROKEYINFOLIST, 9916);
TZGM_FIELD(TMACROKEYINFOLIST, MacroInfos, 0);
TZGM_FIELD(TMACROKEYINFOLIST, nMacroInfoCount, 9912);
TZGM_FIELD(TMACROKEYINFOLIST, gap9914, 9914);

TZGM_RECORD(TBUTTONFUNCINFO, 3352);
TZGM_FIELD(TBUTTONFUNCINFO, gap0, 0);
TZGM_FIELD(TBUTTONFUNCINFO, SingleKey, 2);
TZGM_FIELD(TBUTTONFUNCINFO, ComboKey, 6);
TZGM_FIELD(TBUTTONFUNCINFO, HIDCode, 16);
TZGM_FIELD(TBUTTONFUNCINFO, gap22, 22);
TZGM_FIELD(TBUTTONFUNCINFO, MacroKey, 24);
TZGM_FIELD(TBUTTONFUNCINFO, FireKey, 496);
TZGM_FIELD(TBUTTONFUNCINFO, unused500, 500);
TZGM_FIELD(TBUTTONFUNCINFO, FunctionParam, 504);
TZGM_FIELD(TBUTTONFUNCINFO, unused508, 508);
TZGM_FIELD(TBUTTONFUNCINFO, ButtonIndex, 3332);
TZGM_FIELD(TBUTTONFUNCINFO, FunctionIndex, 3334);
TZGM_FIELD(TBUTTONFUNCINFO, FunctionGroup, 3336);
TZGM_FIELD(TBUTTONFUNCINFO, gap3337, 3337);
TZGM_FIELD(TBUTTONFUNCINFO, FunctionCode, 3340);
TZGM_FIELD(TBUTTONFUNCINFO, MenuID, 3344);
TZGM_FIELD(TBUTTONFUNCINFO, unused3348, 3348);

TZGM_RECORD(TMouseButtonConfigInfoLayerkeyEx, 53632);
TZGM_FIELD(TMouseButtonConfigInfoLayerkeyEx, ButtonFuncInfo, 0);

TZGM_RECORD(TMouseProfileInfoLayerkeyEx, 332884);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, ProfileHeader, 0);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, FunctionList, 56);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, HWheelFunctionList, 856);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, VWheelFunctionList, 1656);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, OtherConfig, 2456);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, ReservedData, 2472);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, MouseSettingInfo, 2692);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, MouseButtonConfigInfoSet, 15144);
TZGM_FIELD(TMouseProfileInfoLayerkeyEx, MacroKeyInfoListSet, 283304);

TZGM_RECORD(TGAMESETINFO, 6190);
TZGM_FIELD(TGAMESETINFO, GameFlag, 0);
TZGM_FIELD(TGAMESETINFO, FilePath, 2);
TZGM_FIELD(TGAMESETINFO, unused2050, 2050);
TZGM_FIELD(TGAMESETINFO, StorageKind, 6188);
TZGM_FIELD(TGAMESETINFO, gap6189, 6189);

TZGM_RECORD(TLayerkeyOptions, 24);
TZGM_FIELD(TLayerkeyOptions, ShortCutsType, 0);
TZGM_FIELD(TLayerkeyOptions, EnableFeature, 4);
TZGM_FIELD(TLayerkeyOptions, EnableGroup1, 8);
TZGM_FIELD(TLayerkeyOptions, EnableGroup2, 12);
TZGM_FIELD(TLayerkeyOptions, EnableGroup3, 16);
TZGM_FIELD(TLayerkeyOptions, EnableGroup4, 20);

TZGM_RECORD(TALLPROFILESETTINGINFO, 31200);
TZGM_FIELD(TALLPROFILESETTINGINFO, Allgameset, 0);
TZGM_FIELD(TALLPROFILESETTINGINFO, CurrentProfileIndex, 30950);
TZGM_FIELD(TALLPROFILESETTINGINFO, CurrentLanguage, 30952);
TZGM_FIELD(TALLPROFILESETTINGINFO, gap30953, 30953);
TZGM_FIELD(TALLPROFILESETTINGINFO, ReservedData, 30956);
TZGM_FIELD(TALLPROFILESETTINGINFO, LayerkeyOptions, 31176);

#undef TZGM_FIELD
#undef TZGM_RECORD

// 332884 bytes; a block must hold at least this many before a profile is copied into or out of it.
inline constexpr std::size_t kProfileSize = sizeof(TMouseProfileInfoLayerkeyEx);
inline constexpr std::size_t kSettingsSize = sizeof(TALLPROFILESETTINGINFO);

// The macro manager keeps its macros as such objects in a list.
struct TMACROKEYINFOObject {
    // The braces zero the whole macro, so a new object starts with no events and an empty name.
    TMACROKEYINFO FMACROKEYINFO{};
};

} // namespace tzgm
