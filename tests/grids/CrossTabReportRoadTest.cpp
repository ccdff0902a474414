// Cross-tabs of a report read from a database: one in the report footer, totalled for the whole report while the
// records are read, and one in a group footer, totalled for each group. Every heading and cell of the grid that the
// record window shows is judged by SQL's GROUP BY over the same random sales, live, after saving with the data, and
// again from the saved file with the table gone.
#include "database/engine/QueryEngineHolder.h"
#include "grids/DSValueGridManager.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

class CrossTabReportRoad : public CrossTabReportFixture
{};

/// The cross-tabs of a report opened from a file.
std::pair<RDCrossTabObject*, RDCrossTabObject*> crossTabsOf(RDReportDocument& document)
{
    RDCrossTabObject* atReport = nullptr;
    RDCrossTabObject* atGroup = nullptr;
    for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
        if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(object))
            (crossTab->getPlacementGroupNumber() == 0 ? atReport : atGroup) = crossTab;
    return {atReport, atGroup};
}

TEST_F(CrossTabReportRoad, TheGridsAtEachRecordAreTheGroupByOfTheirRecordsLiveSavedAndReopened)
{
    makeOrders(600, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    const int expected = 1 + groupCount();
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(build(live));
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);

        live.document->setSaveDataWithReport(true);
        ASSERT_OK(live.document->saveDocument(path));
        // The grids that the manager keeps are the ones shown after the save.
        EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        ASSERT_OK(live->getDatabaseDefinition()->closeConnections(false));
        live.document->closeDocument();
    }
    sales.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    const auto [atReport, atGroup] = crossTabsOf(*reopened);
    ASSERT_NE(atReport, nullptr);
    ASSERT_NE(atGroup, nullptr);
    DataSourceManager& manager = reopened->savedData().manager();
    // The saved grid stream brought back every grid shown before the save.
    ASSERT_NE(manager.getCrossTabGridManager()->getStore(), nullptr);
    EXPECT_EQ(manager.getCrossTabGridManager()->getStore()->getEntryCount(), static_cast<std::size_t>(expected));
    DSDataSource* dataSource = dataSourceOf(*reopened, true);
    ASSERT_NE(dataSource, nullptr);
    // The saved totals are the report's: nothing is totalled again, so the grids stay those of the stream.
    EXPECT_TRUE(dataSource->passState().totallerComplete);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
}

/// New records, once the saved data are discarded, total the grids again; so does a changed grouping, which the report
/// state tells the data source of: here a row group fewer, on a field that the report still shows.
TEST_F(CrossTabReportRoad, RefreshedDataAndAChangedGroupingTotalTheGridsAgain)
{
    makeOrders(300, printedSeed());
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    DSDataSource* dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    const int before = judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab);
    EXPECT_EQ(before, 1 + groupCount());

    // Another region, and more of every other, in the table that the report reads and the one that judges it.
    sales.execute("INSERT INTO Sales SELECT 'Zone', Product, Day, Cents, Name FROM Sales WHERE Region = 'East';"
                  "INSERT INTO Sales SELECT Region, Product, Day, Cents + 5, Name FROM Sales WHERE Product = 'Cog';"
                  "DELETE FROM Orders; INSERT INTO Orders SELECT * FROM Sales;");
    ASSERT_OK(live.document->savedData().manager().discardSavedData(false));
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    // The new region has a grid of its own.
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), before + 1);

    for (RDCrossTabObject* each : {reportCrossTab, groupCrossTab})
        ASSERT_OK(each->removeRowGroup(1));
    crossTab.rows = {regionGroup()};
    // As the document hears of every change of its report.
    live.document->savedData().noteReportChange();
    dataSource = dataSourceOf(*live.document, false);
    ASSERT_NE(dataSource, nullptr);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), 1 + groupCount());
}

} // namespace
} // namespace zentyr::test
