/*
 * Runs the virtual mouse program as a child process and reads what it leaves in its state folder.
 * start() passes the name and state folder and waits for the serving message; control() runs the
 * same program a second time with that name to reach it. The device and control paths lie under
 * the runtime folder, which XDG_RUNTIME_DIR names as long as the object lives. The destructor
 * calls stop(), so a test may leave that out.
 */
#include "support/vmouse_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tzgm::test {

// The folder must exist before the variable names it, which rests on runtime_ being declared
// before runtimeVariable_.
VmouseProcess::VmouseProcess(QString name)
    : name_(std::move(name)),
      runtimeVariable_("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path())) {}

VmouseProcess::~VmouseProcess() {
    stop();
}

// Test programs are built in <build>/tests, the programs in <build>/bin.
QString VmouseProcess::programPath() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
        .absoluteFilePath(QStringLiteral("tzgm-vmouse"));
}

QString VmouseProcess::devicePath() const {
    return runtime_.path() + QStringLiteral("/tzgm/devices/") + name_;
}

QString VmouseProcess::controlPath() const {
    return runtime_.path() + QStringLiteral("/tzgm/vmouse/") + name_;
}

bool VmouseProcess::start(const QStringList& options) {
    if (!process_.start(programPath(), QStringList{QStringLiteral("--name"), name_,
                                                   QStringLiteral("--state"), state_.path()} +
                                           options)) {
        output_ = QStringLiteral("cannot start ") + programPath();
        return false;
    }
    // On a timeout the process is left running for stop() or the destructor to end.
    const bool serving = process_.waitForOutput(QStringLiteral("serving"), 10000);
    output_ = process_.output();
    return serving;
}

int VmouseProcess::stop() {
    if (process_.running()) {
        process_.terminate();
    }
    int code = process_.waitForExit(10000);
    // Still running ten seconds after SIGTERM: kill it, and report -1 in place of an exit code.
    if (process_.running()) {
        process_.kill();
        process_.waitForExit(5000);
        code = -1;
    }
    output_ = process_.output();
    return code;
}

int VmouseProcess::control(const QStringList& args, QString* output) const {
    return runProgram(programPath(), QStringList{QStringLiteral("--name"), name_} + args, 10000,
                      output);
}

QByteArray VmouseProcess::memory() const {
    QFile file(state_.path() + QStringLiteral("/memory.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList VmouseProcess::callLines() const {
    QFile file(state_.path() + QStringLiteral("/calls.log"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    // Skips the empty piece after the last newline: "a\nb\n" gives two lines.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int VmouseProcess::callLinesEndingWith(const QString& end) const {
    const QStringList lines = callLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const QString& l) { return l.endsWith(end); }));
}

} // namespace tzgm::test
