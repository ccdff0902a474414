// The guard pages' arena hands out each range of addresses once, and refuses blocks once it is full.

#include "tests/harness/GuardPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace zentyr::test {
namespace {

constexpr std::size_t page = 4096;

TEST(GuardPagesArena, RangesFollowOneAnotherEachWithItsUnreadablePageUpToTheArenaEnd)
{
    std::atomic<std::size_t> used = 0;
    std::size_t offset = SIZE_MAX;
    ASSERT_TRUE(GuardPages::takeArenaRange(used, 5 * page, page, offset));
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(GuardPages::takeArenaRange(used, 5 * page, 2 * page, offset));
    EXPECT_EQ(offset, 2 * page);
    EXPECT_EQ(used, 5 * page);
    EXPECT_FALSE(GuardPages::takeArenaRange(used, 5 * page, page, offset));
    EXPECT_EQ(used, 5 * page);
}

TEST(GuardPagesArena, AFullArenaRefusesEveryLaterBlockHoweverManyBytesTheyAddUpTo)
{
    // A 32-bit process's arena is most of its addresses: the blocks refused after it fills soon add up to more than a
    // size_t holds, and none of them may be given an offset again.
    const std::size_t size = SIZE_MAX / 4 * 3;
    std::atomic<std::size_t> used = size - page;
    const std::size_t length = SIZE_MAX / 8;
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::size_t offset = 0;
        ASSERT_FALSE(GuardPages::takeArenaRange(used, size, length, offset)) << "attempt " << attempt;
        ASSERT_EQ(used, size - page);
    }
    std::size_t offset = 0;
    EXPECT_FALSE(GuardPages::takeArenaRange(used, size, SIZE_MAX - page / 2, offset));
    EXPECT_EQ(used, size - page);
}

TEST(GuardPagesArena, BlocksMadeWhileAPauseLivesSpendNoneOfItAndAreReleasedLikeTheOthers)
{
    const GuardPages guard;
    const double before = GuardPages::arenaUsedFraction();
    auto guarded = std::make_unique<std::uint64_t>(1);
    const double afterGuarded = GuardPages::arenaUsedFraction();
    EXPECT_GT(afterGuarded, before);
    std::unique_ptr<std::uint64_t> unguarded;
    {
        const GuardPages::Pause pause;
        unguarded = std::make_unique<std::uint64_t>(2);
        EXPECT_EQ(GuardPages::arenaUsedFraction(), afterGuarded);
        // A guarded block may go while the pause lives, and the unguarded one after it.
        guarded.reset();
    }
    EXPECT_EQ(*unguarded, 2u);
    unguarded.reset();
    const auto again = std::make_unique<std::uint64_t>(3);
    EXPECT_GT(GuardPages::arenaUsedFraction(), afterGuarded);
}

} // namespace
} // namespace zentyr::test
