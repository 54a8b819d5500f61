/*
 * Keeps the configuration window's shots apart from the user's settings: environment variables
 * lead into a temporary home, and the components name a driver settings file that nothing here
 * creates.
 */
#include "shots_config_window.h"

#include "platform/pointer/pointer_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace tzgm::shots {

void UseShotHome(const QTemporaryDir& home) {
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder must be accessible to its owner alone, as the XDG base directory rules
    // demand of XDG_RUNTIME_DIR.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

config::TqdGMConfigMain::Components ShotComponents(const QTemporaryDir& home) {
    config::TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(home.filePath(QStringLiteral("absent.ini")), nullptr);
    components.pointer = platform::createKeepingPointerSettings();
    components.programFolder = QCoreApplication::applicationDirPath();
    return components;
}

} // namespace tzgm::shots
