/*
 * Keeps the pages' texts translatable and paints their small controls. The untranslated source of
 * a text is stored in a dynamic property of its widget; RetranslateTree walks a widget tree and
 * shows each stored source in the current language, passing over widgets marked as showing values.
 * The drawn controls hold a little state, their setters ask for a repaint, and paintEvent draws
 * from that state and the theme's colours. Hover, clicks and double clicks leave as signals for
 * the forms to act on.
 */
#include "config/pages/page_controls.h"

#include "uikit/language/translate.h"
#include "uikit/theme/single_line.h"
#include "uikit/theme/theme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace tzgm::config {

using uikit::Translate;
namespace theme = uikit::theme;

namespace {

// Names of dynamic properties. An absent property means that no source is remembered, which
// differs from a remembered empty one.
constexpr const char* kSourceText = "tzgmSourceText";
constexpr const char* kSourceHint = "tzgmSourceHint";
// The run-time translation's record of a caption's (hint's) source and of what it showed: an
// empty source with the shown value tells it there is nothing to translate.
constexpr const char* kWalkSourceCaption = "tzgmSourceCaption";
constexpr const char* kWalkShownCaption = "tzgmShownCaption";
constexpr const char* kWalkShownHint = "tzgmShownHint";
// A widget that shows only values: RetranslateTree leaves it alone.
constexpr const char* kValueOnly = "tzgmValueOnly";

// Labels and buttons have no common base with setText, so the cast picks the right one; check
// boxes count as buttons. A widget of another type shows nothing.
void showText(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

} // namespace

// The source is kept, not the translation, so every language switch starts from the original text
// again.
void SetTranslatedText(QWidget* Widget, const QString& Source) {
    Widget->setProperty(kSourceText, Source);
    showText(Widget, Translate(Source));
}

// An empty source clears the tooltip without a translation lookup, and RetranslateTree treats it
// the same way.
void SetTranslatedHint(QWidget* Widget, const QString& Source) {
    Widget->setProperty(kSourceHint, Source);
    Widget->setToolTip(Source.isEmpty() ? QString() : Translate(Source));
}

// A property that was never set, or that ShowBuiltText removed, gives an invalid QVariant, which
// reads as an empty string.
QString SourceText(const QWidget* Widget) {
    return Widget->property(kSourceText).toString();
}

void ShowValueText(QLabel* Label, const QString& Value) {
    Label->setProperty(kValueOnly, true);
    Label->setProperty(kWalkSourceCaption, QString());
    Label->setProperty(kWalkShownCaption, Value);
    Label->setText(Value);
}

void SetValueHint(QWidget* Widget, const QString& Value) {
    Widget->setProperty(kValueOnly, true);
    Widget->setProperty(kSourceHint, QString());
    Widget->setProperty(kWalkShownHint, Value);
    Widget->setToolTip(Value);
}

// Setting an invalid QVariant removes the dynamic property, so RetranslateTree finds no source and
// leaves the text alone. After a language switch the caller has to build and show the text anew.
void ShowBuiltText(QAbstractButton* Widget, const QString& Text) {
    Widget->setProperty(kSourceText, QVariant());
    Widget->setText(Text);
}

void ShowBuiltText(QLabel* Widget, const QString& Text) {
    Widget->setProperty(kSourceText, QVariant());
    Widget->setText(Text);
}

// WindowText is the palette role a label draws its text in. Without a colour group, setColor
// changes the active, inactive and disabled groups alike, so a disabled label keeps this colour
// too.
void SetTextColour(QLabel* Label, const QColor& Colour) {
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Colour);
    Label->setPalette(palette);
}

void RetranslateTree(QWidget* Root) {
    QList<QWidget*> widgets = Root->findChildren<QWidget*>();
    // findChildren goes down through all levels but leaves out Root itself.
    widgets.prepend(Root);
    for (QWidget* widget : widgets) {
        // Most widgets carry none of the texts' properties; asking for one by name searches
        // the widget's class properties first, which costs more than the whole translation.
        const QList<QByteArray> names = widget->dynamicPropertyNames();
        const auto carries = [&names](const char* name) { return names.contains(name); };
        // The mark covers the whole widget: its caption and its hint are both passed over.
        if (carries(kValueOnly) && widget->property(kValueOnly).toBool()) {
            continue;
        }
        if (carries(kSourceText)) {
            const QVariant text = widget->property(kSourceText);
            if (text.isValid()) {
                showText(widget, Translate(text.toString()));
            }
        }
        if (carries(kSourceHint)) {
            const QVariant hint = widget->property(kSourceHint);
            if (hint.isValid()) {
                const QString source = hint.toString();
                widget->setToolTip(source.isEmpty() ? QString() : Translate(source));
            }
        }
    }
}

