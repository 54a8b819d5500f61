/*
 * Turns each mouse command into one TDeviceCommandPacket of fixed size and passes it to the driver
 * through DeviceRW. The public functions choose the command bytes, commandPacket lays them out
 * behind the guard word, and send hands the packet over. WriteDeviceBlock alone also fills the
 * data area. Callers get DeviceRW's result unchanged.
 */
#include "core/device/device_packet.h"

#include "core/device/byte_split.h"
#include "core/driver/nx_std_command.h"
#include "core/records/range_error.h"

#include <cstring>
#include <initializer_list>

namespace tzgm {
namespace {

// Guard word, zero byte and command bytes; everything the command does not set stays 0.
TDeviceCommandPacket commandPacket(std::initializer_list<Byte> commandBytes) {
    TDeviceCommandPacket packet{};
    packet.Guard[0] = static_cast<Byte>(kDeviceGuardWord & 0xFF);
    packet.Guard[1] = static_cast<Byte>(kDeviceGuardWord >> 8);
    packet.Zero = 0;
    std::size_t i = 0;
    // Nothing here checks the length, so a list must fit packet.Command; the longest one in use is
    // WriteDeviceBlock's, with eight bytes.
    for (const Byte b : commandBytes) {
        packet.Command[i++] = b;
    }
    return packet;
}

Cardinal send(TnxSTDCommand& command, TDeviceCommandPacket& packet) {
    // The full packet goes out even for a short command or block.
    return command.DeviceRW(&packet, static_cast<Integer>(sizeof packet), IOCTL_COMMAND_DATA);
}

} // namespace

Cardinal WriteDeviceBlock(TnxSTDCommand& ACommand, const void* Data, Integer Count, Word Address) {
    // The count has to be checked before the cast and the memcpy: -1 would turn into a huge
    // unsigned length and run past packet.Data.
    checkedRange(Count, 0, kCommandDataCapacity, "block write count");
    // An empty block reports 0 without contacting the mouse.
    if (Count == 0) {
        return 0;
    }
    const auto count = static_cast<unsigned>(Count);
    // Address and count each travel low byte first: address 0x0120 with 16 bytes gives 20 01 10 00
    // after the command byte.
    auto packet = commandPacket({DEVICE_COMMAND_WRITE_BLOCK, lowByte(Address), highByte(Address),
                                 lowByte(count), highByte(count), kWriteBlockMarker,
                                 kWriteBlockMarker, kWriteBlockMarker});
    std::memcpy(packet.Data, Data, count);
    return send(ACommand, packet);
}

Cardinal SendLEDConfig(TnxSTDCommand& ACommand, const TLEDCONFIG& LED) {
    // The channels go out as given, so a caller that needs them inverted must do that beforehand.
    auto packet = commandPacket(
        {DEVICE_COMMAND_LED, LED.R, LED.G, LED.B, LED.BRIGHT_LEVEL, LED.BREATH_SPEED});
    return send(ACommand, packet);
}

Cardinal SendDeviceRestart(TnxSTDCommand& ACommand, const std::array<Byte, 2>& Params) {
    auto packet = commandPacket({DEVICE_COMMAND_RESTART, Params[0], Params[1]});
    return send(ACommand, packet);
}

Cardinal SendCommand6(TnxSTDCommand& ACommand, Byte Value) {
    auto packet = commandPacket({DEVICE_COMMAND_6, Value});
    return send(ACommand, packet);
}

Cardinal SendProfileState(TnxSTDCommand& ACommand, Byte Group) {
    auto packet = commandPacket({DEVICE_COMMAND_PROFILE_STATE, Group});
    return send(ACommand, packet);
}

Cardinal SendModeSlot(TnxSTDCommand& ACommand, Byte Slot) {
    auto packet = commandPacket({DEVICE_COMMAND_MODE_SLOT, Slot});
    return send(ACommand, packet);
}

} // namespace tzgm
