/*
 * Builds a fixed-size warning box and runs it modally for one answer. The constructor makes the
 * controls, places them and gives the buttons their result codes; ShowMessageDialog then replaces
 * the title and text, centres the dialog, runs it through RunModal and reduces the result to one
 * of two codes.
 */
#include "uikit/dialogs/message_dialog.h"

#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/dialog_template.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QApplication>

namespace tzgm::uikit {

namespace {

// Callers of ShowMessageDialog receive these numbers. 1 equals QDialog::Accepted, but 2 differs
// from QDialog::Rejected, which is 0.
constexpr int kOK = 1;
constexpr int kCancel = 2;

} // namespace

TFrmDialog::TFrmDialog(QWidget* Parent) : TnxBorderlessDialog(Parent) {
    using T = DialogTemplate;
    setObjectName(QStringLiteral("FrmDialog"));
    // The size is set first because rect(), ContentArea and the template's placing calls below
    // read it.
    setFixedSize(430, 232);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 13));
    Drag().SetTitleArea(QRect(0, 0, 430, 70));

    // Made before the other controls: later siblings are stacked above earlier ones, and this
    // picture covers the whole dialog.
    Image1 = new TvgImage(QStringLiteral("Image1"), this);
    Image1->setGeometry(rect());
    Image1->SetSvg(QStringLiteral(":/skin/dialog_background.svg"));

    const QRect content = T::ContentArea(size());
    LabelTitle = new TvgLabel(QStringLiteral("LabelTitle"), QStringLiteral("Warning!"), this);
    LabelTitle->setGeometry(content.left(), 22, 358, 33);
    LabelTitle->setFont(theme::FormFont(QStringLiteral("Tahoma"), 21, true));
    LabelTitle->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelTitle->SetTextColor(theme::Warning());
    // A long title may shrink from 21 pixels down to 14 to stay on its single line.
    LabelTitle->SetMinimumPixelSize(14);
    LabelTitle->SetLetterSpacing(0.5);

    vgmgImage2 = new TvgImage(QStringLiteral("vgmgImage2"), this);
    vgmgImage2->setGeometry(content.left(), 74, 48, 45);
    vgmgImage2->SetSvg(QStringLiteral(":/skin/icon_warning.svg"));
    vgmgImage2->SetWrapMode(TvgImage::WrapMode::Fit);

    LabelText = new TvgLabel(
        QStringLiteral("LabelText"),
        QStringLiteral("Please connect your mouse device before apply new settings!"), this);
    // The content area is 24, 40, 382 by 116, so the text starts at x 84, beside the icon, and is
    // 322 wide. Its lower edge, 74 + 82 = 156, is that of the content area.
    LabelText->setGeometry(content.left() + 60, 74, content.width() - 60, 82);
    LabelText->setFont(theme::FormFont(QStringLiteral("Tahoma"), 16));
    LabelText->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelText->SetWordWrap(true);
    LabelText->SetMinimumPixelSize(11);

    BtnOK =
        new TvgBitmapStateButton(QStringLiteral("BtnOK"), Translate(QStringLiteral("OK")), this);
    BtnOK->SetModalResult(kOK);

    BSBTNCANCEL = new TvgBitmapStateButton(QStringLiteral("BSBTNCANCEL"),
                                           Translate(QStringLiteral("Cancel")), this);
    BSBTNCANCEL->SetModalResult(kCancel);
    T::PlaceButtons(*this, {BtnOK, BSBTNCANCEL});
    SetDefaultButton(BtnOK);

    // The form's own close button answers OK and stays hidden; the glyph every dialog has
    // answers as Cancel and Esc do.
    BitmapStateButton1 = new TvgBitmapStateButton(this);
    BitmapStateButton1->setObjectName(QStringLiteral("BitmapStateButton1"));
    BitmapStateButton1->setGeometry(380, 5, 23, 22);
    BitmapStateButton1->SetModalResult(kOK);
    BitmapStateButton1->hide();
    BtnClose = new TvgBitmapStateButton(QStringLiteral("BtnClose"), QString(), this);
    BtnClose->SetGlyph(TvgBitmapStateButton::Glyph::Close);
    BtnClose->SetModalResult(kCancel);
    T::PlaceTitleGlyphs(*this, {BtnClose});

    for (auto* button : {BtnOK, BSBTNCANCEL}) {
        button->setFont(theme::FormFont(QStringLiteral("Tahoma"), 12, true));
    }
}

void TFrmDialog::reject() {
    // QDialog::reject() would end with 0; done() with this code gives the same result as the
    // Cancel button.
    done(kCancel);
}

int ShowMessageDialog(const QString& ATitle, const QString& AText, QWidget* Anchor) {
    // A control passed as Anchor is replaced by its top-level window, which becomes the dialog's
    // parent as well as the window to centre on. With no Anchor and no active window, the dialog
    // has no parent.
    QWidget* anchor = Anchor ? Anchor->window() : QApplication::activeWindow();
    TFrmDialog dialog(anchor);
    dialog.FCreateByOther = true;
    dialog.LabelTitle->SetText(ATitle);
    dialog.LabelText->SetText(AText);
    CentreOn(&dialog, anchor);
    const int result = RunModal(dialog);
    // Any result other than kOK counts as Cancel.
    return result == kOK ? kOK : kCancel;
}

} // namespace tzgm::uikit
