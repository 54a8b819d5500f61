#pragma once
// The look of both programs in one place: colours, type, corner radii and the artwork
// helpers. Controls ask here instead of holding colours of their own, so the suite keeps one
// face.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QApplication;
class QPainter;

namespace tzgm::uikit::theme {

// Palette.
QColor WindowTop();
QColor WindowBottom();
QColor Panel();
QColor Border();
QColor Text();
QColor TextSecondary();
QColor TextDisabled();
QColor Accent();
QColor AccentGlow(); // the accent at 35 % opacity
QColor Warning();
QColor HotSurface();
QColor PressedSurface();
// A chosen row of a list: the accent, dimmed, under accent text.
QColor SelectedSurface();

// The states every control draws, and the faces of the suite's button style in them (a
// vertical gradient from top to bottom, and the edge around it).
enum class ControlState { Normal, Hot, Pressed, Disabled };
struct ButtonFace {
    QColor top;
    QColor bottom;
    QColor edge;
    QColor text;
};
ButtonFace ButtonFaceOf(ControlState state);

constexpr int kCornerRadius = 6;
constexpr int kGlowWidth = 7;

// The face for Latin and CJK text alike, at a pixel size (the sizes of the forms are pixels).
QFont UiFont(int pixelSize, bool bold = false);
// A form's own family name ("Tahoma", "Arial", a CJK face) mapped to the suite's face; the
// look is ours, the size and weight are the form's.
QFont FormFont(const QString& family, int pixelSize, bool bold = false);
// Same face with tabular figures, for numbers that change (DPI, rates, delays).
QFont NumberFont(int pixelSize, bool bold = false);

// An SVG of the skin rendered at a logical size for a device-pixel ratio; cached.
QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio);
// The size an SVG of the skin is drawn for (its view box).
QSize SvgNaturalSize(const QString& resource);
// The same as an image (for the button skinning, which cuts pictures).
QImage SvgImage(const QString& resource, QSize logicalSize, qreal devicePixelRatio);

// Drawing pieces shared by the controls.
void PaintWindowBackground(QPainter& painter, const QRectF& rect);
void PaintPanel(QPainter& painter, const QRectF& rect, qreal radius = kCornerRadius);
// A dialog's frame: its background (unless the dialog paints its own), the accent along its
// top, its border and, when footerHeight is not 0, the band at the bottom behind its buttons.
void PaintDialogFrame(QPainter& painter, const QRectF& rect, int footerHeight, bool background);
// The soft accent glow around a shape, drawn outside rect.
void PaintGlow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour);
// A rounded box with a 1 px edge (none when edge is transparent) and a fill that runs from top
// to bottom (one colour when both are the same), drawn with antialiasing. Such a box is
// drawn once per colours and device-pixel ratio (and height, for a running fill) and then
// copied, its plain middle stretched to the size asked for: rasterising antialiased rounded
// outlines for every control at every paint costs more than the rest of the window's
// painting.
void PaintRoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& edge,
                     const QColor& fillTop, const QColor& fillBottom);

// Style (the kit's indicators), focus ring, palette, default font and tool-tip look for the
// application.
void ApplyTo(QApplication& app);

} // namespace tzgm::uikit::theme