// ---- PagePanel, MousePicture ----

void PagePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the edges on pixel centres, where antialiasing does not smear a
    // one-pixel line over two rows.
    theme::PaintPanel(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void MousePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(20, 8, -20, -8);
    painter.setPen(QPen(theme::Border().lighter(160), 1.5));
    painter.setBrush(theme::Panel().lighter(115));
    // The radius is a little under half the width, so the ends come out almost as half circles: a
    // body 110 wide gets a radius of 50.
    painter.drawRoundedRect(body, body.width() / 2.2, body.width() / 2.2);
    // The upright line and the level one below meet at 38 percent of the body's height, and so
    // mark off the two mouse buttons.
    painter.drawLine(QPointF(body.center().x(), body.top()),
                     QPointF(body.center().x(), body.top() + body.height() * 0.38));
    painter.drawLine(QPointF(body.left() + 6, body.top() + body.height() * 0.38),
                     QPointF(body.right() - 6, body.top() + body.height() * 0.38));
    painter.setBrush(theme::PressedSurface());
    painter.drawRoundedRect(QRectF(body.center().x() - 6, body.top() + 30, 12, 28), 6, 6);
}

// ---- PageButton ----

PageButton::PageButton(const QString& Name, QWidget* Parent)
    : QAbstractButton(Parent), FTextColour(theme::Text()) {
    setObjectName(Name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PageButton::SetStyleName(const QString& Style) {
    FStyle = Style;
    update();
}

void PageButton::SetTextColour(const QColor& Colour) {
    FTextColour = Colour;
    update();
}

void PageButton::SetDetail(const QString& Detail) {
    // Setting the same value again costs no repaint.
    if (FDetail != Detail) {
        FDetail = Detail;
        update();
    }
}

void PageButton::SetBadge(const QString& Badge) {
    if (FBadge != Badge) {
        FBadge = Badge;
        update();
    }
}

void PageButton::enterEvent(QEnterEvent* Event) {
    // Set before the signal goes out, so that a slot asking IsHot() gets the new state. The
    // repaint is asked for last and takes in a text colour the slot may have changed.
    FHot = true;
    QAbstractButton::enterEvent(Event);
    Q_EMIT mouseEntered();
    update();
}

void PageButton::leaveEvent(QEvent* Event) {
    FHot = false;
    QAbstractButton::leaveEvent(Event);
    Q_EMIT mouseLeft();
    update();
}

void PageButton::mousePressEvent(QMouseEvent* Event) {
    // The left button keeps QAbstractButton's own press, click and check handling. The others
    // bypass it, so that they neither press nor toggle the button.
    if (Event->button() == Qt::LeftButton) {
        QAbstractButton::mousePressEvent(Event);
        return;
    }
    // Taken here, so that its release comes back to this button.
    FOtherButtonsDown |= Event->button();
    Event->accept();
}

void PageButton::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(Event);
        return;
    }
    // Read before the next line clears the flag. The signal needs a press that began on this
    // button, a release within it and a button still enabled; dragging off before letting go sends
    // nothing.
    const bool wasDown = FOtherButtonsDown.testFlag(Event->button());
    FOtherButtonsDown &= ~Event->button();
    Event->accept();
    if (wasDown && isEnabled() && hitButton(Event->position().toPoint())) {
        Q_EMIT otherButtonReleased(Event->button());
    }
}

