// A cross-tab whose regions stand in named groups, in the order given and the rest under "Others", over enough sales
// that its grids outgrow the spill file's buffers: its totals go to the spill file while the records are read, and
// every heading and cell is judged by SQL's GROUP BY, live, from the spilled totals of the saved file with the table
// gone, and from the saved grid stream.
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

class CrossTabNamedGroupsRoad : public CrossTabReportFixture
{
protected:
    CrossTabNamedGroupsRoad()
    {
        // A named group's heading holds its number: the first of n groups -1 - n, the next one more, the others 0. A
        // cast makes SQL compare the heading's text with it as a number.
        const Group named{
            &region, ValueType::number, false,
            "CAST(CASE WHEN Region = 'North' THEN -3 WHEN Region IN ('West', 'East') THEN -2 ELSE 0 END AS INTEGER)"};
        crossTab.rows = {named, productGroup(), {&name, ValueType::string, false, "Name"}};
    }

    /// The report of the fixture, whose cross-tabs group their regions in named groups and, below the products, the
    /// names as well, which makes each grid a few hundred cells.
    void buildNamed(TestReport& live)
    {
        build(live);
        for (RDCrossTabObject* object : {reportCrossTab, groupCrossTab}) {
            ASSERT_OK(object->addRow(live.column(L"Orders.Name")));
            RDValueRangeList groups;
            groups.ranges = {RDValueRange(L"Up", L"{Orders.Region} = 'North'"),
                             RDValueRange(L"Far", L"{Orders.Region} = 'West' or {Orders.Region} = 'East'")};
            groups.othersMode = OthersMode::oneGroup;
            RDGroupOptions& options = object->getRowGroup(0)->crossTabCondition().groupOptions();
            options.setSortDirection(SortDirection::specified);
            options.setSpecifiedGroups(&groups);
        }
    }

    /// At the report's first record its grid, at each region's first the group's, as the spilled totals hand them
    /// out: each judged by SQL. Gives the number judged.
    int judgeSpilled(DSDataSource& dataSource, RDCrossTabObject& atReport, RDCrossTabObject& atGroup)
    {
        DSTotallerBase* totals = dataSource.getTotaller();
        if (dynamic_cast<DSSpilledTotaller*>(totals) == nullptr)
            return -1;
        int judged = 0;
        walkRegions(dataSource, regionFieldOf(atReport),
                    [&](DSRecordWindow& window, const std::string& shown, bool isFirst, bool startsRegion) {
                        const std::uint32_t record = window.current()->getRecordNumber();
                        const auto judge = [&](std::uint16_t level, RDCrossTabObject& object,
                                               const std::string& where) {
                            RefPtr<DSCrossTabGrid> grid;
                            EXPECT_OK(totals->getCrossTabGrid(level, record, object, grid));
                            ASSERT_TRUE(grid) << where;
                            excluded = where;
                            checkGrid(*grid);
                            ++judged;
                        };
                        if (isFirst)
                            judge(0, atReport, "");
                        if (startsRegion)
                            judge(1, atGroup, " AND Region IS " + sqlLiteral(shown));
                    });
        excluded.clear();
        return judged;
    }

    static RDFieldDefinition& regionFieldOf(RDCrossTabObject& crossTab)
    {
        return *crossTab.getRowGroup(0)->getGroupOptions().getConditionField();
    }
};

TEST_F(CrossTabNamedGroupsRoad, SpilledWhileReadAndReadBackTheyAreSqlsGroups)
{
    makeOrders(4000, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"named.rpt");
    const int expected = 1 + groupCount();
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(buildNamed(live));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        // Records that come in the groups' order let the totals go to the spill file as the groups end.
        const auto* spilled = dynamic_cast<const DSSpilledTotaller*>(dataSource->getTotaller());
        ASSERT_NE(spilled, nullptr) << "the totals were kept in memory";
        ASSERT_NE(spilled->getGridStore(), nullptr);
        EXPECT_EQ(spilled->getGridStore()->getRecordCount(), static_cast<std::uint32_t>(expected));
        EXPECT_GT(spilled->getGridStore()->getDataSize(), 4 * DSSpilledTotaller::gridBufferSize)
            << "the grids fit a few buffers";
        EXPECT_EQ(judgeSpilled(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }

    // The saved totals read each grid from the spill file, the saved grid stream those shown before the save.
    RefPtr<RDReportDocument> reopened;
    RDCrossTabObject* atReport = nullptr;
    RDCrossTabObject* atGroup = nullptr;
    DSDataSource* dataSource = dropTableAndReadSaved(path, reopened, atReport, atGroup);
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(judgeSpilled(*dataSource, *atReport, *atGroup), expected);
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
}

} // namespace
} // namespace zentyr::test
