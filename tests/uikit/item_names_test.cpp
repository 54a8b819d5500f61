// The naming rule of menu entries and function items: "ItemN" with the lowest free N, and the
// ItemID built from it.
#include "core/records/range_error.h"
#include "uikit/functions/function_manager.h"
#include "uikit/functions/item_names.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

// A name and the number read from it; 0 stands for a name that does not count as numbered.
struct NameCase {
    const char* name;
    std::int32_t number;
};

class ItemNumberOfNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ItemNumberOfNameTest, ReadsOnlyWhatItemPercentDWrites) {
    EXPECT_EQ(ItemNumberOfName(QString::fromUtf8(GetParam().name)), GetParam().number);
}

// Letter case is ignored for the plain letters of "Item", but accented or dotted look-alikes and
// full-width digits do not match. 2147483647 is the largest signed 32-bit value; one more gives 0
// instead of wrapping. "Item01" gives 0 because formatting a number never writes the leading zero.
INSTANTIATE_TEST_SUITE_P(
    Names, ItemNumberOfNameTest,
    ::testing::Values(NameCase{"Item1", 1}, NameCase{"ITEM3", 3}, NameCase{"iTeM12", 12},
                      NameCase{"Item2147483647", 2147483647}, NameCase{"Item2147483648", 0},
                      NameCase{"Item0", 0}, NameCase{"Item01", 0}, NameCase{"Item", 0},
                      NameCase{"Item-1", 0}, NameCase{"Item 1", 0}, NameCase{"Item1a", 0},
                      NameCase{"Itém1", 0}, NameCase{"İTEM1", 0}, NameCase{"Item１", 0},
                      NameCase{"Foo1", 0}, NameCase{"", 0}));

TEST(ItemNames, LowestFreeNumberSkipsTakenNamesWhateverTheirCase) {
    EXPECT_EQ(LowestFreeItemNumber({}), 1);
    EXPECT_EQ(LowestFreeItemNumber({"Item1", "ITEM3"}), 2);
    EXPECT_EQ(LowestFreeItemNumber({"Item1", "ITEM3", "Item2"}), 4);
    // "item1" takes 1, while "Zoom" and "Item02" both read as 0 and take nothing, so 2 is free.
    EXPECT_EQ(LowestFreeItemNumber({"item1", "Zoom", "Item02"}), 2);
}

// The comparison must not follow the user's locale: a Turkish locale lower-cases "I" to the
// dotless i, which would make "ITEM1" differ from "Item1".
TEST(ItemNames, CaseIsIgnoredTheSameWayInATurkishLocale) {
    // Both Qt's default locale and the C library's are switched, so a comparison that follows
    // either one would show up here.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the string it returned, so the name is copied before
    // the locale is changed.
    const std::string keep = previous ? previous : "C";
    // Where the system does not have this locale, the call changes nothing and Qt's default alone
    // is Turkish.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");

    TnxMenuEx menu;
    menu.Items()->Add()->SetName(QStringLiteral("ITEM1"));
    TnxMenuItemEx* next = menu.Items()->Add();
    EXPECT_EQ(next->Name(), QStringLiteral("Item2"));
    EXPECT_EQ(next->ItemID(), 2u);

    TnxFunctions functions;
    functions.Add()->Name = QStringLiteral("ITEM1");
    EXPECT_EQ(functions.Add()->Name, QStringLiteral("Item2"));

    // Both locales hold for the whole process and would carry over into later tests. The checks
    // above are EXPECTs, which do not leave the test, so a failed one still gets here.
    std::setlocale(LC_ALL, keep.c_str());
    QLocale::setDefault(saved);
}

