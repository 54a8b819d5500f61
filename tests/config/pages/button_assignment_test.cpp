// Button assignment: every entry of the button-function menu, the dialogs, the five-macro limit
// and the re-resolution of macro buttons by name.
#include "config/pages/pages_fixture.h"

#include "core/keys/shortcut_presets.h"
#include "core/records/constant_tables.h"

#include <cstring>

namespace tzgm::test {
namespace {

// Checks what choosing an entry of the button-function menu leaves in a button's record, in its
// caption, hint and detail, and in the stored profile. One parameterised test runs over a table of
// entries, where a Data kind says which place of the record the entry may write. Separate tests
// cover cancelled dialogs, ids without effect, the limit of five distinct macros and the matching
// of macro buttons by name after the macro manager closes. The scripted dialogs need their answers
// before choose() runs, because the results are checked straight after it.
enum class Data { None, Single, Combo, Basic, Advanced, Media, Fire, Disable, Macro };

struct MenuCase {
    // The value given to choose(), which must come back as the button's MenuID.
    int id;
    // Expected FunctionIndex, and at the same time the index into ButtonFunctionTable whose code
    // must agree with the one given here.
    int row;
    int group;
    int code;
    const char* caption;
    // Selects the branch of the test's switch and exempts the matching place from the checks for
    // unchanged data.
    Data data;
};

// Joins fixed rows with three runs whose ids and rows count up together. It runs before a fixture
// exists, so the two macro captions rely on the test installing Zoom and Fire itself.
std::vector<MenuCase> everyEntry() {
    // Both macro entries share row 28. The id tells them apart: it is 1102 plus the macro's
    // position from 0, while the caption counts from 1.
    std::vector<MenuCase> cases{
        {1, 0, 1, 1, "Click", Data::None},
        {2, 1, 1, 2, "Right Click", Data::None},
        {3, 2, 1, 3, "Middle Button", Data::None},
        {4, 3, 1, 4, "Backward", Data::None},
        {5, 4, 1, 5, "Forward", Data::None},
        {6, 5, 8, 16, "Single Key...", Data::Single},
        {7, 6, 3, 15, "Combo Key...", Data::Combo},
        {12, 29, 5, 18, "Fire Key(Multi-Click)", Data::Fire},
        {13, 30, 0, 8, "DPI Switch", Data::None},
        {14, 31, 0, 10, "DPI+", Data::None},
        {15, 32, 0, 9, "DPI-", Data::None},
        {16, 33, 0, 19, "Mode Switch", Data::None},
        {17, 34, 10, 14, "Disable", Data::Disable},
        {1102, 28, 4, 17, "1.Macro<Zoom>", Data::Macro},
        {1103, 28, 4, 17, "2.Macro<Fire>", Data::Macro},
    };
    const char* basic[] = {"Cut", "Copy", "Paste", "Select All", "Find", "New", "Print", "Save"};
    for (int k = 0; k < 8; ++k) {
        // With k = 1 this gives id 802, row 8, "Copy". The presets carry the group and code of
        // "Combo Key..." because they are stored as key combinations too.
        cases.push_back({801 + k, 7 + k, 3, 15, basic[k], Data::Basic});
    }
    const char* advanced[] = {"Switch Window", "Close Window", "Open Explorer",
                              "Run",           "Show Desktop", "Lock PC"};
    for (int k = 0; k < 6; ++k) {
        cases.push_back({901 + k, 15 + k, 3, 15, advanced[k], Data::Advanced});
    }
    const char* media[] = {"Play/Pause", "Stop",        "Previous", "Next",
                           "Volume Up",  "Volume Down", "Mute"};
    for (int k = 0; k < 7; ++k) {
        // Group and code equal those of "Disable", so a media button differs from a disabled one
        // by its row, its menu id and its HID data.
        cases.push_back({1001 + k, 21 + k, 10, 14, media[k], Data::Media});
    }
    return cases;
}

class MenuEntryTest : public PagesTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuEntryTest, WritesRowGroupCodeMenuIdAndData) {
    const MenuCase c = GetParam();
    // Has to come before choose(): a macro id with no macro behind it changes nothing.
    useMacros({QStringLiteral("Zoom"), QStringLiteral("Fire")});
    dialogs.singleKey = {0x41, 0};
    dialogs.combo = {0x43, 0, 0x56, 0, MOD_CTRL};
    dialogs.fire = {7, 90};
    // Old data in every place, to see which place the entry writes.
    TBUTTONFUNCINFO& b = button(3);
    b.SingleKey = {0x20, 1};
    b.ComboKey = {1, 1, 1, 1, 1};
    // The Disable case depends on these values not being zero, since it expects three zeros that
    // an untouched record would otherwise show as well.
    b.HIDCode = {9, 9, 9};
    b.FireKey = {4, 4};
    b.FunctionParam = 1234;
    // A copy, because b refers to the live record that choose() is about to change.
    const TBUTTONFUNCINFO before = b;
    // Cleared so that the true expected below can come from choose() alone.
    state.SettingsModified = false;

