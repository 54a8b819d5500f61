#include "monitor/monitor_program.h"

#include "core/store/dm.h"
#include "monitor/group_indicator.h"
#include "monitor/monitor_main.h"
#include "monitor/monitor_names.h"
#include "platform/input/gui/qt_input_hook.h"
#include "platform/programs/named_mutex.h"
#include "platform/programs/termination_signals.h"
#include "uikit/theme/theme.h"

#include <QApplication>

#include <cstdio>

namespace tzgm::monitor {

int RunMonitor(int argc, char** argv) {
    platform::NamedMutex mutex(QString::fromLatin1(kMonitorMutexName));
    QString error;
    switch (mutex.tryAcquire(&error)) {
    case platform::NamedMutex::Result::Acquired:
        break;
    case platform::NamedMutex::Result::HeldElsewhere:
        return 0; // another monitor runs: end at once, without a window or a message
    case platform::NamedMutex::Result::Failed:
        std::fprintf(stderr, "tzGMMonitor: %s\n", qPrintable(error));
        return 1;
    }

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    uikit::theme::ApplyTo(app);
    // Ending like "Exit" does, without closing the configuration program.
    platform::quitOnTerminationSignals(app);
    platform::useQtInputHook();

    // What it cannot use of the stored settings it says on standard error itself.
    auto dm = std::make_unique<TDM>();

    MonitorSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    auto form = std::make_unique<TqdMonitorMain>(*dm, std::move(settings));
    if (!form->ServeWindow(&error)) {
        std::fprintf(stderr, "tzGMMonitor: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(form.get(), &TqdMonitorMain::TerminateRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    form->FormCreate();

    const int code = app.exec();
    mutex.release();
    DestroyProfilePlusState();
    form.reset();
    dm.reset();
    return code;
}

} // namespace tzgm::monitor
