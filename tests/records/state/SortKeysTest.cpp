#include "records/state/SRSortKeys.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace zentyr {
namespace {

int callsOfComparison = 0;

int compareIgnoringCase(const wchar_t* a, const wchar_t* b, const void* /*context*/)
{
    ++callsOfComparison;
    return compareStringsNoCase(a, b);
}

/// Sorting a large batch by the texts' places gives the order of the report's comparison, which is asked only for the
/// distinct texts.
TEST(SortKeys, TextsAreRankedOnceAndSortAsTheReportComparesThem)
{
    std::vector<std::wstring> names;
    for (const wchar_t* name : {L"apple", L"Apple", L"banana", L"Cherry", L"cherry", L"\u00e9clair", L"Zebra", L""})
        names.emplace_back(name);
    std::mt19937 random(7);
    std::vector<const std::wstring*> records(20000);
    for (auto& record : records)
        record = &names[random() % names.size()];

    callsOfComparison = 0;
    StringRanks ranks({.function = compareIgnoringCase});
    for (const std::wstring* record : records)
        ranks.add(*record);
    ranks.finish();
    EXPECT_EQ(ranks.distinctCount(), names.size());
    // A sort of the distinct texts and a look at each neighbour: nothing like one call for each pair of records.
    EXPECT_LT(callsOfComparison, 200);

    std::vector<const std::wstring*> byRank = records;
    std::ranges::stable_sort(byRank, [&](auto* a, auto* b) { return ranks.rank(*a) < ranks.rank(*b); });
    std::vector<const std::wstring*> byComparison = records;
    std::ranges::stable_sort(byComparison, [](auto* a, auto* b) { return compareStringsNoCase(*a, *b) < 0; });
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(compareStringsNoCase(*byRank[i], *byComparison[i]), 0) << i;
    EXPECT_EQ(ranks.rank(L"apple"), ranks.rank(L"Apple"));
    EXPECT_LT(ranks.rank(L"Apple"), ranks.rank(L"banana"));
}

} // namespace
} // namespace zentyr