TEST(MenuItemIDs, TopLevelAndSubLevelsNumberByPosition) {
    TnxMenuEx menu;
    for (int i = 0; i < 3; ++i) {
        menu.Items()->Add();
    }
    EXPECT_EQ(menu.Items()->Items(0)->Name(), QStringLiteral("Item1"));
    EXPECT_EQ(menu.Items()->Items(2)->Name(), QStringLiteral("Item3"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.Items()->Items(i)->ItemID(), static_cast<std::uint32_t>(i + 1));
    }
    TnxMenuItemsEx* second = menu.Items()->Items(1)->SubItems();
    // A sub-entry's ID is its parent's ID x 100 plus its own number: 2 x 100 + 1 = 201.
    EXPECT_EQ(second->Add()->ItemID(), 201u);
    EXPECT_EQ(second->Add()->ItemID(), 202u);
}

TEST(MenuItemIDs, CapitalNamesBlockTheirNumbers) {
    TnxMenuEx menu;
    menu.Items()->Add()->SetName(QStringLiteral("Item1"));
    TnxMenuItemEx* third = menu.Items()->Add();
    // The entry was named Item2 when added. Renaming it frees 2 and takes 3, so the next additions
    // get 2 and then 4.
    third->SetName(QStringLiteral("ITEM3"));
    TnxMenuItemEx* a = menu.Items()->Add();
    EXPECT_EQ(a->Name(), QStringLiteral("Item2"));
    EXPECT_EQ(a->ItemID(), 2u);
    TnxMenuItemEx* b = menu.Items()->Add();
    EXPECT_EQ(b->Name(), QStringLiteral("Item4"));
    EXPECT_EQ(b->ItemID(), 4u);
}

TEST(MenuItemIDs, AClearedLevelNumbersFromOneAgainAndDeletionLeavesAGap) {
    TnxMenuEx menu;
    for (int i = 0; i < 11; ++i) {
        menu.Items()->Add();
    }
    TnxMenuItemsEx* eleventh = menu.Items()->Items(10)->SubItems();
    eleventh->Add();
    eleventh->Add();
    eleventh->Add();
    eleventh->Clear();
    // The parent's ID is 11, so the first number after clearing gives 11 x 100 + 1 = 1101 and not
    // 1104.
    EXPECT_EQ(eleventh->Add()->ItemID(), 1101u);
    EXPECT_EQ(eleventh->Add()->ItemID(), 1102u);

    // Deleting does not renumber; the next insertion takes the lowest free number.
    menu.Items()->Delete(1);
    EXPECT_EQ(menu.Items()->Items(1)->ItemID(), 3u);
    // The new entry stands first but gets number 2: the number comes from the names in use, not
    // from the position.
    TnxMenuItemEx* refill = menu.Items()->Insert(0);
    EXPECT_EQ(refill->Name(), QStringLiteral("Item2"));
    EXPECT_EQ(refill->ItemID(), 2u);
}

// Entries of a form come in order, so the k-th entry under p is p x 100 + k at every depth.
TEST(MenuItemIDs, AChainOfFourLevelsReachesTheTopOfThirtyTwoBits) {
    TnxMenuEx menu;
    TnxMenuItemsEx* level = menu.Items();
    // The ID grows 42, 4201, 420101, 42010101, 4201010101, which still fits below 4294967295.
    const int positions[] = {42, 1, 1, 1, 1};
    std::uint32_t id = 0;
    for (int position : positions) {
        TnxMenuItemEx* entry = nullptr;
        for (int k = 0; k < position; ++k) {
            entry = level->Add();
        }
        id = entry->ItemID();
        // After the last round this is the still empty level under the deepest entry, where the
        // next insertion is tried.
        level = entry->SubItems();
    }
    EXPECT_EQ(id, 4201010101u);
    // One level further, 4201010101 x 100 does not fit: the insertion is refused and the
    // level stays empty.
    EXPECT_THROW(level->Add(), RangeError);
    EXPECT_EQ(level->Count(), 0);
}

