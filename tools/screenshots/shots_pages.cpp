// Shots of the configuration window's pages, hosted by the window as the program hosts them:
// every page (the hidden help page too) and the three drawn menus, in English and Chinese.
#include "shots.h"
#include "shots_config_window.h"

#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages_view.h"
#include "core/store/dm.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <QTemporaryDir>

#include <memory>

namespace tzgm::shots {
namespace {

// Nothing in these shots opens a dialog.
struct NoDialogs : config::PageDialogs {
    // Cancel is the answer that leaves nothing to store, should a dialog be asked for after all.
    int ShowSingleKeyForm(TSINGLEKEYINFO&) override { return config::kModalCancel; }
    int ShowComboKeyForm(TCOMBOKEYINFO&) override { return config::kModalCancel; }
    int ShowFireKeyForm(TFIREKEYINFO&) override { return config::kModalCancel; }
    int ShowMacroForm(const TMouseProfileInfoLayerkeyEx&, TMouseButtonConfigInfoLayerkeyEx&,
                      TMACROKEYINFOLIST&, Integer&) override {
        return config::kModalCancel;
    }
    int ShowOptionsForm(TLayerkeyOptions&) override { return config::kModalCancel; }
    int ShowMessageDialog(const QString&, const QString&) override { return config::kModalOk; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString GetOpenProfileFileName(const QString&) override { return {}; }
    QString GetSaveProfileFileName(const QString&, const QString&) override { return {}; }
};

void PagesShots(const QDir& out, int language, const QString& suffix) {
    QTemporaryDir home;
    // The home comes before TDM and the components, the same order that StatesWindow keeps.
    UseShotHome(home);
    TDM dm;
    dm.FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
    config::TqdGMConfigMain::Components components = ShotComponents(home);
    // Declared ahead of the window because the components carry a bare pointer to it: locals are
    // destroyed in reverse order, so the window goes while its dialogs still exist.
    NoDialogs dialogs;
    components.pageDialogs = &dialogs;
    config::TqdGMConfigMain window(dm, std::move(components));
    config::ConfigPagesView& view = *window.PagesView();
    window.move(40, 40);
    window.show();

    // The order follows the tab numbers. With k = 2 and the suffix "en" the file is
    // "config-page-color-control-en".
    const char* names[] = {"main-setting", "sensitivity", "color-control", "help-support"};
    for (int k = 0; k < 4; ++k) {
        window.SelectMainTab(k);
        Save(Compose(&window, {}), out,
             QStringLiteral("config-page-%1-%2").arg(QString::fromLatin1(names[k]), suffix));
    }
    // The loop above ends on tab 3, the help page; the menus are pictured over the first page
    // instead.
    window.SelectMainTab(0);
    const std::array<std::pair<uikit::TnxMenuEx*, const char*>, 3> menus{
        {{view.FunctionMenu(), "button-function"},
         {view.MemorySlotMenu(), "memory-slot"},
         {view.OptionsMenu(), "options"}}};
    for (const auto& [menu, name] : menus) {
        // The menus are filled again for each picture, before the one in turn is opened beside
        // BtnSet1.
        view.FillMenus();
        menu->ShowMainMenu(0, window.findChild<QWidget*>(QStringLiteral("BtnSet1")),
                           uikit::TvgPlacement::Right);
        Settle();
        QList<QWidget*> levels;
        // Each open level has a popup window of its own, which a picture of the main window alone
        // would lack, so they are collected and laid over it.
        for (uikit::TnxMenuItemsEx* level : menu->OpenLevels()) {
            levels << level->PopupWindow();
        }
        Save(Compose(&window, levels), out,
             QStringLiteral("config-menu-%1-%2").arg(QString::fromLatin1(name), suffix));
        // Closed before the next round, so that a menu does not show up in the picture of the one
        // after it.
        menu->Items()->CloseAll();
    }
    window.hide();
}

} // namespace

// Each language gets a window, a store and a home of its own, so nothing chosen in the first run
// carries over to the second.
TZGM_SHOT("config-pages", [](const QDir& out) {
    PagesShots(out, 0, QStringLiteral("en"));
    PagesShots(out, 1, QStringLiteral("zh"));
});

} // namespace tzgm::shots
