/*
 * Asks the user a question in a modal box and returns 1 or 2, or passes the title and text to an
 * installed function and opens no window. ShowMessageDialog looks in one shared slot first and
 * builds the dialog only when that slot is empty. ScopedMessageDialogAnswer fills the slot and
 * puts the earlier content back when destroyed, so nested scopes must end in reverse order. The
 * slot has no lock.
 */
#include "config/mainwindow/message_dialog.h"

#include "uikit/language/translate.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <utility>

namespace tzgm::config {
namespace {

// Created empty on the first call; an empty std::function tests false, which selects the real
// dialog.
MessageDialogAnswer& installedAnswer() {
    static MessageDialogAnswer answer;
    return answer;
}

// 430 x 232, borderless, drawn in the suite's dark look.
class TFrmDialog : public QDialog {
public:
    explicit TFrmDialog(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("FrmDialog"));
        setFixedSize(430, 232);
        setStyleSheet(
            QStringLiteral("QLabel{color:#E6E8EC;background:transparent;}"
                           "QLabel#LabelTitle{color:#FFB020;}"
                           "QPushButton{color:#E6E8EC;background:#1C1F26;border:1px solid #2A2E37;"
                           "border-radius:6px;font-weight:bold;font-size:12px;}"
                           "QPushButton:hover{background:#262A33;}"
                           "QPushButton:pressed{background:#0E1014;border-color:#00C2FF;}"));
        LabelTitle = new QLabel(this);
        LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
        LabelTitle->setGeometry(33, 30, 358, 33);
        QFont title = LabelTitle->font();
        title.setPixelSize(21);
        title.setBold(true);
        LabelTitle->setFont(title);
        LabelText = new QLabel(this);
        LabelText->setObjectName(QStringLiteral("LabelText"));
        LabelText->setGeometry(95, 80, 308, 82);
        LabelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        LabelText->setWordWrap(true);
        QFont text = LabelText->font();
        text.setPixelSize(16);
        LabelText->setFont(text);
        auto* ok = new QPushButton(uikit::Translate(QStringLiteral("OK")), this);
        ok->setObjectName(QStringLiteral("BtnOK"));
        ok->setGeometry(139, 170, 90, 30);
        // done() closes the dialog and makes its argument the return value of exec().
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        auto* cancel = new QPushButton(uikit::Translate(QStringLiteral("Cancel")), this);
        cancel->setObjectName(QStringLiteral("BSBTNCANCEL"));
        cancel->setGeometry(235, 170, 90, 30);
        connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    }

    QLabel* LabelTitle = nullptr;
    QLabel* LabelText = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0x2A, 0x2E, 0x37));
        p.setBrush(QColor(0x1C, 0x1F, 0x26));
        // The half-pixel inset centres the one-pixel border on the outermost pixels, from 0.5 to
        // 429.5 across; without it the widget's edge would clip half the line.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // The icon: a warning triangle in the warning colour.
        const QRectF icon(37, 80, 48, 45);
        // Apex at (61, 80), base from (37, 125) to (85, 125), which stays left of the text label
        // starting at x 95.
        QPolygonF triangle{{icon.center().x(), icon.top()}, icon.bottomRight(), icon.bottomLeft()};
        p.setPen(QPen(QColor(0xFF, 0xB0, 0x20), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(triangle);
        p.drawLine(QPointF(icon.center().x(), icon.top() + 14),
                   QPointF(icon.center().x(), icon.bottom() - 14));
        p.drawPoint(QPointF(icon.center().x(), icon.bottom() - 7));
    }
};

} // namespace

int ShowMessageDialog(QWidget* owner, const QString& ATitle, const QString& AText) {
    if (installedAnswer()) {
        // The function's value is returned unchanged, without the mapping to 1 or 2 below.
        return installedAnswer()(ATitle, AText);
    }
    TFrmDialog dialog(owner);
    dialog.LabelTitle->setText(ATitle);
    dialog.LabelText->setText(AText);
    const int result = dialog.exec();
    // Escape rejects the dialog and exec() returns 0, so leaving without a button counts as
    // Cancel.
    return result == 1 ? 1 : 2;
}

// The exchange stores the new function and keeps the old one, possibly empty, for the destructor.
ScopedMessageDialogAnswer::ScopedMessageDialogAnswer(MessageDialogAnswer answer)
    : previous_(std::exchange(installedAnswer(), std::move(answer))) {}

ScopedMessageDialogAnswer::~ScopedMessageDialogAnswer() {
    installedAnswer() = std::move(previous_);
}

} // namespace tzgm::config
