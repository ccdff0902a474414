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

} // namespace
} // namespace zentyr