TEST(MenuItemIDs, TheInsertionThatPassesThirtyTwoBitsRaises) {
    // 42949672 x 100 + 95 = 4294967295 is the largest id; the 96th entry overflows.
    TnxMenuEx menu;
    TnxMenuItemsEx* level = menu.Items();
    // The last entry added at each level is the one descended into: 42, 4294, 429496, 42949672.
    for (int position : {42, 94, 96, 72}) {
        TnxMenuItemEx* entry = nullptr;
        for (int k = 0; k < position; ++k) {
            entry = level->Add();
        }
        level = entry->SubItems();
    }
    // The limits below hold for this parent alone, so the test stops here if the chain came out
    // differently.
    ASSERT_EQ(level->OwnerItem()->ItemID(), 42949672u);
    for (int k = 1; k <= 95; ++k) {
        level->Add();
    }
    EXPECT_EQ(level->Items(94)->ItemID(), 4294967295u);
    EXPECT_THROW(level->Add(), RangeError);
    // The refused entry must not stay behind in the level.
    EXPECT_EQ(level->Count(), 95);
}

// Reading or inserting outside the level raises, whereas setting a check mark there does nothing.
// With one entry, position 1 is already outside for reading.
TEST(MenuItems, PositionsOutsideTheLevel) {
    TnxMenuEx menu;
    menu.Items()->Add();
    EXPECT_THROW(menu.Items()->Items(1), RangeError);
    EXPECT_THROW(menu.Items()->Items(-1), RangeError);
    EXPECT_THROW(menu.Items()->Insert(3), RangeError);
    menu.Items()->SetItemCheckedState(5, true); // ignored
    menu.Items()->SetItemCheckedState(-1, true);
    menu.Items()->SetItemCheckedState(0, true);
    EXPECT_TRUE(menu.Items()->Items(0)->Checked);
}

TEST(FunctionItems, NamingBufferAndRun) {
    TnxFunctionManager manager;
    TnxFunctions& items = manager.Items();
    for (int i = 1; i <= 3; ++i) {
        TnxFunctionItem* item = items.Add();
        EXPECT_EQ(item->Name, QStringLiteral("Item%1").arg(i));
        EXPECT_EQ(item->ItemID(), static_cast<std::uint32_t>(i));
    }
    // A renamed Item1 frees the number: two items share ItemID 1.
    items.Items(0)->Name = QStringLiteral("Fire");
    EXPECT_EQ(items.Add()->ItemID(), 1u);
    items.Items(1)->Name = QStringLiteral("ITEM2");
    // The names are now Fire, ITEM2, Item3 and Item1. 1 to 3 are taken whatever their case, so 4
    // is the lowest free number.
    EXPECT_EQ(items.Add()->Name, QStringLiteral("Item4"));
    EXPECT_EQ(items.Items(0)->GetDisplayName(), QStringLiteral("Fire"));

    TnxFunctionItem* item = items.Items(2);
    const char first[] = {1, 2, 3};
    item->SetBuffer(first, 3);
    item->SetBuffer(first, 0); // keeps the block
    EXPECT_EQ(item->GetBufferSize(), 3u);
    const char second[] = {9, 8};
    // A new block replaces the old one together with its size: two bytes remain, not three.
    item->SetBuffer(second, 2);
    char out[2] = {};
    EXPECT_TRUE(item->GetBuffer(out));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 8);

    item->RunIt(); // no handler: nothing
    int runs = 0;
    // The handler gets the item's ID, here 3 for the item at index 2, and the block set last. Its
    // checks run only when it is called, which is why the runs are counted as well.
    item->OnExecute = [&](std::int32_t id, const void* data, std::uint32_t size) {
        ++runs;
        EXPECT_EQ(id, 3);
        EXPECT_EQ(size, 2u);
        EXPECT_EQ(static_cast<const char*>(data)[0], 9);
    };
    item->RunIt();
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(items.Items(99), RangeError);
    EXPECT_EQ(items.ItemOrNull(99), nullptr);

    TnxFunctionManager copy;
    copy.SetItems(items);
    ASSERT_EQ(copy.Items().Count(), items.Count());
    EXPECT_EQ(copy.Items().Items(2)->GetBufferSize(), 2u);
    // The copied items have to belong to the new list; an owner still pointing at the source would
    // tie the copy to another manager's list.
    EXPECT_EQ(copy.Items().Items(2)->GetOwner(), &copy.Items());
}

} // namespace
} // namespace tzgm::test
