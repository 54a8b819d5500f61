#pragma once
// Points on the road from a driver event to the command it causes, each written with the
// monotonic clock on standard error while the logging category "tzgm.eventpath" is enabled
// (QT_LOGGING_RULES="tzgm.eventpath.debug=true"), so that a benchmark can tell where the time
// of one event goes across the virtual mouse, the monitor's readers and its main thread.
// Disabled, which it is unless asked for, a stamp costs one check of the category.
#include <QLoggingCategory>

namespace tzgm::platform {

Q_DECLARE_LOGGING_CATEGORY(lcEventPath)

// One line "eventpath <point> <nanoseconds of CLOCK_MONOTONIC>", in a single write so that
// the stamps of several threads never mix within a line.
void writeEventPathStamp(const char* point);

inline void stampEventPath(const char* point) {
    if (lcEventPath().isDebugEnabled()) {
        writeEventPathStamp(point);
    }
}

} // namespace tzgm::platform
