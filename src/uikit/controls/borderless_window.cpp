/*
 * Gives frameless windows what a desktop frame and Qt's defaults would otherwise supply: dragging,
 * placing, a painted edge and the handling of Enter and Esc. The window and the dialog class offer
 * each mouse event to their TitleDrag first and pass it to the Qt base class only when that
 * returns false. Both also run each event past FocusFirstControl before the base class sees it.
 * The tab chain helpers serve that first focus and let a form put its answer buttons last.
 */
#include "uikit/controls/borderless_window.h"

#include "uikit/controls/state_button.h"
#include "uikit/theme/theme.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace tzgm::uikit {

bool TitleDrag::Press(QMouseEvent* Event) {
    if (!FEnabled || Event->button() != Qt::LeftButton) {
        return false;
    }
    const QPoint at = Event->position().toPoint();
    if (!FArea.isEmpty() && !FArea.contains(at)) {
        return false;
    }
    QWindow* handle = FWindow->windowHandle();
    // When the desktop takes over the move, FDragging stays false, so Move and Release leave the
    // following events to the base class.
    if (handle && handle->startSystemMove()) {
        return true;
    }
    FDragging = true;
    // The pointer's distance from the frame's corner, kept for the whole drag. With the window at
    // (400, 300) and a press at (510, 320) it is (110, 20); a pointer at (600, 400) then puts the
    // window at (490, 380).
    FOffset = Event->globalPosition().toPoint() - FWindow->frameGeometry().topLeft();
    return true;
}

bool TitleDrag::Move(QMouseEvent* Event) {
    if (!FDragging) {
        return false;
    }
    // The release may have gone elsewhere; a move without the left button held ends the drag, or
    // the window would stick to the pointer.
    if (!(Event->buttons() & Qt::LeftButton)) {
        FDragging = false;
        return false;
    }
    FWindow->move(Event->globalPosition().toPoint() - FOffset);
    return true;
}

bool TitleDrag::Release(QMouseEvent* Event) {
    if (!FDragging || Event->button() != Qt::LeftButton) {
        return false;
    }
    FDragging = false;
    return true;
}

void CentreOn(QWidget* Window, QWidget* Anchor) {
    QWidget* anchorWindow = Anchor ? Anchor->window() : nullptr;
    // A hidden anchor, or one inside Window itself, gives no frame to centre on; its screen is
    // used further down instead.
    if (anchorWindow && anchorWindow != Window && anchorWindow->isVisible()) {
        const QRect frame = anchorWindow->frameGeometry();
        QRect placed(QPoint(0, 0), Window->frameGeometry().size());
        placed.moveCenter(frame.center());
        if (QScreen* screen = anchorWindow->screen()) {
            const QRect area = screen->availableGeometry();
            // Keeps the window on the screen. QRect's right() is the last pixel inside, hence the
            // + 1: on an area from 0 to 1919 a window 400 wide gets a left edge of at most 1520.
            // For a window wider than the area, qMax raises the upper bound to the lower one, so
            // its left edge stays visible.
            placed.moveLeft(qBound(area.left(), placed.left(),
                                   qMax(area.left(), area.right() + 1 - placed.width())));
            placed.moveTop(qBound(area.top(), placed.top(),
                                  qMax(area.top(), area.bottom() + 1 - placed.height())));
        }
        Window->move(placed.topLeft());
        return;
    }
    QScreen* screen =
        anchorWindow ? anchorWindow->screen() : QGuiApplication::screenAt(QCursor::pos());
    // screenAt() gives null when the pointer is on no screen.
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        QRect placed(QPoint(0, 0), Window->frameGeometry().size());
        placed.moveCenter(screen->availableGeometry().center());
        Window->move(placed.topLeft());
    }
}

void CentreOnScreen(QWidget* Window) {
    CentreOn(Window, nullptr);
}

void PlaceLastInTabChain(QWidget& Window, const QList<QWidget*>& Widgets) {
    QList<QWidget*> rest = TabChainOf(Window);
    rest.removeIf([&Widgets](QWidget* w) { return Widgets.contains(w); });
    if (Widgets.isEmpty() || rest.isEmpty()) {
        return;
    }
    // The chain is a ring through the window, and setTabOrder leaves a widget where it is when
    // it already follows the other one across the window: the widgets first go behind the
    // first of the rest, so that the rest starts the chain, then to its end.
    for (QWidget* w : Widgets) {
        // Each widget lands right behind the first one, so this pass leaves them in reverse. With
        // the chain X A B Y and Widgets X, Y, it gives A Y X B.
        QWidget::setTabOrder(rest.first(), w);
    }
    // The second pass restores the order given: X goes behind B, then Y behind X, which makes A B
    // X Y.
    QWidget* previous = rest.last();
    for (QWidget* w : Widgets) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QList<QWidget*> TabChainOf(QWidget& Container) {
    QList<QWidget*> chain;
    QWidget* window = Container.window();
    // The chain is a ring, so the walk ends when it is back at the window. Hidden and disabled
    // controls are listed too; a caller that wants to focus one must test for that.
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && Container.isAncestorOf(w)) {
            chain << w;
        }
    }
    return chain;
}

