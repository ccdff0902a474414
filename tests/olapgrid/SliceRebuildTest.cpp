// The slice of a view taken from an OLAP grid: a condition for each dimension of the grid's axes but those that the
// view shows, judged against the engine's own dimensions and the sales' first year by SQL.
#include "model/olap/OlapSliceConditions.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Rebuilds slice conditions for a small sales grid and checks which dimensions get one and on
// which member. The fixture builds the cube, then the report over it; rebuild() bundles both with
// the earlier slices and up to two excluded dimension names, and each test passes that bundle to
// rebuildSliceConditions.
class SliceRebuildTest : public testing::Test
{
protected:
    // Must stay declared before the report, whose constructor takes it.
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    SliceConditions none;

    SliceRebuild rebuild(const SliceConditions& previous, std::wstring_view excluded, std::wstring_view also = {},
                         bool pickDefault = true)
    {
        return {report.fields(), report.grid->getCubeInfo(), *report.viewpoint, previous, excluded, also, pickDefault};
    }
};

TEST_F(SliceRebuildTest, EachDimensionThatTheViewLeavesBecomesASliceOnItsFirstMember)
{
    SliceConditions slices;
    // Customer is excluded, so of the two axis dimensions only Time is left to slice by.
    ASSERT_OK(rebuildSliceConditions(slices, rebuild(none, L"Customer")));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0]->getDimensionKey(), L"[Time]");
    const TextRows firstYear = sales.rows("SELECT MIN(year) FROM sales");
    ASSERT_EQ(firstYear.size(), 1u);
    // Copying char by char into wide characters is enough here because a year is plain digits.
    EXPECT_EQ(slices[0]->getMemberName(), L"[Time]@" + std::wstring(firstYear[0].begin(), firstYear[0].end()));
    ComPtr<IOlapDimension> engineDimension;
    slices[0]->getEngineDimension(engineDimension);
    ASSERT_TRUE(engineDimension);
    ComPtr<IOlapMember> current;
    Bstr currentName;
    ASSERT_OLAP_DONE(engineDimension->getCurrentMember(current.put()));
    ASSERT_OLAP_DONE(current->uniqueName(currentName.put()));
    EXPECT_EQ(currentName.str(), *slices[0]->getMemberName()) << "the engine slices by it too";
}

TEST_F(SliceRebuildTest, APreviousSliceKeepsItsMemberAndTwoEqualExclusionsCountOnce)
{
    SliceConditions previous;
    ASSERT_OK(rebuildSliceConditions(previous, rebuild(none, L"Time")));
    ASSERT_EQ(previous.size(), 1u);
    // With pickDefault still true, the next rebuild must carry this name over instead of choosing
    // a member itself.
    previous[0]->setMemberName(L"[Customer]@North");

    SliceConditions slices;
    // Counted twice, the repeated name would give 2 - 2 = 0 dimensions left, and Customer would
    // lose its slice.
    ASSERT_OK(rebuildSliceConditions(slices, rebuild(previous, L"Time", L"Time")));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0]->getMemberName(), std::wstring(L"[Customer]@North"));

    SliceConditions untouched;
    // The null entry is a marker: a rebuild that cleared or refilled the list would change its
    // size.
    untouched.push_back(nullptr);
    ASSERT_OK(rebuildSliceConditions(untouched, rebuild(none, L"Time", L"Customer")));
    EXPECT_EQ(untouched.size(), 1u) << "a view of both dimensions slices by nothing and changes nothing";
}

} // namespace
} // namespace zentyr::test
