/*
 * Records a key combination through the keyboard hook and shows it as text. ShowComboKeyForm puts
 * the caller's record into the form, fills the box and runs the form modally; showing the form
 * starts the hook, whose callback overwrites the box and the record together, and done stops the
 * hook again.
 */
#include "config/dialogs/combo_key_form.h"
#include "uikit/dialogs/modal_run.h"

#include "config/dialogs/key_text_box.h"
#include "core/input/nx_hook.h"
#include "core/keys/key_code.h"
#include "uikit/dialogs/dialog_template.h"

#include <QLineEdit>

namespace tzgm::config {

// A second key without a first gives an empty text, modifiers included. With first key A and
// second key B the result is the modifier text followed by "A+B".
QString ComboKeyText(const TCOMBOKEYINFO& combo) {
    const QString name1 = GetKeyDescription(combo.nKeyValue1, combo.nKey1Extended);
    const QString name2 = GetKeyDescription(combo.nKeyValue2, combo.nKey2Extended);
    QString text;
    if (!name1.isEmpty()) {
        text = GetModifierText(combo.nModifier) + name1;
        if (!name2.isEmpty()) {
            text += QLatin1Char('+') + name2;
        }
    }
    return text;
}

TFrmCombo::TFrmCombo(QWidget* owner) : FormDialog(owner, QSize(472, 232)) {
    setObjectName(QStringLiteral("FrmCombo"));
    setWindowTitle(QStringLiteral("FrmCombo"));
    auto* label = FormLabel(QStringLiteral("Label1"),
                            QStringLiteral("Please enter the key combination, it can be a Win, "
                                           "Ctrl, Shift, Alt + any of the keyboard keys."),
                            this, 13, true);
    using T = uikit::DialogTemplate;
    const QRect content = T::ContentArea(size());
    label->setGeometry(content.left(), content.top(), content.width(), 44);
    TextCombo = KeyTextBox(QStringLiteral("TextCombo"), this,
                           QRect(content.left(), content.top() + 56, content.width(), 32));
    AddCloseOkCancel(QStringLiteral("BtnClose"), QStringLiteral("BTNOK"),
                     QStringLiteral("BTNCANCEL"));

    nxHook = new TnxHook(this);
    nxHook->setObjectName(QStringLiteral("nxHook"));
    // Text and record change in the same callback, so the box shows what ShowComboKeyForm will
    // hand back.
    nxHook->OnRecordKeyboardComboKey = [this](int Key1, int Key1Extended, int Key2,
                                              int Key2Extended, int Modifier,
                                              const QString& ComboKeyString) {
        TextCombo->setText(ComboKeyString);
        FComboKey.nKeyValue1 = static_cast<Word>(Key1);
        FComboKey.nKey1Extended = static_cast<Word>(Key1Extended);
        FComboKey.nKeyValue2 = static_cast<Word>(Key2);
        FComboKey.nKey2Extended = static_cast<Word>(Key2Extended);
        FComboKey.nModifier = static_cast<Word>(Modifier);
    };
}

void TFrmCombo::ShowCombo() {
    TextCombo->setText(ComboKeyText(FComboKey));
}

void TFrmCombo::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    nxHook->RecordKeyboardComboKey();
    // Enter and Esc are kept for recording only when the hook's DLL is loaded; otherwise they go
    // on working the dialog.
    setRecording(nxHook->DLLLoaded());
    activateWindow();
    setFocus();
}

// Closing by reject also arrives here, so the hook is stopped before the base class ends the
// dialog.
void TFrmCombo::done(int result) {
    nxHook->StopRecordKeyboardComboKey();
    setRecording(false);
    FormDialog::done(result);
}

int ShowComboKeyForm(TCOMBOKEYINFO& AComboKey, QWidget* owner) {
    TFrmCombo form(owner);
    form.FCreateByOther = true;
    form.FComboKey = AComboKey;
    form.ShowCombo();
    const int result = uikit::RunModal(form);
    // Copied back for every result: a caller that wants to drop the recording on Cancel must test
    // the returned value.
    AComboKey = form.FComboKey;
    return result;
}

} // namespace tzgm::config
