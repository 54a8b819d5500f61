#pragma once
// The suite's drawing of the platform's small controls that the forms use as they are (radio
// buttons, check boxes): a light ring or box on the dark surfaces, the accent when chosen;
// and the tooltips' look. Everything else is the base style's.
#include <QPalette>
#include <QProxyStyle>

#include <vector>

namespace tzgm::uikit::theme {

class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes the base style's look for the rest (Fusion, which draws the palette's colours).
    KitStyle();

    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget = nullptr) const override;
    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                            QPainter* Painter, const QWidget* Widget = nullptr) const override;
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option = nullptr,
                    const QWidget* Widget = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QWidget* Widget) override;

private:
    // One palette object for each set of colours the sliders are drawn in. The base style keeps
    // its pictures of a slider's groove and handle under the palette's identity, and a widget
    // with a palette of its own gets an identity of its own: sliders of equal colours would each
    // draw them anew.
    QPalette SharedPalette(const QPalette& Colours) const;
    mutable std::vector<QPalette> FSharedPalettes;
};

// The indicators, for the style and for controls that draw one themselves.
void PaintRadioIndicator(QPainter& Painter, const QRectF& Rect, bool Checked, bool Hot,
                         bool Enabled);
void PaintCheckIndicator(QPainter& Painter, const QRectF& Rect, bool Checked, bool Hot,
                         bool Enabled);

} // namespace tzgm::uikit::theme
