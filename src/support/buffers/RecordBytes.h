// The copies of a record's values and blocks, made for every record a run reads.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zentyr {

/// Copies `size` bytes between places that do not overlap, inline: the values and blocks of a record are a few bytes
/// to a few hundred, for which the C library's call costs more than the copy. Both ends are copied in whole
/// pieces, the last piece overlapping the one before it, so that no byte outside the two ranges is read or written.
inline void copyRecordBytes(void* to, const void* from, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (size >= 16) {
        const std::size_t last = size - 16;
        for (std::size_t at = 0; at < last; at += 16)
            __builtin_memcpy_inline(out + at, in + at, 16);
        __builtin_memcpy_inline(out + last, in + last, 16);
    } else if (size >= 8) {
        __builtin_memcpy_inline(out, in, 8);
        __builtin_memcpy_inline(out + size - 8, in + size - 8, 8);
    } else if (size >= 4) {
        __builtin_memcpy_inline(out, in, 4);
        __builtin_memcpy_inline(out + size - 4, in + size - 4, 4);
    } else if (size >= 2) {
        __builtin_memcpy_inline(out, in, 2);
        __builtin_memcpy_inline(out + size - 2, in + size - 2, 2);
    } else if (size == 1) {
        *out = *in;
    }
}

/// Where the text of two-byte characters that starts at `text` ends: the offset of its first zero character, or
/// `size` when the `size` bytes hold none. It takes four characters a step, for the texts of every record a run reads.
inline std::size_t textTerminatorOffset(const std::byte* text, std::size_t size)
{
    // A character of zero sets the top bit of its lane, and the lowest lane so marked is the first such character (the
    // marks above it may be false, as a borrow runs upward).
    constexpr std::uint64_t ones = 0x0001000100010001;
    constexpr std::uint64_t highs = 0x8000800080008000;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + at, sizeof word);
        if (const std::uint64_t zeros = (word - ones) & ~word & highs; zeros != 0)
            return at + static_cast<std::size_t>(std::countr_zero(zeros)) / 16 * 2;
    }
    for (; at + 1 < size; at += 2)
        if (text[at] == std::byte{0} && text[at + 1] == std::byte{0})
            return at;
    return size;
}

/// As copyRecordBytes, for places that may overlap, as when a record's parts are moved within it. Each piece is read
/// before it is written, the pieces are taken in the order that reads no byte already written over, and the piece
/// at the far end, which overlaps the one before it, is read first and written last.
inline void moveRecordBytes(void* to, const void* from, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out == in)
        return;
    unsigned char first[16];
    unsigned char piece[16];
    if (size > 16) {
        if (out < in) {
            const std::size_t last = size - 16;
            __builtin_memcpy_inline(first, in + last, 16);
            for (std::size_t at = 0; at < last; at += 16) {
                __builtin_memcpy_inline(piece, in + at, 16);
                __builtin_memcpy_inline(out + at, piece, 16);
            }
            __builtin_memcpy_inline(out + last, first, 16);
        } else {
            __builtin_memcpy_inline(first, in, 16);
            for (std::size_t end = size; end > 16; end -= 16) {
                __builtin_memcpy_inline(piece, in + end - 16, 16);
                __builtin_memcpy_inline(out + end - 16, piece, 16);
            }
            __builtin_memcpy_inline(out, first, 16);
        }
    } else if (size >= 8) {
        __builtin_memcpy_inline(first, in, 8);
        __builtin_memcpy_inline(piece, in + size - 8, 8);
        __builtin_memcpy_inline(out + size - 8, piece, 8);
        __builtin_memcpy_inline(out, first, 8);
    } else if (size >= 4) {
        __builtin_memcpy_inline(first, in, 4);
        __builtin_memcpy_inline(piece, in + size - 4, 4);
        __builtin_memcpy_inline(out + size - 4, piece, 4);
        __builtin_memcpy_inline(out, first, 4);
    } else if (size >= 2) {
        __builtin_memcpy_inline(first, in, 2);
        __builtin_memcpy_inline(piece, in + size - 2, 2);
        __builtin_memcpy_inline(out + size - 2, piece, 2);
        __builtin_memcpy_inline(out, first, 2);
    } else if (size == 1) {
        *out = *in;
    }
}

} // namespace zentyr
