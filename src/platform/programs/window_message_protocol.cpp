/*
 * Turns window requests and replies into fixed-size byte arrays and back, and maps a window class
 * to its socket path. Each encoder and its decoder spell out the same offsets by hand, so a field
 * moved in one must move in the other. Both decoders check magic and version before they read any
 * field.
 */
#include "platform/programs/window_message_protocol.h"

#include "platform/runtime/little_endian.h"
#include "platform/runtime/runtime_dir.h"

#include <QFile>
#include <sys/un.h>

namespace tzgm::platform {
namespace {

using namespace le;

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
    // Copied from the struct, not forced to 0; readRequests refuses a nonzero value.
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
    put32(out.data() + 12, 0);
    put64(out.data() + 16, reply.result);
    return out;
}

// No length is passed: the caller must supply all 32 bytes, as lParam takes offsets 24 to 31.
std::optional<WindowRequest> decodeWindowRequest(const unsigned char* bytes) {
    if (!validPrelude(bytes)) {
        return std::nullopt;
    }
    WindowRequest r;
    r.kind = get16(bytes + 6);
    r.msg = get32(bytes + 8);
    r.reserved = get32(bytes + 12);
    r.wParam = get64(bytes + 16);
    r.lParam = get64(bytes + 24);
    return r;
}

std::optional<WindowReply> decodeWindowReply(const unsigned char* bytes) {
    // A request of kind 1 echoed back fails here, since 1 is not 0x81.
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
    // An invalid class yields an empty path, which find() and listen() take as failure.
    if (!isValidWindowClass(windowClass)) {
        if (error) {
            *error = QStringLiteral("invalid window class \"%1\"").arg(windowClass);
        }
        return {};
    }
    return runtimeSocketPath(QStringLiteral("windows"), windowClass, error);
}

} // namespace tzgm::platform
