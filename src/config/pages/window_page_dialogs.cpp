/*
 * Answers the pages' requests for dialogs by passing each one to whatever shows it. Key, macro and
 * options requests go to the launchers, messages and questions to message dialogs, and file names
 * to Qt's file dialogs. Edits come back through the reference parameters, the outcome as the
 * return value. FOwner is the shared parent and becomes null by itself once that widget is
 * destroyed.
 */
#include "config/pages/window_page_dialogs.h"

#include "config/dialogs/message_dialog.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/language/translate.h"

#include <QApplication>
#include <QFileDialog>

namespace tzgm::config {

int WindowPageDialogs::ShowSingleKeyForm(TSINGLEKEYINFO& Info) {
    // Calling an empty std::function throws, hence the test; without a launcher Info stays
    // untouched.
    return SingleKeyLauncher ? SingleKeyLauncher(Info, FOwner) : kModalCancel;
}

int WindowPageDialogs::ShowComboKeyForm(TCOMBOKEYINFO& Info) {
    return ComboKeyLauncher ? ComboKeyLauncher(Info, FOwner) : kModalCancel;
}

int WindowPageDialogs::ShowFireKeyForm(TFIREKEYINFO& Info) {
    return FireKeyLauncher ? FireKeyLauncher(Info, FOwner) : kModalCancel;
}

int WindowPageDialogs::ShowMacroForm(const TMouseProfileInfoLayerkeyEx& Profile,
                                     TMouseButtonConfigInfoLayerkeyEx& ButtonSet,
                                     TMACROKEYINFOLIST& MacroList, Integer& CurrentMacro) {
    if (!MacroLauncher) {
        return kModalCancel;
    }
    // The launcher takes an int&, so a local stands in for the Integer reference. It is copied
    // back whatever the result, so a changed current macro is kept even after Cancel.
    int current = CurrentMacro;
    const int result = MacroLauncher(Profile, ButtonSet, MacroList, current, FOwner);
    CurrentMacro = current;
    return result;
}

int WindowPageDialogs::ShowOptionsForm(TLayerkeyOptions& Options) {
    return OptionsLauncher ? OptionsLauncher(Options, FOwner) : kModalCancel;
}

int WindowPageDialogs::ShowMessageDialog(const QString& Title, const QString& Text) {
    // The qualifier is needed: inside the class the bare name finds this two-parameter member, and
    // the call would not compile.
    return config::ShowMessageDialog(FOwner, Title, Text);
}

bool WindowPageDialogs::AskYesNo(const QString& Title, const QString& Text) {
    // Without an owner the question is attached to the active window, which may be null as well.
    QWidget* anchor = FOwner ? FOwner->window() : QApplication::activeWindow();
    uikit::TFrmDialog dialog(anchor);
    dialog.FCreateByOther = true;
    dialog.LabelTitle->SetText(Title);
    dialog.LabelText->SetText(Text);
    // The question's text tells the user to select "YES": its buttons say Yes and No.
    dialog.BtnOK->setText(uikit::Translate(QStringLiteral("Yes")));
    dialog.BSBTNCANCEL->setText(uikit::Translate(QStringLiteral("No")));
    uikit::CentreOn(&dialog, anchor);
    // Any result other than kModalOk counts as No.
    return uikit::RunModal(dialog) == kModalOk;
}

QString WindowPageDialogs::GetOpenProfileFileName(const QString& Filter) {
    // Qt returns a null string when the user cancels, so callers must test for an empty name.
    return QFileDialog::getOpenFileName(FOwner, QString(), QString(), Filter);
}

QString WindowPageDialogs::GetSaveProfileFileName(const QString& Filter,
                                                  const QString& DefaultSuffix) {
    // A dialog object is used because the static getSaveFileName takes no default suffix. With
    // suffix "abc", a typed name "test" comes back ending in "test.abc"; cancelling gives an empty
    // string, as in the open dialog.
    QFileDialog dialog(FOwner, QString(), QString(), Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace tzgm::config