    choose(3, c.id);

    const TBUTTONFUNCINFO& after = button(3);
    EXPECT_EQ(after.FunctionIndex, c.row);
    EXPECT_EQ(after.FunctionGroup, c.group);
    EXPECT_EQ(after.FunctionCode, c.code);
    // Ties the expectations here to the program's own table: row 29, for instance, must hold code
    // 18 there as well.
    EXPECT_EQ(after.FunctionCode,
              ButtonFunctionTable[static_cast<std::size_t>(c.row)].FunctionCode);
    EXPECT_EQ(after.MenuID, c.id);
    EXPECT_EQ(after.ButtonIndex, before.ButtonIndex);
    EXPECT_EQ(after.FunctionParam, 1234);
    EXPECT_TRUE(state.SettingsModified);
    EXPECT_EQ(pages.View().ButtonCaptions[3], QString::fromUtf8(c.caption));

    // Compares raw bytes, padding included, so it suits plain records of one type. sizeof x is the
    // size of the record, not of the reference.
    const auto same = [](const auto& x, const auto& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    QString detail; // what the button shows under its caption
    // Branches that leave detail empty still check something: the comparison after the switch then
    // demands an empty detail line.
    switch (c.data) {
    case Data::Single:
        EXPECT_EQ(after.SingleKey.nKeyValue1, 0x41);
        EXPECT_EQ(pages.View().ButtonHints[3], QStringLiteral("A"));
        detail = QStringLiteral("A");
        break;
    case Data::Combo:
        EXPECT_TRUE(same(after.ComboKey, dialogs.combo));
        // The modifier is the last field of the record but comes first in the text: 0x43, 0x56 and
        // MOD_CTRL read "Ctrl+C+V".
        EXPECT_EQ(pages.View().ButtonHints[3], QStringLiteral("Ctrl+C+V"));
        detail = QStringLiteral("Ctrl+C+V");
        break;
    case Data::Basic: {
        TCOMBOKEYINFO preset{};
        // The preset index is the id less the start of its run, so 802 asks for preset 1.
        GetBasicShortcutPreset(c.id - 801, preset);
        EXPECT_TRUE(same(after.ComboKey, preset));
        EXPECT_TRUE(pages.View().ButtonHints[3].isEmpty()); // presets have no hint
        break;
    }
    case Data::Advanced: {
        TCOMBOKEYINFO preset{};
        GetAdvancedShortcutPreset(c.id - 901, preset);
        EXPECT_TRUE(same(after.ComboKey, preset));
        break;
    }
    case Data::Media: {
        THID_CODE_INFO preset{};
        GetMediaKeyPreset(c.id - 1001, preset);
        EXPECT_EQ(after.HIDCode.nKeyValue1, preset.nKeyValue1);
        EXPECT_EQ(after.HIDCode.nKeyValue2, preset.nKeyValue2);
        // The old modifier was 9, so zero shows that the entry writes this field too.
        EXPECT_EQ(after.HIDCode.nModifier, 0);
        break;
    }
    case Data::Fire:
        EXPECT_EQ(after.FireKey.nLoopCount, 7);
        EXPECT_EQ(after.FireKey.DelyValue, 90);
        // The escapes are a multiplication sign and a middle dot, placed around the loop count 7
        // and the delay 90.
        detail = QStringLiteral("\u00D77 \u00B7 90 ms");
        break;
    case Data::Disable:
        EXPECT_EQ(after.HIDCode.nKeyValue1, 0);
        EXPECT_EQ(after.HIDCode.nKeyValue2, 0);
        EXPECT_EQ(after.HIDCode.nModifier, 0);
        break;
    case Data::Macro:
        EXPECT_EQ(wideText(after.MacroKey.szMacroName),
                  c.id == 1102 ? QStringLiteral("Zoom") : QStringLiteral("Fire"));
        // The stored index counts from 0: id 1103 gives 1, though its caption starts with "2.".
        EXPECT_EQ(after.MacroKey.nMacroIndex, c.id - 1102);
        detail = wideText(after.MacroKey.szMacroName);
        break;
    case Data::None:
        break;
    }
    EXPECT_EQ(pages.View().ButtonDetails[3], detail);
    // The places of the other functions keep their old contents.
    if (c.data != Data::Single) {
        EXPECT_TRUE(same(after.SingleKey, before.SingleKey));
    }
    // Three kinds share ComboKey, and Media and Disable share HIDCode below, so each condition has
    // to list the whole group of writers.
    if (c.data != Data::Combo && c.data != Data::Basic && c.data != Data::Advanced) {
        EXPECT_TRUE(same(after.ComboKey, before.ComboKey));
    }
    if (c.data != Data::Media && c.data != Data::Disable) {
        EXPECT_TRUE(same(after.HIDCode, before.HIDCode));
    }
    if (c.data != Data::Fire) {
        EXPECT_TRUE(same(after.FireKey, before.FireKey));
    }
    // The edit reached the current profile at once.
    EXPECT_EQ(stored(dm->FProfileIndex)->MouseButtonConfigInfo().ButtonFuncInfo[3].MenuID, c.id);
}

// Gives 36 cases: 15 fixed, 8 basic, 6 advanced and 7 media. Test names end in the index from 0,
// so 15 is "Cut".
INSTANTIATE_TEST_SUITE_P(EveryEntry, MenuEntryTest, ::testing::ValuesIn(everyEntry()));

TEST_F(PagesTest, ACancelledDialogLeavesTheButtonButCountsAsAnEdit) {
    const TBUTTONFUNCINFO before = button(2);
    for (int id : {6, 7, 12}) {
        // The three results are set together, so the loop need not know which dialog an id opens.
        dialogs.singleKeyResult = dialogs.comboResult = dialogs.fireResult = kModalCancel;
        // Reset on each turn, or the flag left by the previous id would hide a missing one.
        state.SettingsModified = false;
        choose(2, id);
        EXPECT_EQ(std::memcmp(&button(2), &before, sizeof before), 0) << id;
        EXPECT_TRUE(state.SettingsModified) << id;
    }
}

TEST_F(PagesTest, SubMenuOpenersAndUnknownIdsChangeNothing) {
    const TBUTTONFUNCINFO before = button(1);
    // 809 and 1008 lie one past the ends of their runs, and 1102 would be the first macro, but no
    // macros are installed in this test.
    for (int id : {8, 9, 10, 11, 0, 18, 809, 1008, 1102, 1200}) {
        choose(1, id);
        EXPECT_EQ(std::memcmp(&button(1), &before, sizeof before), 0) << id;
    }
}

TEST_F(PagesTest, ClickOverASingleKeyKeepsItsDataAndDropsTheHint) {
    dialogs.singleKey = {0x41, 0};
    choose(0, 6);
    EXPECT_EQ(pages.View().ButtonHints[0], QStringLiteral("A"));
    choose(0, 1);
    EXPECT_EQ(button(0).SingleKey.nKeyValue1, 0x41);
    EXPECT_EQ(button(0).FunctionIndex, 0);
    // The key data is still in the record, so an empty hint proves that UpdateButtonHint() goes by
    // the button's function and not by leftover data.
    pages.UpdateButtonHint(0);
    EXPECT_TRUE(pages.View().ButtonHints[0].isEmpty());
    EXPECT_TRUE(pages.View().ButtonDetails[0].isEmpty());
}

TEST_F(PagesTest, TheButtonShowsItsMenuIdForTheMenuToMark) {
    choose(4, 903);
    // The click also notes the button's index, which PlaceButtonTag() gives back.
    EXPECT_EQ(pages.FunctionButtonClicked(4), 903);
    EXPECT_EQ(pages.PlaceButtonTag(), 4);
}

TEST_F(PagesTest, DefaultButtonsTakeTheirCaptionsFromTheirRows) {
    const auto& captions = pages.View().ButtonCaptions;
    EXPECT_EQ(captions[0], QStringLiteral("Click"));
    EXPECT_EQ(captions[5], QStringLiteral("DPI Switch"));
    EXPECT_EQ(captions[6], QStringLiteral("Fire Key(Multi-Click)"));
    EXPECT_TRUE(captions[8].isEmpty()); // beyond ButtonCount
    EXPECT_EQ(pages.View().ButtonDetails[6], QStringLiteral("\u00D72 \u00B7 60 ms"));
    EXPECT_EQ(pages.View().ButtonDetails[7], QStringLiteral("\u00D73 \u00B7 60 ms"));
}

// ---- Macros ----

const QStringList kSix{QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2"),
                       QStringLiteral("M3"), QStringLiteral("M4"), QStringLiteral("M5")};

// The limit counts distinct macros, not buttons, so a sixth button may repeat one of the five.
TEST_F(PagesTest, FiveDistinctMacrosAreAcceptedTheSixthIsRefused) {
    useMacros(kSix);
    for (int i = 0; i < 5; ++i) {
        choose(i, 1102 + i);
    }
    EXPECT_EQ(pages.CountAssignedMacros(), 5);
    // Id 1104 is M2, which button 2 already holds, so the count stays at 5.
    choose(5, 1102 + 2); // one of the five again: accepted
    EXPECT_EQ(button(5).MenuID, 1104);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const TBUTTONFUNCINFO before = button(6);
    choose(6, 1102 + 5);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(
        dialogs.messages[0],
        QStringLiteral("Warning!|You can assign macro function to buttons shall not exceed 5!"));
    EXPECT_EQ(std::memcmp(&button(6), &before, sizeof before), 0);
    EXPECT_EQ(pages.CountAssignedMacros(), 5);
    EXPECT_EQ(pages.View().ButtonCaptions[6], QStringLiteral("Fire Key(Multi-Click)"));
    // The store holds the old entry too.
    EXPECT_EQ(stored(dm->FProfileIndex)->MouseButtonConfigInfo().ButtonFuncInfo[6].FunctionIndex,
              before.FunctionIndex);
}

TEST_F(PagesTest, MacroMenuListsTheMacrosAfterTheManager) {
    const auto& sub = pages.FunctionMenu()[10].SubItems;
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].Caption, QStringLiteral("Macro Manager..."));
    useMacros({QStringLiteral("A"), QStringLiteral("Zoom")});
    // Asked for again, since useMacros() rebuilds the list and the earlier reference may no longer
    // show the current entries.
    const auto& rebuilt = pages.FunctionMenu()[10].SubItems;
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[2].Caption, QStringLiteral("2.Macro<Zoom>"));
    // Id 1101 belongs to the manager, so macro ids start at 1102 and the second macro has 1103.
    EXPECT_EQ(rebuilt[2].ItemID, 1103u);
}

