#include "support/vmouse_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tzgm::test {

VmouseProcess::VmouseProcess(QString name) : name_(std::move(name)) {
    hadRuntime_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
}

VmouseProcess::~VmouseProcess() {
    stop();
    if (hadRuntime_) {
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

// Test programs are built in <build>/tests, the programs in <build>/bin.
QString VmouseProcess::programPath() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
        .absoluteFilePath(QStringLiteral("tzgm-vmouse"));
}

QString VmouseProcess::devicePath() const {
    return runtime_.path() + QStringLiteral("/tzgm/devices/") + name_;
}

bool VmouseProcess::start() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(programPath(),
                   {QStringLiteral("--name"), name_, QStringLiteral("--state"), state_.path()});
    if (!process_.waitForStarted(5000)) {
        output_ = process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        process_.waitForReadyRead(50);
        output_ += QString::fromUtf8(process_.readAll());
        if (output_.contains(QLatin1String("serving"))) {
            return true;
        }
        if (process_.state() == QProcess::NotRunning) {
            return false;
        }
    }
    return false;
}

int VmouseProcess::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
        return -1;
    }
    output_ += QString::fromUtf8(process_.readAll());
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int VmouseProcess::control(const QStringList& args, QString* output) const {
    QProcess verb;
    verb.setProcessChannelMode(QProcess::MergedChannels);
    verb.start(programPath(), QStringList{QStringLiteral("--name"), name_} + args);
    if (!verb.waitForFinished(10000)) {
        verb.kill();
        verb.waitForFinished();
        return -1;
    }
    if (output) {
        *output = QString::fromUtf8(verb.readAll());
    }
    return verb.exitStatus() == QProcess::NormalExit ? verb.exitCode() : -1;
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
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tzgm::test
