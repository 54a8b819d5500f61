#pragma once
// TvgImage: a picture on a form (a background, an icon), drawn stretched or fitted. An SVG of
// the skin is rendered for the size and pixel ratio it is shown at, so it stays crisp.
#include <QImage>
#include <QString>
#include <QWidget>

namespace tzgm::uikit {

class TvgImage : public QWidget {
    Q_OBJECT
public:
    enum class WrapMode { Stretch, Fit };

    explicit TvgImage(QWidget* Parent = nullptr);
    TvgImage(const QString& ObjectName, QWidget* Parent);

    void SetSvg(const QString& Resource);
    QString Svg() const { return FSvg; }
    void SetImage(const QImage& Picture);
    QImage Image() const { return FImage; }
    void SetWrapMode(WrapMode Mode);
    WrapMode Wrap() const { return FWrap; }

    // What the widget shows at its size and pixel ratio (the SVG rendered, or the picture).
    QImage Rendered() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FSvg;
    QImage FImage;
    WrapMode FWrap = WrapMode::Stretch;
};

} // namespace tzgm::uikit
