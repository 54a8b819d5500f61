// How big a menu level is and where it opens.
#include "menu_fixture.h"

#include <QFontMetricsF>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

class MenuSize : public MenuFixture {
protected:
    // Asks the host's current screen on each call, so the value stays right after the host has
    // been moved.
    QRect Area() const { return host->screen()->availableGeometry(); }
    TnxMenuPopup* RootPopup() const { return menu->Items()->PopupWindow(); }
};

TEST_F(MenuSize, SeventeenRowsOfTwentyFiveUnderRootParameters) {
    menu->UseCustomMenuParams = true;
    menu->Parameters().ItemHeight = 25;
    Fill(17);
    Open();
    // A level is as high as its rows plus 5 pixels: 17 * 25 + 5 = 430. A custom height, set
    // further down, replaces that sum instead of adding to it.
    EXPECT_EQ(RootPopup()->height(), 17 * 25 + 5);

    menu->Items()->CloseAll();
    menu->Parameters().CustomHeight = 300;
    Open();
    EXPECT_EQ(RootPopup()->height(), 300);
}

TEST_F(MenuSize, ALevelTallerThanTheScreenIsAsHighAsTheScreen) {
    menu->UseCustomMenuParams = true;
    menu->Parameters().ItemHeight = 25;
    // The division gives the whole rows that fit, and ten more make sure the level overflows. An
    // area 768 high gives 30 + 10 = 40 rows, or 1000 pixels.
    Fill(Area().height() / 25 + 10);
    Open();
    EXPECT_EQ(RootPopup()->height(), Area().height());
    EXPECT_TRUE(Area().contains(RootPopup()->geometry()));
}

TEST_F(MenuSize, TheBuiltInLookHasRowsOfForty) {
    Fill(3);
    Open();
    EXPECT_EQ(RootPopup()->height(), 3 * 40 + 5);
    EXPECT_EQ(menu->Items()->MenuBox()->ItemByIndex(0)->Height, 40);
}

TEST_F(MenuSize, RootItemHeightTwelveGivesTwentyUnderRootParametersAndTwelveUnderItsOwn) {
    // The same height of 12 is set on both levels. Under the root's parameters the row comes out
    // at 20, while a level with its own parameters takes 12 as it stands.
    menu->UseCustomMenuParams = true;
    menu->Parameters().ItemHeight = 12;
    Fill(2, 0, 2);
    TnxMenuItemsEx* sub = menu->Items()->Items(0)->SubItems();
    sub->UseParentParameter = false;
    sub->Parameters().ItemHeight = 12;
    // Both levels use the same font, so the font can't account for the difference between 20 and
    // 12.
    sub->Parameters().ItemFont = menu->Parameters().ItemFont;
    Open();
    EXPECT_EQ(menu->Items()->MenuBox()->ItemByIndex(0)->Height, 20);
    MoveTo(RowCentre(menu->Items(), 0));
    ASSERT_TRUE(sub->IsOpen());
    EXPECT_EQ(sub->MenuBox()->ItemByIndex(0)->Height, 12);
    EXPECT_EQ(sub->PopupWindow()->height(), 2 * 12 + 5);
}

TEST_F(MenuSize, WidthFollowsTheWidestCaptionOfTwoCharactersOrMore) {
    menu->Items()->Add(QStringLiteral("A"));
    menu->Items()->Add(QStringLiteral("B"));
    Open();
    EXPECT_EQ(RootPopup()->width(), 100); // one-character captions: the first width stays

    menu->Items()->CloseAll();
    menu->Items()->Add(QStringLiteral("Fire Key(Multi-Click)"));
    Open();
    const double text = menu->Items()->MenuBox()->ItemByIndex(2)->TextWidth(
        QStringLiteral("Fire Key(Multi-Click)"));
    // The text width is cut to whole pixels before 100 is added: 123.7 would give 223.
    EXPECT_EQ(RootPopup()->width(), static_cast<int>(text) + 100);

    menu->Items()->CloseAll();
    // No caption has two characters any more, so nothing new is measured and the earlier width
    // stays.
    menu->Items()->Items(2)->Caption = QStringLiteral("X");
    Open();
    EXPECT_EQ(RootPopup()->width(), static_cast<int>(text) + 100); // kept
}

