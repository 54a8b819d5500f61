#include "platform/programs/program_launcher.h"

#include "platform/programs/journal_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tzgm::platform {
namespace {

bool fail(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
    return false;
}

void closeIfOpen(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

// Reads exactly `length` bytes, or fewer when the writer closed first.
ssize_t readFully(int fd, void* data, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, static_cast<char*>(data) + got, length - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

void writeFully(int fd, const void* data, std::size_t length) {
    std::size_t put = 0;
    while (put < length) {
        const ssize_t n = ::write(fd, static_cast<const char*>(data) + put, length - put);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        put += static_cast<std::size_t>(n);
    }
}

// What the grandchild reports through the pipe: its process id, then an errno if it could not
// become the program (the middle process writes -1 in its place when it cannot fork). Only system
// calls run between fork and exec: another thread of ours may hold a lock of the allocator at the
// fork.
struct Launch {
    const char* path;
    char* const* argv;
    const char* folder;
    int in;
    int out;
    int err;
    int report;
};

// dup2 onto the same descriptor leaves its close-on-exec flag set, which would close the
// stream at exec; that happens when our own standard stream was closed before we opened it.
bool placeStream(int from, int to) {
    if (from == to) {
        return ::fcntl(to, F_SETFD, 0) == 0;
    }
    return ::dup2(from, to) >= 0;
}

[[noreturn]] void becomeProgram(const Launch& l) {
    // The process id goes first, from the program's own process, so that an errno written
    // below can never reach the reader ahead of it.
    const pid_t self = ::getpid();
    writeFully(l.report, &self, sizeof self);
    // Standard streams of its own, set here rather than by a library whose child-process hook
    // a detached start may skip.
    if (!placeStream(l.in, STDIN_FILENO) || !placeStream(l.out, STDOUT_FILENO) ||
        !placeStream(l.err, STDERR_FILENO) || ::chdir(l.folder) != 0) {
        const int e = errno;
        writeFully(l.report, &e, sizeof e);
        ::_exit(127);
    }
    // Our own handling of signals ends here; a signal we ignore would stay ignored in it.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) {
        ::sigaction(s, &byDefault, nullptr); // fails harmlessly for those that cannot change
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(l.path, l.argv, environ);
    const int e = errno;
    writeFully(l.report, &e, sizeof e);
    ::_exit(127);
}

// Starts the program as the child of a child that ends at once, so that it is not ours to
// wait for and outlives us; its process id, or -1 with *failure (an errno).
pid_t startDetached(const Launch& launch, int* failure) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *failure = errno;
        return -1;
    }
    Launch l = launch;
    l.report = report[1];
    const pid_t middle = ::fork();
    if (middle < 0) {
        *failure = errno;
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (middle == 0) {
        ::close(report[0]);
        // A session of its own: no signal for our terminal or process group reaches it.
        ::setsid();
        const pid_t program = ::fork();
        if (program == 0) {
            becomeProgram(l);
        }
        if (program < 0) {
            writeFully(l.report, &program, sizeof program);
        }
        ::_exit(program < 0 ? 1 : 0);
    }
    ::close(report[1]);
    pid_t program = -1;
    int e = 0;
    const bool gotPid =
        readFully(report[0], &program, sizeof program) == static_cast<ssize_t>(sizeof program);
    // The pipe closes at exec (close-on-exec) or brings the errno of a start that failed.
    const bool execFailed = readFully(report[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (!gotPid || program < 0) {
        *failure = EAGAIN;
        return -1;
    }
    if (execFailed) {
        *failure = e;
        return -1;
    }
    return program;
}

} // namespace

bool startProgramIn(const QString& folder, const QString& fileName, const QStringList& arguments,
                    QString* error, qint64* pid) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QChar(0))) {
        return fail(error, QStringLiteral("\"%1\" is not a file name").arg(fileName));
    }
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return fail(error, QStringLiteral("\"%1\" is not an absolute folder").arg(folder));
    }
    const QString path = QDir(folder).absoluteFilePath(fileName);
    const QFileInfo info(path);
    if (!info.exists()) {
        return fail(error, QStringLiteral("%1 does not exist").arg(path));
    }
    if (!info.isFile() || !info.isExecutable()) {
        return fail(error, QStringLiteral("%1 is not an executable file").arg(path));
    }
    for (const QString& argument : arguments) {
        if (argument.contains(QChar(0))) {
            return fail(error, QStringLiteral("an argument for %1 holds a NUL").arg(path));
        }
    }
    // Everything the child needs is made before the fork. The absolute path keeps PATH out.
    const QByteArray program = QFile::encodeName(info.absoluteFilePath());
    const QByteArray workingFolder = QFile::encodeName(info.absolutePath());
    std::vector<QByteArray> words{program};
    for (const QString& argument : arguments) {
        words.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Standard streams of its own: one that kept our terminal or pipe would keep whoever reads
    // it waiting for as long as the started program runs. Its messages go to the session's
    // log where there is one that takes them now.
    const int nullIn = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nullOut = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int journal = openJournalStream(fileName);
    int failure = 0;
    pid_t started = -1;
    if (nullIn < 0 || nullOut < 0) {
        failure = errno;
    } else {
        const Launch launch{program.constData(),
                            argv.data(),
                            workingFolder.constData(),
                            nullIn,
                            nullOut,
                            journal >= 0 ? journal : nullOut,
                            -1};
        started = startDetached(launch, &failure);
    }
    closeIfOpen(nullIn);
    closeIfOpen(nullOut);
    closeIfOpen(journal);
    if (started < 0) {
        return fail(error, QStringLiteral("cannot start %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(failure))));
    }
    if (pid) {
        *pid = started;
    }
    return true;
}

bool startProgramBeside(const QString& fileName, const QStringList& arguments, QString* error,
                        qint64* pid) {
    return startProgramIn(QCoreApplication::applicationDirPath(), fileName, arguments, error, pid);
}

} // namespace tzgm::platform
