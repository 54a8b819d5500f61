#include "config/pages/mouse_top_view.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tzgm::config {

namespace {

const QString kTopView = QStringLiteral(":/skin/mouse_top.svg");

} // namespace

MouseTopView::MouseTopView(QWidget* Parent)
    : QWidget(Parent), FRenderer(std::make_unique<QSvgRenderer>(kTopView)) {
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

void MouseTopView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FRenderer->render(&painter, FittedRect());
}

} // namespace tzgm::config
