// tzgm-vmouse: the mouse and its driver, for running the programs and for tests without the
// hardware. Without a verb it serves the device until SIGINT or SIGTERM; the verbs act on a
// running one of the same name.
#include "virtual_mouse.h"

#include "platform/devices/device_protocol.h"
#include "platform/programs/window_message_limits.h"
#include "platform/runtime/runtime_dir.h"
#include "platform/runtime/unix_socket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>

#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// One allowance for the whole exchange in sendControl(): connecting, sending and waiting for the
// answer share it.
constexpr int kControlTimeoutMs = 5000;
// The longest line of calls.log (a block write of 2048 bytes in hex) fits well below this.
constexpr qint64 kSmallestLogLimit = 8192;
// A connected pair made by serve(): the signal handler writes to [1] and the event loop watches
// [0].
int signalPipe[2] = {-1, -1};

// Runs in signal context, where few functions may be called; write() is one of them, Qt is not. So
// it leaves one byte behind, and the event loop does the real work.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto r = ::write(signalPipe[1], &c, 1);
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// An unset and an empty XDG_STATE_HOME are treated alike. With neither a value there nor --state,
// the device usbtrev00001 keeps its state in ~/.local/state/tzgm/vmouse/usbtrev00001.
QString defaultStateFolder(const QString& name) {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/tzgm/vmouse/") + name;
}

// Sends one control line to the running virtual mouse and prints what went wrong, if anything.
int sendControl(const QString& name, const QStringList& words) {
    using namespace tzgm::platform;
    QString error;
    // The same "vmouse" path that VirtualMouse::start() listens on; both sides must build it from
    // the same two words. An empty path means failure, with the reason in error.
    const QString path = runtimeSocketPath(QStringLiteral("vmouse"), name, &error);
    if (path.isEmpty()) {
        err() << "tzgm-vmouse: " << error << Qt::endl;
        return 1;
    }
    // A fixed point in time rather than a span per step, so a slow connect leaves less time for
    // the answer and the total stays within five seconds.
    const auto deadline = SocketClock::now() + std::chrono::milliseconds(kControlTimeoutMs);
    int fd = -1;
    SocketConnect connected = connectUnixSocket(path, &fd);
    // A full queue of connections empties as the virtual mouse takes them.
    while (connected == SocketConnect::Busy && SocketClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        connected = connectUnixSocket(path, &fd);
    }
    // A socket still busy at the deadline ends here too, with the same message as one that nobody
    // serves.
    if (connected != SocketConnect::Connected) {
        err() << "tzgm-vmouse: no virtual mouse named \"" << name << "\" is running" << Qt::endl;
        return 1;
    }
    // The line end is what makes the other side act: it waits for a whole line. The words "event"
    // and "5" go out as "event 5\n".
    const QByteArray line = words.join(QLatin1Char(' ')).toUtf8() + '\n';
    bool timedOut = false;
    QByteArray answer;
    bool answered = sendAllBefore(fd, reinterpret_cast<const unsigned char*>(line.constData()),
                                  static_cast<std::size_t>(line.size()), deadline, &timedOut);
    // The answer is one short line: taken a byte at a time, nothing after it is read.
    unsigned char byte = 0;
    while (answered && !answer.endsWith('\n')) {
        // When this fails, the byte appended below is stale, but the loop ends and the answer is
        // not looked at.
        answered = receiveAllBefore(fd, &byte, 1, deadline, &timedOut);
        answer.append(static_cast<char>(byte));
    }
    ::close(fd);
    if (!answered) {
        err() << "tzgm-vmouse: the virtual mouse \"" << name << "\" did not answer" << Qt::endl;
        return 1;
    }
    const QString text = QString::fromUtf8(answer).trimmed();
    // Whatever is not "ok" is an explanation from the virtual mouse, passed on as it came and
    // turned into exit code 1.
    if (text != QLatin1String("ok")) {
        err() << "tzgm-vmouse: " << text << Qt::endl;
        return 1;
    }
    return 0;
}

