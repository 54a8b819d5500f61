/*
 * Draws one text inside the widget's rectangle, with a font that may be reduced until the text
 * fits. The setters store a value and request a repaint; paintEvent then asks FittedFont for the
 * font, and FittedFont runs FitFont again only when its key has changed.
 */
#include "uikit/controls/text_label.h"

#include "uikit/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace tzgm::uikit {

TvgLabel::TvgLabel(QWidget* Parent) : QWidget(Parent) {}

TvgLabel::TvgLabel(const QString& ObjectName, const QString& Text, QWidget* Parent)
    : TvgLabel(Parent) {
    setObjectName(ObjectName);
    FText = Text;
}

void TvgLabel::SetText(const QString& Text) {
    FText = Text;
    update();
}

void TvgLabel::SetAlignment(Qt::Alignment Alignment) {
    FAlignment = Alignment;
    update();
}

void TvgLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    update();
}

void TvgLabel::SetTextColor(const QColor& Colour) {
    FColor = Colour;
    update();
}

void TvgLabel::SetMinimumPixelSize(int PixelSize) {
    FMinimumPixelSize = PixelSize;
    update();
}

void TvgLabel::SetLetterSpacing(qreal Pixels) {
    FLetterSpacing = Pixels;
    update();
}

bool TvgLabel::Fits(const QFont& Font) const {
    const QFontMetrics metrics(Font);
    // These flags must stay the same as those in paintEvent, or the size measured here is not the
    // size drawn.
    const int flags = (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine) | int(FAlignment);
    const QRect needed = metrics.boundingRect(rect(), flags, FText);
    return needed.width() <= width() && needed.height() <= height();
}

QFont TvgLabel::FittedFont() const {
    // The key holds what FitFont and Fits read. A new setting that affects the fit must be added
    // to it, or the old font stays in use.
    FitKey key{FText, size(), font(), FAlignment, FWordWrap, FMinimumPixelSize, FLetterSpacing};
    if (FFitKey != key) {
        FFitted = FitFont();
        FFitKey = std::move(key);
    }
    return FFitted;
}

QFont TvgLabel::FitFont() const {
    QFont f = font();
    if (FLetterSpacing != 0) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, FLetterSpacing);
    }
    // pixelSize() is -1 for a font set in points, so such a font keeps its size.
    if (FMinimumPixelSize <= 0 || f.pixelSize() <= 0) {
        return f;
    }
    // The first size that fits is taken, and at the minimum the loop ends even if the text is
    // still too large. From 21 pixels with a minimum of 14 there are at most seven steps.
    while (f.pixelSize() > FMinimumPixelSize && !Fits(f)) {
        f.setPixelSize(f.pixelSize() - 1);
    }
    return f;
}

void TvgLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(FittedFont());
    // An invalid colour, which FColor is until one is set, selects the theme's colours; a colour
    // that was set is also used while the label is disabled.
    painter.setPen(FColor.isValid() ? FColor
                                    : (isEnabled() ? theme::Text() : theme::TextDisabled()));
    const int flags = (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine) | int(FAlignment);
    painter.drawText(rect(), flags, FText);
}

} // namespace tzgm::uikit
