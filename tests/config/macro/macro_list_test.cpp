/*
 * Checks how macro names are capped and how the working list loads a stored macro record, edits it
 * and saves it back. storedList builds the records the list tests load, and also the empty ones
 * they save into. The checks then read either the list or the saved record, so both the selection
 * kept while editing and the numbering written on saving are covered.
 */
#include "config/macro/macro_list.h"

#include "core/records/wide_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace tzgm::test {
namespace {

using namespace config;

// Names and loop counts are filled up to the capacity whatever count says, so an entry can still
// be recognized after it has moved. The indices stay zero, so a nonzero one found after a save was
// written by the save.
std::unique_ptr<TMACROKEYINFOLIST> storedList(int count) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    std::memset(list.get(), 0, sizeof *list);
    for (int i = 0; i < kMacroListCapacity; ++i) {
        SetMacroName(list->MacroInfos[i], QStringLiteral("m%1").arg(i));
        list->MacroInfos[i].nLoopCount = static_cast<Word>(i);
    }
    list->nMacroInfoCount = static_cast<Word>(count);
    return list;
}

TEST(MacroName, IsCappedAtFiftyCodeUnitsWithoutSplittingAPair) {
    const QString sixty(60, QLatin1Char('x'));
    EXPECT_EQ(CapMacroName(sixty).size(), 50);
    EXPECT_EQ(CapMacroName(QStringLiteral("Zoom")), QStringLiteral("Zoom"));
    // A character outside the basic plane straddling the cap is left out whole.
    const QString straddling =
        QString(49, QLatin1Char('y')) + QString::fromUcs4(U"\U0001F3AE") + "z";
    // Forty-nine letters leave room for one unit, but the character needs two, so a plain cut at
    // 50 would keep half a pair.
    EXPECT_EQ(CapMacroName(straddling), QString(49, QLatin1Char('y')));

    TMACROKEYINFO macro;
    std::memset(&macro, 0x55, sizeof macro);
    SetMacroName(macro, sixty);
    EXPECT_EQ(MacroName(macro), QString(50, QLatin1Char('x')));
    EXPECT_EQ(macro.MacroUse, 0x55); // nothing past the field is touched
}

TEST(MacroWorkingList, NewMacroCreatesSelectsOrRefuses) {
    MacroWorkingList list;
    list.LoadMacroList(*storedList(0));
    EXPECT_EQ(list.CurrentMacro(), -1);
    EXPECT_EQ(list.NewMacro(QString()), MacroWorkingList::NewResult::Empty);
    EXPECT_EQ(list.NewMacro(QStringLiteral("Zoom")), MacroWorkingList::NewResult::Created);
    EXPECT_EQ(list.CurrentMacro(), 0);
    EXPECT_EQ(list.Macro(0).MacroListCount, 0);
    // Names that differ in case are different macros, so this one becomes macro 1 and the next
    // "Zoom" has to move the selection back to 0.
    EXPECT_EQ(list.NewMacro(QStringLiteral("zoom")), MacroWorkingList::NewResult::Created);
    EXPECT_EQ(list.NewMacro(QStringLiteral("Zoom")), MacroWorkingList::NewResult::SelectedExisting);
    EXPECT_EQ(list.CurrentMacro(), 0);
    // A long name is cut before it is compared, so the same long name selects its macro.
    const QString longName(80, QLatin1Char('L'));
    EXPECT_EQ(list.NewMacro(longName), MacroWorkingList::NewResult::Created);
    EXPECT_EQ(list.NewMacro(longName), MacroWorkingList::NewResult::SelectedExisting);
    EXPECT_EQ(list.Name(2).size(), 50);

    list.LoadMacroList(*storedList(20));
    EXPECT_EQ(list.NewMacro(QStringLiteral("one more")), MacroWorkingList::NewResult::LimitReached);
    EXPECT_EQ(list.Count(), 20);
}

TEST(MacroWorkingList, ADamagedCountLoadsWhatTheRecordHolds) {
    MacroWorkingList list;
    list.LoadMacroList(*storedList(500));
    EXPECT_EQ(list.Count(), kMacroListCapacity);
    auto out = storedList(0);
    list.SaveMacroList(*out);
    EXPECT_EQ(out->nMacroInfoCount, kMacroListCapacity);
}

TEST(MacroWorkingList, DeleteRenumbersOnSaveAndChoosesTheLastMacro) {
    MacroWorkingList list;
    list.LoadMacroList(*storedList(3));
    list.SetCurrentMacro(1);
    // m0 and m2 remain. m2 moves to place 1 and keeps its loop count of 2, while its stored index
    // becomes 1.
    EXPECT_TRUE(list.DeleteMacro(1));
    EXPECT_EQ(list.CurrentMacro(), 1);
    auto out = storedList(0);
    list.SaveMacroList(*out);
    EXPECT_EQ(out->nMacroInfoCount, 2);
    EXPECT_EQ(wideText(out->MacroInfos[1].szMacroName), QStringLiteral("m2"));
    EXPECT_EQ(out->MacroInfos[1].nMacroIndex, 1);
    EXPECT_EQ(out->MacroInfos[1].nLoopCount, 2);
    EXPECT_FALSE(list.DeleteMacro(2));
    EXPECT_TRUE(list.DeleteMacro(0));
    EXPECT_TRUE(list.DeleteMacro(0));
    EXPECT_EQ(list.CurrentMacro(), -1);
    list.SetCurrentMacro(5);
    EXPECT_EQ(list.CurrentMacro(), -1);
}

} // namespace
} // namespace tzgm::test
