// Shots of the configuration program's main window: the frame with its tabs, page area and
// bottom band, in English and Chinese, idle and while Apply writes the mouse.
#include "shots.h"
#include "shots_config_window.h"

#include "config/mainwindow/main_window.h"
#include "core/store/dm.h"

#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

namespace tzgm::shots {
namespace {

// language: the position in nx.local (0 English, 1 Simplified Chinese).
void MainWindowShot(const QDir& out, const QString& file, int language, bool applying) {
    QTemporaryDir home;
    UseShotHome(home);
    TDM dm;
    dm.FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
    config::TqdGMConfigMain::Components components = ShotComponents(home);
    config::TqdGMConfigMain window(dm, std::move(components));
    window.move(40, 40);
    window.show();
    if (applying) {
        // What the window shows in the middle of writing the mouse.
        for (const char* name : {"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL", "BSBTNCLOSE",
                                 "TabControlMain", "BottomBar"}) {
            window.findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);
        }
        auto* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBarTime"));
        bar->setValue(40);
        bar->show();
    }
    Save(Compose(&window, {}), out, file);
    window.hide();
}

} // namespace

TZGM_SHOT("config-main", [](const QDir& out) {
    MainWindowShot(out, QStringLiteral("config-main-en"), 0, false);
    MainWindowShot(out, QStringLiteral("config-main-zh"), 1, false);
    MainWindowShot(out, QStringLiteral("config-main-applying-en"), 0, true);
    MainWindowShot(out, QStringLiteral("config-main-applying-zh"), 1, true);
});

} // namespace tzgm::shots
