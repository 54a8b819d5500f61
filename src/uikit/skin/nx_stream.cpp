/*
 * Cuts pictures of a whole button group into one bitmap per button. Setting ActiveNX to False runs
 * ApplySkin, which relates the picture's width to the bound widget's and then has CutButtonBitmap
 * cut each direct child button's part out of the normal, pressed and hot picture. The pictures and
 * the bound widget must therefore be set first, and the group laid out, since the cuts follow the
 * buttons' geometry at that moment.
 */
#include "uikit/skin/nx_stream.h"

#include "uikit/controls/state_button.h"
#include "uikit/skin/busy_cursor.h"

#include <QPainter>

#include <cmath>

namespace tzgm::uikit {

TNXStream::TNXStream(QObject* Owner) : QObject(Owner) {}

void TNXStream::SetActiveNX(bool Value) {
    if (!Value && FActiveNX) {
        ApplySkin();
    }
    // Back to True whatever was passed, so that each later False skins again.
    FActiveNX = true;
}

void TNXStream::ApplySkin() {
    QWidget* bound = FBoundComponent;
    if (!bound) {
        return;
    }
    BusyCursorScope busy;
    FBoundComponentWidth = bound->width();
    FNXBackgroundBitmapWidth = 0;
    // The first picture present sets the rate for all three, in its own pixels: 600 over a group
    // 300 wide gives 2.
    for (const QImage* picture : {&FBitmap, &FBitmapDown, &FBitmapHot}) {
        if (!picture->isNull() && picture->width() > 0) {
            FNXBackgroundBitmapWidth = picture->width();
            break;
        }
    }
    FNXRate = 1;
    if (FBoundComponentWidth > 0 && FNXBackgroundBitmapWidth > 0) {
        FNXRate = FNXBackgroundBitmapWidth / FBoundComponentWidth;
        if (FNXRate == 0) {
            FNXRate = 1;
        }
    }
    for (QObject* child : bound->children()) {
        auto* button = qobject_cast<TvgBitmapStateButton*>(child);
        if (!button || button->parent() != bound) {
            continue;
        }
        const QImage normal = CutButtonBitmap(button, FBitmap);
        const QImage down = CutButtonBitmap(button, FBitmapDown);
        const QImage hot = CutButtonBitmap(button, FBitmapHot);
        // A missing picture yields an empty cut, and the button then keeps the bitmap it had.
        auto usable = [](const QImage& cut) {
            return cut.deviceIndependentSize().width() > 1 &&
                   cut.deviceIndependentSize().height() > 1;
        };
        if (usable(normal)) {
            button->SetBitmap(normal);
        }
        if (usable(down)) {
            button->SetBitmapDown(down);
        }
        if (usable(hot)) {
            button->SetBitmapHot(hot);
        }
    }
}

QImage TNXStream::CutButtonBitmap(QWidget* Button, const QImage& Picture) const {
    if (Picture.isNull() || !qobject_cast<TvgBitmapStateButton*>(Button)) {
        return {};
    }
    const QRectF r = QRectF(Button->geometry());
    // From group coordinates to picture pixels: at rate 2, a button at (10, 20) of 80 x 30 takes
    // (20, 40) of 160 x 60.
    const QRectF s(r.left() * FNXRate, r.top() * FNXRate, r.width() * FNXRate,
                   r.height() * FNXRate);
    // The cut has the button's own size; a picture drawn for a higher pixel ratio keeps it.
    const qreal dpr = Picture.devicePixelRatio() > 0 ? Picture.devicePixelRatio() : 1.0;
    const int w = static_cast<int>(std::trunc(r.width()));
    const int h = static_cast<int>(std::trunc(r.height()));
    if (w <= 0 || h <= 0) {
        return {};
    }
    QImage cut(qRound(w * dpr), qRound(h * dpr), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QImage source = Picture;
        source.setDevicePixelRatio(1.0);
        painter.drawImage(QRectF(0, 0, cut.width(), cut.height()), source, s);
    }
    // Set only after the painter has ended: earlier, it would scale the painter's coordinates,
    // which count in pixels here.
    cut.setDevicePixelRatio(dpr);
    return cut;
}

} // namespace tzgm::uikit
