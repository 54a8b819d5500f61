// Shots of the configuration program's dialogs and the macro manager, in English and in
// Simplified Chinese: the single-key, combination and fire-key dialogs, the Layerkey options,
// and the manager with a macro chosen, while it records, and with its mouse-event menu open.
#include "shots.h"

#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/options_form.h"
#include "config/dialogs/single_key_form.h"
#include "config/macro/macro_events.h"
#include "config/macro/macro_form.h"
#include "config/macro/macro_list.h"
#include "uikit/language/nx_language.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QAbstractButton>
#include <QListWidget>

#include <cstring>
#include <memory>

namespace tzgm::shots {
namespace {

using namespace tzgm::config;

// The texts of the shots in one language for as long as it lives ("en": untranslated).
struct Language {
    uikit::TnxLanguage language{nullptr, uikit::TnxLanguage::LanguageFilePath()};
    // SetLang runs at construction, so anything built afterwards sees the new language. The struct
    // declares no destructor to switch it back, so each caller closes the English scope before
    // making the Chinese one and the two never overlap.
    explicit Language(const QString& name) { language.SetLang(name); }
};

// The form stays visible after the picture is saved, and its owner's scope ends it. Windows passed
// in over are composed with the form, as a popup is a window of its own and not part of the form.
void Take(QWidget& form, const QDir& out, const QString& file, const QList<QWidget*>& over = {}) {
    form.show();
    Settle();
    Save(Compose(&form, over), out, file);
}

// Builds four named macros, but only the second, at index 1, gets events; ManagerShots chooses
// that one.
std::unique_ptr<TMACROKEYINFOLIST> SampleMacros() {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    // The block is zeroed before any field is set, so whatever is not filled in below reads as
    // zero instead of leftover heap contents.
    std::memset(list.get(), 0, sizeof *list);
    const char* const names[] = {"Reload", "Grenade combo", "Build wall", "Sprint jump"};
    for (int i = 0; i < 4; ++i) {
        SetMacroName(list->MacroInfos[i], QString::fromUtf8(names[i]));
        list->MacroInfos[i].nMacroIndex = static_cast<Word>(i);
    }
    auto& macro = list->MacroInfos[1];
    // Twelve events. Each key code and the mouse button comes first with 1 and later with 0: key
    // 71 at positions 0 and 2, the button at 4 and 6, and key 162 at 7 and 11, enclosing key 82 at
    // 9 and 10.
    SetEvents(macro, {keyEvent(1, 71, 0), delayEvent(120), keyEvent(0, 71, 0), delayEvent(35),
                      mouseEvent(1, MACRO_BUTTON_LEFT), delayEvent(10),
                      mouseEvent(0, MACRO_BUTTON_LEFT), keyEvent(1, 162, 0), delayEvent(60),
                      keyEvent(1, 82, 0), keyEvent(0, 82, 0), keyEvent(0, 162, 0)});
    macro.nAutoAddDelay = 1;
    macro.nLoopCount = 3;
    // Must match the number of names filled in above.
    list->nMacroInfoCount = 4;
    return list;
}

// The caller sets the language first, because each form is built here under it. Every dialog has a
// block of its own and is gone before the next appears. The sample value is assigned before the
// form's Show or Load method runs, and only then is the form taken.
void DialogShots(const QDir& out, const QString& suffix) {
    {
        TFrmSingleKey form;
        form.FSingleKey = {81, 0};
        form.ShowKey();
        Take(form, out, QStringLiteral("config-single-key") + suffix);
    }
    {
        TFrmCombo form;
        form.FComboKey = {65, 0, 0, 0, MOD_CTRL | MOD_SHIFT};
        form.ShowCombo();
        Take(form, out, QStringLiteral("config-combo-key") + suffix);
    }
    {
        TFrmFireKey form;
        form.FFireKey = {3, 60};
        form.ShowFireKey();
        Take(form, out, QStringLiteral("config-fire-key") + suffix);
    }
    {
        TOptionsForm form;
        form.FLayerkeyOptions = {1, 1, 1, 1, 0, 1};
        form.LoadOptions();
        Take(form, out, QStringLiteral("config-layerkey-options") + suffix);
    }
}

// One form passes through all three shots in turn, so each step has to leave it ready for the
// next: the menu is closed before recording starts.
void ManagerShots(const QDir& out, const QString& suffix) {
    // The sample list is copied by value into the list the form points to, so the temporary
    // returned by SampleMacros may die at the end of that statement.
    TFrmMacro form;
    *form.FMacroKeyInfoList = *SampleMacros();
    form.SetCurrentMacro(1);
    Take(form, out, QStringLiteral("config-macro-manager") + suffix);

    auto* events = form.findChild<QListWidget*>(QStringLiteral("ListBoxMacroKey"));
    events->setCurrentRow(3);
    form.MouseEventMenu().ShowMainMenu(form.findChild<QWidget*>(QStringLiteral("BtnMouseEvent")),
                                       uikit::TvgPlacement::Bottom);
    Settle();
    QList<QWidget*> levels;
    // Each open level has its own popup window, so all of them are gathered; composing the form
    // alone would leave the menu out of the picture.
    for (auto* level : form.MouseEventMenu().OpenLevels()) {
        levels << level->PopupWindow();
    }
    Save(Compose(&form, levels), out, QStringLiteral("config-macro-mouse-menu") + suffix);
    form.MouseEventMenu().Items()->CloseAll();

    // The same button starts and ends the recording: this click puts the form in the recording
    // state for the shot, and the one after it ends that state before the form is destroyed.
    form.findChild<QAbstractButton*>(QStringLiteral("BtnMacroRecord"))->click();
    Take(form, out, QStringLiteral("config-macro-recording") + suffix);
    form.findChild<QAbstractButton*>(QStringLiteral("BtnMacroRecord"))->click();
}

TZGM_SHOT("config-dialogs", [](const QDir& out) {
    {
        Language english(QStringLiteral("en"));
        DialogShots(out, QString());
    }
    Language chinese(QStringLiteral("0804"));
    DialogShots(out, QStringLiteral("-zh"));
});

TZGM_SHOT("config-macro", [](const QDir& out) {
    {
        Language english(QStringLiteral("en"));
        ManagerShots(out, QString());
    }
    Language chinese(QStringLiteral("0804"));
    ManagerShots(out, QStringLiteral("-zh"));
});

} // namespace
} // namespace tzgm::shots
