#pragma once
// An opened handle on a device object: the stand-in for CreateFileW("\\.\NAME") plus
// DeviceIoControl on it, synchronous or overlapped. Results are Windows error codes
// (device_protocol.h), 0 for success.
#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tzgm::platform {

inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorBusy = 170;
inline constexpr std::uint32_t kErrorTimeout = 1460;

class DeviceObject {
public:
    virtual ~DeviceObject() = default;

    // One request and its reply. Up to outLength bytes of the reply land in out; *returned
    // (may be null) gets their count. Returns the device's status. Sending the request and
    // waiting for the reply share the handle's call limit: past it the handle is closed and
    // the call returns 1460.
    virtual std::uint32_t ioControl(std::uint32_t code, const void* in, std::size_t inLength,
                                    void* out, std::size_t outLength, std::size_t* returned) = 0;

    // Overlapped: sends the request and returns at once, with 997 (pending) or the error
    // that kept it from being sent. One request may be pending per handle (else 170). A
    // device that does not take the request holds this call up to the handle's call limit
    // (then 1460), or until cancel() or close() from another thread ends it (995); a request
    // sent only in part leaves the handle unusable (later calls give 1167).
    virtual std::uint32_t startIoControl(std::uint32_t code, const void* in, std::size_t inLength,
                                         std::size_t outLength) = 0;
    // Waits up to timeoutMs (-1: no limit) for the pending request. Returns 997 when the time
    // ran out first and the request is still pending; otherwise the request is over and the
    // result is its status: the device's, 995 when it was cancelled or the handle closed,
    // 1167 when the device went away.
    virtual std::uint32_t waitIoControl(void* out, std::size_t outLength, std::size_t* returned,
                                        int timeoutMs) = 0;

    // Both may be called from any thread while another waits. cancel() ends the pending
    // request with 995 (nothing when none is pending); close() does the same and refuses
    // every later request with error 6.
    virtual void cancel() = 0;
    virtual void close() = 0;
};

// Opens the device object NAME; on failure returns null and sets *error to 21 (a name
// outside [A-Za-z0-9_.-]{1,64}, no runtime folder, nobody serving the name).
using DeviceOpener =
    std::function<std::unique_ptr<DeviceObject>(const QString& name, std::uint32_t* error)>;

// A synchronous call has no overlapped record to cancel, so a device that never reads or never
// answers would hang the caller's main thread; after this long a call gives up.
inline constexpr std::chrono::milliseconds kDefaultCallLimit{30000};

std::unique_ptr<DeviceObject> openDeviceObject(const QString& name, std::uint32_t* error);
// The same with a call limit of the caller's choice.
std::unique_ptr<DeviceObject> openDeviceObjectWithCallLimit(const QString& name,
                                                            std::uint32_t* error,
                                                            std::chrono::milliseconds callLimit);

} // namespace tzgm::platform