TEST_F(PagesTest, ManagerOkWithoutAChoiceDisablesTheButton) {
    useMacros({QStringLiteral("A")});
    choose(2, 1102);
    dialogs.macroManager = [](TMACROKEYINFOLIST&, Integer& current) {
        EXPECT_EQ(current, 0); // the manager opens on the button's macro
        current = -1;
        return kModalOk;
    };
    choose(2, 1101);
    // The menu id is 0 here, whereas choosing "Disable" in the menu stores 17; row, group and code
    // are the same in both cases.
    EXPECT_EQ(button(2).MenuID, 0);
    EXPECT_EQ(button(2).FunctionIndex, 34);
    EXPECT_EQ(button(2).FunctionGroup, 10);
    EXPECT_EQ(button(2).FunctionCode, 14);
    EXPECT_EQ(pages.View().ButtonCaptions[2], QStringLiteral("Disable"));
}

TEST_F(PagesTest, ManagerCancelChangesNothing) {
    useMacros({QStringLiteral("A")});
    const TBUTTONFUNCINFO before = button(2);
    dialogs.macroManager = [](TMACROKEYINFOLIST& list, Integer& current) {
        // Changes both the list and the choice before cancelling, so the test fails if either one
        // is taken over in spite of the result.
        list.nMacroInfoCount = 0;
        current = 0;
        return kModalCancel;
    };
    choose(2, 1101);
    EXPECT_EQ(std::memcmp(&button(2), &before, sizeof before), 0);
    EXPECT_EQ(dm->FCurrentButtonMacroSetInfo.nMacroInfoCount, 1);
}

