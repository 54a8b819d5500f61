/*
 * Measures how well two colours can be told apart and picks text colours by it. ContrastRatio
 * rests on RelativeLuminance, and ReadableInk on ContrastRatio. Alpha is ignored in the measuring,
 * so a translucent colour has to go through Composite first.
 */
#include "uikit/theme/contrast.h"

#include "uikit/theme/theme.h"

#include <algorithm>
#include <cmath>

namespace tzgm::uikit::theme {

namespace {

// Undoes the sRGB transfer curve, because luminance is a weighted sum of linear light, not of
// stored channel values.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Composite(const QColor& top, const QColor& below) {
    const QColor t = top.toRgb();
    const QColor b = below.toRgb();
    const double a = t.alphaF();
    const auto mix = [a](double over, double under) { return over * a + under * (1.0 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(t.redF(), b.redF())),
                            static_cast<float>(mix(t.greenF(), b.greenF())),
                            static_cast<float>(mix(t.blueF(), b.blueF())));
}

QColor ReadableInk(const QColor& preferred, const QColor& background) {
    if (ContrastRatio(preferred, background) >= kMinimumTextContrast) {
        return preferred;
    }
    const QColor light = Text();
    const QColor dark = PressedSurface();
    // A tie goes to the light text; the winner is returned even if it stays below the minimum.
    return ContrastRatio(light, background) >= ContrastRatio(dark, background) ? light : dark;
}

} // namespace tzgm::uikit::theme
