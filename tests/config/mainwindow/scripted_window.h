#pragma once
// What the configuration window is made of in the tests that drive it whole: a fake device,
// dialogs answered from a script, the desktop's pointer settings left alone, the shipped
// language file and no monitor.
#include "config/mainwindow/main_window.h"
#include "config/pages/pages_fixture.h"
#include "core/driver/nx_std_command.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_device.h"

#include <QTemporaryDir>
#include <memory>

namespace tzgm::test {

inline config::TqdGMConfigMain::Components
ScriptedWindowComponents(const QTemporaryDir& runtime, std::shared_ptr<FakeDeviceLog> log,
                         ScriptedDialogs& dialogs) {
    config::TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(runtime.filePath(QStringLiteral("config.ini")), nullptr);
    useFakeDevice(*components.command, std::move(log));
    components.pointer = platform::createKeepingPointerSettings();
    components.languageFile = QStringLiteral(TZGM_BIN_DIR "/nx.local");
    components.pageDialogs = &dialogs;
    return components;
}

} // namespace tzgm::test
