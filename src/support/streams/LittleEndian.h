// The byte order of the engine's own binary parts (spilled and saved totals, saved records and their index, spilled
// field values, bursting indexes and sort keys): least significant byte first, whatever the machine. Each function
// reads or writes one value at the bytes given, which the caller has checked to be there.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace zentyr::littleEndian {

inline void put16(std::byte* out, std::uint16_t value)
{
    out[0] = static_cast<std::byte>(value);
    out[1] = static_cast<std::byte>(value >> 8);
}

inline void put32(std::byte* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::byte>(value >> (8 * i));
}

inline void put64(std::byte* out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::byte>(value >> (8 * i));
}

inline std::uint16_t get16(const std::byte* in)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(in[0]) | std::to_integer<unsigned>(in[1]) << 8);
}

inline std::uint32_t get32(const std::byte* in)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | std::to_integer<std::uint32_t>(in[i]);
    return value;
}

inline std::uint64_t get64(const std::byte* in)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | std::to_integer<std::uint64_t>(in[i]);
    return value;
}

inline void putDouble(std::byte* out, double value)
{
    put64(out, std::bit_cast<std::uint64_t>(value));
}

inline double getDouble(const std::byte* in)
{
    return std::bit_cast<double>(get64(in));
}

inline void putFloat(std::byte* out, float value)
{
    put32(out, std::bit_cast<std::uint32_t>(value));
}

inline float getFloat(const std::byte* in)
{
    return std::bit_cast<float>(get32(in));
}

} // namespace zentyr::littleEndian
