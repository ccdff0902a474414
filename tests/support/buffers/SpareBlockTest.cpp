#include "support/buffers/SpareBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

// The block given up is the next one of its size taken, and only one is kept: two users at once have two blocks,
// each whole, and a block of another size is never handed out for one of the kept size.
TEST(SpareBlock, GivesTheBlockGivenUpToTheNextTakerOfItsSizeAlone)
{
    constexpr std::size_t size = 64;
    SpareBlock spare(size);
    void* const first = spare.take(size);
    std::memset(first, 1, size);
    spare.giveBack(first, size);
    EXPECT_EQ(spare.take(size), first);

    void* const second = spare.take(size);
    EXPECT_NE(second, first);
    std::memset(second, 2, size);
    spare.giveBack(first, size);
    spare.giveBack(second, size);
    void* const other = spare.take(size * 2);
    std::memset(other, 3, size * 2);
    spare.giveBack(other, size * 2);
    EXPECT_EQ(spare.take(size), second) << "the last of its size given up";
    spare.giveBack(second, size);
}

} // namespace
} // namespace zentyr::test
