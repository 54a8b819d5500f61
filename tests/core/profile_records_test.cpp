/*
 * Checks the fixed layout of the profile record, the text fields inside it, the lookup tables and
 * the range checks on stored numbers. The layout tests compare byte offsets, because profiles are
 * kept as raw blocks and a shifted member would misread saved data. The remaining tests fill small
 * zeroed records and read them back through the helper functions.
 */
#include "core/constant_tables.h"
#include "core/profile_records.h"
#include "core/wide_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

using namespace tzgm;

TEST(ProfileRecords, OverlayViewsAddressTheNamedSets) {
    auto p = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memset(p.get(), 0, sizeof *p);
    p->MouseButtonConfigInfoSet[2].ButtonFuncInfo[0].FunctionCode = 42;
    // The named view and the array element must be the same storage, so a value written through
    // index 2 appears in the Ctrl view without a copy.
    EXPECT_EQ(p->MouseButtonConfigInfoCtrl().ButtonFuncInfo[0].FunctionCode, 42);
    EXPECT_EQ(reinterpret_cast<const Byte*>(&p->MouseButtonConfigInfoWin()) -
                  reinterpret_cast<const Byte*>(p.get()),
              229672);
    EXPECT_EQ(reinterpret_cast<const Byte*>(&p->MacroKeyInfoListShift()) -
                  reinterpret_cast<const Byte*>(p.get()),
              313052);
}

TEST(WideText, FullFieldHasNoTerminatorAndShortTextEndsAtZero) {
    TMACROKEYINFO macro{};
    const QString fifty(50, QChar('m'));
    setWideText(macro.szMacroName, fifty);
    EXPECT_EQ(macro.szMacroName[49], u'm');
    EXPECT_EQ(wideText(macro.szMacroName), fifty);

    setWideText(macro.szMacroName, u"Reload");
    EXPECT_EQ(wideText(macro.szMacroName), "Reload");
    // Writing "Reload" fills units 0 to 5 and puts the terminator in unit 6, so unit 7 still holds
    // the older text.
    EXPECT_EQ(macro.szMacroName[7], u'm') << "units after the terminator are left alone";

    TMACROKEYINFO other{};
    setWideText(other.szMacroName, u"Reload");
    // The two fields differ after their terminators, one holding old letters and the other zeros,
    // so equality has to stop at the terminator.
    EXPECT_TRUE(sameWideText(macro.szMacroName, other.szMacroName));
    setWideText(other.szMacroName, u"Reloa");
    EXPECT_FALSE(sameWideText(macro.szMacroName, other.szMacroName));
}

TEST(ConstantTables, IndexColumnsAndLookups) {
    for (int i = 0; i < kButtonFunctionRows; ++i) {
        EXPECT_EQ(ButtonFunctionTable[i].Index, i);
    }
    std::set<int> ids;
    for (const auto& row : ButtonFunctionTable) {
        EXPECT_TRUE(ids.insert(row.MenuID).second) << "menu id " << row.MenuID << " twice";
    }
    EXPECT_EQ(ButtonFunctionRowOfMenuID(17), 34);
    EXPECT_EQ(ButtonFunctionTable[34].FunctionCode, 14);
    // A menu id with no row gives -1, which callers must test for before using the result as a
    // table index.
    EXPECT_EQ(ButtonFunctionRowOfMenuID(1101), -1);
    EXPECT_EQ(MenuIDOfButtonFunctionRow(28), 11);
    EXPECT_EQ(MenuIDOfButtonFunctionRow(-1), -1);
    EXPECT_EQ(MenuIDOfButtonFunctionRow(35), -1);
    // Rows 7 and 8 share a stage code but show different DPI values, so a stage code alone does
    // not identify a row.
    EXPECT_EQ(DPITable[8].StageCode, DPITable[7].StageCode);
    EXPECT_EQ(DPITable[8].DisplayDPI, 4000);
    EXPECT_STREQ(ProgramIdentityStrings[PI_MONITOR_WINDOW_CLASS], "TqdMonitorMain");
}

TEST(RecordAccess, StoredCountsOutsideTheirRecordRaise) {
    TMACROKEYINFOLIST list{};
    list.nMacroInfoCount = 21;
    EXPECT_EQ(macroInfoCount(list), 21);
    list.nMacroInfoCount = 22;
    EXPECT_THROW(macroInfoCount(list), RangeError);

    TMACROKEYINFO macro{};
    macro.MacroListCount = -1;
    EXPECT_THROW(macroListCount(macro), RangeError);

    TALLPROFILESETTINGINFO settings{};
    settings.ReservedData.IntegerData[kReservedMode2Profile] = 5;
    // Slot 1 still holds the zero from initialisation and is valid, while slot 2 holds 5, one past
    // the last profile index.
    EXPECT_EQ(slotProfile(settings, 1), 0);
    EXPECT_THROW(slotProfile(settings, 2), RangeError);
    EXPECT_THROW(narrowTo<Word>(65536, "value"), RangeError);
    EXPECT_EQ(narrowTo<Word>(65535, "value"), 65535);
}
