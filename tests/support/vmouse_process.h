#pragma once
// A real tzgm-vmouse for a test: its own runtime folder (XDG_RUNTIME_DIR of this process is
// pointed there while the object lives, so device handles opened by the test reach it) and
// its own state folder, both temporary.
#include "support/child_process.h"
#include "support/scoped_environment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tzgm::test {

// How lines of the call log end when the monitor sets its unit table (the one of twelve
// units) and when a read of return data is started.
inline const QString kTableLine = QStringLiteral("0x80008000 154053");
inline const QString kReadLine = QStringLiteral("0x8000C000 read");

class VmouseProcess {
public:
    explicit VmouseProcess(QString name = QStringLiteral("usbtrev00001"));
    ~VmouseProcess();
    VmouseProcess(const VmouseProcess&) = delete;
    VmouseProcess& operator=(const VmouseProcess&) = delete;

    // Starts the program (with extra options, if any) and waits until it serves; false (with
    // the program's output in output()) when it did not.
    bool start(const QStringList& options = {});
    // SIGTERM, then waits for a clean exit; returns the exit code (-1 when it had to be killed).
    int stop();

    // Runs "tzgm-vmouse --name NAME args..." against the running one; returns its exit code.
    int control(const QStringList& args, QString* output = nullptr) const;

    const QString& name() const { return name_; }
    QString stateDir() const { return state_.path(); }
    QString runtimeDir() const { return runtime_.path(); }
    QString devicePath() const;
    QString controlPath() const;
    QByteArray memory() const;
    QStringList callLines() const;
    int callLinesEndingWith(const QString& end) const;
    QString output() const { return output_; }

    static QString programPath();

private:
    QString name_;
    QTemporaryDir runtime_;
    QTemporaryDir state_;
    tzgm::test::ScopedEnvironmentVariable runtimeVariable_;
    ChildProcess process_;
    QString output_;
};

} // namespace tzgm::test
