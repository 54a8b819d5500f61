/*
 * Hands turns between two readers through flags under one mutex; a waiting reader consumes its own
 * turn, and a stop outranks it and stays set until reset.
 */
#include "core/driver/reader_turns.h"

namespace tzgm {

void ReaderTurns::reset() {
    std::lock_guard lock(mutex_);
    stop_ = false;
    turn_[0] = turn_[1] = false;
}

void ReaderTurns::giveTurn(int reader) {
    {
        std::lock_guard lock(mutex_);
        turn_[reader == 1 ? 0 : 1] = true;
    }
    // Both readers share this condition variable, so waking just one could wake the wrong reader.
    changed_.notify_all();
}

void ReaderTurns::setStop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
}

bool ReaderTurns::stopped() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

ReaderTurns::Woken ReaderTurns::waitForTurnOrStop(int reader) {
    bool& turn = turn_[reader == 1 ? 0 : 1];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop_ || turn; });
    if (stop_) {
        return Woken::Stop;
    }
    turn = false;
    return Woken::Turn;
}

} // namespace tzgm
