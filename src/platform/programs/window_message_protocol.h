#pragma once
// The wire between two main windows: the stand-in for SendMessage, PostMessage and
// SetForegroundWindow between the two programs. Each main window serves the Unix socket
// <runtime>/windows/<window class>; every integer is little-endian.
//   request (32 bytes): magic u32 = "WGZM", version u16 = 1, kind u16 (1 send, 2 post,
//                       3 bring to front), msg u32, reserved u32 = 0, wparam i64, lparam i64
//   reply   (24 bytes): magic u32, version u16 = 1, kind u16 = 0x81, status u32 (0 or a
//                       Windows error code), reserved u32 = 0, result i64
// Every request gets exactly one reply, in the order of the requests on that connection,
// unless the window drops the connection (window_message_limits.h says when).
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tzgm::platform {

inline constexpr std::uint32_t kWindowWireMagic = 0x4D5A4757; // "WGZM"
inline constexpr std::uint16_t kWindowWireVersion = 1;
inline constexpr std::size_t kWindowRequestSize = 32;
inline constexpr std::size_t kWindowReplySize = 24;

enum class WindowRequestKind : std::uint16_t {
    Send = 1,
    Post = 2,
    BringToFront = 3,
};
inline constexpr std::uint16_t kWindowReplyKind = 0x81;

// Windows' own code for a window that does not exist (any more).
inline constexpr std::uint32_t kErrorInvalidWindowHandle = 1400;
// Windows' own code for a post to a full message queue: the sender's share of the window's
// queue is taken (window_message_limits.h).
inline constexpr std::uint32_t kErrorNotEnoughQuota = 1816;

struct WindowRequest {
    std::uint16_t kind = 0; // a WindowRequestKind, or anything a peer sent
    std::uint32_t msg = 0;
    std::uint32_t reserved = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
};

struct WindowReply {
    std::uint32_t status = 0;
    std::int64_t result = 0;
};

using WindowRequestBytes = std::array<unsigned char, kWindowRequestSize>;
using WindowReplyBytes = std::array<unsigned char, kWindowReplySize>;

WindowRequestBytes encodeWindowRequest(const WindowRequest& request);
WindowReplyBytes encodeWindowReply(const WindowReply& reply);
// Empty when magic or version is wrong: the peer does not speak this protocol, and nothing
// after those bytes can be trusted. Kind and reserved are passed on for the receiver to judge.
std::optional<WindowRequest> decodeWindowRequest(const unsigned char* bytes);
// Empty when magic, version, kind or reserved is wrong.
std::optional<WindowReply> decodeWindowReply(const unsigned char* bytes);

// A window class becomes a file name in the runtime folder, so it must stay one path
// component: [A-Za-z0-9_.-]{1,64}, and neither "." nor "..".
bool isValidWindowClass(const QString& windowClass);

// <runtime>/windows/<window class>, creating the folders; empty (with *error) when the class
// is invalid, the runtime folder unusable or the path too long for a Unix socket address.
QString windowSocketPath(const QString& windowClass, QString* error = nullptr);

} // namespace tzgm::platform
