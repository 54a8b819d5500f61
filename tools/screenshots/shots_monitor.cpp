// The monitor's pictures: the tray menu, the about box and the group indicator, in English
// and in Chinese. The monitor is built against a registry of its own in a temporary folder,
// so taking pictures never touches the user's settings.
#include "shots.h"

#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "monitor/group_indicator.h"
#include "monitor/monitor_main.h"
#include "platform/devices/device_notifications.h"
#include "uikit/language/translate.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using namespace tzgm;
using namespace tzgm::monitor;

// Builds a whole monitor for one picture and takes it down again. The two folders hold what the
// monitor would keep in the user's configuration and runtime folders, so the variables that lead
// there are redirected for as long as the scene lives.
struct MonitorScene {
    // "0409" or "0804" from nx.local beside the programs, else the built-in "US" or "CH".
    explicit MonitorScene(bool chinese) {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            // The flag is kept beside the value because qgetenv() returns an empty array both for
            // an unset variable and for an empty one.
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        }
        // Both variables are set before TDM and the form are built, so whatever these look up
        // finds the temporary folders.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        dm = std::make_unique<TDM>();
        TnxSTDCommandTimings timings;
        // A day is far longer than a picture takes, so this delay does not run out while a scene
        // is alive.
        timings.startupArrivalDelay = std::chrono::hours(24);
        MonitorSettings settings;
        settings.programFolder = QCoreApplication::applicationDirPath();
        settings.useTray = false;
        settings.command = std::make_unique<TnxSTDCommand>(
            config.filePath(QStringLiteral("config.ini")),
            std::make_unique<platform::DeviceNotifications>(), timings);
        form = std::make_unique<TqdMonitorMain>(*dm, std::move(settings));
        form->FormCreate();
        int position = form->nxLanguage1().GetLanguageIndexByShortID(
            chinese ? QStringLiteral("0804") : QStringLiteral("0409"));
        // A negative position means that no language has that short id, and the built-in names are
        // tried next.
        if (position < 0) {
            position = form->nxLanguage1().GetLanguageIndexByShortID(
                chinese ? QStringLiteral("CH") : QStringLiteral("US"));
        }
        dm->FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(position);
        dm->SaveBackToAllProfileSettingInfo();
        // Handed straight to the form rather than sent through a message queue, so the handler has
        // returned before the scene is used.
        form->HandleMessage(TM_LANGUAGECHANGED, position, 0);
    }
    ~MonitorScene() {
        // The indicator is reached through a function and is not a member of the scene, so it has
        // to be ended here; otherwise the next scene could meet the one left over.
        DestroyProfilePlusState();
        // The form was built on *dm and goes first; the environment is restored after both are
        // gone.
        form.reset();
        dm.reset();
        for (const auto& variable : saved) {
            if (variable.set) {
                qputenv(variable.name, variable.value);
            } else {
                qunsetenv(variable.name);
            }
        }
    }

    struct Variable {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Variable> saved;

    QTemporaryDir config;
    QTemporaryDir runtime;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TqdMonitorMain> form;
};

void TrayMenu(const QDir& out, bool chinese) {
    MonitorScene scene(chinese);
    QMenu& menu = scene.form->MyPopupMenu();
    // popup() returns at once, where exec() would wait for a choice and the picture could not be
    // taken.
    menu.popup(QPoint(200, 200));
    shots::Save(shots::Compose(&menu, {}), out,
                chinese ? QStringLiteral("monitor-tray-menu-zh")
                        : QStringLiteral("monitor-tray-menu-en"));
    menu.hide();
}

void About(const QDir& out, bool chinese) {
    MonitorScene scene(chinese);
    scene.form->show();
    shots::Save(shots::Compose(scene.form.get(), {}), out,
                chinese ? QStringLiteral("monitor-about-zh") : QStringLiteral("monitor-about-en"));
    scene.form->hide();
}

void Indicator(const QDir& out, bool chinese) {
    MonitorScene scene(chinese);
    // Group 2, as TM_SWITCHGROUP with the left Alt key of the first row shows it.
    ShowProfilePlusState(1, &uikit::Translate);
    TGameProfilePlusStateForm* indicator = GameProfilePlusStateForm();
    shots::Save(shots::Compose(indicator, {}), out,
                chinese ? QStringLiteral("monitor-indicator-zh")
                        : QStringLiteral("monitor-indicator-en"));
}

// The scenes follow one another, so the first has restored the environment before the second saves
// it.
TZGM_SHOT("monitor-tray-menu", [](const QDir& out) {
    TrayMenu(out, false);
    TrayMenu(out, true);
});
TZGM_SHOT("monitor-about", [](const QDir& out) {
    About(out, false);
    About(out, true);
});
TZGM_SHOT("monitor-indicator", [](const QDir& out) {
    Indicator(out, false);
    Indicator(out, true);
});

} // namespace
