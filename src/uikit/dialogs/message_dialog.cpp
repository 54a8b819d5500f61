#include "uikit/dialogs/message_dialog.h"

#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QKeyEvent>

namespace tzgm::uikit {

namespace {

constexpr int kOK = 1;
constexpr int kCancel = 2;

} // namespace

TFrmDialog::TFrmDialog(QWidget* Parent) : TnxBorderlessDialog(Parent) {
    setObjectName(QStringLiteral("FrmDialog"));
    setFixedSize(430, 232);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 13));
    Drag().SetTitleArea(QRect(0, 0, 430, 70));

    Image1 = new TvgImage(QStringLiteral("Image1"), this);
    Image1->setGeometry(rect());
    Image1->SetSvg(QStringLiteral(":/skin/dialog_background.svg"));

    LabelTitle = new TvgLabel(QStringLiteral("LabelTitle"), QStringLiteral("Warning!"), this);
    LabelTitle->setGeometry(33, 30, 358, 33);
    LabelTitle->setFont(theme::FormFont(QStringLiteral("Tahoma"), 21, true));
    LabelTitle->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelTitle->SetTextColor(theme::Warning());
    LabelTitle->SetMinimumPixelSize(14);
    LabelTitle->SetLetterSpacing(0.5);

    vgmgImage2 = new TvgImage(QStringLiteral("vgmgImage2"), this);
    vgmgImage2->setGeometry(37, 80, 48, 45);
    vgmgImage2->SetSvg(QStringLiteral(":/skin/icon_warning.svg"));
    vgmgImage2->SetWrapMode(TvgImage::WrapMode::Fit);

    LabelText = new TvgLabel(
        QStringLiteral("LabelText"),
        QStringLiteral("Please connect your mouse device before apply new settings!"), this);
    LabelText->setGeometry(95, 80, 308, 82);
    LabelText->setFont(theme::FormFont(QStringLiteral("Tahoma"), 16));
    LabelText->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelText->SetWordWrap(true);
    LabelText->SetMinimumPixelSize(11);

    BtnOK =
        new TvgBitmapStateButton(QStringLiteral("BtnOK"), Translate(QStringLiteral("OK")), this);
    BtnOK->setGeometry(139, 170, 90, 30);
    BtnOK->SetModalResult(kOK);

    BSBTNCANCEL = new TvgBitmapStateButton(QStringLiteral("BSBTNCANCEL"),
                                           Translate(QStringLiteral("Cancel")), this);
    BSBTNCANCEL->setGeometry(235, 170, 90, 30);
    BSBTNCANCEL->SetModalResult(kCancel);

    BitmapStateButton1 = new TvgBitmapStateButton(this);
    BitmapStateButton1->setObjectName(QStringLiteral("BitmapStateButton1"));
    BitmapStateButton1->setGeometry(380, 5, 23, 22);
    BitmapStateButton1->SetModalResult(kOK);
    BitmapStateButton1->hide();

    for (auto* button : {BtnOK, BSBTNCANCEL}) {
        button->setFont(theme::FormFont(QStringLiteral("Tahoma"), 12, true));
    }
}

void TFrmDialog::keyPressEvent(QKeyEvent* Event) {
    // The dialog ends only with one of its two results.
    switch (Event->key()) {
    case Qt::Key_Escape:
        done(kCancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(kOK);
        return;
    default:
        TnxBorderlessDialog::keyPressEvent(Event);
    }
}

int ShowMessageDialog(const QString& ATitle, const QString& AText, QWidget* Anchor) {
    QWidget* anchor = Anchor ? Anchor->window() : QApplication::activeWindow();
    TFrmDialog dialog(anchor);
    dialog.FCreateByOther = true;
    dialog.LabelTitle->SetText(ATitle);
    dialog.LabelText->SetText(AText);
    CentreOn(&dialog, anchor);
    const int result = RunModal(dialog);
    return result == kOK ? kOK : kCancel;
}

} // namespace tzgm::uikit
