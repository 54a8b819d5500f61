/*
 * Records one key press into FSingleKey and hands it back to the caller. ShowSingleKeyForm seeds
 * the form with the caller's key, runs it modally and copies the key out; in between, the hook
 * passes what it records to nxHookRecordKeyboardSingleKey, which updates the key and the text box
 * together. Recording is bound to the form's visible life: showEvent starts it and done stops it.
 */
#include "config/dialogs/single_key_form.h"
#include "uikit/dialogs/modal_run.h"

#include "config/dialogs/key_text_box.h"
#include "core/input/nx_hook.h"
#include "core/keys/key_code.h"
#include "uikit/dialogs/dialog_template.h"

#include <QLineEdit>

namespace tzgm::config {

TFrmSingleKey::TFrmSingleKey(QWidget* owner) : FormDialog(owner, QSize(472, 232)) {
    setObjectName(QStringLiteral("FrmSingleKey"));
    auto* label = FormLabel(QStringLiteral("Label1"),
                            QStringLiteral("Please enter a single key, it can be any key on the "
                                           "keyboard."),
                            this, 13, true);
    using T = uikit::DialogTemplate;
    const QRect content = T::ContentArea(size());
    label->setGeometry(content.left(), content.top(), content.width(), 34);
    TextSingle = KeyTextBox(QStringLiteral("TextSingle"), this,
                            QRect(content.left(), content.top() + 46, content.width(), 32));
    AddCloseOkCancel(QStringLiteral("BitmapStateButton1"), QStringLiteral("BitmapStateButton2"),
                     QStringLiteral("BitmapStateButton3"));

    nxHook = new TnxHook(this);
    nxHook->setObjectName(QStringLiteral("nxHook"));
    // ABlocked stays a reference all the way through, because the handler answers the hook by
    // writing to it.
    nxHook->OnRecordKeyboardSingleKey = [this](int Key, Cardinal, int, int AKeyExtended,
                                               const QString& SingleKeyString, bool& ABlocked) {
        nxHookRecordKeyboardSingleKey(Key, AKeyExtended, SingleKeyString, ABlocked);
    };
}

void TFrmSingleKey::ShowKey() {
    TextSingle->setText(GetKeyDescription(FSingleKey.nKeyValue1, FSingleKey.nKey1Extended));
}

void TFrmSingleKey::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    nxHook->RecordKeyboardSingleKey();
    // The recording state follows whether the hook's DLL is loaded, not merely that recording was
    // asked for.
    setRecording(nxHook->DLLLoaded());
    // Keys are recorded while our own window has the focus.
    activateWindow();
    // The form itself takes the focus, not the text box.
    setFocus();
}

void TFrmSingleKey::done(int result) {
    // The hook stops before the base class ends the dialog, whatever the result.
    nxHook->StopRecordKeyboardSingleKey();
    setRecording(false);
    FormDialog::done(result);
}

void TFrmSingleKey::nxHookRecordKeyboardSingleKey(int Key, int AKeyExtended,
                                                  const QString& SingleKeyString, bool& ABlocked) {
    TextSingle->setText(SingleKeyString);
    // A further key press replaces the one before, so the last key pressed is the one returned.
    FSingleKey.nKeyValue1 = static_cast<Word>(Key);
    FSingleKey.nKey1Extended = static_cast<Word>(AKeyExtended);
    // The key is recorded, not typed: Enter, Esc or Space reaching the dialog would answer it.
    ABlocked = true;
}

int ShowSingleKeyForm(TSINGLEKEYINFO& ASingleKey, QWidget* owner) {
    TFrmSingleKey form(owner);
    form.FCreateByOther = true;
    form.FSingleKey = ASingleKey;
    // ShowKey reads FSingleKey, so it has to follow the assignment above.
    form.ShowKey();
    const int result = uikit::RunModal(form);
    ASingleKey = form.FSingleKey;
    return result;
}

} // namespace tzgm::config
