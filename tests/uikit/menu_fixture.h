#pragma once
// A shown host window with a button to open menus at, and pointer helpers that go through the
// windowing path (so popups route the events as they do for a user).
#include "support/wait_until.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/controls/state_button.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tzgm::test {

using namespace tzgm::uikit;

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<TnxBorderlessWindow>();
        host->resize(300, 200);
        host->move(20, 20);
        button = new TvgBitmapStateButton(QStringLiteral("BtnSet1"), QStringLiteral("Default"),
                                          host.get());
        button->setGeometry(10, 10, 180, 36);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        menu = std::make_unique<TnxMenuEx>();
    }
    void TearDown() override {
        if (menu) {
            menu->Items()->CloseAll();
        }
        menu.reset();
        host.reset();
        runEventLoopFor(std::chrono::milliseconds(1));
    }

    // Fills the root with n entries "Entry 1".. and gives entry `extender` (0-based) m
    // sub-entries.
    void Fill(int n, int extender = -1, int m = 0) {
        for (int i = 0; i < n; ++i) {
            menu->Items()->Add(QStringLiteral("Entry %1").arg(i + 1));
        }
        if (extender >= 0) {
            for (int i = 0; i < m; ++i) {
                menu->Items()->Items(extender)->SubItems()->Add(
                    QStringLiteral("Sub %1").arg(i + 1));
            }
        }
    }

    void Open(std::int64_t selected = 0) {
        menu->ShowMainMenu(selected, button, TvgPlacement::Bottom);
        ASSERT_TRUE(menu->Items()->IsOpen());
    }

    static QPoint RowCentre(TnxMenuItemsEx* level, int row) {
        TnxMenuBox* box = level->MenuBox();
        return box->RowGlobalRect(box->ItemByIndex(row)).center();
    }

    // The events enter through the host's window, as the desktop delivers them; the open
    // popups take them from there.
    QWindow* Window() const {
        QWidget* top = QApplication::activePopupWidget();
        return top ? top->windowHandle() : host->windowHandle();
    }
    QPoint Local(QPoint global) const {
        QWidget* top = QApplication::activePopupWidget();
        return top ? top->mapFromGlobal(global) : host->mapFromGlobal(global);
    }
    // The windowing layer drops a move to where the pointer already is, so every move goes
    // through a neighbouring point first.
    void MoveTo(QPoint global) {
        QTest::mouseMove(Window(), Local(global + QPoint(0, 1)));
        QTest::mouseMove(Window(), Local(global));
    }
    void Press(QPoint global, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(Window(), b, {}, Local(global));
    }
    void Release(QPoint global, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(Window(), b, {}, Local(global));
    }
    void Click(QPoint global, Qt::MouseButton b = Qt::LeftButton) {
        Press(global, b);
        Release(global, b);
    }
    bool AnyLevelVisible() const {
        return QApplication::activePopupWidget() != nullptr || !menu->OpenLevels().isEmpty();
    }

    std::unique_ptr<TnxBorderlessWindow> host;
    TvgBitmapStateButton* button = nullptr;
    std::unique_ptr<TnxMenuEx> menu;
};

} // namespace tzgm::test
