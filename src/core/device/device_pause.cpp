/*
 * Routes the waits of the device sequences through DevicePause, which sleeps unless a handler sits
 * in the one static slot shared by the whole process.
 */
#include "core/device/device_pause.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>
#include <utility>

namespace tzgm {
namespace {

// Installed only by tests, on the thread that runs the sequence.
PauseHandler& handler() {
    static PauseHandler current;
    return current;
}

void delayAfterEvents(int ms) {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
    DevicePause(ms);
}

} // namespace

void DevicePause(int ms) {
    if (handler()) {
        handler()(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void DelayShort() {
    delayAfterEvents(20);
}
void DelayLong() {
    delayAfterEvents(50);
}

// The replaced handler is kept and put back by the destructor, so nested scopes must end in
// reverse order.
ScopedPauseHandler::ScopedPauseHandler(PauseHandler replacement)
    : previous_(std::exchange(handler(), std::move(replacement))) {}

ScopedPauseHandler::~ScopedPauseHandler() {
    handler() = std::move(previous_);
}

} // namespace tzgm
