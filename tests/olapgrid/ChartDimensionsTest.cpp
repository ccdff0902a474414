// A chart over an OLAP grid plots the dimensions that its layout chooses, each numbered from the first level that the
// grid keeps of it, moved on by the number that the chart had given it.
#include "model/olap/OlapChartDimensions.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// Has the groups keep a new selection of the dimension, from its first level.
void selectFor(const std::vector<RDGridGroup*>& groups, const wchar_t* dimension, std::int16_t firstLevel)
{
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(dimension);
    selection->setLevels(firstLevel, firstLevel);
    for (RDGridGroup* group : groups)
        olapConditionOf(*group).setSelection(selection);
    selection->release();
}

TEST(ChartDimensionsTest, TheLayoutChoosesTheDimensionsAndEachIsNumberedFromItsFirstLevel)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    // Two dimensions down, one across, whose first level is unset: read as a word, as the chart stores it.
    const std::vector<RDGridGroup*> rows(definition.rows().begin(), definition.rows().end());
    ASSERT_EQ(rows.size(), 2u);
    selectFor({rows[0]}, L"Customer", 2);
    selectFor({rows[1]}, L"Product", 1);
    selectFor({definition.columns().begin(), definition.columns().end()}, L"Time", -1);

    // The chart gave Time 4 and a dimension that the grid no longer shows 9.
    const ChartDimensions given{.names = {L"Product", L"Time"}, .numbers = {9, 4}};
    struct Case
    {
        std::int32_t layout;
        std::int32_t mode;
        ChartDimensions expected;
    };
    const Case cases[] = {
        {0, 0, {.names = {L"Customer", L"Product"}, .numbers = {2, 10}}},
        {1, 0, {.names = {L"Time", L""}, .numbers = {0xFFFF + 4, 0}}},
        {2, 0, {.names = {L"Customer", L"Time"}, .numbers = {2, 0xFFFF + 4}}},
        {3, 0, {.names = {L"Time", L"Customer"}, .numbers = {0xFFFF + 4, 2}}},
        {3, 1, {.names = {L"Time", L"Customer"}, .numbers = {0, 0}}},
        {4, 0, {}},
    };
    for (const Case& c : cases) {
        const ChartDimensions chosen = chooseChartDimensions(c.layout, *report.grid, true, c.mode, given);
        EXPECT_EQ(chosen.names, c.expected.names) << "layout " << c.layout << ", mode " << c.mode;
        EXPECT_EQ(chosen.numbers, c.expected.numbers) << "layout " << c.layout << ", mode " << c.mode;
    }

    // A given name in the first place wins over the same in the second.
    const ChartDimensions twice{.names = {L"Customer", L"Customer"}, .numbers = {1, 7}};
    const ChartDimensions one = chooseChartDimensions(0, *report.grid, false, 0, twice);
    EXPECT_EQ(one.names, (std::array<std::wstring, 2>{L"Customer", L""})) << "the second only when asked";
    EXPECT_EQ(one.numbers, (std::array<std::int32_t, 2>{3, 0}));
}

} // namespace
} // namespace zentyr::test
