#include "platform/programs/window_handle.h"

#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "platform/programs/window_message_local.h"
#include "platform/programs/window_message_protocol.h"
#include "platform/runtime/unix_socket.h"

#include <atomic>
#include <unistd.h>

namespace tzgm::platform {
namespace {

std::atomic<long long> sendTimeoutMs{kDefaultWindowSendTimeout.count()};

} // namespace

void setWindowSendTimeout(std::chrono::milliseconds timeout) {
    sendTimeoutMs.store(timeout.count());
}

std::chrono::milliseconds windowSendTimeout() {
    return std::chrono::milliseconds(sendTimeoutMs.load());
}

std::unique_ptr<WindowHandle> WindowHandle::find(const QString& windowClass) {
    const QString path = windowSocketPath(windowClass);
    if (path.isEmpty()) {
        return nullptr;
    }
    int fd = -1;
    switch (connectUnixSocket(path, &fd)) {
    case SocketConnect::Connected:
        break;
    case SocketConnect::Busy:
        // Its queue of connections is full: the window is there, and the first request waits
        // for its turn to connect.
        break;
    default:
        return nullptr;
    }
    return std::unique_ptr<WindowHandle>(new WindowHandle(windowClass, path, fd));
}

WindowHandle::WindowHandle(QString windowClass, QString path, int fd)
    : windowClass_(std::move(windowClass)), path_(std::move(path)), fd_(fd) {}

WindowHandle::~WindowHandle() {
    disconnect();
}

void WindowHandle::disconnect() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::uint32_t WindowHandle::sendMessage(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam,
                                        std::int64_t* result) {
    return request(static_cast<std::uint16_t>(WindowRequestKind::Send), msg, wParam, lParam,
                   result);
}

std::uint32_t WindowHandle::postMessage(std::uint32_t msg, std::int64_t wParam,
                                        std::int64_t lParam) {
    return request(static_cast<std::uint16_t>(WindowRequestKind::Post), msg, wParam, lParam,
                   nullptr);
}

std::uint32_t WindowHandle::bringToFront() {
    return request(static_cast<std::uint16_t>(WindowRequestKind::BringToFront), 0, 0, 0, nullptr);
}

std::uint32_t WindowHandle::request(std::uint16_t kind, std::uint32_t msg, std::int64_t wParam,
                                    std::int64_t lParam, std::int64_t* result) {
    if (result) {
        *result = 0;
    }
    std::int64_t localResult = 0;
    std::uint32_t localStatus = 0;
    if (deliverToLocalWindow(windowClass_, kind, msg, wParam, lParam, &localResult, &localStatus)) {
        if (result) {
            *result = localResult;
        }
        return localStatus;
    }
    // The window closes a connection that sat idle; a request sent on it would be lost with
    // it, while the window itself is still there.
    if (fd_ >= 0 && !isQuietAndOpen(fd_)) {
        disconnect();
    }
    const auto deadline = SocketClock::now() + windowSendTimeout();
    // A connection that failed before may have lost its place in the stream of replies; the
    // window itself may still be there, as a Windows handle stays valid while its window lives.
    // A window too busy to take the connection is waited for, as for its answer.
    if (fd_ < 0) {
        switch (connectUnixSocketBefore(path_, &fd_, deadline)) {
        case SocketConnect::Connected:
            break;
        case SocketConnect::Busy:
            fd_ = -1;
            return kErrorTimeout;
        default:
            fd_ = -1;
            return kErrorInvalidWindowHandle;
        }
    }
    WindowRequest request;
    request.kind = kind;
    request.msg = msg;
    request.wParam = wParam;
    request.lParam = lParam;
    const auto bytes = encodeWindowRequest(request);
    bool timedOut = false;
    if (!sendAllBefore(fd_, bytes.data(), bytes.size(), deadline, &timedOut)) {
        disconnect();
        return timedOut ? kErrorTimeout : kErrorInvalidWindowHandle;
    }
    WindowReplyBytes answer{};
    if (!receiveAllBefore(fd_, answer.data(), answer.size(), deadline, &timedOut)) {
        // A reply that comes after the time-out would answer the next request: this
        // connection is done with.
        disconnect();
        return timedOut ? kErrorTimeout : kErrorInvalidWindowHandle;
    }
    const auto reply = decodeWindowReply(answer.data());
    if (!reply) {
        disconnect();
        return kErrorGenFailure;
    }
    if (result) {
        *result = reply->result;
    }
    return reply->status;
}

bool findWindow(const QString& windowClass) {
    return WindowHandle::find(windowClass) != nullptr;
}

std::uint32_t sendWindowMessage(const QString& windowClass, std::uint32_t msg, std::int64_t wParam,
                                std::int64_t lParam, std::int64_t* result) {
    if (result) {
        *result = 0;
    }
    const auto window = WindowHandle::find(windowClass);
    return window ? window->sendMessage(msg, wParam, lParam, result) : kErrorInvalidWindowHandle;
}

std::uint32_t postWindowMessage(const QString& windowClass, std::uint32_t msg, std::int64_t wParam,
                                std::int64_t lParam) {
    const auto window = WindowHandle::find(windowClass);
    return window ? window->postMessage(msg, wParam, lParam) : kErrorInvalidWindowHandle;
}

std::uint32_t bringWindowToFront(const QString& windowClass) {
    const auto window = WindowHandle::find(windowClass);
    return window ? window->bringToFront() : kErrorInvalidWindowHandle;
}

} // namespace tzgm::platform
