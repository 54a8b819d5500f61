#include "uikit/theme/single_line.h"

#include <QFontMetricsF>
#include <QTextLine>

#include <algorithm>

namespace tzgm::uikit::theme {

namespace {

// Characters QPainter::drawText replaces before it lays a line out.
bool IsPlainLine(const QString& text) {
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c);
    });
}

// The flags and the painter under which the line is placed as QPainter::drawText places it
// (a right-to-left painter would mirror the alignment).
bool PlacedAsThePainterPlacesIt(const QPainter& painter, int flags, Qt::LayoutDirection laidOut) {
    const int allowed = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter |
                        Qt::AlignAbsolute | Qt::TextSingleLine;
    return (flags & Qt::TextSingleLine) != 0 && (flags & ~allowed) == 0 &&
           painter.transform().type() <= QTransform::TxTranslate &&
           painter.layoutDirection() == laidOut && laidOut != Qt::RightToLeft;
}

} // namespace

SingleLine::SingleLine(const QString& Text, const QFont& Font, Qt::LayoutDirection Direction)
    : FText(Text), FDirection(Direction) {
    if (Text.isEmpty() || !IsPlainLine(Text)) {
        FWidth = QFontMetricsF(Font).horizontalAdvance(Text);
        return;
    }
    // Laid out as the painter lays out one line: left aligned in a line of unbounded width,
    // the alignment applied when it is placed.
    FLayout = std::make_unique<QTextLayout>(Text, Font);
    QTextOption option;
    option.setTextDirection(Direction);
    option.setAlignment(Qt::AlignLeft);
    FLayout->setTextOption(option);
    FLayout->setCacheEnabled(true);
    FLayout->beginLayout();
    QTextLine line = FLayout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    FLayout->endLayout();
    FWidth = line.horizontalAdvance();
}

SingleLine::SingleLine(SingleLine&&) noexcept = default;
SingleLine& SingleLine::operator=(SingleLine&&) noexcept = default;
SingleLine::~SingleLine() = default;

void SingleLine::Draw(QPainter& Painter, const QRectF& Rect, int Flags) const {
    if (!FLayout || FLayout->lineCount() != 1 ||
        !PlacedAsThePainterPlacesIt(Painter, Flags, FDirection)) {
        Painter.drawText(Rect, Flags, FText);
        return;
    }
    const QTextLine line = FLayout->lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const qreal width = line.naturalTextWidth();
    qreal yoff = 0;
    if (Flags & Qt::AlignVCenter) {
        yoff = (Rect.height() - height) / 2;
    }
    qreal boundsOff = 0;
    qreal xoff = 0;
    if (Flags & Qt::AlignHCenter) {
        boundsOff = (Rect.width() - width) / 2;
        xoff = (Rect.width() - FWidth) / 2;
    }
    // Clipped to the rectangle only when the text reaches past it, as the painter does.
    const bool clip = !Rect.contains(QRectF(Rect.x() + boundsOff, Rect.y() + yoff, width, height));
    if (clip) {
        Painter.save();
        Painter.setClipRect(Rect, Qt::IntersectClip);
    }
    line.draw(&Painter, QPointF(Rect.x() + xoff, Rect.y() + yoff));
    if (clip) {
        Painter.restore();
    }
}

void DrawElidedLine(QPainter& Painter, const QRectF& Rect, int Flags, const QString& Text,
                    Qt::TextElideMode Mode) {
    const SingleLine whole(Text, Painter.font(), Painter.layoutDirection());
    // Near the edge the elision's own measure decides.
    if (whole.Width() <= Rect.width() - 0.5) {
        whole.Draw(Painter, Rect, Flags);
        return;
    }
    Painter.drawText(Rect, Flags,
                     QFontMetricsF(Painter.font()).elidedText(Text, Mode, Rect.width()));
}

} // namespace tzgm::uikit::theme
