// An OLAP grid's look taken as one value and given back: its levels' keys, colours and aliases, and the style's
// options.
#include "model/olap/RDOlapGridFormatData.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The order of the members matters: the report is built over the cube, and `definition` refers
// into the report's grid, so each needs the one declared before it.
class FormatDataTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
};

TEST_F(FormatDataTest, TheLevelsAreKeyedByTheirDimensionAndLevel)
{
    RDOlapGridFormatData look;
    ASSERT_OK(takeFormatSnapshot(definition, look));
    // A key is the dimension's name in brackets with the level's number straight after it, counted
    // from 0.
    EXPECT_EQ(look.rowLevelKeys, (std::vector<std::wstring>{L"[Customer]0", L"[Customer]1"}));
    EXPECT_EQ(look.columnLevelKeys, (std::vector<std::wstring>{L"[Time]0", L"[Time]1", L"[Time]2"}));
    std::wstring key;
    COLORREF colour = 0;
    std::wstring alias;
    ASSERT_TRUE(look.getColumnLevel(2, key, colour, alias));
    EXPECT_EQ(alias, L"Time, Level 2");
    // With three column levels the valid indexes are 0 to 2, and the first one past the end
    // returns false.
    EXPECT_FALSE(look.getColumnLevel(3, key, colour, alias));
}

// The look goes back in two steps: applyFormatSnapshot gives the levels their colours and aliases,
// and applyStyleSnapshot gives the style its options. One without the other would leave half of
// the look behind.
TEST_F(FormatDataTest, GivenBackTheLevelsTakeTheirColoursAndAliasesAndTheStyleItsOptions)
{
    RDOlapGridFormatData look;
    ASSERT_OK(takeFormatSnapshot(definition, look));
    ASSERT_TRUE(look.setRowLevel(1, look.rowLevelKeys[1], RGB(200, 220, 240), L"Customer name"));
    // The level is given back under its own key with no alias, which must not leave the column
    // without a name.
    ASSERT_TRUE(look.setColumnLevel(0, look.columnLevelKeys[0], RGB(1, 2, 3), L""));
    look.options.suppressEmptyRows = true;
    look.options.showGridLines = false;
    ASSERT_OK(applyFormatSnapshot(definition, look));
    applyStyleSnapshot(definition.olapStyle(), look);

    EXPECT_EQ(definition.getRow(1)->getAlias(), L"Customer name");
    EXPECT_EQ(definition.getRow(1)->getBackgroundColour(), RGB(200, 220, 240));
    EXPECT_EQ(definition.getColumn(0)->getAlias(), L"Time, Level 0") << "an empty alias takes the level's name";
    EXPECT_EQ(definition.dimensionFormats().at(L"[Customer]1").alias, L"Customer name") << "kept for a rebuild";
    EXPECT_TRUE(definition.olapStyle().options().suppressEmptyRows);
    EXPECT_FALSE(definition.olapStyle().getShowGridLines());
    EXPECT_FALSE(definition.olapStyle().getShowGrid()) << "both switches follow the one option";
}

TEST_F(FormatDataTest, StoredFormatsKeepTheEntriesThatTheDefinitionHas)
{
    // "[Time]0" is in both definitions with different values, and "[Time]1" only in the stored
    // one. Loading therefore merges: the entry that `other` already has wins over the stored one,
    // and the one that it lacks is added with its colour and alias.
    definition.dimensionFormats()[L"[Time]0"] = {RGB(9, 9, 9), L"Year"};
    RDOlapGridDefinition other(*new RDOlapGridStyle);
    other.dimensionFormats()[L"[Time]0"] = {RGB(1, 1, 1), L"Own"};
    definition.dimensionFormats()[L"[Time]1"] = {RGB(2, 2, 2), L"Quarter"};
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return definition.storeDimensionFormats(archive); },
                               [&](CSArchive& archive) { return other.loadDimensionFormats(archive); }));
    EXPECT_EQ(other.dimensionFormats().at(L"[Time]0").alias, L"Own");
    EXPECT_EQ(other.dimensionFormats().at(L"[Time]1").alias, L"Quarter");
    EXPECT_EQ(other.dimensionFormats().at(L"[Time]1").backColour, RGB(2, 2, 2));
}

} // namespace
} // namespace zentyr::test
