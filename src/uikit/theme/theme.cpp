#include "uikit/theme/theme.h"

#include "uikit/theme/focus_ring.h"
#include "uikit/theme/kit_style.h"

#include <QApplication>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <functional>

// The skin is compiled into a static library, whose resource registration the linker would
// drop; registering it on first use keeps it.
static void InitSkinResources() {
    Q_INIT_RESOURCE(skin);
}

namespace tzgm::uikit::theme {

QColor WindowTop() {
    return QColor(0x12, 0x14, 0x18);
}
QColor WindowBottom() {
    return QColor(0x18, 0x1B, 0x21);
}
QColor Panel() {
    return QColor(0x1C, 0x1F, 0x26);
}
QColor Border() {
    return QColor(0x2A, 0x2E, 0x37);
}
QColor Text() {
    return QColor(0xE6, 0xE8, 0xEC);
}
QColor TextSecondary() {
    return QColor(0x9A, 0xA1, 0xAD);
}
QColor TextDisabled() {
    // Dimmer than the secondary text, yet readable on every surface a disabled control shows.
    return QColor(0x85, 0x8B, 0x96);
}
QColor Accent() {
    return QColor(0x00, 0xC2, 0xFF);
}
QColor AccentGlow() {
    QColor c = Accent();
    c.setAlphaF(0.35f);
    return c;
}
QColor Warning() {
    return QColor(0xFF, 0xB0, 0x20);
}
QColor HotSurface() {
    return QColor(0x26, 0x2A, 0x33);
}
QColor PressedSurface() {
    return QColor(0x0E, 0x10, 0x14);
}
QColor SelectedSurface() {
    return QColor(0x00, 0x38, 0x4A);
}

ButtonFace ButtonFaceOf(ControlState state) {
    switch (state) {
    case ControlState::Normal:
        return {QColor(0x2B, 0x30, 0x3A), QColor(0x22, 0x26, 0x2E), QColor(0x3A, 0x40, 0x4C),
                Text()};
    case ControlState::Hot:
        return {QColor(0x30, 0x37, 0x43), QColor(0x26, 0x2B, 0x34), Accent(), Text()};
    case ControlState::Pressed:
        return {PressedSurface(), QColor(0x12, 0x15, 0x1A), Accent(), Accent()};
    case ControlState::Disabled:
        break;
    }
    return {QColor(0x1E, 0x21, 0x28), QColor(0x1E, 0x21, 0x28), Border(), TextDisabled()};
}

namespace {

// Inter for Latin text; the CJK faces are fallbacks the font engine uses per glyph.
const QStringList& Families() {
    static const QStringList families{QStringLiteral("Inter"),
                                      QStringLiteral("WenQuanYi Micro Hei"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Noto Sans CJK TC"),
                                      QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("sans-serif")};
    return families;
}

} // namespace

QFont UiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(Families());
    font.setPixelSize(qMax(1, pixelSize));
    // Bold, not a lighter cut: the CJK faces have one weight, and the font engine draws them
    // heavier only for a bold request, so a semi-bold Chinese heading would read as plain text.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont FormFont(const QString& family, int pixelSize, bool bold) {
    // The forms name their faces (Tahoma, Arial, a CJK face) per control; all of them map to
    // the suite's one face, keeping only the size and weight the form gives.
    Q_UNUSED(family);
    return UiFont(pixelSize, bold);
}

QFont NumberFont(int pixelSize, bool bold) {
    // Inter's figures are tabular by default in its UI cuts; Qt 6.4 cannot switch the feature.
    return UiFont(pixelSize, bold);
}

namespace {

QSvgRenderer& Renderer(const QString& resource) {
    static const bool registered = (InitSkinResources(), true);
    Q_UNUSED(registered);
    static QHash<QString, QSharedPointer<QSvgRenderer>> renderers;
    auto& renderer = renderers[resource];
    if (!renderer) {
        renderer = QSharedPointer<QSvgRenderer>::create(resource);
    }
    return *renderer;
}

} // namespace

QSize SvgNaturalSize(const QString& resource) {
    return Renderer(resource).defaultSize();
}

QImage SvgImage(const QString& resource, QSize logicalSize, qreal devicePixelRatio) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize pixels(qMax(0, qRound(logicalSize.width() * dpr)),
                       qMax(0, qRound(logicalSize.height() * dpr)));
    if (pixels.isEmpty()) {
        return {};
    }
    QSvgRenderer& renderer = Renderer(resource);
    if (!renderer.isValid()) {
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

QPixmap SvgPixmap(const QString& resource, QSize logicalSize, qreal devicePixelRatio) {
    static QCache<QString, QPixmap> cache(64);
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(resource)
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(devicePixelRatio);
    if (QPixmap* hit = cache.object(key)) {
        return *hit;
    }
    QPixmap pixmap = QPixmap::fromImage(SvgImage(resource, logicalSize, devicePixelRatio));
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

void PaintWindowBackground(QPainter& painter, const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, WindowTop());
    gradient.setColorAt(1, WindowBottom());
    painter.fillRect(rect, gradient);
}

void PaintPanel(QPainter& painter, const QRectF& rect, qreal radius) {
    PaintRoundedBox(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, Border(), Panel(),
                    Panel());
}

namespace {

// Buttons and the like; a page's panel is larger.
constexpr qreal kLargestCachedArea = 64 * 1024;

// How many whole pixels a box of this length can lose for its kept picture and still hold its
// two corners (each reaching `corner` into the box) and a plain stretch between them.
int SpareLength(qreal length, qreal corner) {
    const qreal shortest = 2 * corner + 3;
    return length > shortest + 1 ? int(std::floor(length - shortest)) : 0;
}

// Copies a picture into the painter at `origin`, its middle column drawn `spareX` pixels wider
// and its middle row `spareY` pixels taller: nine pieces, the stretched ones repeating one
// line of pixels. Along an axis that is not stretched, the outer pieces are plain copies and go
// in one each; the middle ones stay apart, as a piece of one pixel is drawn as a fill of its
// colour, not as a stretched copy.
void DrawStretched(QPainter& painter, const QPointF& origin, const QPixmap& picture, int spareX,
                   int spareY) {
    const int w = picture.width();
    const int h = picture.height();
    const int midX = w / 2;
    const int midY = h / 2;
    // Source and target spans per axis: before the middle line, the middle line stretched,
    // after it.
    const int sx[4] = {0, midX, midX + 1, w};
    const int tx[4] = {0, midX, midX + 1 + spareX, w + spareX};
    const int sy[4] = {0, midY, midY + 1, h};
    const int ty[4] = {0, midY, midY + 1 + spareY, h + spareY};
    const auto piece = [&](int column, int row, int columns, int rows) {
        const QRectF source(sx[column], sy[row], sx[column + columns] - sx[column],
                            sy[row + rows] - sy[row]);
        const QRectF target(origin + QPointF(tx[column], ty[row]),
                            QSizeF(tx[column + columns] - tx[column], ty[row + rows] - ty[row]));
        if (!source.isEmpty()) {
            painter.drawPixmap(target, picture, source);
        }
    };
    if (spareX == 0 || spareY == 0) {
        // Counted along the stretched axis: the outer pieces whole across the other one, the
        // middle one in three.
        const bool columnsStretched = spareY == 0;
        const auto place = [&](int along, int across, int alongCount, int acrossCount) {
            if (columnsStretched) {
                piece(along, across, alongCount, acrossCount);
            } else {
                piece(across, along, acrossCount, alongCount);
            }
        };
        place(0, 0, 1, 3);
        place(1, 0, 1, 1);
        place(1, 1, 1, 1);
        place(1, 2, 1, 1);
        place(2, 0, 1, 3);
        return;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            piece(column, row, 1, 1);
        }
    }
}

// Draws into a transparent picture covering rect's pixels whatever paint draws at rect's
// place, keeping rect's position within its first pixel, and copies that picture into the
// painter; the picture is kept under key (with the device-pixel ratio, that position and its
// size).
// Past its corners (`corner` from each side) every column of such a drawing is the same, and
// so is every row when `rowsRepeat`: the picture is then made of the box shrunk to little more
// than its corners and copied with its middle stretched back, pixel for pixel the same as
// drawing it whole, and one picture serves a box of any size.
void PaintThroughCache(QPainter& painter, const QRectF& rect, qreal margin, qreal corner,
                       bool rowsRepeat, const QString& key,
                       const std::function<void(QPainter&, const QRectF&)>& paint) {
    const QPaintDevice* device = painter.device();
    const qreal dpr = device ? device->devicePixelRatioF() : 1.0;
    const bool translated = painter.transform().type() <= QTransform::TxTranslate;
    // Whole pixels only: at another pixel ratio a logical pixel is not a line of pixels.
    const int spareX = translated && dpr == 1.0 ? SpareLength(rect.width(), corner) : 0;
    const int spareY =
        translated && dpr == 1.0 && rowsRepeat ? SpareLength(rect.height(), corner) : 0;
    const QRectF kept(rect.topLeft(), rect.size() - QSizeF(spareX, spareY));
    const QRectF outer = kept.adjusted(-margin, -margin, margin, margin);
    const QPointF origin(std::floor(outer.left()), std::floor(outer.top()));
    const QPointF offset = outer.topLeft() - origin;
    const QSize logical(int(std::ceil(offset.x() + outer.width())),
                        int(std::ceil(offset.y() + outer.height())));
    const QString fullKey = key + QStringLiteral("|%1|%2|%3|%4|%5")
                                      .arg(dpr)
                                      .arg(offset.x())
                                      .arg(offset.y())
                                      .arg(kept.width())
                                      .arg(kept.height());
    // Large boxes that cannot be stretched (at another pixel ratio) are few, and a kept
    // picture of one would cost a megabyte: they are drawn directly.
    const bool small = outer.width() * outer.height() <= kLargestCachedArea;
    if (small && translated) {
        QPixmap picture;
        if (!QPixmapCache::find(fullKey, &picture)) {
            // Drawn in the format it is kept in, so that nothing is converted on the way.
            QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(0);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p, QRectF(offset + QPointF(margin, margin), kept.size()));
            p.end();
            picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
            QPixmapCache::insert(fullKey, picture);
        }
        if (spareX == 0 && spareY == 0) {
            painter.drawPixmap(origin, picture);
        } else {
            DrawStretched(painter, origin, picture, spareX, spareY);
        }
    } else {
        // Large, scaled or turned: drawn directly (a copy of a turned box would blur).
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, rect);
        painter.restore();
    }
}

