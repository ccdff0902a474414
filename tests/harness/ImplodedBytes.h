// Data in the implode format, written out by hand with every byte a literal, as the oldest report files may hold it.
//
// Two header bytes: the literals' mode (0: each stands as its eight bits) and the dictionary's size (4: 1024 bytes).
// Then bits, from the low end of each byte: for each byte of the data a 0 and its eight bits, low bit first; then the
// end, which is the length 519: a 1, the seven 0 bits that code the longest lengths and their eight extra bits, all 1.
// The last byte is filled up with 0 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentyr::test {

inline std::vector<std::byte> implodedAsLiterals(std::span<const std::byte> data)
{
    std::vector<std::byte> packed{std::byte{0}, std::byte{4}};
    unsigned filled = 8;
    const auto bit = [&](unsigned value) {
        if (filled == 8) {
            packed.push_back(std::byte{0});
            filled = 0;
        }
        if (value)
            packed.back() |= std::byte{static_cast<std::uint8_t>(1u << filled)};
        ++filled;
    };
    for (const std::byte each : data) {
        bit(0);
        for (unsigned at = 0; at < 8; ++at)
            bit((std::to_integer<unsigned>(each) >> at) & 1);
    }
    bit(1);
    for (int zero = 0; zero < 7; ++zero)
        bit(0);
    for (int one = 0; one < 8; ++one)
        bit(1);
    return packed;
}

} // namespace zentyr::test
