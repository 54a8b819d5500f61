/*
 * Runs programs as child processes with their output collected through one pipe, and finds or ends
 * running programs through /proc. After start() has forked, the parent keeps the read end, and
 * waitForExit alternates between asking for the exit status and emptying the pipe, because a child
 * facing a full pipe would block and not exit. The status can be collected once only, so it is
 * stored with a flag. Exit and end of output are tracked apart, since a grandchild may hold the
 * pipe open longer.
 */
#include "support/child_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tzgm::test {

ChildProcess::~ChildProcess() {
    if (running()) {
        kill();
        waitForExit(5000);
    }
    if (outFd_ >= 0) {
        ::close(outFd_);
    }
}

bool ChildProcess::start(const QString& program, const QStringList& args) {
    std::vector<std::string> words{QFile::encodeName(program).toStdString()};
    for (const QString& a : args) {
        words.push_back(a.toStdString());
    }
    // Built before the fork because allocating memory in the child is not async-signal-safe. The
    // pointers lead into words, which must not change from here on.
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    int fds[2];
    // The copies made by dup2 lose O_CLOEXEC, so the new program has the pipe as its stdout and
    // stderr and under no other descriptor.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        return false;
    }
    outFd_ = fds[0];
    exited_ = false;
    return true;
}

// True once the exit status is in status_. With WNOHANG waitpid returns 0 for a child still
// running, which leaves exited_ false.
bool ChildProcess::reap(int options) {
    if (pid_ < 0 || exited_) {
        return exited_;
    }
    pid_t r;
    do {
        r = ::waitpid(pid_, &status_, options);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        exited_ = true;
    }
    return exited_;
}

bool ChildProcess::running() {
    return pid_ > 0 && !reap(WNOHANG);
}

void ChildProcess::readAvailable(int timeoutMs) {
    if (outFd_ < 0) {
        return;
    }
    pollfd fd{outFd_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) {
        return;
    }
    char buffer[4096];
    const ssize_t n = ::read(outFd_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, n);
    } else if (n == 0) {
        ::close(outFd_);
        outFd_ = -1;
    }
}

bool ChildProcess::waitForOutput(const QString& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray wanted = text.toUtf8();
    while (!output_.contains(wanted)) {
        // A dead child alone does not end the wait: its last words may still be in the pipe. Once
        // the pipe is closed too, the text can no longer come.
        if (deadline.hasExpired() || (outFd_ < 0 && !running())) {
            return false;
        }
        readAvailable(50);
    }
    return true;
}

int ChildProcess::waitForExit(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (running() && !deadline.hasExpired()) {
        if (outFd_ >= 0) {
            readAvailable(20);
        } else {
            ::usleep(10000);
        }
    }
    if (!exited_) {
        return -1;
    }
    // What it printed last is still in the pipe.
    while (outFd_ >= 0 && !deadline.hasExpired()) {
        readAvailable(20);
    }
    // A child ended by a signal gives -1, the same as a timeout.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::sendSignal(int signal) {
    // Once a child is reaped its pid may belong to another process, so the signal goes out only
    // while the child still runs.
    if (running()) {
        ::kill(pid_, signal);
    }
}

void ChildProcess::terminate() {
    sendSignal(SIGTERM);
}

void ChildProcess::kill() {
    sendSignal(SIGKILL);
}

QString ChildProcess::output() {
    readAvailable(0);
    return QString::fromUtf8(output_);
}

int runProgram(const QString& program, const QStringList& args, int timeoutMs, QString* output) {
    ChildProcess child;
    if (!child.start(program, args)) {
        return -1;
    }
    int code = child.waitForExit(timeoutMs);
    if (child.running()) {
        child.kill();
        child.waitForExit(5000);
        code = -1;
    }
    if (output) {
        *output = child.output();
    }
    return code;
}

QList<pid_t> programsOf(const QString& executable, const QString& runtimeDir) {
    const QByteArray wanted = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtimeDir);
    const QString program = QFileInfo(executable).canonicalFilePath();
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid ||
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != program) {
            continue;
        }
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // Entries in environ are separated by null bytes. Comparing whole entries keeps /tmp/a
        // from matching a program that runs with /tmp/ab.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(wanted)) {
            found << pid;
        }
    }
    return found;
}

void terminateProgramsOf(const QString& executable, const QString& runtimeDir) {
    for (const pid_t pid : programsOf(executable, runtimeDir)) {
        ::kill(pid, SIGTERM);
    }
}

} // namespace tzgm::test
