#pragma once
// The wire formats of our sockets (the device and the window messages) are little-endian
// whatever the machine: fields are put and got byte by byte.
#include <cstdint>

namespace tzgm::platform::le {

inline void put16(unsigned char* at, std::uint16_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}
inline void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
inline void put64(unsigned char* at, std::int64_t value) {
    const auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
inline std::uint16_t get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t get32(const unsigned char* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}
inline std::int64_t get64(const unsigned char* at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | at[i];
    }
    return static_cast<std::int64_t>(v);
}

} // namespace tzgm::platform::le
