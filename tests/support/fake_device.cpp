/*
 * Logs each synchronous request and echoes its input back as the answer. The opener installed on
 * the command makes a new handle for each successful open, and these handles share one log,
 * through which a test both reads the calls and steers the results. Overlapped reads are refused.
 */
#include "support/fake_device.h"

#include <algorithm>
#include <cstring>

namespace tzgm::test {
namespace {

class FakeDevice final : public platform::DeviceObject {
public:
    explicit FakeDevice(std::shared_ptr<FakeDeviceLog> log) : log_(std::move(log)) {}

    std::uint32_t ioControl(std::uint32_t code, const void* in, std::size_t inLength, void* out,
                            std::size_t outLength, std::size_t* returned) override {
        const QByteArray input(static_cast<const char*>(in), static_cast<qsizetype>(inLength));
        log_->calls.append({code, input});
        // The call is already logged here, so the count includes it: with failFrom 3 and two calls
        // logged, this one makes three and fails.
        if (log_->failFrom && log_->calls.size() >= *log_->failFrom) {
            if (returned) {
                *returned = 0;
            }
            return log_->failStatus;
        }
        // The shorter buffer sets the length: 8 bytes in and 4 out copy 4 and report 4.
        const std::size_t echoed = std::min(inLength, outLength);
        if (out && echoed > 0) {
            std::memmove(out, input.constData(), echoed);
        }
        if (returned) {
            *returned = echoed;
        }
        return log_->status;
    }
    std::uint32_t startIoControl(std::uint32_t, const void*, std::size_t, std::size_t) override {
        return platform::kErrorInvalidFunction;
    }
    std::uint32_t waitIoControl(void*, std::size_t, std::size_t*, int) override {
        return platform::kErrorInvalidFunction;
    }
    void cancel() override {}
    void close() override {}

private:
    std::shared_ptr<FakeDeviceLog> log_;
};

} // namespace

void useFakeDevice(TnxSTDCommand& command, std::shared_ptr<FakeDeviceLog> log) {
    command.SetDeviceOpener(
        [log](const QString&, std::uint32_t* error) -> std::unique_ptr<platform::DeviceObject> {
            if (!log->present) {
                *error = platform::kErrorNotReady;
                return nullptr;
            }
            *error = 0;
            return std::make_unique<FakeDevice>(log);
        });
}

} // namespace tzgm::test
