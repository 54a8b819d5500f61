/*
 * Shows the SVG mouse drawing, fitted to the widget with its proportions kept, and converts places
 * on the drawing to the parent's coordinates. The member renderer serves only for measuring; the
 * pixels come from RenderPicture, either ahead of time after the first resize or during a paint,
 * and are kept in FPicture. The conversions use the current position and size, so set the geometry
 * before asking for them.
 */
#include "config/pages/mouse_top_view.h"

#include "config/pages/page_services.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSvgRenderer>

namespace tzgm::config {

namespace {

const QString kTopView = QStringLiteral(":/skin/mouse_top.svg");

// The drawing at `fitted` in a transparent picture of a widget's size. A renderer of its own:
// this also runs on another thread.
QImage RenderPicture(QSize size, qreal dpr, QRectF fitted) {
    // The image is sized in device pixels, 183 by 289 at ratio 2 giving 366 by 578; setting the
    // ratio before painting lets `fitted` stay in widget units.
    QImage picture(size * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(0);
    QSvgRenderer renderer(kTopView);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, fitted);
    return picture;
}

} // namespace

MouseTopView::MouseTopView(QWidget* Parent, PageStartupWork* Work)
    : QWidget(Parent), FRenderer(std::make_unique<QSvgRenderer>(kTopView)), FWork(Work) {
    setObjectName(QStringLiteral("ImageMouse"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

MouseTopView::~MouseTopView() = default;

QSizeF MouseTopView::NaturalSize() const {
    return FRenderer->viewBoxF().size();
}

QRectF MouseTopView::FittedRect() const {
    const QSizeF natural = NaturalSize();
    if (natural.isEmpty()) {
        return {};
    }
    // The smaller scale wins and the spare room is halved: a 100 by 200 drawing in 183 by 289
    // becomes 144.5 by 289, starting at x 19.25.
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

QPointF MouseTopView::MapToParent(QPointF ViewPoint) const {
    const QRectF fitted = FittedRect();
    const QRectF box = FRenderer->viewBoxF();
    if (box.isEmpty()) {
        return pos();
    }
    const qreal scale = fitted.width() / box.width();
    return QPointF(pos()) + fitted.topLeft() + (ViewPoint - box.topLeft()) * scale;
}

QRectF MouseTopView::ButtonBounds(const QString& Element) const {
    if (!FRenderer->elementExists(Element)) {
        return {};
    }
    const QRectF bounds = FRenderer->boundsOnElement(Element);
    return {MapToParent(bounds.topLeft()), MapToParent(bounds.bottomRight())};
}

void MouseTopView::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // Drawn while the rest of the window is built, ready for its first paint; once, as the
    // window starts.
    if (FWork != nullptr && !size().isEmpty()) {
        // The size, ratio and rectangle are captured by value, so the other thread never touches
        // the widget.
        FPending =
            FWork->DrawAhead([size = size(), dpr = devicePixelRatioF(), fitted = FittedRect()] {
                return RenderPicture(size, dpr, fitted);
            });
        FWork = nullptr;
    }
}

void MouseTopView::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (FPending.valid()) {
        // This waits if the drawing is not finished yet.
        FPicture = FPending.get();
    }
    // A new size or pixel ratio since the picture was made, or no picture yet, means drawing it
    // now.
    if (FPicture.deviceIndependentSize() != QSizeF(size()) || FPicture.devicePixelRatio() != dpr) {
        FPicture = RenderPicture(size(), dpr, FittedRect());
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), FPicture);
}

} // namespace tzgm::config
