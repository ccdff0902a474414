// Whether a map's regions are fixed by the named groups of its first condition, and how an instance fits its map
// into a frame.
#include "grids/DSChartValueGrid.h"
#include "grids/DSMapInstance.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

class MapGridRegionsTest : public ChartFixture
{
protected:
    RDGroupAreaPair& countries = report.addGroup(report.column(L"Orders.Customer"));

    /// A map of the report's group, whose options are in the direction given, with named groups of these conditions.
    bool onlyInGroups(SortDirection direction, std::initializer_list<const wchar_t*> conditions, bool named = true)
    {
        RDGroupOptions options = countries.getGroupOptions();
        options.setSortDirection(direction);
        RDValueRangeList groups;
        for (const wchar_t* condition : conditions)
            groups.ranges.emplace_back(L"group", condition);
        options.setSpecifiedGroups(named ? &groups : nullptr);
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_OK(grid->addCondition(options));
        auto& map = report.place(
            std::make_unique<RDMapObject>(
                reportHeader, new RDMapDefinition(&report.definition(), std::move(grid), nullptr, new RDMapStyle)),
            reportHeader);
        const RefPtr<DSMapValueGrid> values = DSMapValueGrid::create(&map);
        // The instance that shows the grid draws the same regions whatever its values.
        DSMapInstance instance;
        EXPECT_FALSE(instance.isFixedRegionMap()) << "no grid";
        instance.setValueGrid(values);
        EXPECT_EQ(instance.isFixedRegionMap(), values->hasOnlyInGroups());
        return values->hasOnlyInGroups();
    }
};

TEST_F(MapGridRegionsTest, EveryNamedGroupMustListItsRegions)
{
    EXPECT_TRUE(onlyInGroups(SortDirection::specified,
                             {L"{Orders.Customer} in ['France', 'Spain']", L"{Orders.Customer}   in ['Chile']"}));
    EXPECT_FALSE(
        onlyInGroups(SortDirection::specified, {L"{Orders.Customer} in ['France']", L"{Orders.Customer} = 'Chile'"}));
    // Only the first two characters after the field count, and they count as written.
    EXPECT_TRUE(onlyInGroups(SortDirection::specified, {L"{Orders.Customer} inside"}));
    EXPECT_FALSE(onlyInGroups(SortDirection::specified, {L"{Orders.Customer} IN ['France']"}));
    EXPECT_TRUE(onlyInGroups(SortDirection::specified, {}, false)) << "no named groups";
    EXPECT_FALSE(onlyInGroups(SortDirection::ascending, {L"{Orders.Customer} in ['France']"}));
}

// A region of the first level combines only the second-level values that hold a number in its row.
TEST_F(MapGridRegionsTest, ARegionOfTheFirstLevelCombinesOnlyTheValuesItHolds)
{
    // Two conditions make two levels, whatever their fields.
    auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    ASSERT_OK(grid->addCondition(countries.getGroupOptions()));
    ASSERT_OK(grid->addCondition(countries.getGroupOptions()));
    auto& map = report.place(
        std::make_unique<RDMapObject>(
            reportHeader, new RDMapDefinition(&report.definition(), std::move(grid), nullptr, new RDMapStyle)),
        reportHeader);
    const RefPtr<DSMapValueGrid> values = DSMapValueGrid::create(&map);
    for (const wchar_t* region : {L"Europe", L"Asia"})
        ASSERT_OK(values->setColumnLabel(values->getRowCount(), region));
    for (const wchar_t* column : {L"France", L"Japan", L"Spain"})
        ASSERT_OK(values->setRowLabel(values->getColumnCount(), column));
    // Europe: France 1.5 and Spain 0 (a number all the same); Asia: Japan 4.
    ASSERT_OK(values->setNumber(0, 0, 0, 1.5));
    ASSERT_OK(values->setNumber(0, 2, 0, 0));
    ASSERT_OK(values->setNumber(1, 1, 0, 4));
    ASSERT_TRUE(values->hasLevels());
    const RefPtr<DSMapValueGrid> derived = values->deriveGrid();
    ASSERT_EQ(derived->getRowCount(), 2);
    EXPECT_EQ(derived->getColumnLabel(0), L"Europe");
    EXPECT_EQ(derived->getNamesToCombine(0), (std::vector<std::wstring>{L"France", L"Spain"}));
    EXPECT_EQ(derived->getCellNumber(0, 0), 1.5);
    EXPECT_EQ(derived->getNamesToCombine(1), (std::vector<std::wstring>{L"Japan"}));
    EXPECT_EQ(derived->getCellNumber(1, 0), 4);
    EXPECT_TRUE(values->getNamesToCombine(0).empty()) << "only a derived grid combines";
}

// The map takes the share of the width that a legend beside it leaves; the picture is scaled by the larger of the
// sides' ratios, but never below a twentieth, and centred on the frame, whichever way its corners are given.
TEST(MapInstanceFrame, APictureIsFittedByItsMapsShareOfTheWidth)
{
    DSMapInstance instance;
    RDMapStyle style;
    style.look().showLegend = 1;
    ASSERT_EQ(instance.getLegendShare(), 0.25);
    EXPECT_EQ(instance.getLegendFactor(style), 0.75);
    const struct
    {
        bool legend;
        RECT source;
        RECT target;
        double scale;
        POINT centre;
    } cases[] = {
        {true, {0, 0, 1000, 500}, {0, 0, 600, 300}, 0.8, {300, 150}},  // max(600 / 750, 300 / 500)
        {false, {0, 0, 1000, 500}, {0, 0, 600, 300}, 0.6, {300, 150}}, // max(600 / 1000, 300 / 500)
        {true, {1000, 500, 0, 0}, {600, 300, 0, 0}, 0.8, {300, 150}},  // corners either way round
        {true, {0, 0, 1000, 500}, {10, 20, 13, 22}, 0.05, {11, 21}},   // a tiny frame
        {true, {0, 0, 1001, 500}, {-7, 0, 743, 100}, 1.0, {368, 50}},  // 750 of 750.75 kept whole
    };
    for (const auto& each : cases) {
        style.look().showLegend = each.legend ? 1 : 0;
        const MapFrameFit fit = instance.fitToFrame(each.source, each.target, style);
        EXPECT_DOUBLE_EQ(fit.scale, each.scale) << each.target.right;
        EXPECT_EQ(fit.centre.x, each.centre.x);
        EXPECT_EQ(fit.centre.y, each.centre.y);
    }
    const POINT offset = DSMapInstance::offsetInFrame({250, 90}, {300, 400, 200, 50});
    EXPECT_EQ(offset.x, 50);
    EXPECT_EQ(offset.y, 40);
}

} // namespace
} // namespace zentyr::test
