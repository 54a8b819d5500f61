#pragma once
// The pauses of the device sequences: the mouse needs time to store each block. Tests
// replace the sleeping with a recorder (ScopedPauseHandler) so they neither wait nor lose
// sight of how long the sequence would have waited.
#include <functional>

namespace tzgm {

using PauseHandler = std::function<void(int ms)>;

// Sleeps ms milliseconds on the calling thread, or calls the installed handler.
void DevicePause(int ms);
// One pass of the event queue, then a pause of 20 ms, respectively 50 ms.
void DelayShort();
void DelayLong();

class ScopedPauseHandler {
public:
    explicit ScopedPauseHandler(PauseHandler handler);
    ~ScopedPauseHandler();
    ScopedPauseHandler(const ScopedPauseHandler&) = delete;
    ScopedPauseHandler& operator=(const ScopedPauseHandler&) = delete;

private:
    PauseHandler previous_;
};

} // namespace tzgm
