// The drawn menus under the pointer: opening levels, clicks, presses outside, and handlers
// that rebuild their own menu.
#include "menu_fixture.h"
#include "uikit/functions/function_manager.h"

#include <QSignalSpy>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

using namespace std::chrono_literals;

// One delivered click as the handler saw it. The size starts at -1 because a click without a
// buffer reports 0, so an unfilled record can't pass for a real one.
struct Clicked {
    QString name;
    std::uint32_t id = 0;
    const void* buffer = nullptr;
    std::int32_t size = -1;
    // Sampled inside the handler, so it tells whether the popups were gone before the handler ran,
    // not merely by the end of the test.
    bool levelsClosed = false;
};

class MenuPointer : public MenuFixture {
protected:
    // Assigning the handler replaces the one set before, which lets a test switch from its own
    // handler to this recorder halfway through.
    void Record() {
        menu->OnItemsClick = [this](TnxMenuItemEx*, const QString& name, std::uint32_t id,
                                    const void* buffer, std::int32_t size) {
            // The name is copied, but the buffer is kept as a bare pointer: compare it with null
            // and don't read through it later.
            clicks.push_back({name, id, buffer, size, !AnyLevelVisible()});
        };
    }
    // Waits until a click came in, then a while longer to see that no second one follows.
    void SettleClicks() {
        // The result is dropped on purpose: after a timeout clicks is still empty, and the
        // caller's check of its size reports that.
        waitUntil([this] { return !clicks.empty(); }, 2s);
        runEventLoopFor(50ms);
    }
    std::vector<Clicked> clicks;
};

TEST_F(MenuPointer, MovingOverAnExtenderOpensItsLevelAndAPlainRowClosesIt) {
    Fill(4, 1, 3);
    Open();
    // The sub-level object exists before it is ever shown, so it can be fetched here and asked
    // later whether it is open.
    TnxMenuItemsEx* sub = menu->Items()->Items(1)->SubItems();
    MoveTo(RowCentre(menu->Items(), 1));
    ASSERT_TRUE(sub->IsOpen());
    // From here on Window() and Local() resolve to the sub-level's popup, so even moves aimed at
    // the root's rows enter through it until it closes.
    EXPECT_EQ(QApplication::activePopupWidget(), sub->PopupWindow());
    // The open levels are listed from the root outwards, so the order matters in this comparison.
    EXPECT_EQ(menu->OpenLevels(), (QList<TnxMenuItemsEx*>{menu->Items(), sub}));

    // Moving into the sub-level hovers its rows; the root's row loses its hover.
    MoveTo(RowCentre(sub, 2));
    EXPECT_EQ(sub->MenuBox()->MoveOverItem(), sub->MenuBox()->ItemByIndex(2));
    EXPECT_EQ(menu->Items()->MenuBox()->MoveOverItem(), nullptr);

    // Back on a plain row of the root: the sub-level closes.
    MoveTo(RowCentre(menu->Items(), 3));
    EXPECT_FALSE(sub->IsOpen());
    EXPECT_TRUE(menu->Items()->IsOpen());
}

TEST_F(MenuPointer, ALeftClickOnALeafFiresOnceAfterEveryLevelClosed) {
    Fill(4, 1, 3);
    Record();
    Open();
    TnxMenuItemsEx* sub = menu->Items()->Items(1)->SubItems();
    MoveTo(RowCentre(menu->Items(), 1));
    ASSERT_TRUE(sub->IsOpen());
    MoveTo(RowCentre(sub, 1));
    Click(RowCentre(sub, 1));
    // A click is delivered from the event loop after the levels close, so the record can't be
    // expected right after the release.
    SettleClicks();
    ASSERT_EQ(clicks.size(), 1u);
    // The name handed over is made from the row's place in its level, not from its caption, which
    // is "Sub 2" here.
    EXPECT_EQ(clicks[0].name, QStringLiteral("Item2"));
    // A root entry's id is its row plus one, and a sub-entry's is its parent's id times 100 plus
    // its own row plus one. Row 1 under root row 1 gives 2 * 100 + 2 = 202.
    EXPECT_EQ(clicks[0].id, 202u);
    // No function manager is set on this menu, so the handler gets a null buffer and size 0.
    EXPECT_EQ(clicks[0].buffer, nullptr);
    EXPECT_EQ(clicks[0].size, 0);
    EXPECT_TRUE(clicks[0].levelsClosed);
    // The clicked level keeps its row; the others forget theirs.
    EXPECT_EQ(sub->ItemIndex(), 1);
    EXPECT_EQ(menu->Items()->ItemIndex(), -1);
}