TEST_F(PagesTest, RenamedDeletedAndMovedMacrosReResolveEveryButton) {
    useMacros({QStringLiteral("Keep"), QStringLiteral("Old"), QStringLiteral("Gone")});
    choose(0, 1102); // Keep
    choose(1, 1103); // Old
    choose(2, 1104); // Gone
    // The manager renames "Old", deletes "Gone", moves "Keep" behind a new macro, and
    // the user chooses the new one for button 3.
    dialogs.macroManager = [](TMACROKEYINFOLIST& list, Integer& current) {
        // The new order is New 0, Keep 1, Renamed 2. Buttons are matched by name, so button 2
        // loses "Gone" although position 2 is still filled.
        setMacroNames(list,
                      {QStringLiteral("New"), QStringLiteral("Keep"), QStringLiteral("Renamed")});
        current = 0;
        return kModalOk;
    };
    choose(3, 1101);
    EXPECT_EQ(button(3).MenuID, 1102);
    EXPECT_EQ(wideText(button(3).MacroKey.szMacroName), QStringLiteral("New"));
    EXPECT_EQ(button(0).MenuID, 1103); // Keep moved to position 1
    EXPECT_EQ(button(0).MacroKey.nMacroIndex, 1);
    EXPECT_EQ(pages.View().ButtonCaptions[0], QStringLiteral("2.Macro<Keep>"));
    for (int i : {1, 2}) { // renamed and deleted: Disable
        EXPECT_EQ(button(i).FunctionIndex, 34) << i;
        EXPECT_EQ(button(i).MenuID, 0) << i;
        EXPECT_EQ(pages.View().ButtonCaptions[static_cast<std::size_t>(i)],
                  QStringLiteral("Disable"));
    }
}

// After the rename only M1 to M4 are still found, yet M5 is refused. The count is therefore taken
// while button 0 still holds its macro, before the buttons are matched again.
TEST_F(PagesTest, ManagerChoiceRefusedByTheLimitStillReResolvesTheOthers) {
    useMacros(kSix);
    for (int i = 0; i < 5; ++i) {
        choose(i, 1102 + i);
    }
    // The manager renames M0 and the user picks M5 for button 6: the sixth distinct macro.
    dialogs.macroManager = [](TMACROKEYINFOLIST& list, Integer& current) {
        setWideText(list.MacroInfos[0].szMacroName, QStringLiteral("M0new"));
        current = 5;
        return kModalOk;
    };
    const TBUTTONFUNCINFO before = button(6);
    choose(6, 1101);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(std::memcmp(&button(6), &before, sizeof before), 0);
    // Button 0 held M0 by its old name: it no longer exists.
    EXPECT_EQ(button(0).FunctionIndex, 34);
    EXPECT_EQ(pages.View().ButtonCaptions[0], QStringLiteral("Disable"));
    // The others still find theirs.
    EXPECT_EQ(button(1).MenuID, 1103);
}

} // namespace
} // namespace tzgm::test
