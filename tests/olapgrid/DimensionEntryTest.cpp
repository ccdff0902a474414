// A cube dimension as a parameter's default values offer it: known by its name or its hierarchy's as a table view
// writes it, with the levels that it shows, selecting the members that the values name in their order.
#include "framework/Variant.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapDimensionEntry.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using Members = std::vector<std::wstring>;

// Each test starts with a connection and a viewpoint opened on a sales cube, and with the entry
// pointing at that viewpoint's renamed time dimension. The members are destroyed in reverse order,
// so the entry lets go of its dimension before the viewpoint, the connection and the cube go.
class DimensionEntryTest : public testing::Test
{
protected:
    // A constructor cannot use the ASSERT macros, as they return a value from the function, so a
    // failed step is only recorded here. The dimension may then be null, which is why the tests
    // assert it before they use it.
    DimensionEntryTest()
    {
        EXPECT_EQ(connection.createInstance(olapConnectionClassId), S_OK);
        EXPECT_OLAP_DONE(
            connection->connect(Variant(sales.connectionText()), static_cast<long>(OlapConnectFlag::noPrompt)));
        EXPECT_EQ(viewpoint.createInstance(olapViewpointClassId), S_OK);
        EXPECT_OLAP_DONE(viewpoint->open(Variant(static_cast<IDispatch*>(connection.get())),
                                         static_cast<long>(OlapOpenMode::nested),
                                         static_cast<long>(OlapOpenLayout::keepOwn), Variant(), 0));
        EXPECT_OK(findDimension(*viewpoint, L"[Time of sale (fiscal)]", entry.dimension));
    }

    // The new name has spaces and parentheses, so that its form in a table view differs from its
    // plain one.
    SalesCube sales{SalesDatabase::sqlite, salesCubeWith("dimension \"Time\"", "dimension \"Time of sale (fiscal)\"")};
    ComPtr<IOlapConnection> connection;
    ComPtr<IOlapObject> viewpoint;
    OlapDimensionEntry entry;
};

TEST_F(DimensionEntryTest, TheEntryGoesByItsNameAsATableViewWritesIt)
{
    ASSERT_TRUE(entry.dimension);
    // Each space and each parenthesis becomes one underscore: " (" gives the two in the middle and
    // ")" the one at the end.
    EXPECT_EQ(entry.getSanitizedName(), L"Time_of_sale__fiscal_");
    EXPECT_EQ(entry.getSanitizedHierarchyName(), L"Time_of_sale__fiscal_"); // this engine's hierarchies are named so
    for (const bool byHierarchy : {false, true}) {
        entry.byHierarchyName = byHierarchy;
        EXPECT_TRUE(entry.matchesName(L"Time_of_sale__fiscal_")) << byHierarchy;
        EXPECT_FALSE(entry.matchesName(L"Time of sale (fiscal)")) << byHierarchy;
        EXPECT_FALSE(entry.matchesName(L"time_of_sale__fiscal_")) << "exactly; " << byHierarchy;
    }
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    ASSERT_OK(entry.getLevelRange(lowest, highest));
    EXPECT_EQ(std::pair(lowest, highest), std::pair(1, 1)) << "a new viewpoint shows the years";

    const OlapDimensionEntry none;
    EXPECT_EQ(none.getSanitizedName(), L"");
    EXPECT_EQ(none.getSanitizedHierarchyName(), L"");
    // Without a dimension the names are empty, but the range is refused, and `lowest` and
    // `highest` are not checked after that.
    EXPECT_EQ(none.getLevelRange(lowest, highest), Status::notSupported);
}

TEST_F(DimensionEntryTest, TheNamedMembersAreSelectedInTheirOrderUnlessThereAreNoneOrTheModeSelectsNothing)
{
    ASSERT_TRUE(entry.dimension);
    const Members before = selectedMembers(*entry.dimension);
    // A later year stands before a member of an earlier one, and on another level, so that only a
    // selection made in the order given compares equal.
    const Members named = {L"[Time of sale (fiscal)]@2022", L"[Time of sale (fiscal)]@2020@3"};
    const Members none;
    // A null list and an empty one both succeed and leave the selection alone. The comparison with
    // `before` covers these two calls and the one under the mode that selects nothing.
    ASSERT_OK(entry.selectMembers(nullptr));
    ASSERT_OK(entry.selectMembers(&none));
    entry.selectionMode = OlapDimensionEntry::modeWithoutSelection;
    ASSERT_OK(entry.selectMembers(&named));
    EXPECT_EQ(selectedMembers(*entry.dimension), before) << "nothing selected";

    entry.selectionMode = 0;
    ASSERT_OK(entry.selectMembers(&named));
    EXPECT_EQ(selectedMembers(*entry.dimension), named);
    const Members again = {L"[Time of sale (fiscal)]@2021"};
    ASSERT_OK(entry.selectMembers(&again));
    EXPECT_EQ(selectedMembers(*entry.dimension), again) << "the selection is cleared first";
}

} // namespace
} // namespace zentyr::test
