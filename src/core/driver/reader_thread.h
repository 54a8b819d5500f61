#pragma once
// One return-data reader's thread: started when monitoring starts, ended cooperatively (the
// stop event and the closed read handle make its procedure return) and always joined, so a
// stop knows that nothing of the reader runs any more.
#include <atomic>
#include <functional>
#include <thread>

namespace tzgm {

class ReaderThread {
public:
    ReaderThread() = default;
    ReaderThread(const ReaderThread&) = delete;
    ReaderThread& operator=(const ReaderThread&) = delete;
    // The owner stops the reader first; joining here only makes sure no thread outlives it.
    ~ReaderThread();

    // True when the procedure never ran or has returned.
    bool terminated() const { return !running_.load(std::memory_order_acquire); }
    // Joins a previous run that ended, then runs `procedure` on a new thread.
    void start(std::function<void()> procedure);
    // Waits until the procedure has returned; the caller has told it to end.
    void join();

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace tzgm
