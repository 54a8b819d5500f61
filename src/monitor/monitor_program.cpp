#include "monitor/monitor_program.h"

#include "core/store/dm.h"
#include "monitor/group_indicator.h"
#include "monitor/monitor_main.h"
#include "monitor/monitor_messages.h"
#include "platform/input/gui/qt_input_hook.h"
#include "platform/programs/named_mutex.h"
#include "uikit/theme/theme.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace tzgm::monitor {

namespace {

int gSignalPipe[2] = {-1, -1};

void OnTerminateSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP (the user logging off) end the loop like "Exit" does without
// closing the configuration program, so the window socket and the lock go away cleanly.
void EndLoopOnSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(gSignalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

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
    EndLoopOnSignals(app);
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
