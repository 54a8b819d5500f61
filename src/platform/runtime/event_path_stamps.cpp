#include "platform/runtime/event_path_stamps.h"

#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace tzgm::platform {

// Off unless enabled: the stamps are for measuring, not for a user's log.
Q_LOGGING_CATEGORY(lcEventPath, "tzgm.eventpath", QtWarningMsg)

void writeEventPathStamp(const char* point) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, "eventpath %s %lld%09ld\n", point,
                      static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_nsec));
    if (length > 0) {
        // Unbuffered and not through Qt's message handler, which may format, lock or send
        // the line to the journal: the stamp must cost little next to what it measures.
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    }
}

} // namespace tzgm::platform
