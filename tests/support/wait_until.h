#pragma once
// Runs the event loop until `done` holds or the time is up; returns whether it held. Tests
// use it instead of fixed sleeps, so a slow machine only makes them slower, not flaky.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace tzgm::test {

template <typename Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for the whole of `span`.
inline void runEventLoopFor(std::chrono::milliseconds span) {
    waitUntil([] { return false; }, span);
}

} // namespace tzgm::test
