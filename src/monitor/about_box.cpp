/*
 * Paints and lays out the monitor's about box at fixed pixel positions. BuildAboutBoxInto covers
 * the form with one background widget and parents the labels and buttons to it, so they sit on the
 * painted bands and are deleted with the form. Clicks leave through two callbacks: onOk from the
 * OK button, onWebsite from both the address label and the arrow button below it. The form must
 * have its final size before the call, since positions are computed once and no layout follows a
 * resize.
 */
#include "monitor/about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "uikit/controls/state_button.h"
#include "uikit/theme/theme.h"

namespace tzgm::monitor {

namespace {

constexpr int kTopBand = 74;
constexpr int kBottomBand = 67;

// The picture behind the about box: the window colour with its faint gradient, a panel band
// for the title and one for the button.
class AboutBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        namespace theme = uikit::theme;
        QPainter painter(this);
        theme::PaintWindowBackground(painter, rect());
        painter.fillRect(QRect(0, 0, width(), kTopBand), theme::Panel());
        painter.fillRect(QRect(0, height() - kBottomBand, width(), kBottomBand), theme::Panel());
        painter.setPen(theme::Border());
        painter.drawLine(0, kTopBand, width(), kTopBand);
        painter.drawLine(0, height() - kBottomBand, width(), height() - kBottomBand);
        // Drawn half a pixel inside: the full rectangle's right edge lies at x = width, one past
        // the last pixel column.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(theme::Accent(), 2));
        painter.drawLine(35, kTopBand - 2, 95, kTopBand - 2);
    }
};

class ClickableLabel : public QLabel {
public:
    ClickableLabel(std::function<void()> onClick, QWidget* parent)
        : QLabel(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // QLabel has no clicked signal, so a left-button release stands in for one.
        if (event->button() == Qt::LeftButton && onClick_) {
            onClick_();
        }
    }

private:
    std::function<void()> onClick_;
};

QLabel* Text(QWidget* parent, const char* name, const QString& text, int size, bool bold,
             const QRect& geometry, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setText(text);
    label->setFont(uikit::theme::UiFont(size, bold));
    label->setGeometry(geometry);
    // name() yields #rrggbb, so an alpha in colour is lost here. The transparent background lets
    // the painted band show through the label.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

} // namespace

QString UpdateWebsite() {
    return QString::fromUtf8(TZGM_SUPPORT_UPDATE_WEBSITE);
}

void BuildAboutBoxInto(QWidget& form, const QString& updateWebsite, std::function<void()> onOk,
                       std::function<void()> onWebsite) {
    const QColor text = uikit::theme::Text();
    const QColor secondary = uikit::theme::TextSecondary();
    const QColor accent = uikit::theme::Accent();

    auto* scene = new AboutBackground(&form);
    scene->setObjectName(QStringLiteral("vgScene1"));
    scene->setGeometry(0, 0, form.width(), form.height());

    // The title's box starts at y = 74 - 10 - 30 = 34 and ends at 64, ten pixels above the band's
    // lower edge.
    Text(scene, "Label2", QStringLiteral("About Gaming Mouse Driver"), 19, true,
         QRect(35, kTopBand - 10 - 30, 440, 30), text);
    Text(scene, "Label5", QStringLiteral("Hardware & Software Information:"), 16, true,
         QRect(35, 88, 440, 24), text);
    Text(scene, "Label6", QStringLiteral("Hardware Core:1.00.00"), 12, false,
         QRect(50, 114, 420, 20), secondary);
    Text(scene, "Label7", QStringLiteral("Software Core:1.00.00"), 12, false,
         QRect(50, 134, 420, 20), secondary);
    QLabel* title = Text(scene, "Label8", QStringLiteral("Software Update Website:"), 15, true,
                         QRect(35, 162, 440, 24), text);

    // The callback is copied, not moved, because the arrow button below needs it too.
    auto* website = new ClickableLabel(onWebsite, scene);
    website->setObjectName(QStringLiteral("LabelWebsite"));
    website->setText(updateWebsite);
    QFont font = uikit::theme::UiFont(12);
    font.setUnderline(true);
    website->setFont(font);
    website->setGeometry(50, 188, 420, 20);
    website->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(accent.name()));

    auto* go = new uikit::TvgBitmapStateButton(QStringLiteral("BtnGoWeb"), QStringLiteral("\u2197"),
                                               scene);
    go->setGeometry(50, 212, 77, 30);
    go->setCursor(Qt::PointingHandCursor);
    QObject::connect(go, &QAbstractButton::clicked, go, [onWebsite] { onWebsite(); });
    if (updateWebsite.isEmpty()) {
        // The list needs its explicit type because the three pointers differ in type. A child
        // hidden explicitly stays hidden when the form is shown later.
        for (QWidget* row : std::initializer_list<QWidget*>{title, website, go}) {
            row->hide();
        }
    }

    auto* ok =
        new uikit::TvgBitmapStateButton(QStringLiteral("BSBTNOK"), QStringLiteral("OK"), scene);
    ok->SetStyleLookup(QStringLiteral("MyStateBtn"));
    ok->setFont(uikit::theme::UiFont(13, true));
    // For a 504 x 335 form this is x = 207 and y = 268 + 4 = 272, which centres the 59-pixel
    // button in the 67-pixel bottom band.
    ok->setGeometry((form.width() - 90) / 2, form.height() - kBottomBand + (kBottomBand - 59) / 2,
                    90, 59);
    // onOk must hold a function, as calling an empty std::function throws.
    QObject::connect(ok, &QAbstractButton::clicked, ok, [onOk] { onOk(); });
}

} // namespace tzgm::monitor