// Runs the virtual mouse until a signal arrives. Failures while setting up give 1; otherwise the
// event loop's own code is returned.
int serve(const QString& name, const QString& stateFolder,
          const tzgm::vmouse::VmouseLimits& limits) {
    // Sockets and state files are the user's alone, whatever umask the program was started
    // with; the runtime folders are kept 0700 as well.
    ::umask(077);
    // Made before the handlers are installed, so the handler cannot run while the descriptors are
    // still -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        err() << "tzgm-vmouse: cannot set up signal handling" << Qt::endl;
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    // A signal that comes before exec() is not lost: its byte waits in the pair and the notifier
    // reports it once the loop runs. The byte is left unread, since one is enough to end the
    // program.
    QObject::connect(&notifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);

    tzgm::vmouse::VirtualMouse mouse(name, stateFolder, limits);
    QString error;
    if (!mouse.start(&error)) {
        err() << "tzgm-vmouse: " << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "tzgm-vmouse: serving device \"" << name << "\", state in "
                        << stateFolder << Qt::endl;
    const int rc = QCoreApplication::exec();
    // Done by hand rather than left to the destructor, because the replies it writes need the
    // event processing below to get out.
    mouse.unplug();
    // Let the last replies (1167 for pending reads) reach their readers.
    QCoreApplication::processEvents();
    return rc;
}

} // namespace