TEST_F(MenuSize, CustomWidthAndOwnParameters) {
    menu->UseCustomMenuParams = true;
    menu->Parameters().CustomWidth = 222;
    menu->Parameters().BGMargins = QMargins(4, 6, 4, 6);
    menu->Parameters().ItemHeight = 30;
    Fill(2, 1, 3);
    TnxMenuItemsEx* sub = menu->Items()->Items(1)->SubItems();
    sub->UseParentParameter = false;
    sub->Parameters().ItemAutoSize = false;
    sub->Parameters().ItemWidth = 150;
    sub->Parameters().ItemHeight = 25;
    sub->Parameters().BGMargins = QMargins(2, 3, 2, 3);
    Open();
    EXPECT_EQ(RootPopup()->width(), 222);
    // The margins add 6 above and 6 below: 60 + 5 + 12 = 77. The custom width of 222 already
    // stands for the whole popup, so the side margins are not added to it.
    EXPECT_EQ(RootPopup()->height(), 2 * 30 + 5 + 12);
    MoveTo(RowCentre(menu->Items(), 1));
    ASSERT_TRUE(sub->IsOpen());
    // With automatic sizing off, the item width counts and the side margins of 2 each are added:
    // 154. The height is 75 + 5 + 6 = 86.
    EXPECT_EQ(sub->PopupWindow()->width(), 150 + 4);
    EXPECT_EQ(sub->PopupWindow()->height(), 3 * 25 + 5 + 6);
}

// The width is taken only while a level is closed: an open level keeps it.
TEST_F(MenuSize, AnOpenLevelKeepsItsWidth) {
    Fill(2);
    Open();
    const int width = RootPopup()->width();
    menu->Items()->Items(0)->Caption = QStringLiteral("A much longer caption than before");
    // Builds the level again while it is still open, which must not measure the longer caption.
    menu->Items()->BuildPopup(button, QRect());
    EXPECT_EQ(RootPopup()->width(), width);
}

TEST_F(MenuSize, ALevelReachingTheRightEdgeMovesLeftByTheTargetAndDown) {
    Fill(3, 0, 2);
    // A narrow target whose level just fits, while the sub-level beside it does not.
    auto* narrow = new QWidget(host.get());
    narrow->setGeometry(250, 10, 10, 20);
    // A child added to a window that is already visible stays hidden until it is shown.
    narrow->show();
    // QRect::right() is the last pixel inside, hence the + 1. If the area ends at 1024, the host
    // goes to 564 and the target to 814, which leaves 210 pixels for the root level.
    host->move(Area().right() + 1 - 200 - 260, Area().top() + 40);
    QTest::qWait(0);
    menu->ShowMainMenu(narrow, TvgPlacement::Bottom);
    ASSERT_EQ(RootPopup()->x(), narrow->mapToGlobal(QPoint(0, 0)).x()) << "the root level fits";
    TnxMenuItemsEx* sub = menu->Items()->Items(0)->SubItems();
    const QRect row =
        menu->Items()->MenuBox()->RowGlobalRect(menu->Items()->MenuBox()->ItemByIndex(0));
    MoveTo(row.center());
    ASSERT_TRUE(sub->IsOpen());
    const QRect placed = sub->PopupWindow()->geometry();
    // Makes sure the case is really reached: placed beside its row, the sub-level would touch or
    // cross the right edge.
    ASSERT_GE(row.x() + row.width() + placed.width(), Area().x() + Area().width());
    // The level moves left by the row's width, so it starts at the row's own x, or further left if
    // it would still cross the edge.
    const int wantedX = std::min(row.x(), Area().right() + 1 - placed.width());
    EXPECT_EQ(placed.x(), wantedX);
    // The first row lands 20 pixels below the top of its parent row. ContentTop() is taken off
    // because the popup starts above its first row.
    EXPECT_EQ(placed.y(), row.y() - static_cast<int>(sub->MenuBox()->ContentTop()) + 20);
    EXPECT_TRUE(Area().contains(placed));
}

