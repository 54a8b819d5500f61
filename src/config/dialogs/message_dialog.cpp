/*
 * Opens the kit's message dialog and, for tests, answers modal dialogs through a hook that lives
 * as long as the ScopedMessageDialogAnswer holding it.
 */
#include "config/dialogs/message_dialog.h"

#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/dialogs/modal_run.h"

#include <QDialog>

namespace tzgm::config {

int ShowMessageDialog(QWidget* owner, const QString& ATitle, const QString& AText) {
    return uikit::ShowMessageDialog(ATitle, AText, owner);
}

namespace {

// Reads the dialog as the user sees it and clicks the button the answer names.
void answerDialog(QDialog& dialog, const MessageDialogAnswer& answer) {
    auto* frm = qobject_cast<uikit::TFrmDialog*>(&dialog);
    // Another kind of dialog is closed with 2, without asking the answer function.
    if (!frm) {
        dialog.done(2);
        return;
    }
    // An answer of 1 clicks OK; any other number clicks Cancel.
    const int result = answer(frm->LabelTitle->Text(), frm->LabelText->Text());
    (result == 1 ? frm->BtnOK : frm->BSBTNCANCEL)->click();
}

} // namespace

ScopedMessageDialogAnswer::ScopedMessageDialogAnswer(MessageDialogAnswer answer)
    : hook_(std::make_unique<uikit::ScopedModalDialogHook>(
          [answer = std::move(answer)](QDialog& dialog) { answerDialog(dialog, answer); })) {}

// Defined here because unique_ptr needs the complete hook type to delete it, and the header only
// declares that type.
ScopedMessageDialogAnswer::~ScopedMessageDialogAnswer() = default;

} // namespace tzgm::config
