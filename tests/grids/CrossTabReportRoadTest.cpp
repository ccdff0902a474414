// Cross-tabs of a report read from a database: one in the report footer, totalled for the whole report while the
// records are read, and one in a group footer, totalled for each group. Every heading and cell of the grid that the
// record window shows is judged by SQL's GROUP BY over the same random sales, live, after saving with the data, and
// again from the saved file with the table gone.
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "grids/DSValueGridManager.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/dates/Periods.h"
#include "tests/grids/CrossTabFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

/// The summaries of both cross-tabs: those that `shownCell` reads.
constexpr SummaryOperation summaryOperations[] = {SummaryOperation::sum, SummaryOperation::count,
                                                  SummaryOperation::average, SummaryOperation::distinctCount};

class CrossTabReportRoad : public CrossTabFixture
{
protected:
    CrossTabReportRoad()
    {
        crossTab.rows = {regionGroup(), productGroup()};
        crossTab.columns = {monthGroup()};
    }

    /// The fixture's sales again, in a table whose days the database gives as dates and whose amounts are whole.
    void makeOrders(std::uint32_t count, std::uint32_t seed)
    {
        makeSales(count, seed);
        sales.execute("CREATE TABLE Orders(Region TEXT, Product TEXT, Day DATE, Cents INTEGER, Name TEXT);"
                      "INSERT INTO Orders SELECT * FROM Sales;");
    }

    /// Groups by region; a cross-tab of region and product by month in the report footer and in the group footer.
    void build(TestReport& live)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.placeField(live.detail(), live.column(L"Orders.Cents"));
        live.addGroup(live.column(L"Orders.Region"));
        reportCrossTab = &addCrossTab(live, live.section(AreaPairKind::report, false));
        groupCrossTab = &addCrossTab(live, live.section(AreaPairKind::group, false));
    }

    static RDCrossTabObject& addCrossTab(TestReport& live, RDSection& section)
    {
        auto& object = live.place(std::make_unique<RDCrossTabObject>(section), section);
        EXPECT_OK(object.addRow(live.column(L"Orders.Region")));
        EXPECT_OK(object.addRow(live.column(L"Orders.Product")));
        EXPECT_OK(object.addColumnGroup(
            RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
        for (const SummaryOperation operation : summaryOperations) {
            RDFieldDefinition& field =
                live.column(operation == SummaryOperation::distinctCount ? L"Orders.Name" : L"Orders.Cents");
            EXPECT_OK(object.addSummarizedField({.field = &field, .operation = operation}));
        }
        return object;
    }

    static DSDataSource* dataSourceOf(RDReportDocument& document, bool fromSaved)
    {
        DataSourceManager& manager = document.savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        if (fromSaved)
            EXPECT_OK(manager.getDataSourceAt(dataSource, 0));
        else
            EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
        if (dataSource)
            EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        return dataSource ? objectCast<DSDataSource>(dataSource) : nullptr;
    }

    /// Walks the records; at the first, the report's grid, and at the first of each region, the group's: each
    /// judged by SQL over the records that it totals. Gives the number of grids judged.
    int judgeGrids(DSDataSource& dataSource, RDCrossTabObject& atReport, RDCrossTabObject& atGroup)
    {
        RDFieldDefinition* regionField = atReport.getRowGroup(0)->getGroupOptions().getConditionField();
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
        EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        int judged = 0;
        std::optional<std::string> lastRegion;
        for (int guard = 0; !window->isEndOfData() && guard < 100000; ++guard) {
            FieldValueRef value;
            EXPECT_OK(window->getCurrentValue(*regionField, value));
            const void* bytes = nullptr;
            if (value)
                EXPECT_OK(value->getValue(bytes));
            const std::string region = bytes ? toUtf8(valueAsText(bytes)) : "NULL";
            const auto judge = [&](RDCrossTabObject& object, const std::string& where) {
                RefPtr<DSValueGrid> grid;
                EXPECT_OK(dataSource.getValueGrid(*window, object, grid));
                auto* crossTabGrid = dynamic_cast<DSCrossTabGrid*>(grid.get());
                EXPECT_NE(crossTabGrid, nullptr) << where;
                if (!crossTabGrid)
                    return;
                excluded = where;
                checkGrid(*crossTabGrid);
                ++judged;
            };
            if (judged == 0)
                judge(atReport, "");
            if (region != lastRegion)
                judge(atGroup, " AND Region IS " + sqlLiteral(region));
            lastRegion = region;
            if (failed(window->moveNext(nullptr, false, 0)))
                break;
        }
        excluded.clear();
        return judged;
    }

    /// Headings as SQL orders the groups; cells as SQL totals them, amounts in hundredths as the totals keep them.
    void checkGrid(const DSCrossTabGrid& grid)
    {
        const auto row = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getRow(i); };
        const auto column = [&](std::uint32_t i) -> const DSGridHeading& { return grid.getColumn(i); };
        EXPECT_EQ(shownHeadings(crossTab.rows, grid.getRowCount(), row), expectedHeadings(crossTab.rows)) << excluded;
        EXPECT_EQ(shownHeadings(crossTab.columns, grid.getColumnCount(), column), expectedHeadings(crossTab.columns))
            << excluded;
        for (std::uint32_t r = 0; r < grid.getRowCount(); ++r)
            for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c) {
                const std::string path = pathOf(crossTab.rows, r, grid.getRowCount(), row) +
                                         pathOf(crossTab.columns, c, grid.getColumnCount(), column);
                const std::string sql = "SELECT CASE WHEN count(*) = 0 THEN 'empty' ELSE "
                                        "coalesce(sum(Cents) * 100, 'NULL') || '|' || count(Cents) || '|' || "
                                        "coalesce(avg(Cents) * 100, 'NULL') || '|' || "
                                        "coalesce(nullif(count(DISTINCT Name), 0), 'NULL') END FROM Sales" +
                                        where(path);
                EXPECT_EQ(normalized(shownCell(grid.getValues(r, c))), normalized(sales.rows(sql).at(0)))
                    << "row " << r << ", column " << c << path << excluded;
            }
    }

    /// The regions, the null one included.
    int groupCount() const { return static_cast<int>(sales.rows("SELECT DISTINCT Region FROM Sales").size()); }

    RDCrossTabObject* reportCrossTab = nullptr;
    RDCrossTabObject* groupCrossTab = nullptr;
};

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
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
}

} // namespace
} // namespace zentyr::test
