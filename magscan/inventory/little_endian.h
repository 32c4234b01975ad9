/*
 * Readers build the unsigned value from bytes, low byte first, then cast it to signed; writers
 * cast to unsigned and shift out each byte, low first.
 */
#pragma once
// Little-endian two's-complement integers as the inventory stores them, independent of the
// machine's own byte order.
#include <cstdint>

namespace little_endian {

inline std::int32_t i4(const std::uint8_t* p) {
    const std::uint32_t value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    // A stored value with its top bit set comes back negative, e.g. FF FF FF FF gives -1.
    return static_cast<std::int32_t>(value);
}

inline std::int16_t i2(const std::uint8_t* p) {
    // The OR is computed in int and then narrowed; bytes FE FF give 0xFFFE, which reads back as
    // -2.
    const std::uint16_t value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return static_cast<std::int16_t>(value);
}

inline void put_i4(std::uint8_t* p, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline void put_i2(std::uint8_t* p, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(bits);
    p[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace little_endian
