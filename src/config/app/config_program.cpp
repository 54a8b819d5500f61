#include "config/app/config_program.h"

#include "config/app/startup_plan.h"
#include "config/mainwindow/main_window.h"
#include "config/mainwindow/startup_log.h"
#include "core/driver/nx_std_command.h"
#include "core/store/dm.h"
#include "platform/programs/named_mutex.h"
#include "platform/programs/termination_signals.h"
#include "platform/programs/window_message_server.h"
#include "uikit/language/nx_language.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace tzgm::config {

int RunConfigProgram(int argc, char** argv) {
    // Before anything else, so a second start costs next to nothing and shows nothing.
    platform::NamedMutex mutex(QString::fromLatin1(kConfigMutexName));
    QString error;
    switch (mutex.tryAcquire(&error)) {
    case platform::NamedMutex::Result::Acquired:
        break;
    case platform::NamedMutex::Result::HeldElsewhere:
        return 0;
    case platform::NamedMutex::Result::Failed:
        std::fprintf(stderr, "tzGMConfig: %s\n", qPrintable(error));
        return 1;
    }

    QApplication app(argc, argv);
    // Ends like the monitor's close request: nothing is asked and nothing saved, but the
    // window socket goes with the window.
    platform::quitOnTerminationSignals(app);
    // Exact and case-sensitive, as the start entry writes it.
    const bool runAuto = argc > 1 && std::strcmp(argv[1], "-runauto") == 0;
    StartupPlan plan(
        {uikit::TnxLanguage::LanguageFilePath(), QCoreApplication::applicationDirPath()}, !runAuto);

    if (runAuto) {
        const TDM& dm = plan.AwaitDataModule();
        if (dm.FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow] == 0) {
            return 0;
        }
    }

    TqdGMConfigMain::Components components;
    components.awaitStartupData = [&plan] {
        TDM& dm = plan.AwaitDataModule();
        WindowStartupData data{dm, plan.TakeLanguages()};
        LogStartupStage("data module");
        return data;
    };
    components.awaitCursorFiles = [&plan] { return plan.TakeCursorFiles(); };
    components.startupWork = &plan;
    TqdGMConfigMain window(std::move(components));
    // Ends every loop, a modal dialog's included: nothing is asked and nothing saved.
    QObject::connect(&window, &TqdGMConfigMain::TerminateRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    LogStartupStage("window");
    const int served = window.StartServing(&error);
    if (served == static_cast<int>(platform::WindowMessageServer::ListenResult::AnotherInstance)) {
        // Another instance that the mutex did not see (another runtime folder is impossible;
        // a program of another build): never two windows of one class.
        return 0;
    }
    if (served == static_cast<int>(platform::WindowMessageServer::ListenResult::Failed)) {
        std::fprintf(stderr, "tzGMConfig: window messages: %s\n", qPrintable(error));
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    const int code = plan.ShowAndRun(window);
    mutex.release();
    return code == 0 ? 0 : code;
}

} // namespace tzgm::config
