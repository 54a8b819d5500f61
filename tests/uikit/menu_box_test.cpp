// The menu list: highlights, selection, rows leaving, keys and columns.
#include "menu_fixture.h"
#include "uikit/language/nx_language.h"

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

using H = TnxMenuBox::Highlight;

// Five rows of 30 take 150 of the list's 300 pixels, so all of them are in view. "Copy" and "cut"
// begin with the same letter in different case, which the typing test needs.
class MenuBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(200, 300);
        for (const char* text : {"Copy", "cut", "Paste", "Select All", "Find"}) {
            TnxMenuBoxItem* row = box.AddRow();
            row->Text = QString::fromLatin1(text);
            row->Height = 30;
        }
        // Gives the rows their Bounds, which At() uses to aim the pointer.
        box.LayoutRows();
    }
    TnxMenuBoxItem* Row(int i) { return box.ItemByIndex(i); }
    QPointF At(int i) { return Row(i)->Bounds.center(); }

    TnxMenuBox box;
};

// Follows one row through hover, press and release. The release clears the hovered row even though
// the pointer has not moved, so the same position must be sent again to bring the hover back.
TEST_F(MenuBoxTest, PressingTheHoveredRowShowsItPressed) {
    box.MouseMove(At(3));
    EXPECT_EQ(box.HighlightOf(Row(3)), H::Hover);
    EXPECT_EQ(box.HighlightOf(Row(0)), H::Normal);
    box.MouseDown(Qt::LeftButton, At(3));
    EXPECT_EQ(box.HighlightOf(Row(3)), H::Pressed);
    box.MouseUp(Qt::LeftButton, At(3));
    // After the release no row is hovered until the pointer moves again.
    EXPECT_EQ(box.MoveOverItem(), nullptr);
    EXPECT_NE(box.HighlightOf(Row(3)), H::Hover);
    box.MouseMove(At(3));
    EXPECT_EQ(box.HighlightOf(Row(3)), H::Hover);
}

// A selected row is drawn like a pressed one, so H::Pressed here does not mean that a button is
// down. Hover comes first, then the selection, and the latter only while ShowSelectedState is on.
TEST_F(MenuBoxTest, TheHoverBeatsTheSelectionAndShowSelectedStateDecidesTheRest) {
    box.SetItemIndex(2);
    EXPECT_EQ(box.HighlightOf(Row(2)), H::Pressed);
    box.MouseMove(At(2));
    EXPECT_EQ(box.HighlightOf(Row(2)), H::Hover);
    box.MouseLeave();
    box.ShowSelectedState = false;
    box.LayoutRows();
    EXPECT_EQ(box.HighlightOf(Row(2)), H::Normal);
}

// Selecting an extender ends with no selection at all. The index and the rows' own flags are two
// views of one state: setting either must show in the other.
TEST_F(MenuBoxTest, AnExtenderNeverStaysSelected) {
    Row(1)->SetIsExtender(true);
    box.SetItemIndex(1);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_FALSE(Row(1)->IsSelected());
    Row(3)->SetIsSelected(true);
    EXPECT_EQ(box.ItemIndex(), 3);
    Row(3)->SetIsSelected(false);
    EXPECT_EQ(box.ItemIndex(), -1);
}

// With row 4 selected, removing row 1 moves the index to 3 while the row object stays the same.
// Removing the selected row itself resets the index to -1 and does not pass the selection to a
// neighbour.
TEST_F(MenuBoxTest, RemovingARowAboveTheSelectionKeepsTheSameRowSelected) {
    box.SetItemIndex(4);
    TnxMenuBoxItem* selected = Row(4);
    box.RemoveRow(1);
    EXPECT_EQ(box.ItemIndex(), 3);
    EXPECT_EQ(box.Selected(), selected);
    box.RemoveRow(3);
    EXPECT_EQ(box.ItemIndex(), -1);
    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(box.ItemByPoint(QPointF(50, 10)), nullptr);
}

TEST_F(MenuBoxTest, ATypedLetterSelectsTheFirstRowItBegins) {
    // Case is ignored: an exact comparison would skip "Copy" and choose "cut" in row 1.
    EXPECT_TRUE(box.KeyDown(Qt::Key_C, QStringLiteral("c")));
    EXPECT_EQ(box.ItemIndex(), 0);
    // Cleared first, so that the -1 below shows that "z" selected nothing.
    box.SetItemIndex(-1);
    EXPECT_TRUE(box.KeyDown(Qt::Key_Z, QStringLiteral("z"))) << "consumed without a match";
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_TRUE(box.KeyDown(Qt::Key_End, QString()));
    EXPECT_EQ(box.ItemIndex(), 4);
    EXPECT_TRUE(box.KeyDown(Qt::Key_Up, QString()));
    EXPECT_EQ(box.ItemIndex(), 3);
    EXPECT_TRUE(box.KeyDown(Qt::Key_Home, QString()));
    EXPECT_EQ(box.ItemIndex(), 0);
    // A key the list has no use for is reported as not handled, unlike a letter without a match.
    EXPECT_FALSE(box.KeyDown(Qt::Key_F5, QString()));
}

