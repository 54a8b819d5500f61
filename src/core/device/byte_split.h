#pragma once
// The mouse takes 16-bit values as two bytes, low byte first, in commands and blocks alike.
#include "core/records/profile_records.h"

namespace tzgm {

inline Byte lowByte(unsigned value) {
    return static_cast<Byte>(value & 0xFF);
}
inline Byte highByte(unsigned value) {
    return static_cast<Byte>((value >> 8) & 0xFF);
}

} // namespace tzgm
