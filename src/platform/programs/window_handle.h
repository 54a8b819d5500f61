#pragma once
// A found main window of the other program: the stand-in for FindWindow and for
// SendMessage, PostMessage and SetForegroundWindow on the window it returned. Calls block the
// calling thread until the window answers or the send time-out runs out, so a hung peer
// cannot hang the caller. Results are Windows error codes: 0, 1460 (time-out), 1400 (the
// window is gone), 31 (the peer broke the protocol).
//
// A window this process serves on the calling thread is called directly (see
// window_message_server.h).
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

namespace tzgm::platform {

inline constexpr std::chrono::milliseconds kDefaultWindowSendTimeout{5000};

// The time-out of every later request in this process; tests shorten it.
void setWindowSendTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds windowSendTimeout();

class WindowHandle {
public:
    // FindWindow by class: null when nobody serves that class (or the class is invalid).
    static std::unique_ptr<WindowHandle> find(const QString& windowClass);

    ~WindowHandle();
    WindowHandle(const WindowHandle&) = delete;
    WindowHandle& operator=(const WindowHandle&) = delete;

    const QString& windowClass() const { return windowClass_; }

    // Waits until the window's handler has returned; *result (may be null) gets its result.
    std::uint32_t sendMessage(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam,
                              std::int64_t* result = nullptr);
    // Returns once the window has queued the message; its handler runs later.
    std::uint32_t postMessage(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam);
    std::uint32_t bringToFront();

private:
    WindowHandle(QString windowClass, QString path, int fd);
    std::uint32_t request(std::uint16_t kind, std::uint32_t msg, std::int64_t wParam,
                          std::int64_t lParam, std::int64_t* result);
    void disconnect();

    QString windowClass_;
    QString path_;
    int fd_ = -1; // -1 after a failure: the next request connects anew
};

// One-shot forms for callers that keep no handle; 1400 when no window of the class exists.
bool findWindow(const QString& windowClass);
std::uint32_t sendWindowMessage(const QString& windowClass, std::uint32_t msg, std::int64_t wParam,
                                std::int64_t lParam, std::int64_t* result = nullptr);
std::uint32_t postWindowMessage(const QString& windowClass, std::uint32_t msg, std::int64_t wParam,
                                std::int64_t lParam);
std::uint32_t bringWindowToFront(const QString& windowClass);

} // namespace tzgm::platform
