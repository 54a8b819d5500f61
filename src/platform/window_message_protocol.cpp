/*
 * Turns window requests and replies into fixed byte layouts and back, and names the socket of a
 * window class. Both messages open alike: magic at byte 0, version at 4, kind at 6. The helpers
 * write the low byte first whatever the host's byte order, so an encoder and its decoder must keep
 * the same offsets. The decoders get no length: the caller must hold 32 readable bytes for a
 * request and 24 for a reply.
 */
#include "platform/window_message_protocol.h"

#include "platform/runtime_dir.h"

#include <QFile>
#include <sys/un.h>

namespace tzgm::platform {
namespace {

// Low byte first: 0x1234 is stored as 34 12.
void put16(unsigned char* at, std::uint16_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
// The value is shifted as unsigned, so a negative one keeps its bit pattern: -1 becomes eight
// bytes of 0xFF.
void put64(unsigned char* at, std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
std::uint16_t get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t get32(const unsigned char* at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}
std::int64_t get64(const unsigned char* at) {
    std::uint64_t v = 0;
    // Starts at the highest byte, at[7], because each round pushes the earlier bytes up by eight
    // bits.
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | at[i];
    }
    return static_cast<std::int64_t>(v);
}

bool validPrelude(const unsigned char* bytes) {
    return get32(bytes) == kWindowWireMagic && get16(bytes + 4) == kWindowWireVersion;
}

} // namespace

WindowRequestBytes encodeWindowRequest(const WindowRequest& request) {
    WindowRequestBytes out{};
    put32(out.data(), kWindowWireMagic);
    put16(out.data() + 4, kWindowWireVersion);
    put16(out.data() + 6, request.kind);
    put32(out.data() + 8, request.msg);
    put32(out.data() + 12, request.reserved);
    put64(out.data() + 16, request.wParam);
    put64(out.data() + 24, request.lParam);
    return out;
}

WindowReplyBytes encodeWindowReply(const WindowReply& reply) {
    WindowReplyBytes out{};
    put32(out.data(), kWindowWireMagic);
    put16(out.data() + 4, kWindowWireVersion);
    put16(out.data() + 6, kWindowReplyKind);
    put32(out.data() + 8, reply.status);
    // decodeWindowReply refuses a reply whose bytes 12 to 15 are not zero.
    put32(out.data() + 12, 0);
    put64(out.data() + 16, reply.result);
    return out;
}

std::optional<WindowRequest> decodeWindowRequest(const unsigned char* bytes) {
    if (!validPrelude(bytes)) {
        return std::nullopt;
    }
    WindowRequest r;
    // The kind and the reserved field are handed on as received; judging them is left to the
    // caller.
    r.kind = get16(bytes + 6);
    r.msg = get32(bytes + 8);
    r.reserved = get32(bytes + 12);
    r.wParam = get64(bytes + 16);
    r.lParam = get64(bytes + 24);
    return r;
}

std::optional<WindowReply> decodeWindowReply(const unsigned char* bytes) {
    if (!validPrelude(bytes) || get16(bytes + 6) != kWindowReplyKind || get32(bytes + 12) != 0) {
        return std::nullopt;
    }
    WindowReply r;
    r.status = get32(bytes + 8);
    r.result = get64(bytes + 16);
    return r;
}

bool isValidWindowClass(const QString& windowClass) {
    return isValidRuntimeName(windowClass);
}

QString windowSocketPath(const QString& windowClass, QString* error) {
    // The name is checked before it goes into a path. An invalid one gives an empty string, with
    // the reason in error when the caller passed one.
    if (!isValidWindowClass(windowClass)) {
        if (error) {
            *error = QStringLiteral("invalid window class \"%1\"").arg(windowClass);
        }
        return {};
    }
    return runtimeSocketPath(QStringLiteral("windows"), windowClass, error);
}

} // namespace tzgm::platform
