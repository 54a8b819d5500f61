/*
 * Passes the timeout of one single-shot QTimer on as settled; starting a running QTimer begins its
 * interval again, and stopping it drops the pending signal.
 */
#include "core/driver/debounce_timer.h"

namespace tzgm {

DebounceTimer::DebounceTimer(std::chrono::milliseconds quietPeriod, QObject* parent)
    : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(quietPeriod);
    connect(&timer_, &QTimer::timeout, this, &DebounceTimer::settled);
}

void DebounceTimer::poke() {
    timer_.start();
}

void DebounceTimer::cancel() {
    timer_.stop();
}

} // namespace tzgm
