// The kept pictures of boxes and glows: whatever the size, a box copied from its picture (its
// middle stretched for a large one) has exactly the pixels of the box drawn whole.
#include "uikit/theme/theme.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

struct BoxCase {
    const char* name;
    QRectF rect;
    bool gradient;
};

// Sizes below and above the stretching, whole and half-pixel places, and a page's panel.
const BoxCase kBoxes[] = {
    {"small", QRectF(20, 20, 24, 18), false},
    {"button", QRectF(20, 20, 96, 30), false},
    {"half pixel", QRectF(20.5, 20.5, 139, 27), false},
    {"fractional size", QRectF(20, 20.5, 100.5, 41.25), false},
    {"panel", QRectF(10.5, 10.5, 760, 380), false},
    {"button with gradient", QRectF(20, 20, 96, 30), true},
    {"tall with gradient", QRectF(20.5, 20, 200, 150), true},
};

QImage Transparent() {
    QImage image(800, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

// What a box is: the outline and fill drawn once, antialiased, on a transparent picture.
QImage DrawnWhole(const BoxCase& box, const QColor& edge, const QColor& top, const QColor& bottom) {
    QImage image = Transparent();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, 1));
    if (box.gradient) {
        QLinearGradient fill(box.rect.topLeft(), box.rect.bottomLeft());
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        p.setBrush(fill);
    } else {
        p.setBrush(top);
    }
    p.drawRoundedRect(box.rect, theme::kCornerRadius, theme::kCornerRadius);
    return image;
}

TEST(ThemeBoxes, ACopiedBoxHasThePixelsOfTheBoxDrawnWhole) {
    const QColor edge(0x3A, 0x40, 0x4C);
    const QColor top(0x24, 0x28, 0x30);
    const QColor bottom(0x1A, 0x1D, 0x23);
    for (const BoxCase& box : kBoxes) {
        QPixmapCache::clear();
        const QColor end = box.gradient ? bottom : top;
        // Twice: once made, once taken from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            QImage copied = Transparent();
            {
                QPainter p(&copied);
                p.setRenderHint(QPainter::Antialiasing);
                theme::PaintRoundedBox(p, box.rect, theme::kCornerRadius, edge, top, end);
            }
            EXPECT_EQ(copied, DrawnWhole(box, edge, top, end)) << box.name << ", pass " << pass;
        }
    }
}

TEST(ThemeBoxes, ACopiedGlowHasThePixelsOfTheGlowDrawnWhole) {
    const QColor glow(0x2E, 0xC4, 0xB6, 0x90);
    for (const BoxCase& box : kBoxes) {
        QPixmapCache::clear();
        QImage copied = Transparent();
        {
            QPainter p(&copied);
            theme::PaintGlow(p, box.rect, theme::kCornerRadius, glow);
        }
        // The glow drawn whole: rings fading outwards.
        QImage whole = Transparent();
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            for (int i = theme::kGlowWidth; i >= 1; --i) {
                QColor c = glow;
                c.setAlphaF(glow.alphaF() * (1.0f - float(i) / float(theme::kGlowWidth + 1)) *
                            0.45f);
                p.setPen(QPen(c, 1.0));
                const qreal d = i - 0.5;
                p.drawRoundedRect(box.rect.adjusted(-d, -d, d, d), theme::kCornerRadius + d,
                                  theme::kCornerRadius + d);
            }
        }
        EXPECT_EQ(copied, whole) << box.name;
    }
}

} // namespace
} // namespace tzgm::test
