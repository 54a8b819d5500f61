/*
 * Keeps one frameless, translucent window and reuses it for each group change.
 * ShowProfilePlusState creates it on first use, sets its text, places it, shows it and restarts
 * the timer whose timeout hides it again. The window is hidden rather than deleted, so its last
 * text survives until the next call or DestroyProfilePlusState.
 */
#include "monitor/group_indicator.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

#include "uikit/theme/theme.h"

namespace tzgm::monitor {

namespace {

// A QPointer turns null by itself when the form is deleted, so a later show builds a new form
// instead of using a dangling pointer.
QPointer<TGameProfilePlusStateForm>& Instance() {
    static QPointer<TGameProfilePlusStateForm> form;
    return form;
}

// The settings of the indicator's shapes: a 195 x 117 rounded panel inside 8 pixels of
// margin, the text in the band 30 pixels below the top and above the bottom.
constexpr int kPanelPadding = 8;
constexpr qreal kPanelRadius = 12;
constexpr int kTextPadding = 30;
const QColor kPanelFill(0, 0, 0, 0x3C);
// A shadow takes its strength from the shape that casts it: opacity 0.9 of the panel's own
// alpha, seen only where the panel does not cover it.
const QColor kPanelShadow(0xC7, 0xFE, 0xAE, static_cast<int>(0.9 * 0x3C));
const QColor kTextFill(0xFF, 0xFF, 0xFF);
// Alpha is 0.6 * 255 = 153; the panel's shadow above gets 0.9 * 60 = 54.
const QColor kTextShadow(0x56, 0x55, 0x55, static_cast<int>(0.6 * 255));
constexpr qreal kShadowDistance = 3; // direction 45 degrees: down and right

void PlaceOnWorkArea(QWidget& form) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        form.move(IndicatorPosition(screen->availableGeometry(), form.size()));
    }
}

} // namespace

QPoint IndicatorPosition(const QRect& workArea, const QSize& size) {
    // A 1920 x 1080 work area at 0,0 and the 211 x 133 form give x = 1709 / 2 = 854 and y = 1080 -
    // 133 - 50 = 897.
    return {workArea.x() + (workArea.width() - size.width()) / 2,
            workArea.y() + workArea.height() - size.height() - 50};
}

TGameProfilePlusStateForm::TGameProfilePlusStateForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
    setObjectName(QStringLiteral("GameProfilePlusStateForm"));
    setWindowTitle(QStringLiteral("GameProfilePlusStateForm"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Together with WindowDoesNotAcceptFocus this leaves the keyboard focus with the program the
    // user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kIndicatorWidth, kIndicatorHeight);
    TimerToClose_.setObjectName(QStringLiteral("TimerToClose"));
    TimerToClose_.setInterval(kIndicatorShowMs);
    TimerToClose_.setSingleShot(true);
    connect(&TimerToClose_, &QTimer::timeout, this, &TGameProfilePlusStateForm::TimerToCloseTimer);
}

void TGameProfilePlusStateForm::SetStateText(const QString& text) {
    text_ = text;
    update();
}

void TGameProfilePlusStateForm::TimerToCloseTimer() {
    TimerToClose_.stop();
    hide();
}

void TGameProfilePlusStateForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces the old pixels with transparent ones. Under SourceOver a transparent
    // fill changes nothing, and earlier text could remain below the new one.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QRectF panel =
        QRectF(rect()).adjusted(kPanelPadding, kPanelPadding, -kPanelPadding, -kPanelPadding);
    QPainterPath shape;
    shape.addRoundedRect(panel, kPanelRadius, kPanelRadius);
    painter.setPen(Qt::NoPen);
    // The panel is translucent, so a whole shadow would shine through it; subtracting the shape
    // leaves a crescent at the right and bottom.
    painter.fillPath(shape.translated(kShadowDistance, kShadowDistance).subtracted(shape),
                     kPanelShadow);
    painter.fillPath(shape, kPanelFill);

    QFont font = uikit::theme::UiFont(32, true);
    font.setHintingPreference(QFont::PreferNoHinting); // no ClearType: the text sits on glass
    painter.setFont(font);
    const QRectF band = QRectF(rect()).adjusted(0, kTextPadding, 0, -kTextPadding);
    painter.setPen(kTextShadow);
    painter.drawText(band.translated(kShadowDistance, kShadowDistance), Qt::AlignCenter, text_);
    painter.setPen(kTextFill);
    painter.drawText(band, Qt::AlignCenter, text_);
}

TGameProfilePlusStateForm* GameProfilePlusStateForm() {
    return Instance().data();
}

void ShowProfilePlusState(int AGroup, const std::function<QString(const QString&)>& translate) {
    QPointer<TGameProfilePlusStateForm>& form = Instance();
    if (!form) {
        form = new TGameProfilePlusStateForm();
        form->FCreateByOther = true;
        PlaceOnWorkArea(*form);
    }
    if (AGroup >= 0 && AGroup <= 3) {
        const QString text = QStringLiteral("Group(No.%1)").arg(AGroup + 1);
        // AGroup 2 gives "Group(No.3)", which is also the key that translate gets. Without a
        // translate function the English text is shown.
        form->SetStateText(translate ? translate(text) : text);
    }
    PlaceOnWorkArea(*form);
    form->show();
    form->raise();
    // Starting a running timer restarts it, so quick changes extend the display instead of cutting
    // it short.
    form->TimerToClose().start();
}

void DestroyProfilePlusState() {
    // Deleting null is harmless, so this may be called before the first show.
    delete Instance().data();
}

} // namespace tzgm::monitor
