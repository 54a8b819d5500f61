/*
 * Shows either an SVG resource or a ready image, stretched over the widget or fitted into it. Each
 * setter drops the other source, so at most one is held, and asks for a repaint; paintEvent looks
 * for the SVG first.
 */
#include "uikit/controls/image_view.h"

#include "uikit/theme/theme.h"

#include <QPainter>

namespace tzgm::uikit {

TvgImage::TvgImage(QWidget* Parent) : QWidget(Parent) {}

TvgImage::TvgImage(const QString& ObjectName, QWidget* Parent) : TvgImage(Parent) {
    setObjectName(ObjectName);
}

void TvgImage::SetSvg(const QString& Resource) {
    FSvg = Resource;
    FImage = QImage();
    update();
}

void TvgImage::SetImage(const QImage& Picture) {
    FImage = Picture;
    FSvg.clear();
    update();
}

void TvgImage::SetWrapMode(WrapMode Mode) {
    FWrap = Mode;
    update();
}

QImage TvgImage::Rendered() const {
    if (!FSvg.isEmpty()) {
        return theme::SvgImage(FSvg, size(), devicePixelRatioF());
    }
    return FImage;
}

void TvgImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!FSvg.isEmpty()) {
        QRect target = rect();
        const QSize natural = theme::SvgNaturalSize(FSvg);
        // Fit keeps the proportions and centres the result: a 100 x 50 drawing in a 200 x 200
        // widget becomes 200 x 100, placed 50 down. A drawing without a natural size has no
        // proportions to keep and fills the widget.
        if (FWrap == WrapMode::Fit && !natural.isEmpty()) {
            const QSize s = natural.scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        }
        // Rendered at the target's own size, so the drawing is not scaled again afterwards.
        const QPixmap pixmap = theme::SvgPixmap(FSvg, target.size(), devicePixelRatioF());
        painter.drawPixmap(target.topLeft(), pixmap);
        return;
    }
    if (FImage.isNull()) {
        return;
    }
    QRectF target(rect());
    if (FWrap == WrapMode::Fit) {
        const QSizeF s = FImage.deviceIndependentSize().scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(s.width() / 2, s.height() / 2), s);
    }
    painter.drawImage(target, FImage);
}

} // namespace tzgm::uikit
