#pragma once
// A stand-in for the monitor's main window in tests: serves the window class "TqdMonitorMain"
// on a thread of its own (the configuration window's send blocks its own thread until the
// answer) and records every message. A hung monitor is one whose handler takes longer than
// the send time-out.
#include "platform/window_message_server.h"

#include <QThread>

#include <chrono>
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
        thread_.start();
        server_ = new platform::WindowMessageServer(QStringLiteral("TqdMonitorMain"));
        server_->moveToThread(&thread_);
        server_->setMessageHandler(
            [this, handlerTime](std::uint32_t msg, std::int64_t w, std::int64_t l) {
                if (handlerTime.count() > 0) {
                    std::this_thread::sleep_for(handlerTime);
                }
                std::lock_guard lock(mutex_);
                messages_.push_back({msg, w, l});
                return std::int64_t{0};
            });
        QMetaObject::invokeMethod(
            server_,
            [this] {
                listening_ =
                    server_->listen() == platform::WindowMessageServer::ListenResult::Listening;
            },
            Qt::BlockingQueuedConnection);
    }
    ~TestMonitorWindow() {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    TestMonitorWindow(const TestMonitorWindow&) = delete;
    TestMonitorWindow& operator=(const TestMonitorWindow&) = delete;

    bool listening() const { return listening_; }
    std::vector<ReceivedMessage> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    QThread thread_;
    platform::WindowMessageServer* server_ = nullptr;
    bool listening_ = false;
    mutable std::mutex mutex_;
    std::vector<ReceivedMessage> messages_;
};

} // namespace tzgm::test
