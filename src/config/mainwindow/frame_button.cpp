/*
 * Draws the minimise and close buttons as line glyphs over a surface that appears when they are
 * hot or pressed. Enter and leave events keep hot_ and ask for a repaint; the paint event combines
 * it with the pressed and enabled states. What a click does is left to the code that connects to
 * the button.
 */
#include "config/mainwindow/frame_button.h"

#include "uikit/theme/theme.h"

#include <QPainter>

namespace tzgm::config {
namespace {

// Closing is the one action here that ends something: its hot surface says so.
const QColor kCloseHot(0xE0, 0x4B, 0x4B);

} // namespace

FrameButton::FrameButton(Kind kind, const QString& objectName, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
    setObjectName(objectName);
    // A click leaves the keyboard focus on the control being edited.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize FrameButton::sizeHint() const {
    return {28, 24};
}

void FrameButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FrameButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FrameButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    if (enabled && (hot_ || isDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(kind_ == Kind::Close ? kCloseHot : uikit::theme::HotSurface());
        p.drawRoundedRect(r, 4, 4);
    }
    p.setPen(QPen(enabled ? uikit::theme::Text() : uikit::theme::TextDisabled(), 1.5, Qt::SolidLine,
                  Qt::RoundCap));
    // At the hinted size of 28 by 24 the centre is (14, 12), so both glyphs run from x = 9 to 19.
    const QPointF c = r.center();
    if (kind_ == Kind::Minimise) {
        p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
    } else {
        p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
        p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
    }
}

} // namespace tzgm::config