TEST_F(MenuPointer, AnEntryOnClickTakesThePlaceOfTheMenuHandler) {
    Fill(3);
    Record();
    int own = 0;
    // The handler sits on the entry itself. When it is set, the menu-wide handler installed by
    // Record() must stay silent for that entry.
    menu->Items()->Items(2)->OnClick = [&](TnxMenuItemEx* sender, const void*, std::int32_t) {
        ++own;
        EXPECT_EQ(sender->ItemID(), 3u);
    };
    Open();
    MoveTo(RowCentre(menu->Items(), 2));
    Click(RowCentre(menu->Items(), 2));
    // Waits on the entry's own counter, because clicks is meant to stay empty and SettleClicks()
    // would run into its full two seconds.
    EXPECT_TRUE(waitUntil([&] { return own == 1; }, 2s));
    runEventLoopFor(50ms);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, ARightButtonReleaseClosesTheMenuAndFiresNothing) {
    Fill(3);
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    Click(RowCentre(menu->Items(), 0), Qt::RightButton);
    // Checked before the event loop runs again: the release closes the levels at once. The wait
    // that follows gives a wrongly queued click time to show up.
    EXPECT_FALSE(AnyLevelVisible());
    runEventLoopFor(50ms);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, PressOnOneRowAndReleaseOnAnotherFiresNothing) {
    Fill(3);
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    Press(RowCentre(menu->Items(), 0));
    EXPECT_EQ(menu->Items()->MenuBox()->HighlightOf(menu->Items()->MenuBox()->ItemByIndex(0)),
              TnxMenuBox::Highlight::Pressed);
    // A single move is enough here, unlike in MoveTo(), since the pointer really changes place
    // from row 0 to row 2.
    QTest::mouseMove(Window(), Local(RowCentre(menu->Items(), 2)));
    Release(RowCentre(menu->Items(), 2));
    // Releasing on another row cancels the choice but still closes the menu.
    EXPECT_FALSE(AnyLevelVisible());
    runEventLoopFor(50ms);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, APressOnAnExtenderRunsNothingAndKeepsTheMenu) {
    Fill(3, 0, 2);
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    // The extender's level is already open from the hover, so this click has nothing left to do
    // and must neither choose the row nor close the menu.
    Click(RowCentre(menu->Items(), 0));
    EXPECT_TRUE(menu->Items()->IsOpen());
    EXPECT_EQ(menu->Items()->MenuBox()->ItemIndex(), -1) << "an extender never stays selected";
    runEventLoopFor(50ms);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, APressOutsideEveryLevelClosesThemAll) {
    Fill(3, 0, 2);
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    ASSERT_TRUE(menu->Items()->Items(0)->SubItems()->IsOpen());
    // The host is 300 by 200 and the button ends at (190, 46), so this point is in the host's
    // lower right corner, clear of the button. There is no release: the press alone has to close
    // the levels.
    Press(host->mapToGlobal(QPoint(280, 190)));
    EXPECT_FALSE(AnyLevelVisible());
    EXPECT_FALSE(menu->Items()->IsOpen());
    EXPECT_FALSE(menu->Items()->Items(0)->SubItems()->IsOpen());
    runEventLoopFor(50ms);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, APressOnTheParentLevelIsNotAPressOutside) {
    Fill(3, 0, 2);
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    TnxMenuItemsEx* sub = menu->Items()->Items(0)->SubItems();
    ASSERT_TRUE(sub->IsOpen());
    // The sub-level has the pointer grab; a click on the root's leaf row still reaches it.
    MoveTo(RowCentre(menu->Items(), 2));
    // Window() is asked anew for each event, so the click goes to whichever popup is active after
    // the move. Leaving the extender for a plain row has closed the sub-level by then.
    Click(RowCentre(menu->Items(), 2));
    SettleClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 3u);
}

TEST_F(MenuPointer, EscapeClosesEveryLevel) {
    Fill(3, 0, 2);
    Open();
    MoveTo(RowCentre(menu->Items(), 0));
    ASSERT_TRUE(menu->Items()->Items(0)->SubItems()->IsOpen());
    // The key goes to the innermost popup, and one Escape has to close the root as well, not just
    // that level.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_FALSE(AnyLevelVisible());
}

