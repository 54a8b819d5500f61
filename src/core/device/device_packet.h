#pragma once
// The command packet every command to the mouse travels in, the control codes of the
// driver, and the senders that fill and send one packet each. The senders keep no state;
// each opens the device for its one call through TnxSTDCommand::DeviceRW.
#include "core/records/profile_records.h"
#include "platform/devices/device_protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tzgm {

class TnxSTDCommand;

// The Windows rule for control codes.
constexpr Cardinal CTL_CODE(Cardinal DeviceType, Cardinal Function, Cardinal Method,
                            Cardinal Access) {
    return (DeviceType << 16) | (Access << 14) | (Function << 2) | Method;
}

inline constexpr Cardinal kDeviceType = 0x8000;
inline constexpr Cardinal IOCTL_COMMAND_DATA = CTL_CODE(kDeviceType, 0x1000, 0, 0);
inline constexpr Cardinal IOCTL_SET_MONITOR_UNIT = CTL_CODE(kDeviceType, 0x2000, 0, 0);
inline constexpr Cardinal IOCTL_GET_RETURN_DATA = CTL_CODE(kDeviceType, 0x3000, 0, 0);

using platform::kDeviceGuardWord;

// Packed: guard word, a zero byte, the eight command bytes (command number first), then up to
// 2048 data bytes. Only command 2 carries data; every byte a command does not set is 0.
struct TDeviceCommandPacket {
    Byte Guard[2];
    Byte Zero;
    Byte Command[8];
    Byte Data[2048];
};
static_assert(sizeof(TDeviceCommandPacket) == 2059);
static_assert(offsetof(TDeviceCommandPacket, Zero) == 2);
static_assert(offsetof(TDeviceCommandPacket, Command) == 3);
static_assert(offsetof(TDeviceCommandPacket, Data) == 11);

inline constexpr std::size_t kCommandPacketSize = sizeof(TDeviceCommandPacket);
inline constexpr int kCommandDataCapacity = 2048;

// The command numbers (command byte 0).
enum DeviceCommand : Byte {
    DEVICE_COMMAND_RESTART = 1,
    DEVICE_COMMAND_WRITE_BLOCK = 2,
    DEVICE_COMMAND_LED = 4,
    DEVICE_COMMAND_6 = 6,
    DEVICE_COMMAND_PROFILE_STATE = 7,
    DEVICE_COMMAND_MODE_SLOT = 8,
};
// Command bytes 5 to 7 of a block write.
inline constexpr Byte kWriteBlockMarker = 0xFA;

// Each returns what DeviceRW returned: 0, or the Windows error code of the call.

// Stores Count bytes of Data in the mouse's memory from Address on. Count 0 sends nothing
// and returns 0; a Count below 0 or above 2048 raises RangeError and sends nothing.
Cardinal WriteDeviceBlock(TnxSTDCommand& ACommand, const void* Data, Integer Count, Word Address);
// Command bytes 1 to 5 are the record's first five bytes (the caller has inverted the colour).
Cardinal SendLEDConfig(TnxSTDCommand& ACommand, const TLEDCONFIG& LED);
Cardinal SendDeviceRestart(TnxSTDCommand& ACommand, const std::array<Byte, 2>& Params);
Cardinal SendCommand6(TnxSTDCommand& ACommand, Byte Value);
Cardinal SendProfileState(TnxSTDCommand& ACommand, Byte Group);
Cardinal SendModeSlot(TnxSTDCommand& ACommand, Byte Slot);

} // namespace tzgm
