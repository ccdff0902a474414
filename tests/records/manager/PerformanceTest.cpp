/*
 * Checks the performance information and the read limits on values built in place, with no report
 * or database. A category takes its facts when constructed, `fill` turns them into rows, and the
 * tests read `items` only after `fill` has returned ok. The rows are compared as whole vectors, so
 * their order and wording count as much as their values.
 */
#include "records/manager/DSPerformanceCategory.h"
#include "records/manager/ReadLimits.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(PerformanceInformation, SizesAreShownInTheirUnit)
{
    struct Case
    {
        std::uint32_t bytes;
        std::uint32_t shown;
        const wchar_t* unit;
    };
    // A unit gives way to the next only above 1024 of it, and the division drops the remainder:
    // 1048576 is still 1024 KB, 1048577 is 1 MB, and 0xFFFFFFFF is 4095 MB, not 4096.
    for (const Case& each :
         {Case{0, 0, L"bytes"}, Case{1, 1, L"byte"}, Case{2, 2, L"bytes"}, Case{1024, 1024, L"bytes"},
          Case{1025, 1, L"KB"}, Case{1048576, 1024, L"KB"}, Case{1048577, 1, L"MB"}, Case{0xFFFFFFFF, 4095, L"MB"}}) {
        std::wstring unit;
        EXPECT_EQ(DSPerformanceCategory::formatSize(each.bytes, unit), each.shown) << each.bytes;
        EXPECT_EQ(unit, each.unit) << each.bytes;
    }
}

TEST(PerformanceInformation, ProcessingTellsWhatTheServerDid)
{
    DSProcessingCategory processing({.groupedOnServer = true,
                                     .selectionOnServer = ServerShare::partial,
                                     .isSubreport = true,
                                     .groupTreeNodes = 12,
                                     .summaryValues = 345,
                                     .savedGroupTreeSize = 2048});
    ASSERT_EQ(processing.fill(), Status::ok);
    EXPECT_EQ(processing.getTitle(), L"Processing");
    // Facts left out of the initializer, such as sorting on the server, must come out as "No". The
    // 2048 bytes appear as 2 with the unit KB.
    const std::vector<DSPerformanceItem> expected = {
        {L"Grouping Done on Database Server", L"Yes"},
        {L"Sorting Done on Database Server", L"No"},
        {L"Record Selection Done on Database Server", L"Partial"},
        {L"Require Two Passes", L"No"},
        {L"Require the Total Page Count", L"No"},
        {L"Number of Nodes in Group Tree", L"12", L"", L"For all instances"},
        {L"Number of Summary Values", L"345", L"", L"For all instances"},
        {L"Size of Saved Group Tree", L"2", L"KB"},
        {L"Built the Group Tree in Progress", L"No"},
    };
    EXPECT_EQ(processing.items(), expected);
}

TEST(PerformanceInformation, LatestChangesListOnlyWhatChanged)
{
    DSReportChangesCategory none(std::vector<bool>(latestChangeCount, false));
    ASSERT_EQ(none.fill(), Status::ok);
    EXPECT_TRUE(none.items().empty());

    std::vector<bool> changed(latestChangeCount, false);
    // The enumerator's value is the index of its flag, so renumbering `LatestChange` moves what
    // each flag reports.
    changed[static_cast<std::size_t>(LatestChange::summaryFields)] = true;
    changed[static_cast<std::size_t>(LatestChange::groupNameFormulas)] = true;
    DSReportChangesCategory some(changed);
    ASSERT_EQ(some.fill(), Status::ok);
    const std::vector<DSPerformanceItem> expected = {{L"Summary Fields", L"Changed"},
                                                     {L"Group Name Formulas", L"Changed"}};
    EXPECT_EQ(some.items(), expected);
}

TEST(ReadLimits, OnlyMoreThanALimitStopsReading)
{
    ReadLimits limits;
    limits.recordsRead = 1'000'000;
    limits.elapsed = 1'000'000;
    EXPECT_FALSE(limits.limitReached()); // no limits at all

    // Assigning a whole new object also drops the elapsed 1'000'000 set above, so that only the
    // record limit is under test.
    limits = {.recordsRead = 100, .recordLimit = 100};
    EXPECT_FALSE(limits.limitReached());
    limits.recordsRead = 101;
    EXPECT_TRUE(limits.limitReached());

    limits = {.elapsed = 500, .timeLimit = 500};
    EXPECT_FALSE(limits.limitReached());
    limits.elapsed = 501;
    EXPECT_TRUE(limits.limitReached());

    // The tick count wraps, and so does the elapsed time.
    limits = {.startTick = 0xFFFFFFF0};
    limits.updateElapsed();
    // The current tick is unknown here, so only a bound can be checked.
    EXPECT_LT(limits.elapsed, 0xFFFFFFF0u);
}

} // namespace
} // namespace zentyr::test