QString ColourKey(const QColor& c) {
    return QString::number(c.rgba(), 16);
}

} // namespace

void PaintRoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& edge,
                     const QColor& fillTop, const QColor& fillBottom) {
    const QString key = QStringLiteral("tzgm-box|%1|%2|%3|%4")
                            .arg(radius)
                            .arg(ColourKey(edge), ColourKey(fillTop), ColourKey(fillBottom));
    // A fill running from top to bottom differs from row to row.
    PaintThroughCache(painter, rect, 1, radius + 2, fillTop == fillBottom, key,
                      [&](QPainter& p, const QRectF& r) {
                          p.setPen(edge.alpha() == 0 ? QPen(Qt::NoPen) : QPen(edge, 1));
                          if (fillTop == fillBottom) {
                              p.setBrush(fillTop);
                          } else {
                              QLinearGradient fill(r.topLeft(), r.bottomLeft());
                              fill.setColorAt(0, fillTop);
                              fill.setColorAt(1, fillBottom);
                              p.setBrush(fill);
                          }
                          p.drawRoundedRect(r, radius, radius);
                      });
}

void PaintDialogFrame(QPainter& painter, const QRectF& rect, int footerHeight, bool background) {
    painter.save();
    if (background) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, Panel());
        gradient.setColorAt(1, WindowBottom());
        painter.fillRect(rect, gradient);
    }
    if (footerHeight > 0) {
        const QRectF footer(rect.left(), rect.bottom() - footerHeight, rect.width(), footerHeight);
        QColor shade = PressedSurface();
        shade.setAlphaF(0.45f);
        painter.fillRect(footer, shade);
        painter.fillRect(QRectF(footer.topLeft(), QSizeF(footer.width(), 1)), Border());
    }
    // The accent along the top fades out to the right: the dialog's edge, not a bar.
    QLinearGradient accent(rect.topLeft(), rect.topRight());
    QColor edge = Accent();
    accent.setColorAt(0, edge);
    edge.setAlphaF(0.25f);
    accent.setColorAt(0.45, edge);
    edge.setAlphaF(0);
    accent.setColorAt(1, edge);
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 2)), accent);
    painter.setPen(QPen(Border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void PaintGlow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) {
    const QString key = QStringLiteral("tzgm-glow|%1|%2").arg(radius).arg(ColourKey(colour));
    PaintThroughCache(painter, rect, kGlowWidth + 1, radius + kGlowWidth + 2, true, key,
                      [&](QPainter& p, const QRectF& r) {
                          p.setBrush(Qt::NoBrush);
                          // Rings fading outwards give a soft edge without a blur pass.
                          for (int i = kGlowWidth; i >= 1; --i) {
                              QColor c = colour;
                              c.setAlphaF(colour.alphaF() *
                                          (1.0f - float(i) / float(kGlowWidth + 1)) * 0.45f);
                              p.setPen(QPen(c, 1.0));
                              const qreal d = i - 0.5;
                              p.drawRoundedRect(r.adjusted(-d, -d, d, d), radius + d, radius + d);
                          }
                      });
}

void ApplyTo(QApplication& app) {
    QPalette palette;
    palette.setColor(QPalette::Window, WindowTop());
    palette.setColor(QPalette::WindowText, Text());
    palette.setColor(QPalette::Base, Panel());
    palette.setColor(QPalette::AlternateBase, HotSurface());
    palette.setColor(QPalette::Text, Text());
    palette.setColor(QPalette::Button, Panel());
    palette.setColor(QPalette::ButtonText, Text());
    palette.setColor(QPalette::Highlight, Accent());
    palette.setColor(QPalette::HighlightedText, PressedSurface());
    palette.setColor(QPalette::ToolTipBase, Panel());
    palette.setColor(QPalette::ToolTipText, Text());
    palette.setColor(QPalette::PlaceholderText, TextSecondary());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, TextDisabled());
    palette.setColor(QPalette::Disabled, QPalette::Text, TextDisabled());
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, TextDisabled());
    app.setStyle(new KitStyle);
    FocusRing::Install();
    app.setPalette(palette);
    app.setFont(UiFont(13));
}

} // namespace tzgm::uikit::theme
