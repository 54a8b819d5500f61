/*
 * Packs and unpacks the two fixed-size headers and turns a device name into a socket path. The
 * encoders and decoders share one set of byte offsets written out by hand, so a field moved in one
 * must move in the other. Decoding checks magic and version first, then the op and the lengths,
 * and yields a header only if all of them pass. The bytes that follow a header are not touched
 * here.
 */
#include "platform/devices/device_protocol.h"

#include "platform/runtime/little_endian.h"
#include "platform/runtime/runtime_dir.h"

namespace tzgm::platform {
namespace {

using namespace le;

// Only a bare pointer arrives and no size is checked, so a decoder's caller must already hold the
// full 24 bytes of a request or 20 of a reply.
bool validPrelude(const unsigned char* bytes) {
    return get32(bytes) == kDeviceWireMagic && get16(bytes + 4) == kDeviceWireVersion;
}

} // namespace

DeviceRequestBytes encodeRequestHeader(const DeviceRequestHeader& header) {
    DeviceRequestBytes out{};
    put32(out.data(), kDeviceWireMagic);
    put16(out.data() + 4, kDeviceWireVersion);
    put16(out.data() + 6, header.op);
    put32(out.data() + 8, header.id);
    put32(out.data() + 12, header.code);
    put32(out.data() + 16, header.inLength);
    put32(out.data() + 20, header.outLength);
    return out;
}

DeviceReplyBytes encodeReplyHeader(const DeviceReplyHeader& header) {
    DeviceReplyBytes out{};
    put32(out.data(), kDeviceWireMagic);
    put16(out.data() + 4, kDeviceWireVersion);
    put16(out.data() + 6, kDeviceOpReply);
    put32(out.data() + 8, header.id);
    put32(out.data() + 12, header.status);
    put32(out.data() + 16, header.returnedLength);
    return out;
}

std::optional<DeviceRequestHeader> decodeRequestHeader(const unsigned char* bytes) {
    if (!validPrelude(bytes)) {
        return std::nullopt;
    }
    DeviceRequestHeader h;
    h.op = get16(bytes + 6);
    h.id = get32(bytes + 8);
    h.code = get32(bytes + 12);
    h.inLength = get32(bytes + 16);
    h.outLength = get32(bytes + 20);
    // The limit itself is allowed: 1048576 passes, 1048577 does not. A cancel has its lengths
    // checked as well.
    if ((h.op != kDeviceOpIoControl && h.op != kDeviceOpCancel) ||
        h.inLength > kDeviceWireMaxLength || h.outLength > kDeviceWireMaxLength) {
        return std::nullopt;
    }
    return h;
}

std::optional<DeviceReplyHeader> decodeReplyHeader(const unsigned char* bytes) {
    if (!validPrelude(bytes) || get16(bytes + 6) != kDeviceOpReply) {
        return std::nullopt;
    }
    DeviceReplyHeader h;
    h.id = get32(bytes + 8);
    h.status = get32(bytes + 12);
    h.returnedLength = get32(bytes + 16);
    // This checks the wire limit alone; comparing with the request's outLength takes the request,
    // which is not at hand here.
    if (h.returnedLength > kDeviceWireMaxLength) {
        return std::nullopt;
    }
    return h;
}

bool isValidDeviceName(const QString& name) {
    return isValidRuntimeName(name);
}

QString deviceSocketPath(const QString& name, QString* error) {
    if (!isValidDeviceName(name)) {
        if (error) {
            *error = QStringLiteral("invalid device name \"%1\"").arg(name);
        }
        return {};
    }
    return runtimeSocketPath(QStringLiteral("devices"), name, error);
}

} // namespace tzgm::platform
