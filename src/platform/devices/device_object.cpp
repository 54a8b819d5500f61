#include "platform/devices/device_object.h"

#include "platform/devices/device_protocol.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Once a reply has started, the rest follows at once from a live device.
constexpr int kReplyBodyLimitMs = 10000;

int remainingMs(std::optional<Clock::time_point> deadline) {
    if (!deadline) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

class SocketDeviceObject final : public DeviceObject {
public:
    SocketDeviceObject(int socketFd, int wakeFd, std::chrono::milliseconds callLimit)
        : socket_(socketFd), wake_(wakeFd), callLimit_(callLimit) {}
    ~SocketDeviceObject() override {
        ::close(socket_);
        ::close(wake_);
    }

    std::uint32_t ioControl(std::uint32_t code, const void* in, std::size_t inLength, void* out,
                            std::size_t outLength, std::size_t* returned) override {
        if (returned) {
            *returned = 0;
        }
        // Sending and waiting share one deadline: a device that takes the request but never
        // reads it holds the call no longer than one that never answers.
        const Clock::time_point deadline = Clock::now() + callLimit_;
        const std::uint32_t started = startRequest(code, in, inLength, outLength, deadline);
        if (started == kErrorTimeout) {
            close();
        }
        if (started != kErrorIoPending) {
            return started;
        }
        const std::uint32_t status =
            waitIoControl(out, outLength, returned, std::max(remainingMs(deadline), 1));
        if (status == kErrorIoPending) {
            close();
            return kErrorTimeout;
        }
        return status;
    }

    std::uint32_t startIoControl(std::uint32_t code, const void* in, std::size_t inLength,
                                 std::size_t outLength) override {
        return startRequest(code, in, inLength, outLength, Clock::now() + callLimit_);
    }

    std::uint32_t waitIoControl(void* out, std::size_t outLength, std::size_t* returned,
                                int timeoutMs) override {
        if (returned) {
            *returned = 0;
        }
        std::uint32_t id = 0;
        {
            std::lock_guard lock(mutex_);
            if (pending_ == 0) {
                return closed_ ? kErrorInvalidHandle : kErrorInvalidParameter;
            }
            id = pending_;
        }
        std::optional<Clock::time_point> deadline;
        if (timeoutMs >= 0) {
            deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        }
        for (;;) {
            pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
            const int n = ::poll(fds, 2, remainingMs(deadline));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n == 0) {
                return kErrorIoPending;
            }
            if (n < 0) {
                return finish(kErrorGenFailure);
            }
            if (fds[1].revents & POLLIN) {
                std::uint64_t drained = 0;
                [[maybe_unused]] const auto r = ::read(wake_, &drained, sizeof drained);
                std::lock_guard lock(mutex_);
                if (cancelled_ || closed_) {
                    pending_ = 0;
                    return kErrorOperationAborted;
                }
                continue;
            }
            // The socket is readable: a reply, or the end of the device.
            DeviceReplyBytes head{};
            if (!receiveAll(head.data(), head.size())) {
                return finish(kErrorDeviceNotConnected);
            }
            const auto reply = decodeReplyHeader(head.data());
            if (!reply) {
                return finish(kErrorDeviceNotConnected);
            }
            // A reply to a request we already ended locally (cancel raced the answer).
            const bool stale = reply->id != id;
            // More bytes than were asked for breaks the protocol: such a device cannot be
            // trusted with the next request either, and a buffer of the wrong size must
            // never be handed on as data.
            if (!stale && reply->returnedLength > pendingOutLength()) {
                return finish(kErrorGenFailure);
            }
            const std::size_t keep =
                stale ? 0 : std::min<std::size_t>(reply->returnedLength, outLength);
            if (keep > 0 && !receiveAll(static_cast<unsigned char*>(out), keep)) {
                return finish(kErrorDeviceNotConnected);
            }
            if (!discard(reply->returnedLength - keep)) {
                return finish(kErrorDeviceNotConnected);
            }
            if (stale) {
                continue;
            }
            if (returned) {
                *returned = keep;
            }
            std::lock_guard lock(mutex_);
            pending_ = 0;
            return reply->status;
        }
    }

    void cancel() override {
        std::lock_guard lock(mutex_);
        if (pending_ == 0 || cancelled_) {
            return;
        }
        cancelled_ = true;
        // A request still being sent is ended by its sender, which the wake reaches; the device
        // has no whole request to drop then. Otherwise the device is told too, so it drops the
        // request instead of answering it later. That notice is sent only when it fits at once:
        // a device that does not read cannot block a stop, and an answer it sends all the same
        // is told apart by its id.
        if (!sending_ && !broken_) {
            DeviceRequestHeader header;
            header.op = kDeviceOpCancel;
            header.id = pending_;
            const auto head = encodeRequestHeader(header);
            const ssize_t sent =
                ::send(socket_, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0 && static_cast<std::size_t>(sent) < head.size()) {
                broken_ = true; // half a notice leaves the stream out of step
            }
        }
        wake();
    }

    void close() override {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        closed_ = true;
        // The descriptor itself stays valid until destruction, so a waiting thread never
        // polls a number the process has meanwhile reused.
        ::shutdown(socket_, SHUT_RDWR);
        wake();
    }

private:
    // Sends one request without holding the lock, so that cancel() and close() from another
    // thread reach a send that the device does not take: they wake it, and it gives up.
    std::uint32_t startRequest(std::uint32_t code, const void* in, std::size_t inLength,
                               std::size_t outLength, Clock::time_point deadline) {
        if (inLength > kDeviceWireMaxLength || outLength > kDeviceWireMaxLength) {
            return kErrorInvalidParameter;
        }
        DeviceRequestHeader header;
        {
            std::lock_guard lock(mutex_);
            if (closed_ || broken_) {
                return closed_ ? kErrorInvalidHandle : kErrorDeviceNotConnected;
            }
            if (pending_ != 0) {
                return kErrorBusy;
            }
            header.id = nextId_++;
            if (nextId_ == 0) {
                nextId_ = 1;
            }
            pending_ = header.id;
            pendingOutLength_ = outLength;
            cancelled_ = false;
            sending_ = true;
        }
        header.op = kDeviceOpIoControl;
        header.code = code;
        header.inLength = static_cast<std::uint32_t>(inLength);
        header.outLength = static_cast<std::uint32_t>(outLength);
        const auto head = encodeRequestHeader(header);
        std::size_t sent = 0;
        // Header and input in one call: the device wakes once to a whole request, not to a
        // header whose input follows a moment later.
        const SendEnd end = sendAll(head.data(), head.size(), static_cast<const unsigned char*>(in),
                                    inLength, deadline, sent);
        std::lock_guard lock(mutex_);
        sending_ = false;
        if (end == SendEnd::Done) {
            return kErrorIoPending;
        }
        pending_ = 0;
        // Part of a request on the wire leaves the stream out of step for every later one.
        if (sent > 0 || end == SendEnd::Failed) {
            broken_ = true;
        }
        if (closed_ || cancelled_) {
            return kErrorOperationAborted;
        }
        return end == SendEnd::TimedOut ? kErrorTimeout : kErrorDeviceNotConnected;
    }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto r = ::write(wake_, &one, sizeof one);
    }

    std::size_t pendingOutLength() {
        std::lock_guard lock(mutex_);
        return pendingOutLength_;
    }

    std::uint32_t finish(std::uint32_t status) {
        std::lock_guard lock(mutex_);
        pending_ = 0;
        if (closed_ || cancelled_) {
            return kErrorOperationAborted;
        }
        broken_ = true;
        return status;
    }

    enum class SendEnd { Done, TimedOut, Stopped, Failed };

    // Sends the two parts, one after the other, without blocking and waits for room in the
    // socket until the deadline or until cancel() or close() wakes it; sent counts the bytes
    // that went out.
    SendEnd sendAll(const unsigned char* first, std::size_t firstLength,
                    const unsigned char* second, std::size_t secondLength,
                    Clock::time_point deadline, std::size_t& sent) {
        iovec parts[2] = {{const_cast<unsigned char*>(first), firstLength},
                          {const_cast<unsigned char*>(second), secondLength}};
        iovec* part = parts;
        int count = secondLength > 0 ? 2 : 1;
        while (count > 0) {
            if (closed_ || cancelled_) {
                return SendEnd::Stopped;
            }
            msghdr message{};
            message.msg_iov = part;
            message.msg_iovlen = static_cast<std::size_t>(count);
            const ssize_t n = ::sendmsg(socket_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                for (auto left = static_cast<std::size_t>(n); left > 0 && count > 0;) {
                    const std::size_t taken = std::min(left, part->iov_len);
                    part->iov_base = static_cast<unsigned char*>(part->iov_base) + taken;
                    part->iov_len -= taken;
                    left -= taken;
                    if (part->iov_len == 0) {
                        ++part;
                        --count;
                    }
                }
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                return closed_ ? SendEnd::Stopped : SendEnd::Failed;
            }
            pollfd fds[2] = {{socket_, POLLOUT, 0}, {wake_, POLLIN, 0}};
            const int ready = ::poll(fds, 2, remainingMs(deadline));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                return SendEnd::Failed;
            }
            if (ready == 0) {
                return SendEnd::TimedOut;
            }
            if (fds[1].revents & POLLIN) {
                std::uint64_t drained = 0;
                [[maybe_unused]] const auto r = ::read(wake_, &drained, sizeof drained);
            }
        }
        return SendEnd::Done;
    }

    bool receiveAll(unsigned char* data, std::size_t length) {
        while (length > 0) {
            // What has arrived is taken at once; only bytes still on their way are waited for.
            const ssize_t n = ::recv(socket_, data, length, MSG_DONTWAIT);
            if (n > 0) {
                data += n;
                length -= static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return false;
            }
            if (errno == EINTR) {
                continue;
            }
            pollfd fd{socket_, POLLIN, 0};
            const int ready = ::poll(&fd, 1, kReplyBodyLimitMs);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return false;
            }
        }
        return true;
    }

    bool discard(std::size_t length) {
        std::vector<unsigned char> sink(std::min<std::size_t>(length, 64 * 1024));
        while (length > 0) {
            const std::size_t chunk = std::min(length, sink.size());
            if (!receiveAll(sink.data(), chunk)) {
                return false;
            }
            length -= chunk;
        }
        return true;
    }

    const int socket_;
    const int wake_;
    const std::chrono::milliseconds callLimit_;
    std::mutex mutex_; // guards the state below; never held while waiting on the device
    // Atomic besides the mutex: a cancel or close from another thread must be seen by a waiter
    // that is between its poll and its next lock.
    std::atomic<std::uint32_t> pending_{0}; // id of the pending request; 0 when none
    std::uint32_t nextId_ = 1;
    std::size_t pendingOutLength_ = 0; // the output size the pending request asked for
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> broken_{false};
    bool sending_ = false; // a request is on its way out; only its sender writes to the socket
};

} // namespace

std::unique_ptr<DeviceObject> openDeviceObject(const QString& name, std::uint32_t* error) {
    return openDeviceObjectWithCallLimit(name, error, kDefaultCallLimit);
}

std::unique_ptr<DeviceObject> openDeviceObjectWithCallLimit(const QString& name,
                                                            std::uint32_t* error,
                                                            std::chrono::milliseconds callLimit) {
    if (error) {
        *error = kErrorNotReady;
    }
    const QString path = deviceSocketPath(name);
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (path.isEmpty() || static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return nullptr;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    // Everything the handle needs is made before it connects: the device wakes on the
    // connection, and the request should follow it at once.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::close(wake);
        return nullptr;
    }
    int rc = 0;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        ::close(wake);
        return nullptr;
    }
    if (error) {
        *error = kErrorSuccess;
    }
    return std::make_unique<SocketDeviceObject>(fd, wake, callLimit);
}

} // namespace tzgm::platform
