// The kit's radio buttons and check boxes can be found on the dark surfaces: a light ring or
// box around every one, the accent inside the chosen one. Tooltips keep the look they had.
#include "uikit/theme/contrast.h"
#include "uikit/theme/kit_style.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

struct Indicator {
    QColor centre;
    QColor edge; // the lightest colour on the indicator's outline
};

// Draws the button on a panel and reads its indicator.
template <typename Button> Indicator Read(Button& button, QStyle::SubElement element) {
    button.resize(120, 24);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(theme::Panel());
    button.render(&image, {}, {}, QWidget::DrawChildren);
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect box = button.style()->subElementRect(element, &option, &button);
    Indicator read{image.pixelColor(box.center()), theme::Panel()};
    const QPoint c = box.center();
    const int r = box.width() / 2;
    for (const QPoint& p : {QPoint(c.x() - r + 1, c.y()), QPoint(c.x() + r - 1, c.y()),
                            QPoint(c.x(), c.y() - r + 1), QPoint(c.x(), c.y() + r - 1)}) {
        const QColor colour = image.pixelColor(p);
        if (theme::RelativeLuminance(colour) > theme::RelativeLuminance(read.edge)) {
            read.edge = colour;
        }
    }
    return read;
}

bool IsAccent(const QColor& c) {
    return theme::ContrastRatio(c, theme::Accent()) < 1.3 && c.blue() > c.red() + 100;
}

TEST(KitStyle, RadiosAndCheckBoxesShowARingAndTheAccentWhenChosen) {
    auto style = std::make_unique<theme::KitStyle>();
    struct Case {
        const char* what;
        bool radio;
        bool checked;
        bool enabled;
    };
    const Case cases[] = {
        {"radio", true, false, true},           {"chosen radio", true, true, true},
        {"disabled radio", true, false, false}, {"check box", false, false, true},
        {"checked box", false, true, true},
    };
    for (const Case& c : cases) {
        Indicator read;
        if (c.radio) {
            QRadioButton button(QStringLiteral("500Hz"));
            button.setStyle(style.get());
            button.setChecked(c.checked);
            button.setEnabled(c.enabled);
            read = Read(button, QStyle::SE_RadioButtonIndicator);
        } else {
            QCheckBox button(QStringLiteral("Group 2"));
            button.setStyle(style.get());
            button.setChecked(c.checked);
            button.setEnabled(c.enabled);
            read = Read(button, QStyle::SE_CheckBoxIndicator);
        }
        // The outline stands out from the panel as a control's mark must (3:1).
        EXPECT_GE(theme::ContrastRatio(read.edge, theme::Panel()), 3.0)
            << c.what << ": " << read.edge.name().toStdString();
        EXPECT_EQ(IsAccent(read.centre), c.checked && c.enabled)
            << c.what << ": " << read.centre.name().toStdString();
    }
}

// The tooltip shown for a widget, as drawn, once it is gone again.
QImage ShownToolTip(QWidget& Anchor, const QString& Text) {
    QToolTip::showText(Anchor.mapToGlobal(QPoint(10, 10)), Text, &Anchor);
    QImage shot;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            shot = window->grab().toImage();
        }
    }
    QToolTip::hideText();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shot;
}

// The tooltip keeps the look a style sheet for the whole application gave it: the panel colour,
// a one-pixel border, and the text padded 4 pixels down and 6 across inside the border, past
// the label's own margin.
TEST(KitStyle, ATooltipHasItsBorderAndPadding) {
    theme::ApplyTo(*qApp);
    QWidget anchor;
    anchor.resize(100, 40);
    anchor.show();
    const QImage tip = ShownToolTip(anchor, QStringLiteral("#FF26A2EA"));
    ASSERT_FALSE(tip.isNull());
    const QRect all = tip.rect();
    for (const QPoint& edge : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight(),
                               QPoint(all.center().x(), 0), QPoint(0, all.center().y())}) {
        EXPECT_EQ(tip.pixelColor(edge).rgb(), theme::Border().rgb()) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(tip.pixelColor(1, 1).rgb(), theme::Panel().rgb());
    // The text's ink: every pixel that is not the panel or the border.
    QRect ink;
    for (int y = 1; y < tip.height() - 1; ++y) {
        for (int x = 1; x < tip.width() - 1; ++x) {
            if (tip.pixelColor(x, y).rgb() != theme::Panel().rgb()) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    // Border, padding, and the margin of 8 Qt gives a tooltip's label (1 and the frame width
    // the style reports, border and padding).
    const int margin = 1 + 1 + 6;
    EXPECT_GE(ink.left(), 1 + 6 + margin);
    EXPECT_GE(all.right() - ink.right(), 1 + 6 + margin);
    EXPECT_GE(ink.top(), 1 + 4 + margin);
    EXPECT_GE(all.bottom() - ink.bottom(), 1 + 4 + margin);
    // Centred: the padding is the same on both sides.
    EXPECT_LE(std::abs(ink.left() - (all.right() - ink.right())), 2);
}

// A slider with a palette of its own, as the pages make them: darker fill and handle when off.
QImage DrawnSlider(QStyle* Style, bool Enabled, int Value) {
    QSlider slider(Qt::Horizontal);
    slider.setStyle(Style);
    slider.setRange(0, 10);
    slider.setValue(Value);
    QPalette palette = slider.palette();
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x54, 0x5C));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0x1A, 0x1D, 0x22));
    slider.setPalette(palette);
    slider.setEnabled(Enabled);
    slider.resize(300, 24);
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    slider.render(&image);
    return image;
}

// Sliders of equal colours share the base style's pictures of groove and handle, and each is
// still drawn in its own state: on, off, and on again after an off one.
TEST(KitStyle, SlidersLookAsTheBaseStyleDrawsThemInEveryState) {
    theme::ApplyTo(*qApp);
    auto kit = std::make_unique<theme::KitStyle>();
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const bool enabled : {true, false, true}) {
        for (const int value : {3, 8}) {
            const QImage drawn = DrawnSlider(kit.get(), enabled, value);
            EXPECT_EQ(drawn, DrawnSlider(base.get(), enabled, value))
                << (enabled ? "on" : "off") << ", value " << value;
        }
    }
}

} // namespace
} // namespace tzgm::test
