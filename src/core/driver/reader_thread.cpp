/*
 * Runs one procedure at a time on a joinable thread, raising the running flag before the thread
 * exists so that terminated() cannot report a reader just started as finished.
 */
#include "core/driver/reader_thread.h"

namespace tzgm {

ReaderThread::~ReaderThread() {
    join();
}

void ReaderThread::start(std::function<void()> procedure) {
    join();
    running_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread([this, procedure = std::move(procedure)] {
            procedure();
            running_.store(false, std::memory_order_release);
        });
    } catch (...) {
        running_.store(false, std::memory_order_release);
        throw;
    }
}

void ReaderThread::join() {
    // A thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

} // namespace tzgm
