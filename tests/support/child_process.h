#pragma once
// A program run by a test, started with plain fork and exec. QProcess starts children in a
// way ThreadSanitizer cannot follow, after which it misreads the test's own locking; fork is
// a call it knows.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace tzgm::test {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args, its standard output and error going to one pipe.
    bool start(const QString& program, const QStringList& args);
    bool running();
    // Waits up to timeoutMs for output containing text; false when the time ran out or the
    // program ended first.
    bool waitForOutput(const QString& text, int timeoutMs);
    // Waits up to timeoutMs for the end; returns the exit code, -1 when it was killed by a
    // signal or still runs.
    int waitForExit(int timeoutMs);
    void sendSignal(int signal);
    pid_t pid() const { return pid_; }
    void terminate();
    void kill();
    // All output read so far.
    QString output();

private:
    void readAvailable(int timeoutMs);
    bool reap(int options);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int status_ = 0;
    bool exited_ = false;
    QByteArray output_;
};

// Runs a program to its end (at most timeoutMs) and returns its exit code, -1 when it did not
// end normally; *output gets what it printed.
int runProgram(const QString& program, const QStringList& args, int timeoutMs,
               QString* output = nullptr);

// The processes of `executable` that serve the runtime folder runtimeDir (their
// XDG_RUNTIME_DIR): a program another program started is not our child, and only the one of
// this test counts.
QList<pid_t> programsOf(const QString& executable, const QString& runtimeDir);
// Sends SIGTERM to each of them.
void terminateProgramsOf(const QString& executable, const QString& runtimeDir);

} // namespace tzgm::test
