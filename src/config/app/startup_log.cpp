/*
 * Logs the monotonic clock in nanoseconds when the first paint is reported, once per process and
 * only while its category's info level is on.
 */
#include "config/app/startup_log.h"

#include <atomic>
#include <ctime>

namespace tzgm::config {

Q_LOGGING_CATEGORY(lcStartup, "tzgm.startup", QtWarningMsg)

void LogFirstPaint() {
    static std::atomic<bool> logged{false};
    if (!lcStartup().isInfoEnabled() || logged.exchange(true)) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    qCInfo(lcStartup, "first paint %lld",
           static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

} // namespace tzgm::config
