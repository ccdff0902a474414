/*
 * Checks the chunked sorted array by putting it and a plain sorted vector through the same random
 * insertions and removals, so that a wrong order, index or size shows up as a difference between
 * the two. A second test fixes where an equal key lands and when an insertion at a given place is
 * refused. The pointer table is checked by following one stored pointer while rows and columns
 * shift around it.
 */
#include "support/buffers/CSChunkedSortedArray.h"
#include "support/buffers/CSPointerTable.h"
#include "support/objects/CSSortableObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace zentyr::test {
namespace {

// Ordered and compared by key alone; the serial takes no part, so it can tell two equal items
// apart.
struct Number : CSSortableObject
{
    explicit Number(std::uint32_t key, int serial = 0) : key(key), serial(serial) {}

    std::uint32_t sortKey() const override { return key; }
    bool isLessThan(const CSSortableObject& other) const override { return key < other.sortKey(); }
    bool isEqual(const CSObject& other) const override { return key == static_cast<const Number&>(other).key; }

    std::uint32_t key;
    int serial;
};

using Numbers = CSChunkedSortedArray<std::unique_ptr<Number>>;

TEST(ChunkedSortedArray, AgreesWithASortedVectorAcrossManyChunks)
{
    Numbers numbers;
    std::vector<std::uint32_t> expected;
    // Left at its default seed, the generator gives the same keys on every run, so a failure can
    // be repeated.
    std::mt19937 random;
    for (int round = 0; round < 40000; ++round) {
        const std::uint32_t key = random() % 30000;
        const auto place = std::ranges::lower_bound(expected, key);
        const bool held = place != expected.end() && *place == key;

        std::size_t index = 0;
        ASSERT_EQ(numbers.find(Number(key), index) != nullptr, held);
        // The index counts for a missing key too: it is the place to insert at, which the odd
        // rounds hand to insertAt.
        ASSERT_EQ(index, static_cast<std::size_t>(place - expected.begin()));
        if (round % 2 == 0)
            ASSERT_EQ(numbers.insertSorted(std::make_unique<Number>(key), EqualItems::refuse), !held);
        else if (!held)
            ASSERT_TRUE(numbers.insertAt(std::make_unique<Number>(key), index));
        if (!held)
            expected.insert(place, key);
    }

    // Whole chunks go, from the middle and from the end.
    for (std::size_t i = 0; i < Numbers::chunkLimit * 3; ++i) {
        const std::size_t index = i % 2 == 0 ? 100 : expected.size() - 1;
        numbers.removeAt(index);
        expected.erase(expected.begin() + index);
    }
    numbers.insertSorted(std::make_unique<Number>(0));
    expected.insert(expected.begin(), 0);
    ASSERT_EQ(numbers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ((*numbers.getAt(i))->key, expected[i]);
    EXPECT_EQ(numbers.getAt(expected.size()), nullptr);
}

TEST(ChunkedSortedArray, PutsAnEqualItemFirstAndRefusesOneOutOfOrder)
{
    CSChunkedSortedArray<Number> numbers;
    for (const Number& number : {Number(5, 1), Number(9), Number(5, 2)})
        ASSERT_TRUE(numbers.insertSorted(number));
    EXPECT_EQ(numbers.getAt(0)->serial, 2);
    // The items are now 5, 5, 9: a 4 at index 1 would follow a 5, and a 10 at index 2 would
    // precede the 9. An index past the end, such as 99, appends.
    EXPECT_FALSE(numbers.insertAt(Number(4), 1));
    EXPECT_FALSE(numbers.insertAt(Number(10), 2));
    EXPECT_TRUE(numbers.insertAt(Number(10), 99));
    EXPECT_EQ(numbers.size(), 4u);
}

TEST(PointerTable, KeepsItsCellsAsRowsAndColumnsComeAndGo)
{
    int value = 0;
    CSPointerTable<int> table(1, 2);
    table.setCell(&value, 0, 1);
    table.insertRow(0);
    table.insertColumn(0);
    table.insertRow(99);
    // The cell began at (0, 1); the new row 0 moved it to (1, 1) and the new column 0 to (1, 2).
    // Row 99 was added at the end as row 2.
    EXPECT_EQ(table.getCell(1, 2), &value);
    EXPECT_EQ(table.getCell(2, 2), nullptr);

    table.removeRow(0);
    table.removeColumn(1);
    // Only columns 0 and 1 are left by now, so this removal changes nothing.
    table.removeColumn(2);
    EXPECT_EQ(table.getCell(0, 1), &value);
    EXPECT_EQ(std::pair(table.getRowCount(), table.getColumnCount()), (std::pair<std::size_t, std::size_t>(2, 2)));
}

} // namespace
} // namespace zentyr::test
