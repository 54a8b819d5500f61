// Shots of the configuration program's main window: the frame with its tabs, page area and
// bottom band, in English and Chinese, idle and while Apply writes the mouse.
#include "shots.h"

#include "config/mainwindow/main_window.h"
#include "core/driver/nx_std_command.h"
#include "core/store/dm.h"
#include "platform/pointer_settings.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

namespace tzgm::shots {
namespace {

// language: the position in nx.local (0 English, 1 Simplified Chinese).
void MainWindowShot(const QDir& out, const QString& file, int language, bool applying) {
    // A registry and runtime folder of the shot's own: the user's settings stay untouched.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TDM dm;
    dm.FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
    config::TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(home.filePath(QStringLiteral("absent.ini")), nullptr);
    components.pointer = platform::createKeepingPointerSettings();
    components.programFolder = QCoreApplication::applicationDirPath();
    components.startMonitor = false;
    config::TqdGMConfigMain window(dm, std::move(components));
    window.move(40, 40);
    window.show();
    if (applying) {
        // What the window shows in the middle of writing the mouse.
        for (const char* name : {"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL", "BSBTNCLOSE"}) {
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
