// The configuration window with the keyboard alone: it opens on its first tab; Tab goes through
// the tabs, the page shown and the bottom rows before OK, APPLY and CANCEL, also on a page built
// after the window; Enter and Space press the button that has the focus; an assignment button's
// menu opens beside the button and takes its choice from the keys.
#include "config/mainwindow/main_window.h"
#include "config/mainwindow/scripted_window.h"
#include "config/pages/pages_fixture.h"
#include "support/fake_device.h"
#include "support/named_control.h"
#include "support/wait_until.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWindow>

namespace tzgm::test {
namespace {

using config::TqdGMConfigMain;

class WindowKeyboard : public ::testing::Test {
protected:
    WindowKeyboard() {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        window =
            std::make_unique<TqdGMConfigMain>(*dm, ScriptedWindowComponents(runtime, log, dialogs));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    }
    void type(std::initializer_list<int> keys) {
        for (const int key : keys) {
            type(key);
        }
    }
    void type(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &release);
    }
    // The names of the controls Tab stops at, once round from the focus.
    QStringList tabRound() {
        QStringList names;
        QWidget* start = QApplication::focusWidget();
        do {
            type(Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        } while (QApplication::focusWidget() != start && names.size() < 200);
        return names;
    }

    QTemporaryDir runtime;
    TemporaryRegistry registry;
    std::shared_ptr<FakeDeviceLog> log = std::make_shared<FakeDeviceLog>();
    std::unique_ptr<TDM> dm = std::make_unique<TDM>();
    ScriptedDialogs dialogs;
    std::unique_ptr<TqdGMConfigMain> window;
};

TEST_F(WindowKeyboard, TabReachesTheAnswersLastOnEveryPage) {
    // The window opens on the first tab, where the keyboard starts.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BtnMainConfig"));
    for (int tab : {0, 1, 2}) {
        window->SelectMainTab(tab);
        namedControl<QWidget>(*window, "BtnMainConfig")->setFocus(Qt::TabFocusReason);
        const QStringList round = tabRound();
        ASSERT_GE(round.size(), 6) << tab;
        EXPECT_EQ(round.mid(round.size() - 4),
                  (QStringList{"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL", "BtnMainConfig"}))
            << tab << ": " << round.join(' ').toStdString();
        EXPECT_EQ(round.mid(0, 2), (QStringList{"BtnCPI", "BtnColor"})) << tab;
        // The page's own controls come before the bottom rows.
        const QStringList firstOfPage{"BtnSet1", "BtnCPI1", "RTC1"};
        EXPECT_LT(round.indexOf(firstOfPage[tab]), round.indexOf(QStringLiteral("BSBTNPROFILE1")))
            << tab << ": " << round.join(' ').toStdString();
    }
}

TEST_F(WindowKeyboard, EnterAndSpacePressTheFocusedButton) {
    auto* stack = namedControl<QStackedWidget>(*window, "TabControlMain");
    namedControl<QWidget>(*window, "BtnCPI")->setFocus(Qt::TabFocusReason);
    type(Qt::Key_Return);
    EXPECT_EQ(stack->currentIndex(), 1);
    namedControl<QWidget>(*window, "BtnColor")->setFocus(Qt::TabFocusReason);
    type(Qt::Key_Space);
    EXPECT_EQ(stack->currentIndex(), 2);
}

// Wherever the pointer rests, Enter on an assignment button opens its menu beside the button,
// on the button's function; the arrows and Enter alone then give the button another one.
TEST_F(WindowKeyboard, AnAssignmentMenuOpensBesideItsButtonAndTakesItsChoiceFromKeys) {
    QCursor::setPos(window->geometry().bottomRight() + QPoint(200, 200));
    auto* button = namedControl<QAbstractButton>(*window, "BtnSet1");
    auto* menu = window->findChild<uikit::TnxMenuEx*>(QStringLiteral("nxMenuEx1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(button->text(), QStringLiteral("Click"));
    button->setFocus(Qt::TabFocusReason);
    type(Qt::Key_Return);
    ASSERT_TRUE(menu->Items()->IsOpen());
    uikit::TnxMenuBox* box = menu->Items()->MenuBox();
    const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_EQ(menu->Items()->PopupWindow()->x(), place.right() + 1);
    EXPECT_EQ(box->RowGlobalRect(box->ItemByIndex(0)).top(), place.top());
    EXPECT_EQ(box->HoverIndex(), 0); // "Click", the button's function

    // Media (the tenth row), then its last entry, Mute.
    for (int i = 0; i < 9; ++i) {
        type(Qt::Key_Down);
    }
    type({Qt::Key_Right, Qt::Key_End, Qt::Key_Return});
    EXPECT_FALSE(menu->Items()->IsOpen());
    EXPECT_TRUE(waitUntil([&] { return button->text() == QStringLiteral("Mute"); }))
        << button->text().toStdString();
}

} // namespace
} // namespace tzgm::test