// Every level stays inside the available area of its target's screen, whatever corner the
// target is near.
TEST_F(MenuSize, LevelsAreClampedToTheScreen) {
    Fill(12);
    // Twelve rows of 40 make a level 485 high, which can't fit below a button this near the bottom
    // edge. The second corner puts the host partly beyond the upper left.
    for (QPoint corner : {QPoint(Area().right() - 40, Area().bottom() - 20),
                          QPoint(Area().left() - 100, Area().top() - 100),
                          QPoint(Area().left(), Area().bottom() - 5)}) {
        menu->Items()->CloseAll();
        host->move(corner);
        // Lets the pending move events run, so the button's global position is up to date before
        // the menu is placed.
        QTest::qWait(0);
        Open();
        EXPECT_TRUE(Area().contains(RootPopup()->geometry()))
            << "host at " << corner.x() << "," << corner.y();
    }
}

TEST_F(MenuSize, SubLevelOpensBesideItsRowWithTheFirstRowAligned) {
    Fill(4, 2, 3);
    Open();
    TnxMenuItemsEx* sub = menu->Items()->Items(2)->SubItems();
    const QRect row =
        menu->Items()->MenuBox()->RowGlobalRect(menu->Items()->MenuBox()->ItemByIndex(2));
    MoveTo(row.center());
    ASSERT_TRUE(sub->IsOpen());
    // The sub-level starts at the first pixel to the right of the row, without gap or overlap.
    EXPECT_EQ(sub->PopupWindow()->x(), row.x() + row.width());
    EXPECT_EQ(sub->MenuBox()->RowGlobalRect(sub->MenuBox()->ItemByIndex(0)).y(), row.y());
}

TEST_F(MenuSize, AtTheMouseALevelOpensUnderThePointer) {
    Fill(3);
    const QPoint pointer = button->mapToGlobal(QPoint(40, 10));
    QCursor::setPos(pointer);
    menu->ShowMainMenu(button, TvgPlacement::Mouse);
    ASSERT_TRUE(menu->Items()->IsOpen());
    EXPECT_EQ(RootPopup()->pos(), pointer);
}

// Rows beyond a level as high as the screen are reached with the wheel.
TEST_F(MenuSize, TheWheelScrollsALevelTallerThanTheScreen) {
    menu->UseCustomMenuParams = true;
    menu->Parameters().ItemHeight = 25;
    const int rows = Area().height() / 25 + 10;
    Fill(rows);
    Open();
    TnxMenuBox* box = menu->Items()->MenuBox();
    // A point 10 pixels above the popup's lower edge. It stays fixed while the rows scroll beneath
    // it, so the row found there shows how far the list has moved.
    const QPoint bottom = RootPopup()->mapToGlobal(QPoint(20, RootPopup()->height() - 10));
    const TnxMenuBoxItem* before = box->ItemByPoint(box->mapFromGlobal(bottom));
    // One wheel notch is 120 units, and negative values scroll down. Thirty notches are meant to
    // go past the end, so the offset has to stop with the last row at the bottom.
    for (int i = 0; i < 30; ++i) {
        box->Wheel(-120);
    }
    EXPECT_GT(box->ScrollOffset(), 0);
    EXPECT_EQ(box->ItemByPoint(box->mapFromGlobal(bottom)), box->ItemByIndex(rows - 1));
    EXPECT_NE(before, box->ItemByIndex(rows - 1));
}

} // namespace
} // namespace tzgm::test
