/*
 * Simulates a device whose overlapped reads wait until a test completes, cancels or unplugs them.
 * Handles opened through the attached command share one device object, which holds the mutex, the
 * condition variable, the queued completions and the records of calls. A read is started first and
 * then waited for; the wait sleeps on the condition variable until a state change wakes it. The
 * handle's own flags are guarded by the device's mutex too, since cancel and close may come from
 * another thread than the wait.
 */
#include "support/fake_return_data_device.h"

#include "platform/devices/device_protocol.h"

#include <algorithm>
#include <cstring>

namespace tzgm::test {

using namespace platform;

class FakeReturnDataHandle final : public DeviceObject {
public:
    explicit FakeReturnDataHandle(std::shared_ptr<FakeReturnDataDevice> device)
        : device_(std::move(device)) {
        std::lock_guard lock(device_->mutex_);
        ++device_->opens_;
        ++device_->alive_;
    }
    ~FakeReturnDataHandle() override {
        // The lock is released at the end of this body, before the member device_ is dropped, so
        // the mutex still exists when it is unlocked even if this was the last reference.
        std::lock_guard lock(device_->mutex_);
        --device_->alive_;
    }

    std::uint32_t ioControl(std::uint32_t code, const void* in, std::size_t inLength, void* out,
                            std::size_t outLength, std::size_t* returned) override {
        std::lock_guard lock(device_->mutex_);
        // The input is copied before the output is filled, because a caller may pass the same
        // buffer for both.
        device_->calls_.append(
            {code, QByteArray(static_cast<const char*>(in), static_cast<qsizetype>(inLength))});
        std::memset(out, 0xEE, outLength);
        if (returned) {
            *returned = outLength;
        }
        return kErrorSuccess;
    }

    std::uint32_t startIoControl(std::uint32_t code, const void*, std::size_t inLength,
                                 std::size_t outLength) override {
        std::lock_guard lock(device_->mutex_);
        if (closed_) {
            return kErrorInvalidHandle;
        }
        // One read at a time per handle. The flag is cleared by waitIoControl and not by cancel,
        // so a cancelled read must still be waited for before the next can start.
        if (pending_) {
            return kErrorBusy;
        }
        if (device_->unplugged_) {
            return kErrorDeviceNotConnected;
        }
        pending_ = true;
        cancelled_ = false;
        device_->started_.push_back({code, inLength, outLength});
        // Wakes waitForReads, which sleeps on the same condition variable as the reads; with
        // different conditions waiting there, every waiter has to be woken.
        device_->changed_.notify_all();
        return kErrorIoPending;
    }

    std::uint32_t waitIoControl(void* out, std::size_t outLength, std::size_t* returned,
                                int) override {
        std::unique_lock lock(device_->mutex_);
        *returned = 0;
        // The timeout argument is ignored: without a completion, cancel, close or unplug the wait
        // does not end.
        device_->changed_.wait(lock, [&] {
            return cancelled_ || closed_ || device_->unplugged_ || !device_->completions_.empty();
        });
        pending_ = false;
        // Cancel and close win over unplugging, and both win over a queued completion, which then
        // stays in the queue for a later read.
        if (cancelled_ || closed_) {
            return kErrorOperationAborted;
        }
        if (device_->unplugged_) {
            return kErrorDeviceNotConnected;
        }
        const ScriptedRead read = device_->completions_.front();
        device_->completions_.pop_front();
        // The copy is bounded by the caller's buffer but the reported length is not: 10 bytes for
        // an 8-byte buffer copy 8 and report 10. A claimedLength replaces the reported number
        // only.
        const auto size = static_cast<std::size_t>(read.data.size());
        std::memcpy(out, read.data.constData(), std::min(size, outLength));
        *returned = read.claimedLength == std::numeric_limits<std::size_t>::max()
                        ? size
                        : read.claimedLength;
        return read.status;
    }

    void cancel() override {
        std::lock_guard lock(device_->mutex_);
        // Cancelling with no read pending leaves no mark, so it cannot abort a read started
        // afterwards.
        if (pending_) {
            cancelled_ = true;
        }
        device_->changed_.notify_all();
    }
    void close() override {
        std::lock_guard lock(device_->mutex_);
        closed_ = true;
        device_->changed_.notify_all();
    }

private:
    std::shared_ptr<FakeReturnDataDevice> device_;
    bool pending_ = false;
    bool cancelled_ = false;
    bool closed_ = false;
};

std::shared_ptr<FakeReturnDataDevice> FakeReturnDataDevice::create() {
    return std::shared_ptr<FakeReturnDataDevice>(new FakeReturnDataDevice);
}

void FakeReturnDataDevice::attach(TnxSTDCommand& command) {
    // The opener holds a shared reference, so the device lives at least as long as the opener
    // does.
    command.SetDeviceOpener(
        [self = shared_from_this()](const QString&,
                                    std::uint32_t* error) -> std::unique_ptr<DeviceObject> {
            {
                // The inner block releases the mutex before the handle is made, since the handle's
                // constructor locks it again and would deadlock.
                std::lock_guard lock(self->mutex_);
                if (!self->present_) {
                    *error = kErrorNotReady;
                    return nullptr;
                }
            }
            *error = kErrorSuccess;
            return std::make_unique<FakeReturnDataHandle>(self);
        });
}

void FakeReturnDataDevice::setPresent(bool present) {
    std::lock_guard lock(mutex_);
    present_ = present;
    unplugged_ = !present;
    changed_.notify_all();
}

void FakeReturnDataDevice::complete(ScriptedRead read) {
    std::lock_guard lock(mutex_);
    // Completions belong to the device and not to a handle: they are used in order by whichever
    // wait comes first.
    completions_.push_back(std::move(read));
    changed_.notify_all();
}

void FakeReturnDataDevice::unplug() {
    setPresent(false);
}

QList<QByteArray> FakeReturnDataDevice::synchronousInputs(std::uint32_t code) const {
    std::lock_guard lock(mutex_);
    QList<QByteArray> inputs;
    for (const auto& [callCode, input] : calls_) {
        if (callCode == code) {
            inputs.append(input);
        }
    }
    return inputs;
}

std::vector<StartedRead> FakeReturnDataDevice::startedReads() const {
    std::lock_guard lock(mutex_);
    return started_;
}

int FakeReturnDataDevice::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

int FakeReturnDataDevice::handlesAlive() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

bool FakeReturnDataDevice::waitForReads(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // Counts reads since the device was created, finished ones included, so waiting for a second
    // read needs a count of 2.
    return changed_.wait_for(lock, limit, [&] { return started_.size() >= count; });
}

} // namespace tzgm::test
