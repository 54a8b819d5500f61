/*
 * Checks the binary layout of profile records, their fixed-size text fields, the constant tables
 * and the accessors that guard stored numbers. Records arrive as raw bytes, so a count or index in
 * them may hold a value that its array cannot take. The accessors turn such a value into a
 * RangeError before it can be used as an index. The last test runs the accessors through one table
 * of limits, storing a value and reading it back.
 */
#include "core/records/constant_tables.h"
#include "core/records/profile_records.h"
#include "core/records/wide_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

using namespace tzgm;

TEST(ProfileRecords, OverlayViewsAddressTheNamedSets) {
    // The record is more than 313,000 bytes long, as the offsets below show, so it lives on the
    // heap instead of the test's stack.
    auto p = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memset(p.get(), 0, sizeof *p);
    p->MouseButtonConfigInfoSet[2].ButtonFuncInfo[0].FunctionCode = 42;
    EXPECT_EQ(p->MouseButtonConfigInfoCtrl().ButtonFuncInfo[0].FunctionCode, 42);
    EXPECT_EQ(reinterpret_cast<const Byte*>(&p->MouseButtonConfigInfoWin()) -
                  reinterpret_cast<const Byte*>(p.get()),
              229672);
    // The offset is a fixed number because saved profiles depend on it: inserting or resizing an
    // earlier member moves this list and makes existing blocks unreadable.
    EXPECT_EQ(reinterpret_cast<const Byte*>(&p->MacroKeyInfoListShift()) -
                  reinterpret_cast<const Byte*>(p.get()),
              313052);
}

TEST(WideText, FullFieldHasNoTerminatorAndShortTextEndsAtZero) {
    TMACROKEYINFO macro{};
    const QString fifty(50, QChar('m'));
    setWideText(macro.szMacroName, fifty);
    // Fifty letters take up the whole field, leaving no room for a zero, so readers must stop at
    // the field's length as well as at a terminator.
    EXPECT_EQ(macro.szMacroName[49], u'm');
    EXPECT_EQ(wideText(macro.szMacroName), fifty);

    setWideText(macro.szMacroName, u"Reload");
    EXPECT_EQ(wideText(macro.szMacroName), "Reload");
    EXPECT_EQ(macro.szMacroName[7], u'm') << "units after the terminator are left alone";

    TMACROKEYINFO other{};
    setWideText(other.szMacroName, u"Reload");
    EXPECT_TRUE(sameWideText(macro.szMacroName, other.szMacroName));
    // "Reloa" puts its terminator where the other field has "d", so a shared beginning does not
    // count as equal.
    setWideText(other.szMacroName, u"Reloa");
    EXPECT_FALSE(sameWideText(macro.szMacroName, other.szMacroName));
}

TEST(ConstantTables, IndexColumnsAndLookups) {
    for (int i = 0; i < kButtonFunctionRows; ++i) {
        // Lookups return a row number, which is usable as an array index only while the Index
        // column equals the position.
        EXPECT_EQ(ButtonFunctionTable[i].Index, i);
    }
    std::set<int> ids;
    for (const auto& row : ButtonFunctionTable) {
        // insert reports false for an id already seen; with a repeated id, the lookup from menu id
        // to row would be ambiguous.
        EXPECT_TRUE(ids.insert(row.MenuID).second) << "menu id " << row.MenuID << " twice";
    }
    EXPECT_EQ(ButtonFunctionRowOfMenuID(17), 34);
    EXPECT_EQ(ButtonFunctionTable[34].FunctionCode, 14);
    EXPECT_EQ(ButtonFunctionRowOfMenuID(1101), -1);
    EXPECT_EQ(MenuIDOfButtonFunctionRow(28), 11);
    EXPECT_EQ(MenuIDOfButtonFunctionRow(-1), -1);
    // Row 34 is the last one, so 35 is the first index past the end and gives -1, as a negative
    // row does.
    EXPECT_EQ(MenuIDOfButtonFunctionRow(35), -1);
    EXPECT_EQ(DPITable[8].StageCode, DPITable[7].StageCode);
    EXPECT_EQ(DPITable[8].DisplayDPI, 4000);
    EXPECT_STREQ(ProgramIdentityStrings[PI_MONITOR_WINDOW_CLASS], "TqdMonitorMain");
}

