/*
 * Logs start-up stages with monotonic nanosecond times, which clock changes don't make jump; info
 * output is off unless the category is enabled.
 */
#include "config/mainwindow/startup_log.h"

#include <atomic>
#include <ctime>

namespace tzgm::config {

Q_LOGGING_CATEGORY(lcStartup, "tzgm.startup", QtWarningMsg)

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void LogStartupStage(const char* stage) {
    if (lcStartup().isInfoEnabled()) {
        qCInfo(lcStartup, "%s %lld", stage, monotonicNs());
    }
}

void LogFirstPaint() {
    static std::atomic<bool> logged{false};
    // The level is tested first, so a call made while logging is off doesn't use up the single
    // report.
    if (!lcStartup().isInfoEnabled() || logged.exchange(true)) {
        return;
    }
    qCInfo(lcStartup, "first paint %lld", monotonicNs());
}

} // namespace tzgm::config
