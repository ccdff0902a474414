// Whether a map's regions are fixed by the named groups of its first condition.
#include "grids/DSChartValueGrid.h"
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

} // namespace
} // namespace zentyr::test
