// A caption laid out once and drawn from its layout has exactly the pixels QPainter::drawText
// gives it, elided or not, wherever it lies in its rectangle.
#include "uikit/theme/single_line.h"
#include "uikit/theme/theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

// Paints the same caption in two ways and demands identical pixels. Drawn hands a painter with a
// fixed pen and the given font to a callback, on a fresh Ground each time, so the callback is the
// only difference between two pictures. The first test crosses texts, flags and rectangles with
// three sizes and two weights, 756 comparisons in all; the second compares measured widths.
QImage Ground() {
    QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1C, 0x1F, 0x26));
    return image;
}

template <typename Paint> QImage Drawn(const QFont& font, Paint paint) {
    QImage image = Ground();
    QPainter painter(&image);
    painter.setPen(QColor(0xE6, 0xE8, 0xEC));
    painter.setFont(font);
    paint(painter);
    return image;
}

// The last text has a line break: Qt::TextSingleLine makes drawText treat it as a space, and the
// laid-out line has to agree.
const char* const kTexts[] = {"OK",         "Right Click", "Fire Key(Multi-Click)",
                              "×2 · 60 ms", "配置 #1",     "Restore Defaults",
                              "two\nlines"};
// The last entry names no vertical alignment, so its text lies at the top of the rectangle.
const int kFlags[] = {Qt::AlignCenter | Qt::TextSingleLine,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      Qt::AlignHCenter | Qt::TextSingleLine};
// Wide and narrow (the text elided, or reaching past a rectangle too low for it), of even and
// odd heights, on whole and half pixels.
const QRectF kRects[] = {QRectF(6, 8, 200, 36),    QRectF(6, 3, 200, 21),
                         QRectF(6, 8.5, 200, 26),  QRectF(6, 2, 200, 33),
                         QRectF(6.5, 8.5, 61, 27), QRectF(10.25, 4, 90.5, 9)};

TEST(ThemeSingleLine, AnElidedLineHasThePixelsOfTheElidedTextDrawn) {
    for (const bool bold : {false, true}) {
        for (const int size : {9, 11, 13}) {
            const QFont font = theme::UiFont(size, bold);
            for (const char* raw : kTexts) {
                const QString text = QString::fromUtf8(raw);
                for (const int flags : kFlags) {
                    for (const QRectF& rect : kRects) {
                        // The reference elides first, to the rectangle's width, and then draws
                        // what is left.
                        const QImage expected = Drawn(font, [&](QPainter& p) {
                            p.drawText(
                                rect, flags,
                                QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
                        });
                        // DrawElidedLine gets the full text and has to arrive at the same elision
                        // by itself.
                        const QImage drawn = Drawn(font, [&](QPainter& p) {
                            theme::DrawElidedLine(p, rect, flags, text, Qt::ElideRight);
                        });
                        EXPECT_EQ(drawn, expected)
                            << raw << " size " << size << " bold " << bold << " flags " << flags
                            << " in " << rect.x() << "," << rect.y() << " " << rect.width();
                    }
                }
            }
        }
    }
}

TEST(ThemeSingleLine, ALineMeasuresAsTheFontMetricsDo) {
    for (const char* raw : kTexts) {
        const QString text = QString::fromUtf8(raw);
        const QFont font = theme::UiFont(12, true);
        // Compared without a tolerance: a width off by a fraction could move a centred caption.
        EXPECT_EQ(theme::SingleLine(text, font, Qt::LeftToRight).Width(),
                  QFontMetricsF(font).horizontalAdvance(text))
            << raw;
    }
}

} // namespace
} // namespace tzgm::test
