#include "support/buffers/RecordBytes.h"

#include "tests/harness/GuardPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace zentyr::test {
namespace {

// Every size from none to past several pieces, at every place in a piece: the copy holds the source's bytes and no
// byte beside the destination moves.
TEST(RecordBytesTest, CopiesExactlyTheRangeAtEverySizeAndPlace)
{
    constexpr std::size_t margin = 32;
    for (std::size_t size = 0; size <= 100; ++size) {
        for (std::size_t shift = 0; shift < 16; ++shift) {
            std::vector<std::uint8_t> from(size + shift);
            for (std::size_t at = 0; at < from.size(); ++at)
                from[at] = static_cast<std::uint8_t>(at * 7 + 1);
            std::vector<std::uint8_t> to(margin + size + margin, 0xA5);
            copyRecordBytes(to.data() + margin - shift, from.data() + shift, size);
            for (std::size_t at = 0; at < to.size(); ++at) {
                const bool inside = at >= margin - shift && at < margin - shift + size;
                const std::uint8_t expected = inside ? from[at - (margin - shift) + shift] : 0xA5;
                ASSERT_EQ(to[at], expected) << "size " << size << ", shift " << shift << ", byte " << at;
            }
        }
    }
}

// The end of a text at every size and every place of its terminator, among characters of which one byte is zero and
// characters just above zero, which a borrow from the lane below could take for one; and a text without an end.
TEST(RecordBytesTest, ATextEndsAtItsFirstZeroCharacter)
{
    const std::uint16_t awkward[] = {0x0100, 0x0001, 0x8000, 0x0080, 0xFFFF, 0x0101, 0x00FF, 0xFF00};
    for (std::size_t size = 0; size <= 41; ++size) {
        for (std::size_t terminator = 0; terminator <= size; terminator += 2) {
            for (std::size_t pattern = 0; pattern < std::size(awkward); ++pattern) {
                std::vector<std::byte> text(size);
                for (std::size_t at = 0; at + 1 < size; at += 2) {
                    const std::uint16_t character = awkward[(pattern + at / 2) % std::size(awkward)];
                    std::memcpy(text.data() + at, &character, sizeof character);
                }
                if (size % 2 != 0)
                    text.back() = std::byte{0};
                if (terminator + 1 < size)
                    text[terminator] = text[terminator + 1] = std::byte{0};
                const std::size_t expected = terminator + 1 < size ? terminator : size;
                ASSERT_EQ(textTerminatorOffset(text.data(), size), expected)
                    << "size " << size << ", terminator " << terminator << ", pattern " << pattern;
            }
        }
    }
}

// Blocks that end at an unreadable page: a piece read or written past either range's end faults.
TEST(RecordBytesTest, TouchesNothingPastTheEnds)
{
    const GuardPages guard;
    for (const std::size_t size : {1u, 2u, 3u, 5u, 8u, 13u, 16u, 17u, 31u, 32u, 33u, 125u, 4096u}) {
        const auto from = std::make_unique<std::uint8_t[]>(size);
        const auto to = std::make_unique<std::uint8_t[]>(size);
        for (std::size_t at = 0; at < size; ++at)
            from[at] = static_cast<std::uint8_t>(at ^ 0x5A);
        copyRecordBytes(to.get(), from.get(), size);
        for (std::size_t at = 0; at < size; ++at)
            ASSERT_EQ(to[at], from[at]) << "size " << size << ", byte " << at;
    }
}

// A move within one buffer, either way and by every distance up to past two pieces, leaves what the C library's move
// leaves, the bytes around it included.
TEST(RecordBytesTest, MovesOverlappingRangesAsTheLibraryDoes)
{
    constexpr std::size_t margin = 40;
    for (std::size_t size = 0; size <= 100; ++size) {
        for (std::size_t distance = 0; distance <= 40; ++distance) {
            for (const bool forwards : {true, false}) {
                std::vector<std::uint8_t> moved(margin + size + margin);
                for (std::size_t at = 0; at < moved.size(); ++at)
                    moved[at] = static_cast<std::uint8_t>(at * 13 + 5);
                std::vector<std::uint8_t> expected = moved;
                const std::size_t from = forwards ? margin : margin - distance;
                const std::size_t to = forwards ? margin - distance : margin;
                std::memmove(expected.data() + to, expected.data() + from, size);
                moveRecordBytes(moved.data() + to, moved.data() + from, size);
                ASSERT_EQ(moved, expected) << "size " << size << ", distance " << distance << ", forwards " << forwards;
            }
        }
    }
}

} // namespace
} // namespace zentyr::test
