#pragma once
// A stand-in for the monitor's main window in tests: serves the window class "TqdMonitorMain"
// on a thread of its own (the configuration window's send blocks its own thread until the
// answer) and records every message. A hung monitor is one whose handler takes longer than
// the send time-out. The thread is a plain std::thread handing over through a mutex, so the
// thread checker sees every hand-over.
#include "platform/programs/window_message_server.h"

#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tzgm::test {

struct ReceivedMessage {
    std::uint32_t msg = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
};

class TestMonitorWindow {
public:
    explicit TestMonitorWindow(std::chrono::milliseconds handlerTime = {}) {
        thread_ = std::thread([this, handlerTime] { serve(handlerTime); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }
    ~TestMonitorWindow() {
        stop_ = true;
        thread_.join();
    }
    TestMonitorWindow(const TestMonitorWindow&) = delete;
    TestMonitorWindow& operator=(const TestMonitorWindow&) = delete;

    bool listening() const {
        std::lock_guard lock(mutex_);
        return listening_;
    }
    std::vector<ReceivedMessage> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    void serve(std::chrono::milliseconds handlerTime) {
        QEventLoop loop;
        platform::WindowMessageServer server(QStringLiteral("TqdMonitorMain"));
        server.setMessageHandler(
            [this, handlerTime](std::uint32_t msg, std::int64_t w, std::int64_t l) {
                if (handlerTime.count() > 0) {
                    std::this_thread::sleep_for(handlerTime);
                }
                std::lock_guard lock(mutex_);
                messages_.push_back({msg, w, l});
                return std::int64_t{0};
            });
        const bool ok = server.listen() == platform::WindowMessageServer::ListenResult::Listening;
        {
            std::lock_guard lock(mutex_);
            listening_ = ok;
            started_ = true;
        }
        changed_.notify_all();
        while (!stop_) {
            loop.processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.close();
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool listening_ = false;
    std::vector<ReceivedMessage> messages_;
};

} // namespace tzgm::test
