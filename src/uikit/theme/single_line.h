#pragma once
// One line of a control's text, laid out once to be measured and drawn: measuring it with
// QFontMetricsF and then drawing it with QPainter::drawText shapes the text each time, and a
// window's first paint pays for every shaping of every caption.
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace tzgm::uikit::theme {

class SingleLine {
public:
    // Laid out for painters of `Direction` (a painter on a widget takes the widget's, one on a
    // picture the application's, which may be automatic).
    SingleLine(const QString& Text, const QFont& Font, Qt::LayoutDirection Direction);
    SingleLine(SingleLine&&) noexcept;
    SingleLine& operator=(SingleLine&&) noexcept;
    ~SingleLine();

    // What QFontMetricsF(font).horizontalAdvance(text) gives.
    qreal Width() const { return FWidth; }
    // Draws the line as painter.drawText(rect, flags, text) draws it, the painter's font and
    // layout direction being this line's; `flags` is an alignment with Qt::TextSingleLine.
    void Draw(QPainter& Painter, const QRectF& Rect, int Flags) const;

private:
    QString FText;
    Qt::LayoutDirection FDirection;
    // Absent for a text the painter would change before laying it out (line breaks, tabs):
    // such a text is measured and drawn by the painter's own calls.
    std::unique_ptr<QTextLayout> FLayout;
    qreal FWidth = 0;
};

// Draws `text` in the painter's font into `rect` as
//   painter.drawText(rect, flags, QFontMetricsF(painter.font()).elidedText(text, mode, width))
// draws it, `flags` being an alignment with Qt::TextSingleLine and `width` rect's width: a text
// that fits is shaped once.
void DrawElidedLine(QPainter& Painter, const QRectF& Rect, int Flags, const QString& Text,
                    Qt::TextElideMode Mode);

} // namespace tzgm::uikit::theme
