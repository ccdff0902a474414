#include "support/buffers/ItemCompaction.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zentyr {
namespace {

// An item: a number, a text of 20 characters' room, a number, a text of 12, and a last number.
constexpr std::uint32_t itemSize = 4 + 40 + 4 + 24 + 4;
constexpr ItemField layout[] = {
    {.isText = false, .offset = 0, .size = 4},  {.isText = true, .offset = 4, .size = 40},
    {.isText = false, .offset = 44, .size = 4}, {.isText = true, .offset = 48, .size = 24},
    {.isText = false, .offset = 72, .size = 4},
};

std::vector<std::byte> itemOf(std::uint32_t number, std::wstring_view first, std::wstring_view second)
{
    std::vector<std::byte> item(itemSize);
    for (const std::uint32_t offset : {0u, 44u, 72u}) {
        const std::uint32_t value = number * 1000 + offset;
        std::memcpy(item.data() + offset, &value, sizeof value);
    }
    std::memcpy(item.data() + 4, first.data(), first.size() * sizeof(wchar_t));
    std::memcpy(item.data() + 48, second.data(), second.size() * sizeof(wchar_t));
    return item;
}

/// The items' compacted forms, as compacting each in place gives them and as compactInto writes them.
void expectBothWaysAlike(const ItemCompaction& compaction, const std::vector<std::vector<std::byte>>& items)
{
    ASSERT_TRUE(compaction.compactsInto());
    for (const std::vector<std::byte>& item : items) {
        std::vector<std::byte> inPlace = item;
        compaction.compactItem(inPlace.data());
        inPlace.resize(compaction.compactedSize());

        const std::vector<std::byte> before = item;
        std::vector<std::byte> written(compaction.compactedSize() + 8, std::byte{0xCD});
        compaction.compactInto(item.data(), written.data());
        EXPECT_EQ(item, before) << "the item itself is left as it was";
        EXPECT_EQ(std::vector(written.begin(), written.begin() + compaction.compactedSize()), inPlace);
        for (std::size_t at = compaction.compactedSize(); at < written.size(); ++at)
            ASSERT_EQ(written[at], std::byte{0xCD}) << "nothing is written past the compacted item";
    }
}

TEST(ItemCompaction, WritesTheCompactedItemAsCompactingInPlaceDoes)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::byte>> items;
        std::uint32_t compactedSize;
    };
    const Case cases[] = {
        {"both texts shrink", {itemOf(1, L"North", L"Ann"), itemOf(2, L"South-east", L"Bo")}, 4 + 22 + 4 + 8 + 4},
        {"only the second shrinks", {itemOf(3, std::wstring(20, L'x'), L"Cy")}, 4 + 40 + 4 + 6 + 4},
        {"only the first shrinks", {itemOf(4, L"", std::wstring(12, L'y'))}, 4 + 2 + 4 + 24 + 4},
        {"neither shrinks", {itemOf(5, std::wstring(20, L'x'), std::wstring(12, L'y'))}, itemSize},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<const std::byte*> pointers;
        for (const std::vector<std::byte>& item : test.items)
            pointers.push_back(item.data());
        const ItemCompaction compaction = ItemCompaction::build(itemSize, layout, pointers);
        EXPECT_EQ(compaction.compactedSize(), test.compactedSize);
        expectBothWaysAlike(compaction, test.items);

        // The same moves as a file stores them.
        const std::optional<ItemCompaction> stored =
            ItemCompaction::fromStoredMoves(itemSize, compaction.compactedSize(), compaction.storedMoves());
        ASSERT_TRUE(stored);
        expectBothWaysAlike(*stored, test.items);
    }
}

/// The compacted item in a buffer of the full size whose bytes past it are not zero, expanded in place.
std::vector<std::byte> expandedFromDirtyBuffer(const ItemCompaction& compaction, std::vector<std::byte> compacted)
{
    compacted.resize(compaction.itemSize(), std::byte{0xCD});
    compaction.expandItem(compacted.data());
    return compacted;
}

/// The compacted item expanded from where it lies into a buffer whose bytes are not zero.
std::vector<std::byte> expandedInto(const ItemCompaction& compaction, const std::vector<std::byte>& compacted)
{
    std::vector<std::byte> out(compaction.itemSize() + 8, std::byte{0xCD});
    compaction.expandInto(compacted.data(), out.data());
    for (std::size_t at = compaction.itemSize(); at < out.size(); ++at)
        EXPECT_EQ(out[at], std::byte{0xCD}) << "nothing is written past the item";
    out.resize(compaction.itemSize());
    return out;
}

