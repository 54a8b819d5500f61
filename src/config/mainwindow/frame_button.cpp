#include "config/mainwindow/frame_button.h"

#include <QPainter>
#include <QPainterPath>

namespace tzgm::config {
namespace {

const QColor kText(0xE6, 0xE8, 0xEC);
const QColor kTextSecondary(0x9A, 0xA1, 0xAD);
const QColor kTextDisabled(0x5A, 0x60, 0x6B);
const QColor kPanel(0x1C, 0x1F, 0x26);
const QColor kBorder(0x2A, 0x2E, 0x37);
const QColor kAccent(0x00, 0xC2, 0xFF);
const QColor kHot(0x26, 0x2A, 0x33);
const QColor kPressed(0x0E, 0x10, 0x14);
const QColor kCloseHot(0xE0, 0x4B, 0x4B);

} // namespace

FrameButton::FrameButton(Kind kind, const QString& objectName, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
    setObjectName(objectName);
    setCheckable(kind == Kind::Tab);
    setFocusPolicy(kind == Kind::Text ? Qt::TabFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QSize FrameButton::sizeHint() const {
    switch (kind_) {
    case Kind::Minimise:
    case Kind::Close:
        return {28, 24};
    case Kind::Tab:
        return {150, 34};
    case Kind::Text:
        break;
    }
    return {84, 32};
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
    const bool down = isDown() || (kind_ == Kind::Tab && isChecked());
    const bool hot = enabled && hot_ && !down;

    if (kind_ == Kind::Minimise || kind_ == Kind::Close) {
        if (hot || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kind_ == Kind::Close ? kCloseHot : kHot);
            p.drawRoundedRect(r, 4, 4);
        }
        p.setPen(QPen(enabled ? kText : kTextDisabled, 1.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = r.center();
        if (kind_ == Kind::Minimise) {
            p.drawLine(QPointF(c.x() - 5, c.y() + 4), QPointF(c.x() + 5, c.y() + 4));
        } else {
            p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
            p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
        }
        return;
    }

    if (kind_ == Kind::Tab) {
        p.setPen(Qt::NoPen);
        p.setBrush(hot ? kHot : Qt::transparent);
        p.drawRoundedRect(r, 6, 6);
        if (down) {
            p.setBrush(kAccent);
            p.drawRoundedRect(QRectF(r.left() + 12, r.bottom() - 3, r.width() - 24, 3), 1.5, 1.5);
        }
    } else {
        p.setPen(QPen(down && enabled ? kAccent : kBorder, 1));
        p.setBrush(!enabled ? kPanel.darker(115) : down ? kPressed : hot ? kHot : kPanel);
        p.drawRoundedRect(r, 6, 6);
    }
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(kind_ == Kind::Tab ? 13 : 12);
    f.setLetterSpacing(QFont::AbsoluteSpacing, kind_ == Kind::Tab ? 1.0 : 0.5);
    p.setFont(f);
    p.setPen(!enabled ? kTextDisabled : (kind_ == Kind::Tab && !down) ? kTextSecondary : kText);
    p.drawText(r, Qt::AlignCenter, text());
}

} // namespace tzgm::config
