#pragma once
// A named mutex between processes of one user: the stand-in for CreateMutexW and OpenMutexW
// as the programs use them, to let only one instance run. It is an flock on
// <runtime>/mutex/<name>: held while this object holds it, and released by the kernel when
// the process ends in any way, so a crash never blocks the next start.
#include <QString>

namespace tzgm::platform {

class NamedMutex {
public:
    enum class Result {
        Acquired,      // this object holds it now
        HeldElsewhere, // another instance (another object or process) holds it
        Failed,        // invalid name or unusable runtime folder; see the error text
    };

    explicit NamedMutex(QString name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Never waits: the programs only ask whether another instance runs.
    Result tryAcquire(QString* error = nullptr);
    void release();
    bool isHeld() const { return fd_ >= 0; }
    const QString& name() const { return name_; }

    // [A-Za-z0-9_.-]{1,64}, neither "." nor "..": the name is a file name in the runtime folder.
    static bool isValidName(const QString& name);

private:
    QString name_;
    int fd_ = -1;
};

} // namespace tzgm::platform
