#include "monitor/about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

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
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x12, 0x14, 0x18));
        gradient.setColorAt(1, QColor(0x18, 0x1B, 0x21));
        painter.fillRect(rect(), gradient);
        painter.fillRect(QRect(0, 0, width(), kTopBand), QColor(0x1C, 0x1F, 0x26));
        painter.fillRect(QRect(0, height() - kBottomBand, width(), kBottomBand),
                         QColor(0x1C, 0x1F, 0x26));
        painter.setPen(QColor(0x2A, 0x2E, 0x37));
        painter.drawLine(0, kTopBand, width(), kTopBand);
        painter.drawLine(0, height() - kBottomBand, width(), height() - kBottomBand);
        painter.setPen(QColor(0x00, 0xC2, 0xFF));
        painter.drawLine(35, kTopBand - 1, 95, kTopBand - 1);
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
    QFont font = label->font();
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(geometry);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

} // namespace

void BuildAboutBoxInto(QWidget& form, std::function<void()> onOk, std::function<void()> onWebsite) {
    const QColor text(0xE6, 0xE8, 0xEC);
    const QColor secondary(0x9A, 0xA1, 0xAD);
    const QColor accent(0x00, 0xC2, 0xFF);

    auto* scene = new AboutBackground(&form);
    scene->setObjectName(QStringLiteral("vgScene1"));
    scene->setGeometry(0, 0, form.width(), form.height());

    Text(scene, "Label2", QStringLiteral("About Gaming Mouse Driver"), 19, true,
         QRect(35, kTopBand - 10 - 30, 440, 30), text);
    Text(scene, "Label5", QStringLiteral("Hardware & Software Information:"), 16, true,
         QRect(35, 88, 440, 24), text);
    Text(scene, "Label6", QStringLiteral("Hardware Core:1.00.00"), 12, false,
         QRect(50, 114, 420, 20), secondary);
    Text(scene, "Label7", QStringLiteral("Software Core:1.00.00"), 12, false,
         QRect(50, 134, 420, 20), secondary);
    Text(scene, "Label8", QStringLiteral("Software Update Website:"), 15, true,
         QRect(35, 162, 440, 24), text);

    auto* website = new ClickableLabel(onWebsite, scene);
    website->setObjectName(QStringLiteral("LabelWebsite"));
    website->setText(QString::fromLatin1(kUpdateWebsite));
    QFont font = website->font();
    font.setPixelSize(12);
    font.setUnderline(true);
    website->setFont(font);
    website->setGeometry(50, 188, 420, 20);
    website->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(accent.name()));

    auto* go = new QPushButton(scene);
    go->setObjectName(QStringLiteral("BtnGoWeb"));
    go->setText(QStringLiteral("\u2197"));
    go->setGeometry(50, 212, 77, 30);
    go->setCursor(Qt::PointingHandCursor);
    QObject::connect(go, &QPushButton::clicked, go, [onWebsite] { onWebsite(); });

    auto* ok = new QPushButton(scene);
    ok->setObjectName(QStringLiteral("BSBTNOK"));
    ok->setText(QStringLiteral("OK"));
    QFont okFont = ok->font();
    okFont.setPixelSize(13);
    okFont.setBold(true);
    ok->setFont(okFont);
    ok->setGeometry((form.width() - 90) / 2, form.height() - kBottomBand + (kBottomBand - 59) / 2,
                    90, 59);
    QObject::connect(ok, &QPushButton::clicked, ok, [onOk] { onOk(); });

    const QString buttonStyle = QStringLiteral(
        "QPushButton { color: #E6E8EC; background: #1C1F26; border: 1px solid #2A2E37;"
        " border-radius: 6px; }"
        "QPushButton:hover { background: #262A33; }"
        "QPushButton:pressed { background: #0E1014; border-color: #00C2FF; }");
    go->setStyleSheet(buttonStyle);
    ok->setStyleSheet(buttonStyle);
}

} // namespace tzgm::monitor