// Paints the box and its glow first, then one of four contents: the link arrow, the caption over
// its detail, the caption alone, or the caption with the badge's pill. The first three return
// early, so a detail shown on its own line leaves the badge out.
void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool pressed = isDown() || isChecked();
    // A DPI stage that is off is drawn dimmed; its button stays pressed.
    const bool off = FStyle == QLatin1String("BUTTONDPI2");
    // The order of the tests decides: disabled beats everything, a hovered MyStateBtn beats
    // pressed, and pressed beats an ordinary hover. A pressed BUTTONDPI2 skips the pressed fill
    // and takes the hover or panel one.
    QColor fill = theme::Panel();
    if (!isEnabled()) {
        fill = theme::Panel().darker(120);
    } else if (FHot && FStyle == QLatin1String("MyStateBtn")) {
        fill = theme::Accent(); // the black hover text reads on the accent
    } else if (pressed && !off) {
        fill = theme::PressedSurface();
    } else if (FHot) {
        fill = theme::HotSurface();
    }
    QColor edge = pressed && !off ? theme::Accent() : theme::Border();
    if (!isEnabled() && pressed && !off) {
        // Still shows which one is chosen, but plainly not now.
        edge.setAlphaF(0.4);
    }
    theme::PaintRoundedBox(painter, box, theme::kCornerRadius, edge, fill, fill);
    if (pressed && !off && isEnabled() && FStyle != QLatin1String("MyStateBtn")) {
        theme::PaintGlow(painter, box, theme::kCornerRadius, theme::AccentGlow());
    }
    if (FStyle == QLatin1String("MyLinkBtn")) {
        // The web links carry an arrow, not a word.
        const QPointF c = box.center();
        painter.setPen(QPen(FHot ? theme::Accent() : theme::Text(), 1.8, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(c + QPointF(-7, 0), c + QPointF(7, 0));
        painter.drawLine(c + QPointF(2, -5), c + QPointF(7, 0));
        painter.drawLine(c + QPointF(2, 5), c + QPointF(7, 0));
        return;
    }
    QColor textColour = FTextColour;
    if (!isEnabled() || off) {
        textColour = theme::TextDisabled();
    }
    // Values read in the accent, except on the accent itself, where they take the caption's
    // dark colour.
    QColor valueColour = theme::Accent();
    if (!isEnabled() || off) {
        valueColour = theme::TextDisabled();
    } else if (FHot && FStyle == QLatin1String("MyStateBtn")) {
        valueColour = textColour;
    }
    const QRectF content = box.adjusted(6, 0, -6, 0);
    const QFont captionFont = theme::UiFont(13, pressed);
    const QFontMetricsF captionMetrics(captionFont);
    // The box is 2 pixels lower than the widget, so a widget needs a height of 32 for two lines.
    // At 31 the detail is left out and the caption is drawn as if there were none.
    const bool twoLines = !FDetail.isEmpty() && box.height() >= 30;
    if (twoLines) {
        const QFont detailFont = theme::NumberFont(11);
        const QFontMetricsF detailMetrics(detailFont);
        const qreal gap = 1;
        // Both lines and the gap are centred as one block: line heights of 16 and 14 make a total
        // of 31, so the caption starts 15.5 above the centre.
        const qreal total = captionMetrics.height() + gap + detailMetrics.height();
        const QRectF captionLine(content.left(), content.center().y() - total / 2, content.width(),
                                 captionMetrics.height());
        const QRectF detailLine(content.left(), captionLine.bottom() + gap, content.width(),
                                detailMetrics.height());
        painter.setPen(textColour);
        painter.setFont(captionFont);
        theme::DrawElidedLine(painter, captionLine, Qt::AlignCenter | Qt::TextSingleLine, text(),
                              Qt::ElideRight);
        painter.setPen(valueColour);
        painter.setFont(detailFont);
        // Elided in the middle, so that a long value keeps its beginning and its end.
        theme::DrawElidedLine(painter, detailLine, Qt::AlignCenter | Qt::TextSingleLine, FDetail,
                              Qt::ElideMiddle);
        return;
    }
    if (FBadge.isEmpty()) {
        painter.setPen(textColour);
        painter.setFont(captionFont);
        theme::DrawElidedLine(painter, content, Qt::AlignCenter | Qt::TextSingleLine, text(),
                              Qt::ElideRight);
        return;
    }
    // Caption and pill side by side, centred together; the caption gives up a pixel or two of
    // its size before it gives up letters.
    const QFont badgeFont = theme::NumberFont(9, true);
    const theme::SingleLine badge(FBadge, badgeFont, painter.layoutDirection());
    // At most 15, less on a low button: a box 18 high gives a pill of 12. The width follows the
    // badge's text, with 7 pixels added for the round ends.
    const qreal pillHeight = std::min<qreal>(15, box.height() - 6);
    const qreal pillWidth = badge.Width() + 7;
    const qreal spacing = 4;
    const QRectF room = box.adjusted(4, 0, -4, 0);
    // A box 98 wide leaves a room of 90; with a pill of 25 and the spacing of 4, the caption may
    // take 61. The lower bound of 0 matters when the pill alone fills the button.
    const qreal captionRoom = std::max<qreal>(0, room.width() - pillWidth - spacing);
    QFont fittedFont = captionFont;
    theme::SingleLine caption(text(), fittedFont, painter.layoutDirection());
    // The caption was measured at size 13; this tries 12, then 11, and stops at the first size
    // that fits.
    for (int size = 12; size >= 11 && caption.Width() > captionRoom; --size) {
        fittedFont = theme::UiFont(size, pressed);
        caption = theme::SingleLine(text(), fittedFont, painter.layoutDirection());
    }
    // Near the edge the elision's own measure decides.
    if (caption.Width() > captionRoom - 0.5) {
        // elidedText returns a text that fits unchanged, so coming here within the last half pixel
        // does not by itself cost any letters.
        caption = theme::SingleLine(
            QFontMetricsF(fittedFont).elidedText(text(), Qt::ElideRight, captionRoom), fittedFont,
            painter.layoutDirection());
    }
    const qreal captionWidth = caption.Width();
    // Caption, spacing and pill are centred as one width: around a centre of 50, a caption of 40
    // and a pill of 25 start at 50 - 69 / 2 = 15.5, and the pill follows at 59.5.
    const qreal left = room.center().x() - (captionWidth + spacing + pillWidth) / 2;
    painter.setPen(textColour);
    painter.setFont(fittedFont);
    caption.Draw(painter, QRectF(left, content.top(), captionWidth + 1, content.height()),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    const QRectF pill(left + captionWidth + spacing, box.center().y() - pillHeight / 2, pillWidth,
                      pillHeight);
    QColor pillFill = valueColour;
    pillFill.setAlphaF(0.16);
    // This pen stays set for the badge's text below, so outline and text share one colour.
    painter.setPen(QPen(valueColour, 1));
    painter.setBrush(pillFill);
    painter.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
    painter.setFont(badgeFont);
    badge.Draw(painter, pill, Qt::AlignCenter | Qt::TextSingleLine);
}

// ---- ColourSquare ----

ColourSquare::ColourSquare(const QString& Name, quint32 ARGB, QWidget* Parent)
    : QAbstractButton(Parent), FColour(ARGB) {
    setObjectName(Name);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(28, 28);
    // The hint is the colour in hex with alpha first, 0xFFFF8000 as #FFFF8000. It is a value, so a
    // language switch leaves it alone.
    SetValueHint(this, QColor::fromRgba(ARGB).name(QColor::HexArgb).toUpper());
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT colourClicked(FColour); });
}

