// The index that finds a cross-tab's group by the bytes of a value, against std::map over random values: short ones
// held in their slots and long ones kept beside them, values that share their first bytes, several values of one
// group, and the table growing from empty.
#include "tests/harness/RandomSeed.h"
#include "totals/crosstab/CrossTabGroupIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace zentyr::test {
namespace {

constexpr std::size_t groupCount = 300;

/// Stands in for the groups: the index keeps their addresses and never reads them.
alignas(std::max_align_t) std::byte groupRoom[groupCount][64];

DSCrossTabGroupSubtotaller& groupAt(std::size_t index)
{
    return *reinterpret_cast<DSCrossTabGroupSubtotaller*>(groupRoom[index]);
}

/// Values from two letters and a zero byte, of every size about the slot's room, so that many share their first
/// eight or sixteen bytes and differ only after them.
std::string randomValue(std::mt19937& random)
{
    std::string value(std::uniform_int_distribution<std::size_t>(0, 2 * CrossTabGroupIndex::inlineBytes + 8)(random),
                      'a');
    for (char& each : value)
        each = "ab\0"[std::uniform_int_distribution<int>(0, 2)(random)];
    return value;
}

TEST(CrossTabGroupIndex, FindsEveryValueItWasGivenAndNoOther)
{
    std::mt19937 random(printedSeed(L"ZENTYR_GROUP_INDEX_SEED", "group index"));
    for (int round = 0; round < 20; ++round) {
        std::pmr::monotonic_buffer_resource memory;
        CrossTabGroupIndex index(memory);
        std::map<std::string, DSCrossTabGroupSubtotaller*> expected;
        const int values = std::uniform_int_distribution<int>(1, 3000)(random);
        for (int i = 0; i < values; ++i) {
            const std::string value = randomValue(random);
            const CrossTabGroupIndex::Slot* found = index.find(value);
            const auto known = expected.find(value);
            ASSERT_EQ(found != nullptr, known != expected.end()) << "round " << round << ", value " << i;
            if (found) {
                EXPECT_EQ(found->group, known->second);
                EXPECT_EQ(found->value(), value);
                continue;
            }
            // Several values lead to one group, as texts that differ in case alone do.
            DSCrossTabGroupSubtotaller& group = groupAt(random() % groupCount);
            const CrossTabGroupIndex::Slot& made = index.insert(value, group);
            EXPECT_EQ(made.group, &group);
            EXPECT_EQ(made.value(), value);
            expected.emplace(value, &group);
        }
        ASSERT_EQ(index.size(), expected.size());
        for (const auto& [value, group] : expected) {
            const CrossTabGroupIndex::Slot* found = index.find(value);
            ASSERT_NE(found, nullptr) << "round " << round;
            EXPECT_EQ(found->group, group);
            EXPECT_EQ(found->value(), value);
        }
    }
}

} // namespace
} // namespace zentyr::test
