// Every text the screens draw stands out from what lies under it: a contrast ratio of at least
// 4.5:1, computed from the theme's colours for each text and background pair the controls,
// menus, dialogs and style sheets use.
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_params.h"
#include "uikit/theme/contrast.h"
#include "uikit/theme/theme.h"

#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;
using theme::ContrastRatio;

TEST(Contrast, RatioFollowsTheGuidelinesFormula) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_EQ(theme::Composite(QColor::fromRgba(0x80FFFFFF), Qt::black).red(), 128);
}

struct Pair {
    const char* where;
    QColor text;
    QColor background;
};

// The window's colours under every translucent surface.
QColor OnWindow(const QColor& surface) {
    return theme::Composite(surface, theme::WindowTop());
}

TEST(Contrast, EveryTextOfTheThemeIsReadableOnItsBackground) {
    using namespace theme;
    const ButtonFace normal = ButtonFaceOf(ControlState::Normal);
    const ButtonFace hot = ButtonFaceOf(ControlState::Hot);
    const ButtonFace pressed = ButtonFaceOf(ControlState::Pressed);
    const ButtonFace disabled = ButtonFaceOf(ControlState::Disabled);
    const Pair pairs[] = {
        // Windows, pages and panels.
        {"text on the window's top", Text(), WindowTop()},
        {"text on the window's bottom", Text(), WindowBottom()},
        {"secondary text on the window (version, hints)", TextSecondary(), WindowBottom()},
        {"text on a panel", Text(), Panel()},
        {"secondary text on a panel", TextSecondary(), Panel()},
        {"disabled text on a panel (a DPI stage switched off)", TextDisabled(), Panel()},
        {"disabled text on a dimmed page button", TextDisabled(), Panel().darker(120)},
        {"disabled text on the window", TextDisabled(), WindowBottom()},
        {"accent text on the window (headings, the macro manager's title)", Accent(),
         WindowBottom()},
        {"accent text on a panel (a chosen tab)", Accent(), Panel()},
        {"warning title on a dialog", Warning(), WindowBottom()},
        {"text on the hot surface", Text(), HotSurface()},
        {"text on the pressed surface (line edits, number boxes)", Text(), PressedSurface()},
        {"disabled text on the pressed surface (a disabled list)", TextDisabled(),
         PressedSurface()},
        {"accent text on a chosen list row", Accent(), SelectedSurface()},
        {"dark text on the accent (chosen drop-down entry)", PressedSurface(), Accent()},
        {"tool tip", Text(), Panel()},
        // The suite's button style, at both ends of each face's gradient.
        {"button caption, top of the face", normal.text, normal.top},
        {"button caption, bottom of the face", normal.text, normal.bottom},
        {"hot button caption, top", hot.text, hot.top},
        {"hot button caption, bottom", hot.text, hot.bottom},
        {"pressed button caption, top", pressed.text, pressed.top},
        {"pressed button caption, bottom", pressed.text, pressed.bottom},
        {"disabled button caption", disabled.text, disabled.top},
        // The forms' own colours that text sits on.
        {"assignment button caption (the form's grey)", QColor::fromRgba(0xFFB6B5B5), Panel()},
        {"assignment button under the pointer (black on the accent)", Qt::black, Accent()},
        {"text on the Layerkey options' green", Text(), QColor(0x02, 0x61, 0x22)},
        {"text on the Layerkey options' black", Text(), Qt::black},
    };
    for (const Pair& p : pairs) {
        EXPECT_GE(ContrastRatio(p.text, OnWindow(p.background)), theme::kMinimumTextContrast)
            << p.where << ": " << p.text.name().toStdString() << " on "
            << p.background.name(QColor::HexArgb).toStdString();
    }
}

TEST(Contrast, DisabledTextStaysApartFromNormalText) {
    // Readable, yet plainly not the text of a control that takes a click.
    EXPECT_GT(ContrastRatio(theme::Text(), theme::TextDisabled()), 2.0);
}

TEST(Contrast, MenuRowsKeepTheirCaptionReadableOnEveryHighlight) {
    // The parameter sets the programs give their menus (as the forms store them) and the
    // kit's own look; a row's text keeps its colour where it reads and turns dark or light
    // where it would not.
    struct Look {
        const char* menu;
        QColor background, normal, over, down, font;
    };
    const Look looks[] = {
        {"button functions (the form's colours)", QColor::fromRgba(0xFA1F1F1F), Qt::transparent,
         QColor::fromRgba(0xB4FFFFFF), QColor::fromRgba(0xFA858585), QColor::fromRgba(0xFFDEDEDE)},
        {"button functions (the palette)", QColor::fromRgba(0xFA1F1F1F), Qt::transparent,
         theme::HotSurface(), theme::PressedSurface(), QColor::fromRgba(0xFFDEDEDE)},
        {"memory slots and options", theme::Panel(), Qt::transparent, theme::HotSurface(),
         theme::PressedSurface(), theme::Text()},
        {"macro manager's mouse events", QColor::fromRgba(0xE2414141), Qt::black,
         QColor(0x1E, 0xA0, 0x3C), QColor::fromRgba(0xFF0093AA), Qt::white},
        {"parameters as created", Qt::black, Qt::black, Qt::black, Qt::black, Qt::black},
    };
    using H = TnxMenuBox::Highlight;
    for (const Look& l : looks) {
        TMenuParams params;
        params.BGFill = l.background;
        params.ItemNormalFill = l.normal;
        params.ItemOverFill = l.over;
        params.ItemDownFill = l.down;
        const TMenuParams* kitLook = nullptr;
        for (const TMenuParams* look : {static_cast<const TMenuParams*>(&params), kitLook}) {
            const QColor font = look ? l.font : theme::Text();
            for (H h : {H::None, H::Normal, H::Hover, H::Pressed}) {
                const QColor under = RowBackground(look, RowFill(look, h));
                const QColor ink = theme::ReadableInk(font, under);
                EXPECT_GE(ContrastRatio(ink, under), theme::kMinimumTextContrast)
                    << l.menu << (look ? "" : " (kit look)") << ", highlight "
                    << static_cast<int>(h);
            }
        }
    }
}

} // namespace
} // namespace tzgm::test
