#pragma once
// CheckForUpdates: runs the update checker "mirelupd" with "-checkforupdates" and reports
// whether it found new files. The checker is looked for only in the monitor's own folder:
// whoever controls the folder a user starts from must not choose what runs. It runs
// asynchronously, so the monitor keeps handling its messages meanwhile; a checker that does
// not start, crashes or outlives the time-out counts as "nothing new" and asks nothing.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>

namespace tzgm::monitor {

inline constexpr const char* kUpdateCheckerFileName = "mirelupd";
inline constexpr std::chrono::milliseconds kUpdateCheckTimeout{120000};

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        NoChecker,   // no executable checker in the folder
        FailedStart, // it would not start
        Crashed,     // it ended by a signal
        TimedOut,    // still running when the time-out ran out: it is ended
        NothingNew,  // exit code 0
        UpdatesFound // any other exit code
    };
    Q_ENUM(Outcome)

    // folder: where the checker is looked for (the monitor's own folder).
    explicit UpdateCheck(QString folder, std::chrono::milliseconds timeout = kUpdateCheckTimeout,
                         QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Starts the check; Finished follows once, also for NoChecker (queued, never inside Start).
    void Start();
    bool Running() const { return process_.state() != QProcess::NotRunning; }

    // Starts the checker again without arguments and leaves it running on its own.
    bool StartUpdater() const;

    QString CheckerPath() const;

Q_SIGNALS:
    void Finished(tzgm::monitor::UpdateCheck::Outcome outcome);

private:
    void Finish(Outcome outcome);

    QString folder_;
    std::chrono::milliseconds timeout_;
    QProcess process_;
    QTimer timer_;
    bool finished_ = false;
};

} // namespace tzgm::monitor
