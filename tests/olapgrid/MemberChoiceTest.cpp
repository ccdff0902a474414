// The members of a dimension that values of the report choose, one by one in their order, or as ranges over a working
// selection (the field's pick list) with the bounds of a range parameter; members of levels outside the grid's are
// passed over. Each case is
// judged by the members that the engine's selection then lists.
#include "framework/Bstr.h"
#include "formula/RangeBounds.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapMemberChoice.h"
#include "olap/OlapMessages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using Members = std::vector<std::wstring>;

// The flags are handed over as plain bytes, and a scoped enumeration does not convert to one by
// itself.
constexpr auto bounds(RangeBounds bound)
{
    return static_cast<std::uint8_t>(bound);
}

// The members are destroyed in reverse order: the dimension is let go first, then the report
// closes, and the cube with its database goes last. Declaring them in another order would take the
// database from under an open report.
class MemberChoiceTest : public testing::Test
{
protected:
    // A fatal assertion cannot be used in a constructor, so a failed search is only recorded here.
    // Each test therefore asserts the dimension before it dereferences it.
    MemberChoiceTest() { EXPECT_OK(findDimension(*report.viewpoint, L"[Time]", time)); }

    Members selected() const { return selectedMembers(*time); }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    ComPtr<IOlapDimension> time;
};

TEST_F(MemberChoiceTest, TheLevelOfAMemberCountsFromTheTop)
{
    ASSERT_TRUE(time);
    EXPECT_EQ(getMemberLevel(*time, L"[Time]@2021"), 1);
    EXPECT_EQ(getMemberLevel(*time, L"[Time]@2021@3"), 2);
    // A member that the cube lacks gives -1, not an error, so callers have to check for it before
    // they use the level.
    EXPECT_EQ(getMemberLevel(*time, L"[Time]@1999"), -1);
}

// All cases run on the same dimension, so each choice has to replace the one before it. For
// instance "no values" expects an empty selection although the case before it left 2021 selected.
TEST_F(MemberChoiceTest, ValuesChooseTheirMembersAsTheirBoundsSay)
{
    ASSERT_TRUE(time);
    const Members years = {L"[Time]@2020", L"[Time]@2021", L"[Time]@2022"};
    // Empty flags mean that the values are taken one by one. Otherwise each flag goes with two
    // values, the lower and the upper bound, so two ranges have four values and two flags. An
    // empty value stands on the side where the range is open.
    const struct
    {
        const char* name;
        OlapLevelSpan levels;
        Members values;
        std::vector<std::uint8_t> flags;
        Members defaults;
        Members expected;
    } cases[] = {
        {"one by one, in the values' order",
         {1, 3},
         {L"[Time]@2022", L"[Time]@2020@1", L"[Time]@2021"},
         {},
         {},
         {L"[Time]@2022", L"[Time]@2020@1", L"[Time]@2021"}},
        {"one by one, a level outside passed over",
         {1, 1},
         {L"[Time]@2022", L"[Time]@2020@1", L"[Time]@2020"},
         {},
         {},
         {L"[Time]@2022", L"[Time]@2020"}},
        {"a member the cube lacks", {1, 3}, {L"[Time]@1999", L"[Time]@2021"}, {}, {}, {L"[Time]@2021"}},
        {"no values", {1, 3}, {}, {}, {}, {}},
        {"a range with both bounds",
         {1, 1},
         {L"[Time]@2020", L"[Time]@2022"},
         {bounds(RangeBounds::bothIncluded)},
         {},
         years},
        {"a range without its bounds",
         {1, 1},
         {L"[Time]@2020", L"[Time]@2022"},
         {bounds(RangeBounds::bothExcluded)},
         {},
         {L"[Time]@2021"}},
        {"up to a bound, kept",
         {1, 1},
         {L"", L"[Time]@2021"},
         {bounds(RangeBounds::upTo)},
         {},
         {L"[Time]@2020", L"[Time]@2021"}},
        {"up to a bound, left out",
         {1, 1},
         {L"", L"[Time]@2021"},
         {bounds(RangeBounds::noLower)},
         {},
         {L"[Time]@2020"}},
        {"from a bound to the end",
         {1, 1},
         {L"[Time]@2021", L""},
         {bounds(RangeBounds::upFrom)},
         {},
         {L"[Time]@2021", L"[Time]@2022"}},
        {"one member for both bounds, kept",
         {1, 1},
         {L"[Time]@2021", L"[Time]@2021"},
         {bounds(RangeBounds::includesLower)},
         {},
         {L"[Time]@2021"}},
        {"one member for both bounds, left out",
         {1, 1},
         {L"[Time]@2021", L"[Time]@2021"},
         {bounds(RangeBounds::includesUpper)},
         {},
         {}},
        {"over the pick list, in its order",
         {1, 2},
         {L"[Time]@2021@2", L"[Time]@2020"},
         {bounds(RangeBounds::bothIncluded)},
         {L"[Time]@2021@1", L"[Time]@2021@2", L"[Time]@2022", L"[Time]@2021@3", L"[Time]@2020@4@12", L"[Time]@2020"},
         {L"[Time]@2021@2", L"[Time]@2022", L"[Time]@2021@3", L"[Time]@2020"}},
        {"two ranges",
         {1, 1},
         {L"[Time]@2020", L"[Time]@2020", L"[Time]@2022", L"[Time]@2022"},
         {bounds(RangeBounds::bothIncluded), bounds(RangeBounds::bothIncluded)},
         {},
         {L"[Time]@2020", L"[Time]@2022"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A range walks the field's pick list; here the years, where a case names none.
        const Members& walked = !each.flags.empty() && each.defaults.empty() ? years : each.defaults;
        // In the pick list case the range runs by place in the list, not by date: from 2021@2 to
        // 2020 it meets five members. 2020@4@12 is of level 3, outside the span of 1 to 2, so four
        // are left, in the list's order.
        ASSERT_OK(selectMembersByValues(*time, each.levels, each.values, each.flags, walked));
        EXPECT_EQ(selected(), each.expected);
    }
}

} // namespace
} // namespace zentyr::test
