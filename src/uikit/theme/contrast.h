#pragma once
// Readability of text: the contrast ratio of two colours as the accessibility guidelines
// define it (1 to 21), and the choice of an ink that stays readable on a given fill.
#include <QColor>

namespace tzgm::uikit::theme {

// Text must reach this ratio against its background.
inline constexpr double kMinimumTextContrast = 4.5;

// The relative luminance of an opaque colour (0 black to 1 white).
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05) of the two colours, each taken as opaque.
double ContrastRatio(const QColor& a, const QColor& b);
// top painted over below (below taken as opaque): what the eye sees.
QColor Composite(const QColor& top, const QColor& below);
// preferred where it is readable on background; otherwise whichever of the suite's light and
// dark text reads better there (a light row highlight under light text turns the text dark).
QColor ReadableInk(const QColor& preferred, const QColor& background);

} // namespace tzgm::uikit::theme