// The macro entries are rebuilt from a click: the handler clears and refills the very level
// whose entry was clicked, and the root too. Nothing may touch a freed entry (AddressSanitizer
// checks this in its build).
TEST_F(MenuPointer, AHandlerThatRebuildsItsMenuRunsClean) {
    // Entry 10 is the extender and has id 11, so its row 1 carries id 11 * 100 + 2 = 1102, the
    // value the handler expects.
    Fill(12, 10, 3);
    int runs = 0;
    menu->OnItemsClick = [&](TnxMenuItemEx* sender, const QString& name, std::uint32_t id,
                             const void*, std::int32_t) {
        ++runs;
        // The sender has to be read before the level is cleared, because clearing frees the entry
        // it points to.
        EXPECT_EQ(sender->ItemID(), id);
        TnxMenuItemsEx* macros = menu->Items()->Items(10)->SubItems();
        macros->Clear();
        for (int i = 0; i < 5; ++i) {
            // Both markers take the same number, so i = 2 gives "2.Macro<m2>".
            macros->Add(QStringLiteral("%1.Macro<m%1>").arg(i));
        }
        EXPECT_EQ(name, QStringLiteral("Item2")); // still the copy, after the clear
        EXPECT_EQ(id, 1102u);
        // This removes entry 10 together with its sub-level, so neither macros pointer, here or in
        // the test body, may be used afterwards.
        menu->Items()->Clear();
        // Numbering starts afresh with the refill: row 1 of the new menu has id 2, as the last
        // click of this test shows.
        Fill(3);
    };
    Open();
    MoveTo(RowCentre(menu->Items(), 10));
    TnxMenuItemsEx* macros = menu->Items()->Items(10)->SubItems();
    ASSERT_TRUE(macros->IsOpen());
    MoveTo(RowCentre(macros, 1));
    Click(RowCentre(macros, 1));
    EXPECT_TRUE(waitUntil([&] { return runs == 1; }, 2s));
    runEventLoopFor(50ms);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(menu->Items()->Count(), 3);
    // The rebuilt menu opens and works.
    Record();
    Open();
    MoveTo(RowCentre(menu->Items(), 1));
    Click(RowCentre(menu->Items(), 1));
    SettleClicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 2u);
}

TEST_F(MenuPointer, AnEntryHandlerThatDeletesTheWholeMenuRunsClean) {
    Fill(3);
    int runs = 0;
    menu->Items()->Items(1)->OnClick = [&](TnxMenuItemEx*, const void*, std::int32_t) {
        ++runs;
        // TearDown() copes with an empty menu pointer, but AnyLevelVisible() reads through it, so
        // it must not be called from here on.
        menu.reset();
        // Reads the handler's own captures after the entry that held it is gone.
        EXPECT_EQ(runs, 1);
    };
    Open();
    MoveTo(RowCentre(menu->Items(), 1));
    Click(RowCentre(menu->Items(), 1));
    EXPECT_TRUE(waitUntil([&] { return runs == 1; }, 2s));
    runEventLoopFor(50ms);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(menu);
}

TEST_F(MenuPointer, AnEntryDeletedBeforeItsClickIsDeliveredFiresNothing) {
    Fill(3);
    Record();
    Open();
    // Queues the click directly, without the pointer. The levels close within this call, while the
    // handler would run only from the event loop, which leaves a gap in which the entry can
    // vanish.
    menu->QueueClick(menu->Items()->Items(1));
    EXPECT_FALSE(AnyLevelVisible());
    menu->Items()->Clear(); // before the event loop delivers the click
    runEventLoopFor(50ms);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MenuPointer, TheFunctionItemBufferReachesTheHandler) {
    Fill(2);
    Record();
    TnxFunctionManager manager;
    // Item 0 exists but never gets a buffer; only item 1 does. That separates an item without data
    // from an index without an item.
    manager.Items().Add();
    const char block[] = {7, 7, 7, 7};
    manager.Items().Add()->SetBuffer(block, 4);
    menu->FunctionManager = &manager;

    struct Case {
        std::int32_t index;
        std::int32_t size;
    };
    // An index outside the manager's items gives no buffer, like a missing manager.
    for (Case c : {Case{1, 4}, Case{0, 0}, Case{2, 0}, Case{99, 0}, Case{-1, 0}}) {
        clicks.clear();
        menu->FunctionItemIndex = c.index;
        // DoClick() calls the handler before it returns, so the record can be checked without
        // running the event loop.
        menu->Items()->Items(0)->DoClick();
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].size, c.size) << "index " << c.index;
        EXPECT_EQ(clicks[0].buffer == nullptr, c.size == 0) << "index " << c.index;
    }
}

