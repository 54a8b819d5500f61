// The kit's controls: the state button, the borderless window's title drag and centring.
#include "support/wait_until.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/controls/window_buffer.h"

#include <QBackingStore>
#include <QDialog>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

using State = TvgBitmapStateButton::State;

// Enter and leave events are sent by hand, so the hover state follows from the test and not from
// where the real pointer stands. Down is checked while the button is still hovered, which shows
// that it wins over Hot.
TEST(StateButton, ShowsTheStateItIsIn) {
    QWidget host;
    host.resize(200, 100);
    auto* button =
        new TvgBitmapStateButton(QStringLiteral("BtnSet1"), QStringLiteral("Default"), &host);
    button->setGeometry(10, 10, 90, 30);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(button->objectName(), QStringLiteral("BtnSet1"));
    EXPECT_EQ(button->CurrentState(), State::Normal);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->CurrentState(), State::Hot);
    button->setDown(true);
    EXPECT_EQ(button->CurrentState(), State::Down);
    button->setDown(false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->CurrentState(), State::Normal);
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentState(), State::Disabled);
    // A disabled button takes no clicks, so it has to be enabled again before the counting below.
    button->setEnabled(true);

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // The count is cumulative: it stays at 1 because the right button adds nothing to the left
    // click before it.
    QTest::mouseClick(button, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);

    // mouseClick has already delivered the release when the state is read, so Down comes from this
    // setting and not from a button still held.
    button->SetStaysPressed(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->CurrentState(), State::Down);
}

// The 4 x 4 picture is smaller than the 20 x 10 button. Pixel (18, 8) lies outside the picture's
// own size, so it turns red only if the drawing reaches the far corner.
TEST(StateButton, ItsPicturesAreDrawnOverTheWholeButton) {
    TvgBitmapStateButton button;
    button.resize(20, 10);
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    button.SetBitmap(red);
    const QImage shot = button.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(18, 8), QColor(Qt::red));
}

TEST(StateButton, AModalResultClosesItsDialog) {
    QDialog dialog;
    auto* ok = new TvgBitmapStateButton(QStringLiteral("BtnOK"), QStringLiteral("OK"), &dialog);
    ok->setGeometry(0, 0, 90, 30);
    // 7 is neither QDialog's Rejected (0) nor Accepted (1), so reading it back shows that the
    // number itself is passed on. The dialog is opened with show(), which returns at once and lets
    // the test do the clicking.
    ok->SetModalResult(7);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 7);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(BorderlessWindow, DraggingTheTitleAreaMovesTheWindow) {
    TnxBorderlessWindow window;
    window.resize(400, 300);
    window.Drag().SetTitleArea(QRect(0, 0, 400, 40));
    auto* image = new TvgImage(QStringLiteral("Image1"), &window);
    image->setGeometry(0, 0, 400, 300);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, because the window system may place it elsewhere than the
    // requested (100, 100).
    const QPoint start = window.pos();

    // Through the image that covers the window, as on the real forms.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 20));
    // The global point is computed here, while the window is still at its start. The pointer goes
    // from (50, 20) to (80, 45), a step of (30, 25). It ends below the 40 pixel title area, yet
    // the drag goes on because the press was inside it.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 45), image->mapToGlobal(QPointF(80, 45)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &move);
    // The window has moved by now, so this local point lies another (30, 25) further on the
    // screen. The position expected next shows that the release itself adds no movement.
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(80, 45));
    EXPECT_EQ(window.pos(), start + QPoint(30, 25));

    // Below the title area nothing moves.
    const QPoint now = window.pos();
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 200));
    QMouseEvent below(QEvent::MouseMove, QPointF(90, 240), image->mapToGlobal(QPointF(90, 240)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &below);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(90, 240));
    EXPECT_EQ(window.pos(), now);
}

TEST(BorderlessWindow, CentringOnTheScreenAndOnAWindow) {
    TnxBorderlessWindow main;
    main.resize(819, 595);
    CentreOnScreen(&main);
    const QRect area = main.screen()->availableGeometry();
    // A screen smaller than the window is left out of the check. The tolerance of 2 allows for
    // centres rounded to whole pixels on both axes.
    if (area.width() >= 819 && area.height() >= 595) {
        EXPECT_LE((main.geometry().center() - area.center()).manhattanLength(), 2);
    }
    main.resize(300, 200);
    // Off the middle of the screen, so that centring on the window can be told from centring on
    // the screen.
    main.move(area.topLeft() + QPoint(50, 60));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TnxBorderlessDialog dialog(&main);
    dialog.resize(100, 80);
    CentreOn(&dialog, &main);
    EXPECT_LE((dialog.geometry().center() - main.geometry().center()).manhattanLength(), 2);
}

TEST(WindowBuffer, TheBufferMadeAheadIsTheOneTheWindowIsDrawnInto) {
    QWidget window;
    // A fixed size keeps the window from being resized when shown, which would call for a new
    // buffer.
    window.setFixedSize(120, 80);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xC0, 0x20, 0x30));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // Must run before show(): the handle and the backing store checked next have to exist while
    // the window is still hidden.
    const WindowBufferPages pages = PrepareWindowBuffer(window);
    ASSERT_NE(window.windowHandle(), nullptr);
    ASSERT_NE(window.backingStore(), nullptr);
    EXPECT_EQ(window.backingStore()->size(), window.size());
    const auto* made = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(made, nullptr);
    // The address identifies the buffer; it is compared again once the window has been drawn.
    const uchar* madeBits = made->constBits();
    EXPECT_EQ(pages.Start, madeBits);
    EXPECT_EQ(pages.Bytes, static_cast<std::size_t>(made->sizeInBytes()));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first drawing kept the buffer: a second one would have left the faulted pages unused.
    const auto* drawn = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->constBits(), madeBits);
    // An unchanged address would also be found if nothing had been painted. The palette's colour
    // in the middle shows that the drawing went into this buffer.
    EXPECT_EQ(drawn->pixelColor(60, 40), QColor(0xC0, 0x20, 0x30));
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

TEST(TextLabel, ItsTextIsTheTextPropertyOfEveryCaption) {
    uikit::TvgLabel label(QStringLiteral("LabelTitle"), QStringLiteral("Warning!"), nullptr);
    EXPECT_EQ(label.property("text").toString(), QStringLiteral("Warning!"));
    // setProperty on a name the class does not declare would merely store a dynamic property.
    // Reading the result through Text() shows that the label's own text was changed.
    label.setProperty("text", QStringLiteral("警告！"));
    EXPECT_EQ(label.Text(), QStringLiteral("警告！"));
    uikit::TvgBitmapStateButton button(QStringLiteral("BtnOK"), QStringLiteral("OK"), nullptr);
    EXPECT_EQ(button.property("text").toString(), QStringLiteral("OK"));
}

} // namespace
} // namespace tzgm::test
