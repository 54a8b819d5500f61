// The drawn menus with the keyboard alone: opened with Enter on a focused button a menu opens
// beside the button wherever the pointer is, the keys start on its chosen row, the arrows walk
// its levels, Enter chooses and Escape closes.
#include "menu_fixture.h"

#include <QCursor>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;
using namespace std::chrono_literals;

class MenuKeys : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        QObject::connect(button, &QAbstractButton::clicked, host.get(),
                         [this] { menu->ShowMainMenu(selectedId, button, TvgPlacement::Mouse); });
        menu->OnItemsClick = [this](TnxMenuItemEx*, const QString&, std::uint32_t id, const void*,
                                    std::int32_t) { chosen.push_back(id); };
        // The pointer rests far from the button, as it does while the keyboard works.
        QCursor::setPos(host->geometry().bottomRight() + QPoint(150, 150));
        host->activateWindow();
        button->setFocus(Qt::TabFocusReason);
    }
    // Keys reach the program through its window, as the desktop hands them over; an open menu
    // takes them from there.
    void Type(int key) { QTest::keyClick(host->windowHandle(), static_cast<Qt::Key>(key)); }
    void Type(std::initializer_list<int> keys) {
        for (const int key : keys) {
            Type(key);
        }
    }
    int Hover(TnxMenuItemsEx* level) const { return level->MenuBox()->HoverIndex(); }
    QRect ButtonRect() const { return {button->mapToGlobal(QPoint(0, 0)), button->size()}; }

    std::int64_t selectedId = 0;
    std::vector<std::uint32_t> chosen;
};

TEST_F(MenuKeys, OpenedWithEnterItOpensBesideItsButtonWithTheKeysOnTheChosenRow) {
    Fill(4, 2, 3);
    for (const auto& [selected, row, subRow] : {std::tuple{0, 0, 0}, std::tuple{302, 2, 1}}) {
        selectedId = selected;
        Type(Qt::Key_Return);
        ASSERT_TRUE(menu->Items()->IsOpen()) << selected;
        const QWidget* popup = menu->Items()->PopupWindow();
        const QRect first =
            menu->Items()->MenuBox()->RowGlobalRect(menu->Items()->MenuBox()->ItemByIndex(0));
        EXPECT_EQ(popup->x(), ButtonRect().right() + 1) << selected;
        EXPECT_EQ(first.top(), ButtonRect().top()) << selected;
        EXPECT_FALSE(popup->geometry().contains(QCursor::pos())) << selected;
        EXPECT_EQ(Hover(menu->Items()), row) << selected;
        // On the way to the chosen entry, Right opens its level on that entry.
        if (row == 2) {
            Type(Qt::Key_Right);
            TnxMenuItemsEx* sub = menu->Items()->Items(2)->SubItems();
            ASSERT_TRUE(sub->IsOpen());
            EXPECT_EQ(Hover(sub), subRow);
            // Back on the row the keys stand on, the pointer opens its level as well.
            Type(Qt::Key_Left);
            ASSERT_FALSE(sub->IsOpen());
            MoveTo(RowCentre(menu->Items(), row));
            EXPECT_TRUE(sub->IsOpen());
        }
        Type(Qt::Key_Escape);
        EXPECT_FALSE(AnyLevelVisible()) << selected;
        EXPECT_TRUE(button->hasFocus()) << selected;
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(MenuKeys, TheArrowsWalkTheLevelsAndEnterChooses) {
    Fill(4, 2, 3);
    TnxMenuItemsEx* sub = menu->Items()->Items(2)->SubItems();
    Type(Qt::Key_Return);
    ASSERT_TRUE(menu->Items()->IsOpen());
    Type({Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(Hover(menu->Items()), 2); // round from the first row to the last and back
    EXPECT_EQ(menu->Items()->MenuBox()->HighlightOf(menu->Items()->MenuBox()->ItemByIndex(2)),
              TnxMenuBox::Highlight::Hover);
    EXPECT_FALSE(sub->IsOpen());
    Type(Qt::Key_Right);
    ASSERT_TRUE(sub->IsOpen());
    EXPECT_EQ(Hover(sub), 0);
    Type(Qt::Key_Down);
    EXPECT_EQ(Hover(sub), 1);
    Type(Qt::Key_Left);
    EXPECT_FALSE(sub->IsOpen());
    EXPECT_TRUE(menu->Items()->IsOpen());
    EXPECT_EQ(Hover(menu->Items()), 2);
    Type(Qt::Key_Left); // the root level stays
    EXPECT_TRUE(menu->Items()->IsOpen());
    Type(Qt::Key_Return); // Enter on a row with a level opens it
    ASSERT_TRUE(sub->IsOpen());
    Type({Qt::Key_End, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up});
    EXPECT_EQ(Hover(sub), 1);
    EXPECT_TRUE(chosen.empty());
    Type(Qt::Key_Return);
    EXPECT_FALSE(AnyLevelVisible());
    ASSERT_TRUE(waitUntil([this] { return !chosen.empty(); }, 2s));
    runEventLoopFor(50ms);
    EXPECT_EQ(chosen, (std::vector<std::uint32_t>{302}));

    // A leaf of the root level; Right on it chooses nothing, Enter does.
    Type(Qt::Key_Return);
    ASSERT_TRUE(menu->Items()->IsOpen());
    Type({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right});
    EXPECT_TRUE(menu->Items()->IsOpen());
    Type(Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([this] { return chosen.size() == 2; }, 2s));
    EXPECT_EQ(chosen.back(), 2u);
}

// Opened by the pointer, a menu opens under it and no row is taken until a key is pressed.
TEST_F(MenuKeys, OpenedByThePointerItTakesNoRowUntilAKey) {
    Fill(3);
    const QPoint pointer = ButtonRect().center();
    QCursor::setPos(pointer);
    button->click();
    ASSERT_TRUE(menu->Items()->IsOpen());
    EXPECT_EQ(menu->Items()->PopupWindow()->pos(), pointer);
    EXPECT_EQ(Hover(menu->Items()), -1);
    Type(Qt::Key_Up);
    EXPECT_EQ(Hover(menu->Items()), 2);
    Type(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return !chosen.empty(); }, 2s));
    EXPECT_EQ(chosen, (std::vector<std::uint32_t>{3}));
}

} // namespace
} // namespace tzgm::test
