/*
 * Runs the checker as a child process under a time limit and reduces its possible endings to one
 * reported outcome. Process signals, the timer and the queued no-checker case all lead to Finish,
 * which lets through only the first outcome after each Start.
 */
#include "monitor/update_check.h"

#include <QFileInfo>
#include <QMetaObject>

namespace tzgm::monitor {

UpdateCheck::UpdateCheck(QString folder, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), timeout_(timeout) {
    timer_.setSingleShot(true);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Decided before the kill, whose end would otherwise read as a crash.
        Finish(Outcome::TimedOut);
        process_.kill();
        process_.waitForFinished(1000);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is taken here, since no finished signal follows it; a crash also
        // raises finished and is reported there.
        if (error == QProcess::FailedToStart) {
            Finish(Outcome::FailedStart);
        }
    });
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit) {
            Finish(Outcome::Crashed);
        } else {
            Finish(code == 0 ? Outcome::NothingNew : Outcome::UpdatesFound);
        }
    });
}

UpdateCheck::~UpdateCheck() {
    // Destroying the object ends a running check, waiting up to one second for the killed process.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(1000);
    }
}

QString UpdateCheck::CheckerPath() const {
    return folder_ + QLatin1Char('/') + QLatin1String(kUpdateCheckerFileName);
}

void UpdateCheck::Start() {
    finished_ = false;
    const QFileInfo checker(CheckerPath());
    if (folder_.isEmpty() || !checker.isFile() || !checker.isExecutable()) {
        QMetaObject::invokeMethod(
            this, [this] { Finish(Outcome::NoChecker); }, Qt::QueuedConnection);
        return;
    }
    process_.setWorkingDirectory(folder_);
    process_.start(checker.absoluteFilePath(), {QStringLiteral("-checkforupdates")});
    timer_.start(timeout_);
}

bool UpdateCheck::StartUpdater() const {
    // Detached, so the destructor's kill does not reach it.
    return QProcess::startDetached(CheckerPath(), {}, folder_);
}

void UpdateCheck::Finish(Outcome outcome) {
    // After a time-out the killed process still reports a crash, which is dropped here.
    if (finished_) {
        return;
    }
    // Set before the signal goes out, so a directly connected slot may call Start again without
    // its reset being overwritten.
    finished_ = true;
    timer_.stop();
    Q_EMIT Finished(outcome);
}

} // namespace tzgm::monitor