TEST_F(MenuBoxTest, ColumnsFollowTheItemWidth) {
    box.resize(400 + 2, 300); // the list's frame takes a pixel on each side
    // 400 usable pixels hold two whole columns of 150, and the remaining 100 are not enough for a
    // third. Rows fill a line from left to right, so row 2 starts the second line.
    box.SetItemWidth(150);
    EXPECT_EQ(box.Columns(), 2);
    EXPECT_EQ(Row(1)->Bounds.top(), Row(0)->Bounds.top());
    EXPECT_GT(Row(2)->Bounds.top(), Row(0)->Bounds.top());
    // An item wider than the list still gets one column; the count must not drop to 0.
    box.SetItemWidth(500);
    EXPECT_EQ(box.Columns(), 1);
}

TEST_F(MenuBoxTest, DataIsTheSelectedRowsText) {
    EXPECT_EQ(box.GetData(), QString());
    // With no row selected there is nothing to write to, so the call changes nothing.
    box.SetData(QStringLiteral("ignored"));
    box.SetItemIndex(2);
    EXPECT_EQ(box.GetData(), QStringLiteral("Paste"));
    box.SetData(QStringLiteral("Paste Special"));
    EXPECT_EQ(Row(2)->Text, QStringLiteral("Paste Special"));
    box.SelectRange(Row(1), Row(3));
    EXPECT_EQ(box.ItemIndex(), 3) << "single selection: the last row selected stays";
}

TEST(MenuPictures, AOnePixelPictureDoesNotCount) {
    EXPECT_FALSE(HasPicture(QImage()));
    EXPECT_FALSE(HasPicture(QImage(1, 1, QImage::Format_ARGB32)));
    // One side longer than a pixel is enough; only the 1 by 1 picture counts as none.
    EXPECT_TRUE(HasPicture(QImage(2, 1, QImage::Format_ARGB32)));
}

class MenuBoxInMenu : public MenuFixture {};

TEST_F(MenuBoxInMenu, ReleasingOnAnExtenderAndMovingBackReopensItsLevel) {
    Fill(3, 1, 2);
    Open();
    TnxMenuItemsEx* sub = menu->Items()->Items(1)->SubItems();
    TnxMenuBox* box = menu->Items()->MenuBox();
    MoveTo(RowCentre(menu->Items(), 1));
    ASSERT_TRUE(sub->IsOpen());
    // A QPointer becomes null when its window is deleted. A plain pointer could equal a new window
    // made at the same address and hide the fact that the level had been built again.
    QPointer<TnxMenuPopup> first = sub->PopupWindow();
    // Releasing on a row that leads to another level does not close the menu, but it clears the
    // hover as in the plain list.
    Click(RowCentre(menu->Items(), 1));
    EXPECT_TRUE(menu->Items()->IsOpen());
    EXPECT_EQ(box->MoveOverItem(), nullptr);
    EXPECT_NE(box->HighlightOf(box->ItemByIndex(1)), H::Hover);
    MoveTo(RowCentre(menu->Items(), 1));
    EXPECT_EQ(box->HighlightOf(box->ItemByIndex(1)), H::Hover);
    EXPECT_TRUE(sub->IsOpen());
    EXPECT_EQ(sub->PopupWindow(), first.data()) << "a level's window is made once and reused";
}

// Captions pass the current language when a level is built, so a level opened after a switch
// shows the new language.
TEST_F(MenuBoxInMenu, CaptionsAreTranslatedWhenTheLevelIsBuilt) {
    // Has no owner and so no form to walk: the menu gets its texts from the current table alone.
    TnxLanguage language(nullptr, QStringLiteral(TZGM_BIN_DIR "/nx.local"));
    menu->Items()->Add(QStringLiteral("Copy"));
    menu->Items()->Add(QStringLiteral("Not a text of the tables"));
    language.SetLang(QStringLiteral("0804"));
    Open();
    EXPECT_EQ(menu->Items()->MenuBox()->ItemByIndex(0)->Text, QStringLiteral("复制"));
    EXPECT_EQ(menu->Items()->MenuBox()->ItemByIndex(1)->Text,
              QStringLiteral("Not a text of the tables"));
    // The item keeps its source caption and only the row in the list holds the translation. That
    // is why the second opening can show "Copy" again.
    EXPECT_EQ(menu->Items()->Items(0)->Caption, QStringLiteral("Copy"));
    // The level must be closed first, since its texts are set only when it is built.
    menu->Items()->CloseAll();
    language.SetLang(QStringLiteral("en"));
    Open();
    EXPECT_EQ(menu->Items()->MenuBox()->ItemByIndex(0)->Text, QStringLiteral("Copy"));
}

} // namespace
} // namespace tzgm::test
