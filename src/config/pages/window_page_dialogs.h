#pragma once
// The pages' dialogs in the configuration window: the kit's message dialog for messages and
// the restore question, the desktop's file dialogs for profile files, and the launchers of
// the key dialogs, the Layerkey options and the macro manager, which the window hands in from
// their own units. A launcher not handed in answers Cancel.
#include "config/pages/page_services.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tzgm::config {

class WindowPageDialogs : public PageDialogs {
public:
    explicit WindowPageDialogs(QWidget* Owner) : FOwner(Owner) {}

    std::function<int(TSINGLEKEYINFO&, QWidget*)> SingleKeyLauncher;
    std::function<int(TCOMBOKEYINFO&, QWidget*)> ComboKeyLauncher;
    std::function<int(TFIREKEYINFO&, QWidget*)> FireKeyLauncher;
    std::function<int(TLayerkeyOptions&, QWidget*)> OptionsLauncher;
    std::function<int(const TMouseProfileInfoLayerkeyEx&, TMouseButtonConfigInfoLayerkeyEx&,
                      TMACROKEYINFOLIST&, int&, QWidget*)>
        MacroLauncher;

    int ShowSingleKeyForm(TSINGLEKEYINFO& Info) override;
    int ShowComboKeyForm(TCOMBOKEYINFO& Info) override;
    int ShowFireKeyForm(TFIREKEYINFO& Info) override;
    int ShowMacroForm(const TMouseProfileInfoLayerkeyEx& Profile,
                      TMouseButtonConfigInfoLayerkeyEx& ButtonSet, TMACROKEYINFOLIST& MacroList,
                      Integer& CurrentMacro) override;
    int ShowOptionsForm(TLayerkeyOptions& Options) override;
    int ShowMessageDialog(const QString& Title, const QString& Text) override;
    // The message dialog with the buttons Yes and No in place of OK and Cancel.
    bool AskYesNo(const QString& Title, const QString& Text) override;
    QString GetOpenProfileFileName(const QString& Filter) override;
    QString GetSaveProfileFileName(const QString& Filter, const QString& DefaultSuffix) override;

private:
    QPointer<QWidget> FOwner;
};

} // namespace tzgm::config
