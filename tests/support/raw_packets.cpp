/*
 * Fills one command packet and returns its raw bytes; neither the address nor the length is
 * checked, and the caller gets a copy it can alter freely.
 */
#include "support/raw_packets.h"

#include "core/device/device_packet.h"

#include <algorithm>
#include <iterator>

namespace tzgm::test {

QByteArray blockWrite(int address, const QByteArray& data) {
    TDeviceCommandPacket p{};
    p.Guard[0] = 0x5A;
    p.Guard[1] = 0xA5;
    // Address and length go low byte first, so address 0x1234 is stored as 0x34, 0x12.
    const Byte command[8] = {2,
                             static_cast<Byte>(address),
                             static_cast<Byte>(address >> 8),
                             static_cast<Byte>(data.size()),
                             static_cast<Byte>(data.size() >> 8),
                             0xFA,
                             0xFA,
                             0xFA};
    std::copy(std::begin(command), std::end(command), p.Command);
    std::copy(data.begin(), data.end(), p.Data);
    return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
}

} // namespace tzgm::test
