// Shots of the configuration window's messages about profiles, in English and Chinese, each
// as the window shows it over itself: the stored profiles replaced at start, a profile file
// refused for a value the window cannot show or for its size, and a save the system refused.
#include "shots.h"
#include "shots_config_window.h"

#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "core/records/profile_defaults.h"
#include "core/store/dm.h"
#include "uikit/dialogs/modal_run.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tzgm::shots {
namespace {

QString writeProfile(const QTemporaryDir& home, const char* name,
                     const TMouseProfileInfoLayerkeyEx& profile) {
    const QString path = home.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char*>(&profile), sizeof profile);
    }
    return path;
}

// language: the position in nx.local (0 English, 1 Simplified Chinese).
void MessageShots(const QDir& out, int language, const QString& suffix) {
    QTemporaryDir home;
    UseShotHome(home);
    {
        // Two stored profiles no control can show: the window replaces them at start.
        TDM writer;
        writer.FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
        writer.SaveBackToAllProfileSettingInfo();
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        writer.ReadProfileInfo(*profile, 0);
        profile->MouseSettingInfo.ReportRate = 777;
        writer.SaveBackToProfileInfo(*profile, 0);
        writer.ReadProfileInfo(*profile, 3);
        profile->MouseSettingInfo.CPIState[0].X = 50;
        writer.SaveBackToProfileInfo(*profile, 3);
        writer.SaveBackAllProfileInfo();
    }
    TDM dm;
    config::TqdGMConfigMain window(dm, ShotComponents(home));
    window.move(40, 40);
    QString file;
    bool shown = false;
    uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
        Settle();
        Save(Compose(&window, {&dialog}), out, file + suffix);
        shown = true;
        dialog.done(1);
    });
    const auto take = [&](const QString& name, const std::function<void()>& show) {
        file = name;
        shown = false;
        show();
        WaitUntil([&] { return shown; });
    };
    take(QStringLiteral("config-message-startup-profiles"), [&] { window.show(); });

    auto damaged = MakeDefaultProfile(dm.FSensorType);
    damaged->MouseSettingInfo.ReportRate = 777;
    damaged->MouseSettingInfo.LEDConfig.BRIGHT_LEVEL = 9;
    damaged->MouseSettingInfo.LEDConfig.BREATH_SPEED = 200;
    const QString rate = writeProfile(home, "Tournament settings.GPX", *damaged);
    take(QStringLiteral("config-message-load-refused"),
         [&] { window.Pages()->LoadProfileFile(rate); });

    damaged = MakeDefaultProfile(dm.FSensorType);
    damaged->MacroKeyInfoList().nMacroInfoCount = 1;
    damaged->MacroKeyInfoList().MacroInfos[0].MacroListCount = 255;
    const QString macro = writeProfile(home, "macros.GPX", *damaged);
    take(QStringLiteral("config-message-load-macro-refused"),
         [&] { window.Pages()->LoadProfileFile(macro); });

    const QString shortFile = home.filePath(QStringLiteral("short.GPX"));
    QFile(shortFile).open(QIODevice::WriteOnly);
    take(QStringLiteral("config-message-load-short"),
         [&] { window.Pages()->LoadProfileFile(shortFile); });

    // The kernel's own folder refuses new files to everyone, root included.
    take(QStringLiteral("config-message-save-refused"),
         [&] { window.Pages()->SaveProfileFile(QStringLiteral("/sys/My profile.GPX")); });
    // A folder that is not there, on a path as long as a user's.
    take(QStringLiteral("config-message-save-no-folder"), [&] {
        window.Pages()->SaveProfileFile(
            QStringLiteral("/home/player/Documents/Gaming profiles/Tournament/My profile.GPX"));
    });
    window.hide();
}

} // namespace

TZGM_SHOT("config-messages", [](const QDir& out) {
    MessageShots(out, 0, QStringLiteral("-en"));
    MessageShots(out, 1, QStringLiteral("-zh"));
});

} // namespace tzgm::shots
