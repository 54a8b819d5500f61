#include "uikit/theme/kit_style.h"

#include "uikit/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace tzgm::uikit::theme {

namespace {

constexpr int kIndicatorSize = 16;
// The tooltip's frame: a border and the padding inside it, across and down.
constexpr int kTipBorder = 1;
constexpr int kTipPaddingX = 6;
constexpr int kTipPaddingY = 4;

// The ring of a radio and the edge of a check box: light enough to find on every surface.
QColor IndicatorEdge(bool Checked, bool Hot, bool Enabled) {
    if (!Enabled) {
        return TextDisabled();
    }
    if (Checked) {
        return Accent();
    }
    return Hot ? Text() : TextSecondary();
}

// The same colours, brush by brush in every group; what sets such palettes apart is only their
// identity.
bool SameColours(const QPalette& A, const QPalette& B) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (A.brush(group, r) != B.brush(group, r)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void PaintRadioIndicator(QPainter& Painter, const QRectF& Rect, bool Checked, bool Hot,
                         bool Enabled) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(Rect.width(), Rect.height());
    const QRectF ring(Rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    Painter.setPen(QPen(IndicatorEdge(Checked, Hot, Enabled), 1.6));
    Painter.setBrush(PressedSurface());
    Painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (Checked) {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Enabled ? Accent() : TextDisabled());
        const qreal dot = side * 0.22;
        Painter.drawEllipse(ring.center(), dot, dot);
    }
    Painter.restore();
}

void PaintCheckIndicator(QPainter& Painter, const QRectF& Rect, bool Checked, bool Hot,
                         bool Enabled) {
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(Rect.width(), Rect.height());
    const QRectF box = QRectF(Rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side))
                           .adjusted(1, 1, -1, -1);
    const QColor fill = !Checked ? PressedSurface() : (Enabled ? Accent() : TextDisabled());
    Painter.setPen(QPen(IndicatorEdge(Checked, Hot, Enabled), 1.6));
    Painter.setBrush(fill);
    Painter.drawRoundedRect(box, 3, 3);
    if (Checked) {
        // Dark on the accent, as all text and marks on it are.
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.22, box.center().y());
        tick.lineTo(box.left() + side * 0.42, box.bottom() - side * 0.25);
        tick.lineTo(box.right() - side * 0.2, box.top() + side * 0.25);
        Painter.setPen(QPen(PressedSurface(), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawPath(tick);
    }
    Painter.restore();
}

void KitStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option,
                             QPainter* Painter, const QWidget* Widget) const {
    const bool checked = Option->state & State_On;
    const bool hot = Option->state & State_MouseOver;
    const bool enabled = Option->state & State_Enabled;
    switch (Element) {
    case PE_IndicatorRadioButton:
        PaintRadioIndicator(*Painter, QRectF(Option->rect), checked, hot, enabled);
        return;
    case PE_IndicatorCheckBox:
        PaintCheckIndicator(*Painter, QRectF(Option->rect), checked, hot, enabled);
        return;
    case PE_PanelTipLabel:
        // The panel colour with a one-pixel border, drawn here rather than by a style sheet: one
        // set on the application would put every widget of every window through the
        // style-sheet machinery, in building, showing and painting alike.
        Painter->fillRect(Option->rect, Panel());
        Painter->setPen(QPen(Border(), 1));
        Painter->setBrush(Qt::NoBrush);
        Painter->drawRect(Option->rect.adjusted(0, 0, -1, -1));
        return;
    case PE_FrameFocusRect:
        // The kit's focus ring marks the control that has the keyboard; a dotted frame inside
        // it would only repeat it.
        return;
    default:
        QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    }
}

void KitStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                  QPainter* Painter, const QWidget* Widget) const {
    if (Control == CC_Slider) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(Option)) {
            QStyleOptionSlider shared(*slider);
            shared.palette = SharedPalette(slider->palette);
            // The group (active, inactive, disabled) the colours are taken from is the option's.
            shared.palette.setCurrentColorGroup(slider->palette.currentColorGroup());
            QProxyStyle::drawComplexControl(Control, &shared, Painter, Widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
}

QPalette KitStyle::SharedPalette(const QPalette& Colours) const {
    for (const QPalette& p : FSharedPalettes) {
        if (SameColours(p, Colours)) {
            return p;
        }
    }
    // The suite has a handful; a program that made palettes without end keeps its own.
    constexpr std::size_t kMostKept = 16;
    if (FSharedPalettes.size() >= kMostKept) {
        return Colours;
    }
    FSharedPalettes.push_back(Colours);
    return FSharedPalettes.back();
}

int KitStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option,
                          const QWidget* Widget) const {
    switch (Metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kIndicatorSize;
    case PM_ToolTipLabelFrameWidth:
        return kTipBorder + kTipPaddingX;
    default:
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
}

void KitStyle::polish(QWidget* Widget) {
    QProxyStyle::polish(Widget);
    // The tooltip's border and its padding of 4 and 6 pixels, around the margin the tooltip
    // takes from PM_ToolTipLabelFrameWidth.
    if (Widget->inherits("QTipLabel")) {
        Widget->setContentsMargins(kTipBorder + kTipPaddingX, kTipBorder + kTipPaddingY,
                                   kTipBorder + kTipPaddingX, kTipBorder + kTipPaddingY);
    }
}

} // namespace tzgm::uikit::theme
