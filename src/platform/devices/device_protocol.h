#pragma once
// The wire between a device handle and the device (the virtual mouse, or a real driver's
// stand-in). One Unix stream connection per opened handle; every integer is little-endian.
//   request: magic u32, version u16, op u16 (1 I/O control, 2 cancel), id u32,
//            code u32, in_len u32, out_len u32, then in_len bytes
//   reply:   magic u32, version u16, op u16 = 0x81, id u32, status u32, ret_len u32,
//            then ret_len bytes (ret_len <= out_len)
// Exactly one reply per I/O control request; a cancel names the id of a pending request,
// which then ends with status 995 (the cancel itself gets no reply).
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tzgm::platform {

inline constexpr std::uint32_t kDeviceWireMagic = 0x4D5A4754; // "TGZM"
inline constexpr std::uint16_t kDeviceWireVersion = 1;
inline constexpr std::uint16_t kDeviceOpIoControl = 1;
inline constexpr std::uint16_t kDeviceOpCancel = 2;
inline constexpr std::uint16_t kDeviceOpReply = 0x81;
// Anything longer is a broken or hostile peer; the connection is closed.
inline constexpr std::uint32_t kDeviceWireMaxLength = 1024 * 1024;
inline constexpr std::size_t kDeviceRequestHeaderSize = 24;
inline constexpr std::size_t kDeviceReplyHeaderSize = 20;

// The guard word that opens every command packet and the monitor-unit table. The device
// refuses anything that does not start with it (bytes 5A A5).
inline constexpr std::uint16_t kDeviceGuardWord = 0xA55A;

// The Windows error codes that callers see, whatever carries them here.
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorNotReady = 21;
inline constexpr std::uint32_t kErrorBadLength = 24;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorIoPending = 997;
inline constexpr std::uint32_t kErrorDeviceNotConnected = 1167;

struct DeviceRequestHeader {
    std::uint16_t op = kDeviceOpIoControl;
    std::uint32_t id = 0;
    std::uint32_t code = 0;
    std::uint32_t inLength = 0;
    std::uint32_t outLength = 0;
};

struct DeviceReplyHeader {
    std::uint32_t id = 0;
    std::uint32_t status = 0;
    std::uint32_t returnedLength = 0;
};

using DeviceRequestBytes = std::array<unsigned char, kDeviceRequestHeaderSize>;
using DeviceReplyBytes = std::array<unsigned char, kDeviceReplyHeaderSize>;

DeviceRequestBytes encodeRequestHeader(const DeviceRequestHeader& header);
DeviceReplyBytes encodeReplyHeader(const DeviceReplyHeader& header);
// Empty when the magic, version or op is wrong or a length exceeds kDeviceWireMaxLength.
std::optional<DeviceRequestHeader> decodeRequestHeader(const unsigned char* bytes);
std::optional<DeviceReplyHeader> decodeReplyHeader(const unsigned char* bytes);

// A device name is a single path component we put under the runtime folder, so it must not
// be able to climb out of it: [A-Za-z0-9_.-]{1,64}, and neither "." nor "..".
bool isValidDeviceName(const QString& name);

// <runtime>/devices/NAME, creating the folders; empty when the runtime folder is unusable, the
// name is invalid or the path is too long for a socket address (the error names the path).
QString deviceSocketPath(const QString& name, QString* error = nullptr);

} // namespace tzgm::platform
