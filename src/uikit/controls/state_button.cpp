/*
 * A push button that paints itself in layers: a picture or the theme's style as the face, then the
 * caption, then a glyph. The setters and the hover events store a value and ask for a repaint;
 * paintEvent then derives the state anew through CurrentState, so no state is stored that could go
 * stale. The style's drawing is a free function that needs no button, only a painter, a rectangle
 * and a state.
 */
#include "uikit/controls/state_button.h"

#include "uikit/theme/single_line.h"
#include "uikit/theme/theme.h"

#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace tzgm::uikit {

TvgBitmapStateButton::TvgBitmapStateButton(QWidget* Parent) : QAbstractButton(Parent) {
    // Tab reaches every button; a click does not take the focus from where the user types.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFont(theme::UiFont(12, true));
    setCursor(Qt::PointingHandCursor);
    // Connected in the constructor, so it runs before the handlers a form connects later: those
    // find the dialog already finished when a modal result is set.
    connect(this, &QAbstractButton::clicked, this, &TvgBitmapStateButton::Clicked);
}

TvgBitmapStateButton::TvgBitmapStateButton(const QString& ObjectName, const QString& Text,
                                           QWidget* Parent)
    : TvgBitmapStateButton(Parent) {
    setObjectName(ObjectName);
    setText(Text);
}

void TvgBitmapStateButton::SetBitmap(const QImage& Picture) {
    FBitmap = Picture;
    update();
}
void TvgBitmapStateButton::SetBitmapHot(const QImage& Picture) {
    FBitmapHot = Picture;
    update();
}
void TvgBitmapStateButton::SetBitmapDown(const QImage& Picture) {
    FBitmapDown = Picture;
    update();
}
void TvgBitmapStateButton::SetBitmapDisabled(const QImage& Picture) {
    FBitmapDisabled = Picture;
    update();
}

void TvgBitmapStateButton::SetDefault(bool Value) {
    FDefault = Value;
    update();
}

void TvgBitmapStateButton::SetGlyph(Glyph Value) {
    FGlyph = Value;
    if (Value == Glyph::Close || Value == Glyph::Minimise) {
        // The title glyphs are for the pointer; the keyboard has Esc.
        setFocusPolicy(Qt::NoFocus);
    }
    update();
}

void TvgBitmapStateButton::SetTextColor(const QColor& Colour) {
    FTextColor = Colour;
    update();
}

TvgBitmapStateButton::State TvgBitmapStateButton::CurrentState() const {
    // The order sets the precedence: disabled hides everything else, and pressed wins over hot. A
    // checked button counts as pressed, which keeps a switch looking down after the mouse is
    // released.
    if (!isEnabled()) {
        return State::Disabled;
    }
    if (isDown() || isChecked()) {
        return State::Down;
    }
    return FHot ? State::Hot : State::Normal;
}

QSize TvgBitmapStateButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Leaves 16 pixels on each side of the text and 7 above and below: a caption 60 wide and 15
    // high asks for 92 x 29.
    return {metrics.horizontalAdvance(text()) + 32, metrics.height() + 14};
}

void TvgBitmapStateButton::enterEvent(QEnterEvent* Event) {
    FHot = true;
    update();
    QAbstractButton::enterEvent(Event);
}

void TvgBitmapStateButton::leaveEvent(QEvent* Event) {
    FHot = false;
    update();
    QAbstractButton::leaveEvent(Event);
}

void TvgBitmapStateButton::Clicked() {
    // 0 means that the button does not close anything. With another value the click ends the
    // dialog only when the button's window is a QDialog; elsewhere it has no effect here.
    if (FModalResult == 0) {
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window())) {
        dialog->done(FModalResult);
    }
}

theme::ControlState ControlStateOf(TvgBitmapStateButton::State State) {
    using S = TvgBitmapStateButton::State;
    // Without a default label the compiler can warn when a new state is not handled. Disabled
    // leaves by the break, so that the last return covers every path.
    switch (State) {
    case S::Normal:
        return theme::ControlState::Normal;
    case S::Hot:
        return theme::ControlState::Hot;
    case S::Down:
        return theme::ControlState::Pressed;
    case S::Disabled:
        break;
    }
    return theme::ControlState::Disabled;
}

