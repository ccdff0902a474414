#include "tests/model/chart/DrawnChartFixture.h"

namespace zentyr::test {
namespace {

using ChartHitTestingTest = DrawnChartFixture;

// Each riser is found under its own centre, shows the cell of its series and group, and has the grid's tip; a point
// off the chart is the chart as a whole, and has the tip "Chart".
TEST_F(ChartHitTestingTest, EachRiserIsFoundAtItsPlaceAndShowsItsCell)
{
    for (std::int16_t series = 0; series < 3; ++series) {
        for (std::int16_t group = 0; group < 2; ++group) {
            const TDGItemAddress item{riser, series, group};
            const POINT at = centreOf(item);
            EXPECT_TRUE(tester->hitTest(at) == item) << series << " " << group;
            // A series is a row of the grid, a group a column.
            EXPECT_EQ(tester->hitToCell(question, item), (ChartCell{series, group}));
            std::wstring tip;
            EXPECT_TRUE(tester->getToolTip(question, dc, rect, at, tip));
            // "column: row : number", as SQL would give the cell: 100 * (column + 1) + 10 * row + 0.5.
            const std::wstring number = std::to_wstring(100 * (group + 1) + 10 * series) + L".5";
            EXPECT_EQ(tip, std::wstring(group == 0 ? L"East: " : L"West: ") + L"Year " +
                               std::to_wstring(2020 + series) + L" : " + number);
        }
    }
    const POINT outside{rect.right + 50, rect.bottom + 50};
    EXPECT_TRUE(tester->hitTest(outside) == ChartHitTesting::nothing);
    std::wstring tip;
    EXPECT_FALSE(tester->getToolTip(question, dc, rect, outside, tip));
    EXPECT_EQ(tip, L"Chart");
}

// The drawn range's origin is added: a chart of the grid's second and third series shows their cells.
TEST_F(ChartHitTestingTest, ACellIsCountedFromTheDrawnRangesOrigin)
{
    ChartItemQuestion ofPart = question;
    ofPart.range.firstSeries = 1;
    ofPart.range.firstGroup = 1;
    EXPECT_EQ(tester->hitToCell(ofPart, {riser, 1, 0}), (ChartCell{2, 1}));
    // An index that stands for any stays so.
    EXPECT_EQ(tester->hitToCell(ofPart, {legend, 0, -3}), (ChartCell{1, -3}));
}

// Legend entries name their series and group labels their group; other items, and indices past the grid, name none.
TEST_F(ChartHitTestingTest, LabelsAreThoseOfTheSeriesOrGroupThatAnItemShows)
{
    const TDGItemAddress entry{legend, 1, -3};
    EXPECT_TRUE(tester->hitTest(centreOf(entry)) == entry);
    EXPECT_EQ(tester->getHitLabel(question, entry), L"Year 2021");
    const TDGItemAddress label{groupLabel, -3, 1};
    EXPECT_TRUE(tester->hitTest(centreOf(label)) == label);
    EXPECT_EQ(tester->getHitLabel(question, label), L"West");
    EXPECT_EQ(tester->getHitLabel(question, {riser, 0, 0}), std::nullopt);
    EXPECT_EQ(tester->getHitLabel(question, {legend, 3, -3}), std::nullopt);
    EXPECT_EQ(tester->getHitLabel(question, {groupLabel, -3, 2}), std::nullopt);
}

// Risers, legend entries and group labels offer their cell to the provider, which may refuse it; the value axis's
// labels, the plot and a point off the chart offer nothing.
TEST_F(ChartHitTestingTest, DrillingDownOffersTheCellUnderThePointToTheProvider)
{
    std::vector<ChartCell> offered;
    const auto acceptAll = [&offered](ChartCell cell) {
        offered.push_back(cell);
        return true;
    };
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, centreOf({riser, 2, 1}), acceptAll), (ChartCell{2, 1}));
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, centreOf({legend, 0, -3}), acceptAll),
              (ChartCell{0, -3}));
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, centreOf({groupLabel, -3, 0}), acceptAll), std::nullopt);
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, centreOf({valueAxisLabel, -3, -3}), acceptAll),
              std::nullopt);
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, POINT{rect.right + 5, rect.bottom + 5}, acceptAll),
              std::nullopt);
    EXPECT_EQ(offered, (std::vector<ChartCell>{{2, 1}, {0, -3}}));
    const auto refuse = [](ChartCell) { return false; };
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, rect, centreOf({riser, 0, 0}), refuse), std::nullopt);
    // An empty rectangle lays nothing out and offers nothing.
    EXPECT_EQ(tester->hitTestForDrillDown(question, dc, RECT{0, 0, 0, 10}, centreOf({riser, 0, 0}), acceptAll),
              std::nullopt);
}

// Without a grid, for an empty rectangle and for a custom chart there is no tip at all.
TEST_F(ChartHitTestingTest, NoTipWithoutDataOrRoom)
{
    const POINT at = centreOf({riser, 0, 0});
    std::wstring tip = L"before";
    ChartItemQuestion withoutGrid = question;
    withoutGrid.grid = nullptr;
    EXPECT_FALSE(tester->getToolTip(withoutGrid, dc, rect, at, tip));
    EXPECT_EQ(tip, L"");
    EXPECT_FALSE(tester->getToolTip(question, dc, RECT{10, 10, 10, 300}, at, tip));
    ChartItemQuestion custom = question;
    custom.kind = ChartKind::custom;
    EXPECT_FALSE(tester->getToolTip(custom, dc, rect, at, tip));
    EXPECT_EQ(tip, L"");
}

} // namespace
} // namespace zentyr::test
