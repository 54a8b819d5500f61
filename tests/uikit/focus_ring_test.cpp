// The keyboard in the kit's windows: Tab reaches every control but the title glyphs, the accent
// ring follows the focus while the keyboard is used and leaves at a mouse press, Enter presses
// the focused button, and the answers of a window come last in its tab chain.
#include "support/wait_until.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/controls/state_button.h"
#include "uikit/theme/focus_ring.h"

#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;
using theme::FocusRing;

// A key as the window system delivers it: to the window, which hands it to the focus.
void Type(QWidget& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &release);
}

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() {
        FocusRing::Install();
        window.resize(400, 200);
        close = new TvgBitmapStateButton(QStringLiteral("BSBTNCLOSE"), QString(), &window);
        close->SetGlyph(TvgBitmapStateButton::Glyph::Close);
        close->setGeometry(368, 8, 24, 24);
        first = new TvgBitmapStateButton(QStringLiteral("First"), QStringLiteral("One"), &window);
        first->setGeometry(20, 40, 96, 32);
        radio = new QRadioButton(QStringLiteral("500Hz"), &window);
        radio->setGeometry(20, 90, 100, 24);
        second = new TvgBitmapStateButton(QStringLiteral("Second"), QStringLiteral("Two"), &window);
        second->setGeometry(140, 40, 96, 32);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Where the ring lies around a control, in its window.
    static QRect RingAround(QWidget* control) {
        const QRect box(control->mapTo(control->window(), QPoint(0, 0)), control->size());
        const int d = FocusRing::kGap + 1;
        return box.adjusted(-d, -d, d, d);
    }

    TnxBorderlessWindow window;
    TvgBitmapStateButton* close;
    TvgBitmapStateButton* first;
    QRadioButton* radio;
    TvgBitmapStateButton* second;
};

TEST_F(KeyboardTest, TabReachesEveryControlButTheTitleGlyphsAndTheRingFollows) {
    // The window gives the first control the focus; the ring waits for the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), first);
    QList<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        Type(window, Qt::Key_Tab);
        visited << QApplication::focusWidget();
        FocusRing* ring = FocusRing::Current();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->Target(), visited.last());
        ASSERT_NE(ring->View(), nullptr);
        EXPECT_EQ(ring->View()->geometry(), RingAround(visited.last()));
        EXPECT_EQ(ring->View()->parentWidget(), &window);
    }
    EXPECT_EQ(visited, (QList<QWidget*>{radio, second, first, radio}));

    // A click leaves no ring behind; the next key brings it back where the focus is.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_EQ(FocusRing::Current()->Target(), nullptr);
    EXPECT_FALSE(FocusRing::Current()->View()->isVisible());
    Type(window, Qt::Key_Shift);
    EXPECT_EQ(FocusRing::Current()->Target(), radio);
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButton) {
    QSignalSpy clicks(second, &QAbstractButton::clicked);
    second->setFocus(Qt::TabFocusReason);
    Type(window, Qt::Key_Return);
    Type(window, Qt::Key_Space);
    Type(window, Qt::Key_Enter);
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(KeyboardTest, TheRingOutlivesADialogItWasDrawnIn) {
    {
        auto dialog = std::make_unique<TnxBorderlessDialog>(&window);
        auto* ok =
            new TvgBitmapStateButton(QStringLiteral("OK"), QStringLiteral("OK"), dialog.get());
        ok->setGeometry(10, 10, 96, 32);
        dialog->resize(200, 100);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == dialog.get(); }));
        Type(*dialog, Qt::Key_Tab);
        EXPECT_EQ(FocusRing::Current()->Target(), ok);
        EXPECT_EQ(FocusRing::Current()->View()->parentWidget(), dialog.get());
    }
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    Type(window, Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(FocusRing::Current()->Target(), focus);
    ASSERT_NE(FocusRing::Current()->View(), nullptr);
    EXPECT_EQ(FocusRing::Current()->View()->geometry(), RingAround(focus));
}

TEST_F(KeyboardTest, AnswersComeLastInTheTabChain) {
    PlaceLastInTabChain(window, {second, first});

    EXPECT_EQ(TabChainOf(window), (QList<QWidget*>{radio, second, first}));
}

} // namespace
} // namespace tzgm::test