// Each menu keeps its own chosen id: one menu's choice marks nothing in another.
TEST_F(MenuPointer, TheSelectedIdBelongsToItsMenu) {
    Fill(4);
    // Its entries get the ids 1 to 4 too, so a chosen id shared between menus would mark row 2
    // here as well.
    TnxMenuEx other;
    for (int i = 0; i < 4; ++i) {
        other.Items()->Add(QStringLiteral("Other %1").arg(i));
    }
    menu->ShowMainMenu(3, button, TvgPlacement::Bottom);
    EXPECT_EQ(menu->Items()->MenuBox()->ItemIndex(), 2);
    menu->Items()->CloseAll();

    TnxMenuEx created; // creating a menu resets nothing either
    // Shown without a chosen id, so no row may be marked, although the first menu still holds 3.
    other.ShowMainMenu(button, TvgPlacement::Bottom);
    EXPECT_EQ(other.Items()->MenuBox()->ItemIndex(), -1);
    other.Items()->CloseAll();
    EXPECT_EQ(menu->SelectedMenuID(), 3);
}

TEST_F(MenuPointer, TheSelectedIdMarksItsEntryInTheSubLevel) {
    Fill(9, 7, 8);
    menu->Items()->SetItemIndex(-1);
    // 801 is row 0 under root row 7, whose id is 8: 8 * 100 + 1. The root therefore marks nothing,
    // and the mark appears once the sub-level opens.
    Open(801);
    EXPECT_EQ(menu->Items()->MenuBox()->ItemIndex(), -1);
    MoveTo(RowCentre(menu->Items(), 7));
    TnxMenuItemsEx* sub = menu->Items()->Items(7)->SubItems();
    ASSERT_TRUE(sub->IsOpen());
    EXPECT_EQ(sub->MenuBox()->ItemIndex(), 0);
    EXPECT_TRUE(sub->MenuBox()->ItemByIndex(0)->IsSelected());

    menu->Items()->CloseAll();
    Open(-1);
    MoveTo(RowCentre(menu->Items(), 7));
    EXPECT_EQ(sub->MenuBox()->ItemIndex(), 0) << "-1 selects nothing; the remembered row stays";
    // Only clearing the level's own remembered row removes the mark, and the reopened level then
    // shows none.
    sub->SetItemIndex(-1);
    menu->Items()->CloseAll();
    Open(-1);
    MoveTo(RowCentre(menu->Items(), 7));
    EXPECT_EQ(sub->MenuBox()->ItemIndex(), -1);
}

// A remembered row past the end of a level that shrank is no row.
TEST_F(MenuPointer, ARememberedRowPastTheEndBecomesNone) {
    Fill(5);
    menu->Items()->SetItemIndex(4);
    EXPECT_EQ(menu->Items()->ItemIndex(), 4);
    // With five entries the valid rows are 0 to 4, so 5 is turned into -1 at once rather than
    // kept.
    menu->Items()->SetItemIndex(5);
    EXPECT_EQ(menu->Items()->ItemIndex(), -1);
    menu->Items()->SetItemIndex(4);
    // Deleting from the end keeps the indexes valid. Three entries remain, so the remembered row 4
    // lies past the last row, 2, when the level opens.
    menu->Items()->Delete(4);
    menu->Items()->Delete(3);
    Open();
    EXPECT_EQ(menu->Items()->MenuBox()->ItemIndex(), -1);
    EXPECT_EQ(menu->Items()->ItemIndex(), -1);
    EXPECT_EQ(menu->Items()->MenuBox()->Selected(), nullptr);
    menu->Items()->MenuBox()->SetItemIndex(7);
    EXPECT_EQ(menu->Items()->MenuBox()->ItemIndex(), -1);
}

TEST_F(MenuPointer, ChecksReachTheRowsWhenTheLevelIsNextBuilt) {
    Fill(3);
    Open();
    menu->Items()->SetItemCheckedState(1, true);
    menu->Items()->UpdateMenuState();
    // Even after the update call an open level keeps the rows it was built with; the check mark
    // shows only after closing and opening again.
    EXPECT_FALSE(menu->Items()->MenuBox()->ItemByIndex(1)->IsChecked());
    menu->Items()->CloseAll();
    Open();
    EXPECT_TRUE(menu->Items()->MenuBox()->ItemByIndex(1)->IsChecked());
}

TEST_F(MenuPointer, CaptionsAreTakenWhenALevelIsBuiltAndRowsFollowTheEntries) {
    Fill(3);
    // Opening once first gives the box rows with the old captions, so the second opening has to
    // replace them, not just fill an empty box.
    Open();
    menu->Items()->CloseAll();
    menu->Items()->Items(0)->Caption = QStringLiteral("Renamed");
    menu->Items()->Delete(2);
    Open();
    TnxMenuBox* box = menu->Items()->MenuBox();
    EXPECT_EQ(box->Count(), 2);
    EXPECT_EQ(box->ItemByIndex(0)->Text, QStringLiteral("Renamed"));
    EXPECT_EQ(box->ItemByIndex(1)->ItemID, 2u);
}

} // namespace
} // namespace tzgm::test
