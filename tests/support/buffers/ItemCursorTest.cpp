#include "support/buffers/CSItemCursor.h"

#include "tests/harness/MemoryFileBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

constexpr std::uint32_t itemSize = 8;
constexpr std::uint32_t itemCount = 1000;
constexpr std::uint32_t itemsPerChunk = 100;
/// Where the items start in the file, after some bytes of something else.
constexpr std::uint32_t firstItem = 24;

/// A file of items that counts the reads made from it and the bytes they took.
class CountingFile final : public test::MemoryFileBase
{
public:
    explicit CountingFile(std::span<const std::byte> bytes) : MemoryFileBase(bytes) {}

    Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) override
    {
        ++reads;
        bytesRead += count;
        return MemoryFileBase::read(buffer, count, actual);
    }

    std::size_t reads = 0;
    std::size_t bytesRead = 0;
};

std::vector<std::byte> fileOfItems()
{
    std::vector<std::byte> bytes(firstItem + itemCount * itemSize, std::byte{0xEE});
    for (std::uint64_t number = 0; number < itemCount; ++number) {
        const std::uint64_t value = number * 7919 + 1;
        std::memcpy(bytes.data() + firstItem + number * itemSize, &value, itemSize);
    }
    return bytes;
}

std::uint64_t valueOf(std::uint32_t number)
{
    return std::uint64_t{number} * 7919 + 1;
}

struct Walk
{
    const char* name;
    CSItemCursor::Direction said;
    bool backwards;
};

class ItemCursor : public testing::TestWithParam<Walk>
{};

// Each walk reads every item once, in its order, and says the direction that it walks in or not: either way the items
// come in chunks, so that the reads number about the chunks and no item is read twice.
TEST_P(ItemCursor, ReadsAWalkInChunksWhicheverWayItGoes)
{
    const std::vector<std::byte> bytes = fileOfItems();
    CountingFile file(bytes);
    CSItemCursor cursor(file, firstItem, itemSize, itemCount, itemsPerChunk);

    for (std::uint32_t step = 0; step < itemCount; ++step) {
        const std::uint32_t number = GetParam().backwards ? itemCount - 1 - step : step;
        std::array<std::byte, itemSize> item{};
        ASSERT_EQ(cursor.readItem(number, item.data(), GetParam().said), Status::ok);
        std::uint64_t value = 0;
        std::memcpy(&value, item.data(), itemSize);
        ASSERT_EQ(value, valueOf(number)) << "item " << number;
    }
    // The first read of a walk back that says nothing of its direction takes one item only.
    EXPECT_LE(file.reads, itemCount / itemsPerChunk + 1);
    EXPECT_LE(file.bytesRead, (itemCount + itemsPerChunk) * itemSize);
}

INSTANTIATE_TEST_SUITE_P(Walks, ItemCursor,
                         testing::Values(Walk{"forwards", CSItemCursor::Direction::forwards, false},
                                         Walk{"backwardsSaid", CSItemCursor::Direction::backwards, true},
                                         Walk{"backwardsUnsaid", CSItemCursor::Direction::forwards, true}),
                         [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST(ItemCursorJumps, GivesEachItemAskedForWhereverItLies)
{
    const std::vector<std::byte> bytes = fileOfItems();
    CountingFile file(bytes);
    CSItemCursor cursor(file, firstItem, itemSize, itemCount, itemsPerChunk);
    for (const std::uint32_t number : {500u, 499u, 0u, 999u, 998u, 401u, 400u, 399u, 650u}) {
        std::array<std::byte, itemSize> item{};
        ASSERT_EQ(cursor.readItem(number, item.data()), Status::ok);
        std::uint64_t value = 0;
        std::memcpy(&value, item.data(), itemSize);
        EXPECT_EQ(value, valueOf(number)) << "item " << number;
    }
    std::array<std::byte, itemSize> item{};
    EXPECT_NE(cursor.readItem(itemCount, item.data()), Status::ok);
}

TEST(ItemCursorJumps, PointsAtEachItemInItsChunkOrSaysThatItHasNone)
{
    const std::vector<std::byte> bytes = fileOfItems();
    CountingFile file(bytes);
    CSItemCursor cursor(file, firstItem, itemSize, itemCount, itemsPerChunk);
    for (const std::uint32_t number : {500u, 499u, 0u, 999u, 998u, 401u, 400u, 399u, 650u}) {
        const std::byte* held = nullptr;
        ASSERT_EQ(cursor.findItem(number, held), Status::ok);
        ASSERT_NE(held, nullptr);
        std::uint64_t value = 0;
        std::memcpy(&value, held, itemSize);
        EXPECT_EQ(value, valueOf(number)) << "item " << number;
    }
    const std::byte* held = nullptr;
    EXPECT_NE(cursor.findItem(itemCount, held), Status::ok);
    EXPECT_EQ(held, nullptr);

    // Items so large that a chunk would hold one of them are read one by one into the caller's memory.
    constexpr std::uint32_t largeItem = 40000;
    std::vector<std::byte> large(firstItem + 2 * largeItem);
    for (std::size_t at = 0; at < large.size(); ++at)
        large[at] = static_cast<std::byte>(at % 251);
    CountingFile largeFile(large);
    CSItemCursor single(largeFile, firstItem, largeItem, 2, itemsPerChunk);
    EXPECT_EQ(single.findItem(1, held), Status::ok);
    EXPECT_EQ(held, nullptr);
    std::vector<std::byte> whole(largeItem);
    ASSERT_EQ(single.readItem(1, whole.data()), Status::ok);
    EXPECT_EQ(whole, std::vector(large.begin() + firstItem + largeItem, large.end()));
}

} // namespace
} // namespace zentyr
