// The room of each level of a grid's labels, worked out by hand: three levels of row labels against a border of 20,
// with separators of 10 between their columns.
#include "pages/grid/PFGridLevelOffsets.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(GridLevelOffsets, EachLevelsLabelColumnStartsItsLabelsWidthBeforeTheInnerOnes)
{
    const std::vector<PFGridLevelLabels> levels = {
        {.valueLabel = 1200, .totalLabel = 900, .showsTotal = true},
        {.valueLabel = 1000, .totalLabel = 800, .showsTotal = true},
        {.valueLabel = 1500, .totalLabel = 700},
    };
    const PFGridLevelOffsets room = gridLevelOffsets(levels, 20, 10, false);
    // Innermost: 1500 + 20; then 1000 + 1520 + 10; then 1200 + 2530 + 10.
    EXPECT_EQ(room.offsets, (std::vector<Twips>{3740, 2530, 1520}));
    // The totals reach from their column to the border: level 1 over the innermost column, level 0 over both.
    EXPECT_EQ(room.totalWidths, (std::vector<Twips>{2530 - 20, 1520 - 20, 0}));
}

TEST(GridLevelOffsets, ALevelWithoutLabelsKeepsTheRoomOfTheLevelsInsideIt)
{
    const std::vector<PFGridLevelLabels> levels = {
        {.valueLabel = 1200, .showsTotal = true},
        {.valueLabel = 1000, .suppressesLabel = true},
        {.valueLabel = 1500},
    };
    EXPECT_EQ(gridLevelOffsets(levels, 20, 10, false).offsets, (std::vector<Twips>{2730, 1520, 1520}));
}

TEST(GridLevelOffsets, ATotalStopsWhereTheTotalsOfTheInnerLevelsWouldBegin)
{
    // Level 1 shows no total: the total of level 0 spans level 1's column only, up to the separator before the
    // innermost one.
    const std::vector<PFGridLevelLabels> levels = {
        {.valueLabel = 1200, .showsTotal = true},
        {.valueLabel = 1000},
        {.valueLabel = 1500},
    };
    const PFGridLevelOffsets room = gridLevelOffsets(levels, 20, 10, false);
    EXPECT_EQ(room.offsets, (std::vector<Twips>{3740, 2530, 1520}));
    EXPECT_EQ(room.totalWidths, (std::vector<Twips>{1000, 0, 0}));
}

TEST(GridLevelOffsets, ASingleLevelTakesItsLabelsWidthAndACrossTabsTotalLabelWhenItShowsATotal)
{
    const std::vector<PFGridLevelLabels> single = {{.valueLabel = 1500, .totalLabel = 1800, .showsTotal = true}};
    EXPECT_EQ(gridLevelOffsets(single, 20, 10, false).offsets, std::vector<Twips>{1520});
    const PFGridLevelOffsets crossTab = gridLevelOffsets(single, 20, 10, true);
    EXPECT_EQ(crossTab.offsets, std::vector<Twips>{1820});
    EXPECT_EQ(crossTab.totalWidths, std::vector<Twips>{1800});
    EXPECT_TRUE(gridLevelOffsets({}, 20, 10, false).offsets.empty());
}

} // namespace
} // namespace zentyr::test
