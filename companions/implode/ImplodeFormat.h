// The implode format, as both directions of the module speak it.
//
// Two header bytes: the literal type (0 binary, 1 ASCII) and the dictionary's size as a count of distance bits, 4, 5
// or 6 (1024, 2048 or 4096 bytes). Then a stream of bits, each byte filled from its lowest bit up, of tokens:
//
//     0, literal       binary: the byte's 8 bits; ASCII: the byte's code in `literalCode`
//     1, length code, length bits, distance code, distance bits
//                      copy `length` bytes from `distance` bytes back, where the copy may overlap what it makes
//
// The length is the base of its code plus the value of its extra bits (`lengthBase`, `lengthExtraBits`); 519 ends the
// data. The distance less 1 is split in two: its high part is a `distanceCode` symbol, its low part follows as plain
// bits: 2 of them for a length of 2, as many as the dictionary size's count for any other length. A length of 2 can
// thus reach 256 bytes back, any other as far as the dictionary.
//
// The three codes are fixed prefix codes given by the length of each symbol's code word. Code words are assigned in
// order of length and then of symbol, counting up from 0 (a canonical code), and each bit is sent from the highest
// down, inverted. The lengths are written compactly: each byte holds a code length in its low four bits and, in its
// high four, how many further symbols have the same length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zentyr::implode {

constexpr unsigned headerSize = 2;
constexpr unsigned minDictionaryBits = 4;
constexpr unsigned maxDictionaryBits = 6;
constexpr unsigned maxDictionarySize = 64u << maxDictionaryBits;

constexpr unsigned minMatchLength = 2;
constexpr unsigned maxMatchLength = 518;
/// The length that marks the end of the data.
constexpr unsigned endOfDataLength = 519;
/// A match of the shortest length carries only this many low distance bits.
constexpr unsigned shortMatchDistanceBits = 2;
constexpr unsigned maxShortMatchDistance = 64u << shortMatchDistanceBits;

constexpr unsigned literalSymbols = 256;
constexpr unsigned lengthSymbols = 16;
constexpr unsigned distanceSymbols = 64;
constexpr unsigned maxCodeLength = 13;

constexpr std::array<std::uint16_t, lengthSymbols> lengthBase = {3,  2,  4,  5,  6,  7,  8,   9,
                                                                 10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::array<std::uint8_t, lengthSymbols> lengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

/// A code's word lengths, written compactly (see above).
template <std::size_t size>
using CompactLengths = std::array<std::uint8_t, size>;

constexpr CompactLengths<98> literalCodeLengths = {
    11, 124, 8,  7,  28, 7,  188, 13,  76,  4,   10,  8,   12, 10, 12, 10, 8,  23, 8,  9,  7,  6,  7,  8,  7,
    6,  55,  8,  23, 24, 12, 11,  7,   9,   11,  12,  6,   7,  22, 5,  7,  24, 6,  11, 9,  6,  7,  22, 7,  11,
    38, 7,   9,  8,  25, 11, 8,   11,  9,   12,  8,   12,  5,  38, 5,  38, 5,  11, 7,  5,  6,  21, 6,  10, 53,
    8,  7,   24, 10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr CompactLengths<6> lengthCodeLengths = {2, 35, 36, 53, 38, 23};
constexpr CompactLengths<7> distanceCodeLengths = {2, 20, 53, 230, 247, 151, 248};

/// A fixed prefix code: what a decoder needs (the count of words of each length, the symbols in word order) and what
/// an encoder needs (each symbol's bits in the order they are sent, lowest first, and their number).
template <std::size_t symbols>
struct PrefixCode
{
    std::array<std::uint16_t, maxCodeLength + 1> countOfLength{};
    std::array<std::uint16_t, symbols> symbolInOrder{};
    std::array<std::uint16_t, symbols> sentBits{};
    std::array<std::uint8_t, symbols> bitCount{};
};

template <std::size_t symbols, std::size_t compactSize>
constexpr PrefixCode<symbols> makePrefixCode(const CompactLengths<compactSize>& compact)
{
    PrefixCode<symbols> code;
    std::array<std::uint8_t, symbols> lengths{};
    std::size_t symbol = 0;
    for (const std::uint8_t each : compact)
        for (unsigned repeat = 0; repeat <= each >> 4u; ++repeat)
            lengths.at(symbol++) = each & 0x0Fu;
    if (symbol != symbols)
        throw "the code does not give every symbol a length";

    for (const std::uint8_t length : lengths)
        ++code.countOfLength.at(length);
    std::size_t ordered = 0;
    unsigned word = 0;
    for (unsigned length = 1; length <= maxCodeLength; ++length) {
        for (std::size_t each = 0; each < symbols; ++each) {
            if (lengths[each] != length)
                continue;
            code.symbolInOrder.at(ordered++) = static_cast<std::uint16_t>(each);
            unsigned sent = 0;
            for (unsigned bit = 0; bit < length; ++bit)
                sent |= (((word >> (length - 1 - bit)) & 1u) ^ 1u) << bit;
            code.sentBits[each] = static_cast<std::uint16_t>(sent);
            code.bitCount[each] = static_cast<std::uint8_t>(length);
            ++word;
        }
        word <<= 1;
    }
    // A complete code uses up every word of its longest length.
    if (ordered != symbols || word != 1u << (maxCodeLength + 1))
        throw "the code is not complete";
    return code;
}

constexpr PrefixCode<literalSymbols> literalCode = makePrefixCode<literalSymbols>(literalCodeLengths);
constexpr PrefixCode<lengthSymbols> lengthCode = makePrefixCode<lengthSymbols>(lengthCodeLengths);
constexpr PrefixCode<distanceSymbols> distanceCode = makePrefixCode<distanceSymbols>(distanceCodeLengths);

/// The length symbol of each match length, from 0 up to the end marker.
constexpr std::array<std::uint8_t, endOfDataLength + 1> lengthSymbolOf = [] {
    std::array<std::uint8_t, endOfDataLength + 1> symbolOf{};
    for (unsigned symbol = 0; symbol < lengthSymbols; ++symbol)
        for (unsigned extra = 0; extra < 1u << lengthExtraBits[symbol]; ++extra)
            symbolOf.at(lengthBase[symbol] + extra) = static_cast<std::uint8_t>(symbol);
    return symbolOf;
}();

} // namespace zentyr::implode
