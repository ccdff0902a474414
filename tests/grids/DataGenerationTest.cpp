// What the grid and instance managers keep of a data source's data, by the generation of that data: what was built
// before the data source let go of its records is stale and goes, what was built after stays, and the grids of charts
// whose definitions cannot total go.
#include "grids/DSChartValueGrid.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/grids/SpareDataSources.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class DataGeneration : public testing::Test
{
protected:
    RDChartObject& addChart(std::unique_ptr<RDValueGridDefinitionBase> definition)
    {
        RDSection& header = report.section(AreaPairKind::report, true);
        return report.place(
            std::make_unique<RDChartObject>(header, new RDChartDefinition(&report.definition(), std::move(definition),
                                                                          new RDChartStyle(&report.definition()))),
            header);
    }

    /// A chart of the details' sums; `forEachRecord` draws one category for each record.
    RDChartObject& addDetailChart(bool forEachRecord)
    {
        auto details = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
        EXPECT_OK(details->addSummaryOf(report.column(L"Orders.Amount"), SummaryOperation::sum));
        details->setForEachRecord(forEachRecord);
        return addChart(std::move(details));
    }

    /// A grid of the chart for the group `group` of the data source, handed out now.
    DSGridValueBase* keep(const RDChartObject& chart, DSDataSource* source, std::int32_t group)
    {
        RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(&chart);
        auto key = std::make_unique<DSGridKey>();
        key->object = &chart;
        key->dataSource = source;
        key->groupLevel = 1;
        key->groupNumber = group;
        grid->setKey(std::move(key));
        grid->refreshDataGeneration();
        grids.addGrid(grid);
        return grid.get();
    }

    bool kept(const DSGridValueBase* grid) const
    {
        return std::ranges::any_of(grids.grids(), [&](const auto& each) { return each.get() == grid; });
    }

    TestReport report;
    SpareDataSources sources{report.definition(), 2};
    DSGridManager grids{*report.document};
};

TEST_F(DataGeneration, AGridBuiltBeforeItsDataSourceLetGoOfItsRecordsIsStaleAndGoes)
{
    const RDChartObject& chart = addDetailChart(false);
    DSGridValueBase* before = keep(chart, sources[0], 1);
    DSGridValueBase* beforeElsewhere = keep(chart, sources[1], 1);
    EXPECT_FALSE(before->isStale());

    sources[0]->startDataGeneration();
    EXPECT_TRUE(before->isStale());
    EXPECT_FALSE(beforeElsewhere->isStale());
    DSGridValueBase* after = keep(chart, sources[0], 2);
    grids.removeGridsForDataSource(sources[0], true);
    EXPECT_FALSE(kept(before));
    EXPECT_TRUE(kept(after));
    EXPECT_TRUE(kept(beforeElsewhere));

    // One refreshed is of the data as it is now, and stays.
    sources[0]->startDataGeneration();
    grids.refreshGenerations(sources[0]);
    grids.removeGridsForDataSource(sources[0], true);
    EXPECT_TRUE(kept(after));
    // Without onlyStale, all of the data source's go, and only those.
    grids.removeGridsForDataSource(sources[0], false);
    EXPECT_FALSE(kept(after));
    EXPECT_TRUE(kept(beforeElsewhere));

    // Moved, a grid names the other data source and is of its data.
    sources[1]->startDataGeneration();
    EXPECT_TRUE(beforeElsewhere->isStale());
    grids.moveGrids(sources[1], sources[0]);
    EXPECT_EQ(beforeElsewhere->getKey()->dataSource, sources[0]);
    EXPECT_FALSE(beforeElsewhere->isStale());
    grids.removeGridsOfDataSource(sources[1]);
    EXPECT_TRUE(kept(beforeElsewhere));
}

TEST_F(DataGeneration, TheGridsOfChartsThatCannotTotalOrDrawEachRecordGoWhenAsked)
{
    auto incomplete = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
    incomplete->addSummaryField(nullptr);
    const DSGridValueBase* ofIncomplete = keep(addChart(std::move(incomplete)), sources[0], 1);
    const DSGridValueBase* ofSums = keep(addDetailChart(false), sources[0], 1);
    const DSGridValueBase* ofRecords = keep(addDetailChart(true), sources[0], 1);

    grids.markAllForRelabel();
    EXPECT_TRUE(std::ranges::all_of(grids.grids(), [](const auto& each) { return each->localeDiffers(); }));
    grids.removeInvalidGrids();
    EXPECT_FALSE(kept(ofIncomplete));
    EXPECT_TRUE(kept(ofSums));
    EXPECT_TRUE(kept(ofRecords));
    grids.removeOptionDetailGrids();
    EXPECT_TRUE(kept(ofSums));
    EXPECT_FALSE(kept(ofRecords));
}

TEST_F(DataGeneration, AnInstanceHandedOutBeforeItsDataSourceLetGoOfItsRecordsIsStaleAndGoes)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail());
    DSObjectInstanceManager instances(*report.document);
    const auto find = [&](DSDataSource* source, std::uint32_t group) {
        DSObjectInstanceKey key(&crossTab, source);
        key.setGroupSortValues({group});
        DSObjectInstance* instance = nullptr;
        EXPECT_OK(instances.findInstance(key, instance));
        return instance;
    };
    DSObjectInstance* before = find(sources[0], 1);
    DSObjectInstance* again = find(sources[0], 2);
    DSObjectInstance* elsewhere = find(sources[1], 1);
    sources[0]->startDataGeneration();
    // Handed out again, an instance is of the data as it is now.
    EXPECT_EQ(find(sources[0], 2), again);
    EXPECT_TRUE(before->isStale());
    EXPECT_FALSE(again->isStale());
    instances.removeInstancesOfDataSource(sources[0], true);
    EXPECT_EQ(instances.getInstanceCount(), 2u);
    EXPECT_EQ(find(sources[0], 2), again);
    // The stale one's key gets an instance afresh.
    EXPECT_NE(find(sources[0], 1), nullptr);
    EXPECT_EQ(instances.getInstanceCount(), 3u);

    sources[0]->startDataGeneration();
    instances.refreshGenerations(sources[0]);
    instances.removeInstancesOfDataSource(sources[0], true);
    EXPECT_EQ(instances.getInstanceCount(), 3u);
    instances.removeInstancesOfDataSource(sources[0], false);
    EXPECT_EQ(instances.getInstanceCount(), 1u);
    EXPECT_EQ(find(sources[1], 1), elsewhere);
}

} // namespace
} // namespace zentyr::test
