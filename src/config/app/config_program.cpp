#include "config/app/config_program.h"

#include "config/app/startup_load.h"
#include "config/mainwindow/main_window.h"
#include "config/mainwindow/startup_log.h"
#include "core/driver/nx_std_command.h"
#include "core/store/dm.h"
#include "platform/input/gui/qt_input_hook.h"
#include "platform/programs/named_mutex.h"
#include "platform/programs/termination_signals.h"
#include "platform/programs/window_message_server.h"
#include "uikit/controls/window_buffer.h"
#include "uikit/language/nx_language.h"
#include "uikit/theme/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <thread>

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
    if (!runAuto) {
        // Qt's accessibility bridge connects to the session bus when the first control is
        // shown or given a text, and the window waits for it; with no bus there, libdbus
        // forks the process to look for one. Made now, before the threads below exist, the
        // fork copies a small process; made later, it holds up their page faults and copies
        // the heap they have filled (about 4 ms more). A start that may end at once leaves
        // it to the window.
        QAccessible::isActive();
    }
    LogStartupStage("application");
    // The system's font list is read (a scan of the font configuration) while the settings
    // load and the window is built, instead of at the window's first text; the list is
    // shared by all threads. Joined before the application goes.
    std::jthread fontList([] { QFontDatabase::families(); });
    uikit::theme::ApplyTo(app);
    // The key dialogs and the macro manager record through the hook of our own windows.
    platform::useQtInputHook();
    LogStartupStage("theme");
    StartupLoad load(uikit::TnxLanguage::LanguageFilePath(),
                     QCoreApplication::applicationDirPath());
    TDM& dm = load.DataModule();

    if (runAuto) {
        load.Await();
        if (dm.FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow] == 0) {
            return 0;
        }
    }

    TqdGMConfigMain::Components components;
    components.awaitStartupData = [&load] {
        uikit::ProgramLanguages languages = load.TakeLanguages();
        LogStartupStage("data module");
        return languages;
    };
    components.awaitCursorFiles = [&load] { return load.TakeCursorFiles(); };
    TqdGMConfigMain window(dm, std::move(components));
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
    // The window's pixel buffer, made now: its pages are faulted in on another thread while
    // show() waits on the display server, instead of one by one under the first drawing.
    const std::jthread bufferPages = uikit::PrepareWindowBuffer(window);
    window.show();
    LogStartupStage("shown");
    const int code = app.exec();
    mutex.release();
    return code == 0 ? 0 : code;
}

} // namespace tzgm::config
