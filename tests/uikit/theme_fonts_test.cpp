// The suite's faces: a bold caption is visibly heavier than a plain one in every script the
// screens show, the CJK fallback face included (it has no bold cut of its own).
#include "uikit/theme/theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

// How much ink a line of text leaves: the sum of the coverage of every pixel.
double Ink(const QFont& font, const QString& text) {
    QImage image(400, 60, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            ink += 255 - line[x];
        }
    }
    return ink;
}

bool HasCjkFace() {
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("WenQuanYi Micro Hei")) ||
           families.contains(QStringLiteral("Noto Sans CJK SC"));
}

TEST(ThemeFonts, BoldCaptionsAreHeavierInEveryScript) {
    struct Case {
        const char* what;
        QString text;
        bool cjk;
    };
    const Case cases[] = {
        {"Latin heading", QStringLiteral("MAIN SETTING"), false},
        {"Simplified Chinese tab", QStringLiteral("主要设置"), true},
        {"Simplified Chinese heading", QStringLiteral("游戏配置"), true},
        {"Traditional Chinese heading", QStringLiteral("遊戲設定"), true},
    };
    for (const Case& c : cases) {
        if (c.cjk && !HasCjkFace()) {
            continue;
        }
        for (int size : {12, 13, 15}) {
            const double plain = Ink(theme::UiFont(size), c.text);
            const double bold = Ink(theme::UiFont(size, true), c.text);
            ASSERT_GT(plain, 0) << c.what;
            // A heavier weight that the face cannot show leaves the ink where it was.
            EXPECT_GT(bold / plain, 1.12) << c.what << " at " << size << " px";
        }
    }
}

} // namespace
} // namespace tzgm::test