TEST(RecordAccess, StoredCountsOutsideTheirRecordRaise) {
    TMACROKEYINFOLIST list{};
    list.nMacroInfoCount = 21;
    EXPECT_EQ(macroInfoCount(list), 21);
    // The limit is inclusive: 21 entries fill the list, and 22 would run past it.
    list.nMacroInfoCount = 22;
    EXPECT_THROW(macroInfoCount(list), RangeError);

    TMACROKEYINFO macro{};
    macro.MacroListCount = -1;
    EXPECT_THROW(macroListCount(macro), RangeError);

    TALLPROFILESETTINGINFO settings{};
    settings.ReservedData.IntegerData[kReservedMode2Profile] = 5;
    EXPECT_EQ(slotProfile(settings, 1), 0);
    EXPECT_THROW(slotProfile(settings, 2), RangeError);
    // 65535 is the largest Word, and 65536 would silently become 0 in a plain cast.
    EXPECT_THROW(narrowTo<Word>(65536, "value"), RangeError);
    EXPECT_EQ(narrowTo<Word>(65535, "value"), 65535);
}

TEST(RecordAccess, EveryAccessorTakesItsWholeRangeAndNothingBeyond) {
    // Each case stores a value through set and reads it back through the accessor.
    struct Case {
        const char* what;
        std::int64_t lo, hi, below, above;
        std::function<int(std::int64_t)> read;
    };
    // The upper limits follow from what the value indexes or counts. Function rows run from 0 to
    // 34 and DPI rows from 0 to 8, so 35 and 9 must be refused. A new table row therefore moves
    // its limit here too.
    const Case cases[] = {
        {"ButtonCount", 0, 16, -1, 17,
         [](std::int64_t v) {
             auto s = std::make_unique<TMouseSettingInfoLayerkeyEx>();
             s->ButtonCount = static_cast<Integer>(v);
             return buttonCount(*s);
         }},
        {"FunctionIndex", 0, 34, -1, 35,
         [](std::int64_t v) {
             auto b = std::make_unique<TBUTTONFUNCINFO>();
             // As a Word, -1 is stored as 65535, well above 34.
             b->FunctionIndex = static_cast<Word>(v);
             return functionIndex(*b);
         }},
        {"DPI stage", 0, 8, -1, 9,
         [](std::int64_t v) { return dpiStageIndex(static_cast<Word>(v)); }},
        {"CurrentLanguage", 0, 2, -1, 3,
         [](std::int64_t v) {
             auto s = std::make_unique<TALLPROFILESETTINGINFO>();
             // As a Byte, -1 is stored as 255, well above 2.
             s->CurrentLanguage = static_cast<Byte>(v);
             return currentLanguage(*s);
         }},
        {"ShortCutsType", 0, 5, -1, 6,
         [](std::int64_t v) {
             auto s = std::make_unique<TALLPROFILESETTINGINFO>();
             s->LayerkeyOptions.ShortCutsType = static_cast<Integer>(v);
             return shortCutsType(*s);
         }},
        {"MacroListCount", 0, 60, -1, 61,
         [](std::int64_t v) {
             TMACROKEYINFO m{};
             m.MacroListCount = static_cast<Integer>(v);
             return macroListCount(m);
         }},
        {"slot 1 profile", 0, 4, -1, 5,
         [](std::int64_t v) {
             auto s = std::make_unique<TALLPROFILESETTINGINFO>();
             s->ReservedData.IntegerData[kReservedMode1Profile] = static_cast<Integer>(v);
             return slotProfile(*s, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(c.lo), c.lo);
        EXPECT_EQ(c.read(c.hi), c.hi);
        EXPECT_THROW(c.read(c.above), RangeError);
        // An unsigned field wraps a negative value to its top, which lies above the range too.
        EXPECT_THROW(c.read(c.below), RangeError);
    }
    TALLPROFILESETTINGINFO settings{};
    // Here the slot number itself is wrong, not the stored profile: slots 1 and 2 exist, and their
    // neighbours raise the same error.
    EXPECT_THROW(slotProfile(settings, 0), RangeError);
    EXPECT_THROW(slotProfile(settings, 3), RangeError);
}