void PaintStateButtonStyle(QPainter& Painter, const QRectF& Rect, TvgBitmapStateButton::State State,
                           bool Default) {
    using S = TvgBitmapStateButton::State;
    // Saved and restored because the painter belongs to the caller, and the pen and render hint
    // changed here would affect what it draws next, such as the caption.
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = Rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = theme::kCornerRadius;
    const theme::ButtonFace face = theme::ButtonFaceOf(ControlStateOf(State));
    QColor edge = face.edge;
    // The accent edge marks the default button at rest only; when hot or pressed, the line below
    // takes over as the accent.
    if (Default && State == S::Normal) {
        edge = theme::Accent();
        edge.setAlphaF(0.6f);
    }
    theme::PaintRoundedBox(Painter, r, radius, edge, face.top, face.bottom);
    if (State == S::Hot || State == S::Down) {
        // The accent line along the bottom edge says "active" without a glow inside the window.
        QColor line = theme::Accent();
        line.setAlphaF(State == S::Down ? 0.9f : 0.55f);
        Painter.setPen(QPen(line, 2, Qt::SolidLine, Qt::RoundCap));
        // Drawn 2 wide and centred 1.5 above the edge's path, the line sits just inside the
        // border: for a button 30 high it covers 27 to 29, and the border the last pixel. The ends
        // stop short by the radius to stay clear of the round corners.
        Painter.drawLine(QPointF(r.left() + radius, r.bottom() - 1.5),
                         QPointF(r.right() - radius, r.bottom() - 1.5));
    }
    Painter.restore();
}

void TvgBitmapStateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const State state = CurrentState();
    const QImage* picture = nullptr;
    switch (state) {
    case State::Normal:
        picture = &FBitmap;
        break;
    case State::Hot:
        // A state without its own picture borrows the normal one. The style is drawn only when
        // that is missing as well, so setting the normal picture alone is enough for all four
        // states.
        picture = FBitmapHot.isNull() ? &FBitmap : &FBitmapHot;
        break;
    case State::Down:
        picture = FBitmapDown.isNull() ? &FBitmap : &FBitmapDown;
        break;
    case State::Disabled:
        picture = FBitmapDisabled.isNull() ? &FBitmap : &FBitmapDisabled;
        break;
    }
    if (picture && !picture->isNull()) {
        // Only the borrowed normal picture is dimmed, as it would otherwise look enabled; a
        // picture made for the disabled state is drawn as it is. The opacity goes back to 1.0
        // before the caption, which has its own disabled colour.
        if (state == State::Disabled && FBitmapDisabled.isNull()) {
            painter.setOpacity(0.45);
        }
        painter.drawImage(QRectF(rect()), *picture);
        painter.setOpacity(1.0);
    } else {
        PaintStateButtonStyle(painter, QRectF(rect()), state, FDefault);
    }
    if (!text().isEmpty()) {
        const theme::ButtonFace face = theme::ButtonFaceOf(ControlStateOf(state));
        QColor colour = FTextColor.isValid() ? FTextColor : face.text;
        // A form's own colour gives way here, so a disabled caption looks disabled whatever colour
        // was set.
        if (state == State::Disabled) {
            colour = face.text;
        }
        painter.setPen(colour);
        painter.setFont(font());
        // Keeps 4 pixels free at each side. When pressed, the area is one pixel taller at the
        // bottom, which lowers its centre, and the caption with it, by half a pixel.
        const QRect area = rect().adjusted(4, 0, -4, state == State::Down ? 1 : 0);
        theme::DrawElidedLine(painter, QRectF(area), Qt::AlignCenter | Qt::TextSingleLine, text(),
                              Qt::ElideRight);
    }
    if (FGlyph != Glyph::None) {
        PaintGlyph(painter);
    }
}

void TvgBitmapStateButton::PaintGlyph(QPainter& Painter) const {
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(isEnabled() ? theme::Text() : theme::TextDisabled(), 1.5));
    const QPointF centre = QRectF(rect()).center();
    // A 9 x 9 box around the middle, in which all glyphs are drawn: on a 40 x 20 button it runs
    // from (15.5, 5.5) to (24.5, 14.5).
    const QRectF box(centre - QPointF(4.5, 4.5), QSizeF(9, 9));
    switch (FGlyph) {
    case Glyph::Check:
        // The tick shows only while the button is checked, with a thicker accent pen in place of
        // the one set above. It runs from the left side down to a low point and up to the top
        // right corner of the box.
        if (isChecked()) {
            Painter.setPen(QPen(isEnabled() ? theme::Accent() : theme::TextDisabled(), 2));
            Painter.drawPolyline(QPolygonF{box.topLeft() + QPointF(0, 5),
                                           box.topLeft() + QPointF(3.5, 8.5), box.topRight()});
        }
        break;
    case Glyph::Close:
        Painter.drawLine(box.topLeft(), box.bottomRight());
        Painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case Glyph::Minimise:
        Painter.drawLine(box.bottomLeft(), box.bottomRight());
        break;
    case Glyph::None:
        break;
    }
}

} // namespace tzgm::uikit