// Checks the command line, then either serves or passes the verb on. Exit code 2 means the command
// line was wrong, 1 that the work failed, 0 that it succeeded.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tzgm-vmouse"));

    QCommandLineParser parser;
    // Default-built just to quote its numbers in the help text, which therefore follows the limits
    // when they change.
    const tzgm::platform::WindowServerLimits windowLimits;
    // Each arg() fills the lowest-numbered marker still left, so the calls below must stay in the
    // order of %1 to %12.
    parser.setApplicationDescription(
        QStringLiteral(
            "The virtual mouse: serves the device object NAME in the runtime folder, keeping the\n"
            "mouse's memory and a log of every call in the state folder, until SIGINT or SIGTERM.\n"
            "\n"
            "Verbs, acting on the running virtual mouse of the same name:\n"
            "  event ID...   answer the pending return-data read with these event ids\n"
            "  unplug        take the device away (pending reads end with 1167)\n"
            "  plug          bring it back\n"
            "\n"
            "Only processes of the user it runs as are served; others are closed on arrival.\n"
            "\n"
            "Limits, so that no client can make it hold memory without end:\n"
            "  at most %1 connections at once; more are closed on arrival\n"
            "  a control line holds at most %2 bytes, its line end included\n"
            "  a client that leaves more than %3 bytes of replies unread is dropped\n"
            "  a request or control line must arrive whole within the request time-out\n"
            "  calls.log is moved to calls.log.1 before it outgrows its limit\n"
            "\n"
            "The programs' window sockets are bounded alike: at most %4 connections (a new one\n"
            "takes the place of the one idle longest), a request whole within %5 ms, idle at most\n"
            "%6 ms, %7 bytes of replies unread, %8 messages per process waiting to be handled and\n"
            "%9 from all together (when full, the process holding the most gives up its oldest\n"
            "to one holding fewer); a turn of a window's loop takes at most %10 connections, "
            "reads\n"
            "at most %11 requests of each connection in turn and handles at most %12 messages.")
            .arg(tzgm::vmouse::kConnectionLimit)
            .arg(tzgm::vmouse::kControlLineLimit)
            .arg(tzgm::vmouse::kUnreadOutputLimit)
            .arg(windowLimits.connections)
            .arg(windowLimits.requestDeadline.count())
            .arg(windowLimits.idleDeadline.count())
            .arg(windowLimits.unreadReplyBytes)
            .arg(windowLimits.queueShare)
            .arg(windowLimits.queueLimit)
            .arg(windowLimits.acceptsPerTurn)
            .arg(windowLimits.requestsPerTurn)
            .arg(windowLimits.messagesPerTurn));
    parser.addHelpOption();
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("Device name (default usbtrev00001)."),
                                        QStringLiteral("NAME"), QStringLiteral("usbtrev00001"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("State folder (default $XDG_STATE_HOME/tzgm/vmouse/NAME)."),
        QStringLiteral("DIR"));
    // Supplies the default values quoted in the two option texts; the limits that are used are
    // built separately further down.
    const tzgm::vmouse::VmouseLimits defaults;
    const QCommandLineOption timeoutOption(
        QStringLiteral("request-timeout"),
        QStringLiteral("Milliseconds a request may take to arrive whole (default %1).")
            .arg(defaults.requestTimeoutMs),
        QStringLiteral("MS"));
    const QCommandLineOption logLimitOption(
        QStringLiteral("log-limit"),
        QStringLiteral("Bytes calls.log may hold (default %1, at least %2).")
            .arg(defaults.callsLogLimit)
            .arg(kSmallestLogLimit),
        QStringLiteral("BYTES"));
    parser.addOption(nameOption);
    parser.addOption(stateOption);
    parser.addOption(timeoutOption);
    parser.addOption(logLimitOption);
    parser.addPositionalArgument(QStringLiteral("verb"), QStringLiteral("event, unplug or plug"),
                                 QStringLiteral("[verb [ID...]]"));
    // Ends the program itself for --help and for unknown options, so the code below sees options
    // that parsed.
    parser.process(app);

    const QString name = parser.value(nameOption);
    // Checked before the name is used, because it becomes part of the socket paths and of the
    // default state folder.
    if (!tzgm::platform::isValidDeviceName(name)) {
        err() << "tzgm-vmouse: invalid device name \"" << name
              << "\": use 1 to 64 of A-Z a-z 0-9 _ . -" << Qt::endl;
        return 2;
    }
    tzgm::vmouse::VmouseLimits limits;
    // An option that is absent leaves the default in limits. Text that is no number clears ok, and
    // 0 or less is refused as well.
    if (parser.isSet(timeoutOption)) {
        bool ok = false;
        limits.requestTimeoutMs = parser.value(timeoutOption).toInt(&ok);
        if (!ok || limits.requestTimeoutMs < 1) {
            err() << "tzgm-vmouse: --request-timeout needs a number of milliseconds above 0"
                  << Qt::endl;
            return 2;
        }
    }
    if (parser.isSet(logLimitOption)) {
        bool ok = false;
        limits.callsLogLimit = parser.value(logLimitOption).toLongLong(&ok);
        // The bound itself is allowed: 8192 passes and 8191 is refused.
        if (!ok || limits.callsLogLimit < kSmallestLogLimit) {
            err() << "tzgm-vmouse: --log-limit needs a number of bytes of at least "
                  << kSmallestLogLimit << Qt::endl;
            return 2;
        }
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        const QString state =
            parser.isSet(stateOption) ? parser.value(stateOption) : defaultStateFolder(name);
        // A relative folder is resolved against the current directory here, so the path that is
        // printed and used is a full one.
        return serve(name, QDir(state).absolutePath(), limits);
    }
    const QString& verb = words.first();
    if (verb == QLatin1String("event")) {
        if (words.size() < 2) {
            err() << "tzgm-vmouse: event needs at least one event id" << Qt::endl;
            return 2;
        }
        // The ids are checked before connecting, so a typing mistake gives exit code 2 even when
        // no virtual mouse is running.
        for (qsizetype i = 1; i < words.size(); ++i) {
            bool ok = false;
            // Base 0 reads the prefix: "16", "0x10" and "020" are all 16. The conversion stands on
            // the left because it has to set ok before ok is read. 65535 passes, 65536 does not.
            if (words[i].toUInt(&ok, 0) > 0xFFFF || !ok) {
                err() << "tzgm-vmouse: \"" << words[i] << "\" is not an event id (0 to 65535)"
                      << Qt::endl;
                return 2;
            }
        }
        return sendControl(name, words);
    }
    // These verbs take no arguments: "unplug now" falls through to the error below.
    if ((verb == QLatin1String("unplug") || verb == QLatin1String("plug")) && words.size() == 1) {
        return sendControl(name, words);
    }
    err() << "tzgm-vmouse: unknown verb \"" << words.join(QLatin1Char(' '))
          << "\"; see tzgm-vmouse --help" << Qt::endl;
    return 2;
}