namespace {

// A window that opens without a focused control starts at the first one Tab reaches, so that
// the first Tab goes on from there in reading order.
void FocusFirstControl(QWidget& Window, QEvent* Event) {
    // The window remembers its focus widget while inactive, so coming back to it does not move the
    // focus to the first control.
    if (Event->type() != QEvent::WindowActivate || Window.focusWidget() != nullptr) {
        return;
    }
    for (QWidget* w : TabChainOf(Window)) {
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

// Enter presses the focused button, as Space does.
bool PressFocusedButton(QWidget& Window, QKeyEvent* Event) {
    if (Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(Window.focusWidget());
    if (button == nullptr || !button->isEnabled() || !button->isVisible()) {
        return false;
    }
    Event->accept();
    // click() runs the connected handlers at once, and they may close the window; nothing here
    // uses the button or the window afterwards.
    button->click();
    return true;
}

} // namespace

// ------------------------------------------------------------------------------ the windows

namespace {

void PaintFrame(QWidget* Window) {
    QPainter painter(Window);
    theme::PaintWindowBackground(painter, QRectF(Window->rect()));
    painter.setPen(QPen(theme::Border(), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path. The half pixel inset puts the line fully on the
    // outermost pixels instead of half outside the widget.
    painter.drawRect(QRectF(Window->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

// Qt::Window keeps it a window of its own even with a Parent, which would otherwise embed it as a
// child.
TnxBorderlessWindow::TnxBorderlessWindow(QWidget* Parent, Qt::WindowFlags Flags)
    : QWidget(Parent, Flags | Qt::Window | Qt::FramelessWindowHint) {}

void TnxBorderlessWindow::paintEvent(QPaintEvent*) {
    PaintFrame(this);
}

bool TnxBorderlessWindow::event(QEvent* Event) {
    FocusFirstControl(*this, Event);
    return QWidget::event(Event);
}

void TnxBorderlessWindow::keyPressEvent(QKeyEvent* Event) {
    if (!PressFocusedButton(*this, Event)) {
        QWidget::keyPressEvent(Event);
    }
}

void TnxBorderlessWindow::mousePressEvent(QMouseEvent* Event) {
    if (!FDrag.Press(Event)) {
        QWidget::mousePressEvent(Event);
    }
}

void TnxBorderlessWindow::mouseMoveEvent(QMouseEvent* Event) {
    if (!FDrag.Move(Event)) {
        QWidget::mouseMoveEvent(Event);
    }
}

void TnxBorderlessWindow::mouseReleaseEvent(QMouseEvent* Event) {
    if (!FDrag.Release(Event)) {
        QWidget::mouseReleaseEvent(Event);
    }
}

TnxBorderlessDialog::TnxBorderlessDialog(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    setSizeGripEnabled(false);
}

bool TnxBorderlessDialog::event(QEvent* Event) {
    FocusFirstControl(*this, Event);
    return QDialog::event(Event);
}

void TnxBorderlessDialog::SetDefaultButton(QAbstractButton* Button) {
    // Held by a QPointer, which turns null when the button is deleted, so DefaultButton() and the
    // Enter key must allow for null.
    FDefaultButton = Button;
    if (auto* button = qobject_cast<TvgBitmapStateButton*>(Button)) {
        button->SetDefault(true);
    }
}

QAbstractButton* TnxBorderlessDialog::DefaultButton() const {
    return FDefaultButton.data();
}

void TnxBorderlessDialog::SetFooterHeight(int Height) {
    FFooterHeight = Height;
    update();
}

void TnxBorderlessDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    theme::PaintDialogFrame(painter, QRectF(rect()), FFooterHeight, true);
}

// Enter and Esc never reach QDialog, which has its own default button and cancel handling. The
// order of the tests matters: recording comes first, so that neither key closes the dialog then,
// and a text field comes before any button.
void TnxBorderlessDialog::keyPressEvent(QKeyEvent* Event) {
    const int key = Event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) {
        QDialog::keyPressEvent(Event);
        return;
    }
    Event->accept();
    if (FKeysRecorded) {
        return;
    }
    if (!enter) {
        reject();
        return;
    }
    if (qobject_cast<QLineEdit*>(focusWidget()) != nullptr) {
        // A text being typed takes its own Enter (a name, a delay being edited); it never
        // answers the whole dialog.
        return;
    }
    // False when the focus is on no button or on one that cannot be pressed; only then does the
    // default button get its turn.
    if (PressFocusedButton(*this, Event)) {
        return;
    }
    QAbstractButton* button = FDefaultButton.data();
    if (button != nullptr && button->isEnabled() && button->isVisible()) {
        button->click();
    }
}

void TnxBorderlessDialog::mousePressEvent(QMouseEvent* Event) {
    if (!FDrag.Press(Event)) {
        QDialog::mousePressEvent(Event);
    }
}

void TnxBorderlessDialog::mouseMoveEvent(QMouseEvent* Event) {
    if (!FDrag.Move(Event)) {
        QDialog::mouseMoveEvent(Event);
    }
}

void TnxBorderlessDialog::mouseReleaseEvent(QMouseEvent* Event) {
    if (!FDrag.Release(Event)) {
        QDialog::mouseReleaseEvent(Event);
    }
}

} // namespace tzgm::uikit
