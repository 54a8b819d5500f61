#pragma once
// The mouse of the main page seen from above, drawn from the skin's top view, and where on it
// each physical button lies, so that the assignment buttons' leader lines can end on them.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <future>
#include <memory>

class QSvgRenderer;

namespace tzgm::config {

class PageStartupWork;

class MouseTopView : public QWidget {
public:
    // With Work, the drawing at the widget's first size is drawn ahead on its thread.
    explicit MouseTopView(QWidget* Parent = nullptr, PageStartupWork* Work = nullptr);
    ~MouseTopView() override;

    // The drawing's own units (its view box), 240 x 380.
    QSizeF NaturalSize() const;
    // A point of the drawing in the parent's coordinates, the drawing fitted into the widget.
    QPointF MapToParent(QPointF ViewPoint) const;
    // The bounds of one of the drawing's buttons ("button-left", "button-wheel", ...) in the
    // parent's coordinates; empty when the drawing has no such button.
    QRectF ButtonBounds(const QString& Element) const;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Where the view box lies in the widget.
    QRectF FittedRect() const;

    std::unique_ptr<QSvgRenderer> FRenderer;
    // The drawing at the widget's size, drawn once per size and pixel ratio; the first one
    // ahead by FWork when there is one.
    QImage FPicture;
    PageStartupWork* FWork = nullptr;
    std::future<QImage> FPending;
};

} // namespace tzgm::config
