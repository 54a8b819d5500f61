#include "platform/programs/termination_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

// A signal handler may do next to nothing: it writes a byte that the event loop then reads.
// Non-blocking, so a burst of signals can never stall the handler on a full socket.
int gSignalSockets[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalSockets[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals(QCoreApplication& app) {
    if (gSignalSockets[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalSockets) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char bytes[16];
        while (::read(gSignalSockets[0], bytes, sizeof bytes) > 0) {
        }
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace tzgm::platform
