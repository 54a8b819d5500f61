// The kit's radio buttons and check boxes can be found on the dark surfaces: a light ring or
// box around every one, the accent inside the chosen one.
#include "uikit/theme/contrast.h"
#include "uikit/theme/kit_style.h"
#include "uikit/theme/theme.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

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

} // namespace
} // namespace tzgm::test
