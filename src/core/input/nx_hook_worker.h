#pragma once
// The input-capture component's worker: a thread that waits for either of two signals. On
// "data" it calls onData, which must only hand work to the main thread with a queued call and
// never wait for it; on "stop" it ends. Because the worker never waits for the main thread,
// stopping it from the main thread cannot deadlock.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tzgm {

class HookDataWorker {
public:
    explicit HookDataWorker(std::function<void()> onData);
    ~HookDataWorker();
    HookDataWorker(const HookDataWorker&) = delete;
    HookDataWorker& operator=(const HookDataWorker&) = delete;

    void signalData();
    // Returns once the thread has ended; harmless when called again.
    void stop();
    bool running() const { return thread_.joinable(); }

private:
    void run();

    std::function<void()> onData_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dataSignalled_ = false;
    bool stopSignalled_ = false;
    std::thread thread_;
};

} // namespace tzgm