// Marks this square only; whoever chooses a new one also has to unmark the one before.
void ColourSquare::SetChosen(bool Chosen) {
    if (FChosen != Chosen) {
        FChosen = Chosen;
        update();
    }
}

void ColourSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(FColour);
    if (!FChosen) {
        painter.setPen(QPen(underMouse() ? theme::Accent() : theme::Border(), 1.5));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        return;
    }
    // An accent ring with a gap around the colour, and a check in whichever of black and
    // white stands out on it.
    painter.setPen(QPen(theme::Accent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(inner, 3, 3);
    // Perceived brightness, with green weighing most: pure yellow gives 0.886 and gets a black
    // check, pure red gives 0.299 and gets a white one.
    const bool light =
        0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF() > 0.6;
    painter.setPen(QPen(light ? QColor(Qt::black) : QColor(Qt::white), 2, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = inner.center();
    const QPointF points[] = {c + QPointF(-5, 0), c + QPointF(-1.5, 3.5), c + QPointF(5, -3.5)};
    painter.drawPolyline(points, 3);
}

// ---- LightPreview ----

LightPreview::LightPreview(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("RoundRect1"));
}

void LightPreview::SetStrokeColour(quint32 ARGB) {
    FColour = ARGB;
    update();
}

void LightPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(FColour);
    // Painting is clipped to the widget, so this margin is the room the glow has outside the
    // outline.
    const QRectF box = QRectF(rect()).adjusted(12, 12, -12, -12);
    QColor glow = colour;
    // Replaces the alpha that came with the colour; it does not scale it.
    glow.setAlphaF(0.45);
    theme::PaintGlow(painter, box, box.width() / 2, glow); // Glowlight
    painter.setPen(QPen(colour, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, box.width() / 2, box.width() / 2);
    QColor inner = colour; // InnerGlowLight
    inner.setAlphaF(0.25);
    painter.setPen(QPen(inner, 8));
    // The radius shrinks by the same 5 pixels as the box, which keeps the inner band parallel to
    // the outline: a box 60 wide has a radius of 30, the inner one is 50 wide with 25.
    painter.drawRoundedRect(box.adjusted(5, 5, -5, -5), box.width() / 2 - 5, box.width() / 2 - 5);
}

// ---- LeaderLines ----

LeaderLines::LeaderLines(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("LeaderLines"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Parent must not be null. Covering it from its top left corner makes its coordinates and this
    // widget's the same, so paths are drawn without conversion. The size is taken once, here, so
    // the parent should have its own by then.
    setGeometry(Parent->rect());
}

// The button is not owned, and paintEvent asks it for its visibility, so it has to live as long as
// its line. The path's last point is the end that gets the dot.
void LeaderLines::AddLine(QWidget* Button, const QList<QPointF>& Path) {
    FLines.append({Button, Path});
    update();
}

QList<QPointF> LeaderLines::PathOf(const QWidget* Button) const {
    for (const Line& line : FLines) {
        if (line.Button == Button) {
            return line.Path;
        }
    }
    return {};
}

// A null Button leaves no line hot, since FHot is only compared and never followed.
void LeaderLines::SetHot(QWidget* Button) {
    if (FHot != Button) {
        FHot = Button;
        update();
    }
}

void LeaderLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor normal = theme::TextSecondary();
    normal.setAlphaF(0.45);
    constexpr qreal kBend = 4;
    // The hot line last, so that it lies over the others.
    QList<const Line*> order;
    // The hot line is appended and the others are put in front: A, B and C with B hot are drawn as
    // C, A, B.
    for (const Line& line : FLines) {
        (line.Button == FHot ? order.append(&line) : order.prepend(&line));
    }
    for (const Line* line : order) {
        // isVisible is also false while a parent is hidden, so lines disappear along with their
        // button's page. A single point makes no line.
        if (!line->Button->isVisible() || line->Path.size() < 2) {
            continue;
        }
        const bool hot = line->Button == FHot;
        const QColor colour = hot ? theme::Accent() : normal;
        const QList<QPointF>& points = line->Path;
        QPainterPath path(points.front());
        // Only the inner points are bends; a path of two points skips the loop and becomes one
        // straight run.
        for (qsizetype k = 1; k + 1 < points.size(); ++k) {
            // Each bend rounded: the run stops short of the corner and curves into the next.
            const QPointF corner = points[k];
            const QPointF in = points[k - 1] - corner;
            const QPointF out = points[k + 1] - corner;
            const qreal inLength = std::hypot(in.x(), in.y());
            const qreal outLength = std::hypot(out.x(), out.y());
            // Half of each neighbouring run is the limit, so the curves at both ends of a run
            // cannot overlap: a run of 6 allows 3 instead of 4. Coinciding points give 0, which
            // must be caught before the divisions by length below.
            const qreal r = std::min({kBend, inLength / 2, outLength / 2});
            if (r <= 0) {
                path.lineTo(corner);
                continue;
            }
            // Scaling by r / length gives the point r pixels from the corner. For a corner at (50,
            // 20) between (10, 20) and (50, 80), the line stops at (46, 20) and the curve ends at
            // (50, 24).
            path.lineTo(corner + in * (r / inLength));
            path.quadTo(corner, corner + out * (r / outLength));
        }
        path.lineTo(points.back());
        painter.setPen(QPen(colour, hot ? 1.5 : 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(points.back(), hot ? 3.0 : 2.5, hot ? 3.0 : 2.5);
    }
}

// ---- TurningPicture ----

TurningPicture::TurningPicture(QWidget* Parent)
    : QWidget(Parent), FAnimation(new QPropertyAnimation(this, "RotateAngle", this)) {
    setObjectName(QStringLiteral("ImageTest"));
    FAnimation->setObjectName(QStringLiteral("DBClickFloatAnimation"));
    // The animation finds its property by name, so "RotateAngle" has to match the Q_PROPERTY;
    // every step goes through SetRotateAngle and repaints. A full turn ends looking as it began.
    // The class does not start it: a double click only emits doubleClicked.
    FAnimation->setStartValue(0.0);
    FAnimation->setEndValue(360.0);
    FAnimation->setDuration(1200);
}

void TurningPicture::SetRotateAngle(qreal Angle) {
    FAngle = Angle;
    update();
}

void TurningPicture::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The base class is not called, as it would handle the double click as another press.
    Event->accept();
    Q_EMIT doubleClicked();
}

void TurningPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before the rotation, so the tile turns about its own middle;
    // the other way round, it would swing about the widget's corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(FAngle);
    // The shorter side decides: a widget of 64 by 48 gives r = 18 and a tile of 36 by 27.
    const qreal r = std::min(width(), height()) / 2.0 - 6;
    // A folder-like tile: a shape whose turn is easy to see.
    painter.setPen(QPen(theme::Accent(), 2));
    painter.setBrush(theme::HotSurface());
    painter.drawRoundedRect(QRectF(-r, -r * 0.75, 2 * r, 1.5 * r), 5, 5);
    painter.drawLine(QPointF(-r, -r * 0.35), QPointF(r, -r * 0.35));
    painter.setBrush(theme::Accent());
    painter.drawEllipse(QPointF(r * 0.55, r * 0.35), 3, 3);
}

} // namespace tzgm::config
