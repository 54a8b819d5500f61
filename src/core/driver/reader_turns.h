#pragma once
// The stop event and the two turn events of the return-data readers, all manual-reset. They
// live under one lock so that a reader can wait for "my turn or stop" without polling.
#include <condition_variable>
#include <mutex>

namespace tzgm {

class ReaderTurns {
public:
    enum class Woken { Turn, Stop };

    // Clears the stop event and both turns.
    void reset();
    // Sets the turn event of reader 1 or 2.
    void giveTurn(int reader);
    void setStop();
    bool stopped() const;
    // Blocks until reader's turn or the stop event is set. Stop wins when both are: a reader
    // must not issue a read once stopping has begun. A turn is taken (reset) on waking.
    Woken waitForTurnOrStop(int reader);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool turn_[2] = {false, false};
};

} // namespace tzgm
