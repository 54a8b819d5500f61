#pragma once
// What this process holds right now, for tests that prove a stop leaks nothing.
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace tzgm::test {

inline int openDescriptorCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                .size());
}

inline int threadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// The thread count once it has held still for a moment: a helper thread of the runtime that
// is just starting or ending must not be taken for the baseline.
inline int settledThreadCount() {
    const QDeadlineTimer deadline(5000);
    int count = threadCount();
    QDeadlineTimer still(200);
    while (!still.hasExpired() && !deadline.hasExpired()) {
        QThread::msleep(5);
        const int now = threadCount();
        if (now != count) {
            count = now;
            still.setRemainingTime(200);
        }
    }
    return count;
}

// A joined thread can still be listed for a moment while the kernel finishes its exit, so
// checks wait briefly for the count to settle.
inline bool threadCountSettlesAt(int expected) {
    const QDeadlineTimer deadline(10000);
    while (threadCount() != expected) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}

} // namespace tzgm::test
