/*
 * Runs a callback on a thread of its own: the signalling methods set flags under the mutex, and
 * run sleeps until one of them is set.
 */
#include "core/input/nx_hook_worker.h"

#include <utility>

namespace tzgm {

HookDataWorker::HookDataWorker(std::function<void()> onData)
    : onData_(std::move(onData)), thread_([this] { run(); }) {}

HookDataWorker::~HookDataWorker() {
    stop();
}

void HookDataWorker::signalData() {
    {
        std::lock_guard lock(mutex_);
        dataSignalled_ = true;
    }
    wake_.notify_one();
}

void HookDataWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopSignalled_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void HookDataWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return dataSignalled_ || stopSignalled_; });
        // Tested first, so a stop wins over data still pending.
        if (stopSignalled_) {
            return;
        }
        // Cleared before the unlocked call, so data signalled while onData runs stays marked for
        // the next pass.
        dataSignalled_ = false;
        lock.unlock();
        onData_();
        lock.lock();
    }
}

} // namespace tzgm