TEST(ItemCompaction, ExpandingGivesTheItemBackWithZerosPastEachText)
{
    const std::vector<std::vector<std::byte>> items = {itemOf(1, L"North", L"Ann"), itemOf(2, L"South-east", L"Bo"),
                                                       itemOf(3, L"", std::wstring(12, L'y'))};
    for (const std::vector<std::vector<std::byte>>& group :
         {items, {items[0]}, {items[2]}, {itemOf(4, std::wstring(20, L'x'), L"Cy")}}) {
        std::vector<const std::byte*> pointers;
        for (const std::vector<std::byte>& item : group)
            pointers.push_back(item.data());
        const ItemCompaction built = ItemCompaction::build(itemSize, layout, pointers);
        const std::optional<ItemCompaction> stored =
            ItemCompaction::fromStoredMoves(itemSize, built.compactedSize(), built.storedMoves());
        ASSERT_TRUE(stored);
        for (const std::vector<std::byte>& item : group) {
            std::vector<std::byte> compacted(built.compactedSize());
            built.compactInto(item.data(), compacted.data());
            EXPECT_EQ(expandedFromDirtyBuffer(built, compacted), item);
            EXPECT_EQ(expandedFromDirtyBuffer(*stored, compacted), item);
            EXPECT_EQ(expandedInto(built, compacted), item);
            EXPECT_EQ(expandedInto(*stored, compacted), item);
        }
    }

    // Stored moves that follow one another but leave bytes out between the parts and at the end: zeros stand there.
    const std::uint32_t moves[] = {6, 2, 4, 12, 2, 6};
    const std::optional<ItemCompaction> spaced = ItemCompaction::fromStoredMoves(16, 8, moves);
    ASSERT_TRUE(spaced);
    ASSERT_TRUE(spaced->compactsInto());
    const auto bytes = [](std::initializer_list<int> values) {
        std::vector<std::byte> out;
        for (const int value : values)
            out.push_back(static_cast<std::byte>(value));
        return out;
    };
    EXPECT_EQ(expandedFromDirtyBuffer(*spaced, bytes({1, 2, 3, 4, 5, 6, 7, 8})),
              bytes({1, 2, 3, 4, 0, 0, 5, 6, 0, 0, 0, 0, 7, 8, 0, 0}));
    EXPECT_EQ(expandedInto(*spaced, bytes({1, 2, 3, 4, 5, 6, 7, 8})),
              bytes({1, 2, 3, 4, 0, 0, 5, 6, 0, 0, 0, 0, 7, 8, 0, 0}));

    // A compacted size below the item's without a move: the end is cut off, and zeros stand there.
    const std::optional<ItemCompaction> cut = ItemCompaction::fromStoredMoves(8, 5, {});
    ASSERT_TRUE(cut);
    EXPECT_EQ(expandedInto(*cut, bytes({1, 2, 3, 4, 5})), bytes({1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(expandedFromDirtyBuffer(*cut, bytes({1, 2, 3, 4, 5})), bytes({1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(ItemCompaction, ExpandsOnlyThePartsIntoAnItemThatHoldsItsLastExpansion)
{
    // Record after record into one item: the zeros that the first expansion put between the parts stay there.
    const std::vector<std::vector<std::byte>> items = {itemOf(1, L"South-east", L"Bo"), itemOf(2, L"North", L""),
                                                       itemOf(3, L"", L"Ann"), itemOf(4, L"South-east", L"Bo")};
    std::vector<const std::byte*> pointers;
    for (const std::vector<std::byte>& item : items)
        pointers.push_back(item.data());
    const ItemCompaction built = ItemCompaction::build(itemSize, layout, pointers);
    ASSERT_TRUE(built.shrinksItems());
    const std::optional<ItemCompaction> stored =
        ItemCompaction::fromStoredMoves(itemSize, built.compactedSize(), built.storedMoves());
    ASSERT_TRUE(stored);
    for (const ItemCompaction* compaction : {&built, &*stored}) {
        std::vector<std::byte> out(itemSize, std::byte{0xCD});
        bool first = true;
        for (const std::vector<std::byte>& item : items) {
            std::vector<std::byte> compacted(compaction->compactedSize());
            compaction->compactInto(item.data(), compacted.data());
            if (std::exchange(first, false))
                compaction->expandInto(compacted.data(), out.data());
            else
                compaction->expandPartsInto(compacted.data(), out.data());
            EXPECT_EQ(out, item);
        }
    }

    // A copy is the same compaction; any other, even with the same moves, is not.
    const ItemCompaction copy = built;
    EXPECT_EQ(copy.stamp(), built.stamp());
    EXPECT_NE(stored->stamp(), built.stamp());
    EXPECT_NE(ItemCompaction(itemSize).stamp(), ItemCompaction(itemSize).stamp());
    EXPECT_NE(built.stamp(), 0u);
}

TEST(ItemCompaction, LeavesMovesThatOverlapToCompactingInPlace)
{
    // Stored moves that a damaged or foreign file may hold: the second reads what the first has written over.
    const std::uint32_t moves[] = {20, 10, 10, 25, 10, 20};
    const std::optional<ItemCompaction> compaction = ItemCompaction::fromStoredMoves(40, 30, moves);
    ASSERT_TRUE(compaction);
    EXPECT_FALSE(compaction->compactsInto());
}

} // namespace
} // namespace zentyr
