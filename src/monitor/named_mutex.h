#pragma once
// The single-instance guard: a named mutex held from start until the message loop ends. It is
// an exclusive lock on <runtime>/mutex/<name>, so the kernel releases it when the holder dies
// and a killed program never blocks the next start.
#include <QString>

namespace tzgm::monitor {

class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // True when this process now owns the mutex; false when another holds it or the lock file
    // cannot be made (*error says which).
    bool TryAcquire(const QString& name, QString* error = nullptr);
    void Release();
    bool Owned() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tzgm::monitor
