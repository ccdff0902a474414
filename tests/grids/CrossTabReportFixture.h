// A report over the cross-tab fixture's random sales, read from the database, with cross-tabs of region and product by
// month in its sections; and the judge of the grid that the record window shows at each record, by SQL's GROUP BY over
// the same sales.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "support/dates/Periods.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "tests/grids/CrossTabFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"

#include <optional>
#include <tuple>
#include <utility>

namespace zentyr::test {

/// The summaries of both cross-tabs: those that `shownCell` reads.
constexpr SummaryOperation summaryOperations[] = {SummaryOperation::sum, SummaryOperation::count,
                                                  SummaryOperation::average, SummaryOperation::distinctCount};

class CrossTabReportFixture : public CrossTabFixture
{
protected:
    CrossTabReportFixture()
    {
        crossTab.rows = {regionGroup(), productGroup()};
        crossTab.columns = {monthGroup()};
    }

    /// The fixture's sales again, in a table whose days the database gives as dates and whose amounts are whole.
    void makeOrders(std::uint32_t count, std::uint32_t seed)
    {
        makeSales(count, seed);
        copySalesToOrders();
    }

    /// Sales written out by hand, as SQL's rows of (Region, Product, Day, Cents, Name), and the same orders.
    void makeOrdersOf(const std::string& rows)
    {
        sales.execute("INSERT INTO Sales VALUES " + rows);
        copySalesToOrders();
    }

    void copySalesToOrders()
    {
        sales.execute("CREATE TABLE Orders(Region TEXT, Product TEXT, Day DATE, Cents INTEGER, Name TEXT);"
                      "INSERT INTO Orders SELECT * FROM Sales;");
    }

    /// Groups by region; a cross-tab of region and product by month in the report footer and in the group footer.
    void build(TestReport& live)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        // Every field that the cross-tabs use is shown in the details too, so that a change of their grouping
        // changes only that.
        std::int32_t left = 0;
        for (const wchar_t* column : {L"Orders.Cents", L"Orders.Product", L"Orders.Day", L"Orders.Name"}) {
            live.placeField(live.detail(), live.column(column), {left, 0, left + 1000, 200});
            left += 1100;
        }
        live.addGroup(live.column(L"Orders.Region"));
        reportCrossTab = &addCrossTab(live, live.section(AreaPairKind::report, false));
        groupCrossTab = &addCrossTab(live, live.section(AreaPairKind::group, false));
    }

    /// Puts the regions of both cross-tabs into two groups named in the order given, North ("Up") and then East and
    /// West ("Far"); the records of the other regions go where `others` says.
    void nameRegions(OthersMode others)
    {
        for (RDCrossTabObject* object : {reportCrossTab, groupCrossTab}) {
            RDValueRangeList groups;
            groups.ranges = {RDValueRange(L"Up", L"{Orders.Region} = 'North'"),
                             RDValueRange(L"Far", L"{Orders.Region} = 'West' or {Orders.Region} = 'East'")};
            groups.othersMode = others;
            RDGroupOptions& options = object->getRowGroup(0)->crossTabCondition().groupOptions();
            options.setSortDirection(SortDirection::specified);
            options.setSpecifiedGroups(&groups);
        }
    }

    /// Below the products of both cross-tabs, the names as well, which makes each grid a few hundred cells.
    void addNames(TestReport& live)
    {
        for (RDCrossTabObject* object : {reportCrossTab, groupCrossTab})
            ASSERT_OK(object->addRow(live.column(L"Orders.Name")));
        crossTab.rows.push_back({&name, ValueType::string, false, "Name"});
    }

    /// The heading of each line in the grid's order, "level:value" as the fixture writes SQL's groups.
    struct Heading
    {
        int level;
        std::string value;
    };
    static std::vector<Heading> headingsOf(const TextRows& rows)
    {
        std::vector<Heading> headings;
        for (const std::string& row : rows) {
            const std::size_t colon = row.find(':');
            headings.push_back(colon == std::string::npos
                                   ? Heading{0, ""}
                                   : Heading{std::stoi(row.substr(0, colon)), row.substr(colon + 1)});
        }
        return headings;
    }
    /// The SQL condition of heading `index`: its own group's value and those of the headings it belongs to, which
    /// follow it.
    using CrossTabFixture::pathOf;
    static std::string pathOf(const std::vector<Group>& groups, const std::vector<Heading>& headings, std::size_t index)
    {
        std::string condition;
        int level = headings[index].level;
        for (std::size_t i = index; i < headings.size() && level > 0; ++i) {
            if (headings[i].level != level)
                continue;
            condition += " AND " + groups[level - 1].sql + " IS " + sqlLiteral(headings[i].value);
            --level;
        }
        return condition;
    }

    static RDCrossTabObject& addCrossTab(TestReport& live, RDSection& section)
    {
        auto& object = live.place(std::make_unique<RDCrossTabObject>(section), section);
        EXPECT_OK(object.addRow(live.column(L"Orders.Region")));
        EXPECT_OK(object.addRow(live.column(L"Orders.Product")));
        addMonthsAndSummaries(live, object);
        return object;
    }

    /// Months across, and in each cell the summaries that `shownCell` reads.
    static void addMonthsAndSummaries(TestReport& live, RDCrossTabObject& object)
    {
        EXPECT_OK(object.addColumnGroup(
            RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
        for (const SummaryOperation operation : summaryOperations) {
            RDFieldDefinition& field =
                live.column(operation == SummaryOperation::distinctCount ? L"Orders.Name" : L"Orders.Cents");
            EXPECT_OK(object.addSummarizedField({.field = &field, .operation = operation}));
        }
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

    /// The cross-tabs of a report opened from a file: the report's and the group's.
    static std::pair<RDCrossTabObject*, RDCrossTabObject*> crossTabsOf(RDReportDocument& document)
    {
        RDCrossTabObject* atReport = nullptr;
        RDCrossTabObject* atGroup = nullptr;
        for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
            if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(object))
                (crossTab->getPlacementGroupNumber() == 0 ? atReport : atGroup) = crossTab;
        return {atReport, atGroup};
    }

    /// The cross-tabs of a report opened from a file, and its data source with the saved records read; null where
    /// one is missing or the records cannot be read.
    static DSDataSource* readSaved(RDReportDocument& opened, RDCrossTabObject*& atReport, RDCrossTabObject*& atGroup)
    {
        std::tie(atReport, atGroup) = crossTabsOf(opened);
        DSDataSource* dataSource = dataSourceOf(opened, true);
        if (!atReport || !atGroup || !dataSource || failed(dataSource->startBackgroundProcessing(nullptr, 0, false)))
            return nullptr;
        return dataSource;
    }

    /// With the table gone, opens the report saved at `path` into `reopened` and reads its saved records, as
    /// `readSaved` does.
    DSDataSource* dropTableAndReadSaved(const std::wstring& path, RefPtr<RDReportDocument>& reopened,
                                        RDCrossTabObject*& atReport, RDCrossTabObject*& atGroup)
    {
        sales.execute("DROP TABLE Orders");
        releaseSharedQueryEngine();
        reopened = RDReportDocument::create();
        const Status opened = reopened->openDocument(path);
        EXPECT_OK(opened);
        return failed(opened) ? nullptr : readSaved(*reopened, atReport, atGroup);
    }

    /// Saves the report with its data and closes it.
    static void saveWithDataAndClose(TestReport& live, const std::wstring& path)
    {
        live.document->setSaveDataWithReport(true);
        ASSERT_OK(live.document->saveDocument(path));
        ASSERT_OK(live->getDatabaseDefinition()->closeConnections(false));
        live.document->closeDocument();
    }

    /// The region of the window's current record, as SQL writes it ("NULL" for none).
    static std::string regionAt(DSRecordWindow& window, RDFieldDefinition& regionField)
    {
        FieldValueRef value;
        EXPECT_OK(window.getCurrentValue(regionField, value));
        const void* bytes = nullptr;
        if (value)
            EXPECT_OK(value->getValue(bytes));
        return bytes ? toUtf8(valueAsText(bytes)) : "NULL";
    }

    /// Walks the records, telling `visit` at each the region it shows, whether it is the report's first record and
    /// whether it is the first of its region.
    template <typename Visit>
    static void walkRegions(DSDataSource& dataSource, RDFieldDefinition& regionField, Visit visit)
    {
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
        EXPECT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
        std::optional<std::string> lastRegion;
        for (int guard = 0; !window->isEndOfData() && guard < 100000; ++guard) {
            const std::string region = regionAt(*window, regionField);
            visit(*window, region, guard == 0, region != lastRegion);
            lastRegion = region;
            if (failed(window->moveNext(nullptr, false, 0)))
                break;
        }
    }

    /// Walks the records; at the first, the report's grid, and at the first of each region, the group's: each
    /// judged by SQL over the records that it totals. Gives the number of grids judged. The regions are those of the
    /// report's cross-tab's first row group, or of `regions`.
    int judgeGrids(DSDataSource& dataSource, RDCrossTabObject& atReport, RDCrossTabObject& atGroup,
                   RDFieldDefinition* regions = nullptr)
    {
        RDFieldDefinition* regionField =
            regions ? regions : atReport.getRowGroup(0)->getGroupOptions().getConditionField();
        int judged = 0;
        walkRegions(dataSource, *regionField,
                    [&](DSRecordWindow& window, const std::string& region, bool isFirst, bool startsRegion) {
                        const auto judge = [&](RDCrossTabObject& object, const std::string& where) {
                            RefPtr<DSValueGrid> grid;
                            EXPECT_OK(dataSource.getValueGrid(window, object, grid));
                            auto* crossTabGrid = dynamic_cast<DSCrossTabGrid*>(grid.get());
                            EXPECT_NE(crossTabGrid, nullptr) << where;
                            if (!crossTabGrid)
                                return;
                            excluded = where;
                            checkGrid(*crossTabGrid);
                            ++judged;
                        };
                        if (isFirst)
                            judge(atReport, "");
                        if (startsRegion)
                            judge(atGroup, " AND Region IS " + sqlLiteral(region));
                    });
        excluded.clear();
        return judged;
    }

    /// At the report's first record its grid, at each region's first the group's, as the spilled totals hand them
    /// out: each judged by SQL. Gives the number judged, or -1 where the totals are not spilled ones.
    int judgeSpilled(DSDataSource& dataSource, RDCrossTabObject& atReport, RDCrossTabObject& atGroup)
    {
        DSTotallerBase* totals = dataSource.getTotaller();
        if (dynamic_cast<DSSpilledTotaller*>(totals) == nullptr)
            return -1;
        int judged = 0;
        walkRegions(dataSource, *atReport.getRowGroup(0)->getGroupOptions().getConditionField(),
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

    /// Reads the live report's records into totals spilled while they were read, as the grids outgrow a few of the
    /// spill file's buffers; every grid judged by SQL as the spilled totals and the record window give it.
    void readSpilledAndJudge(TestReport& live)
    {
        DSDataSource* dataSource = dataSourceOf(*live.document, false);
        ASSERT_NE(dataSource, nullptr);
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        const int expected = 1 + groupCount();
        // Records that come in the groups' order let the totals go to the spill file as the groups end.
        const auto* spilled = dynamic_cast<const DSSpilledTotaller*>(dataSource->getTotaller());
        ASSERT_NE(spilled, nullptr) << "the totals were kept in memory";
        ASSERT_NE(spilled->getGridStore(), nullptr);
        EXPECT_EQ(spilled->getGridStore()->getRecordCount(), static_cast<std::uint32_t>(expected));
        EXPECT_GT(spilled->getGridStore()->getDataSize(), 4 * DSSpilledTotaller::gridBufferSize)
            << "the grids fit a few buffers";
        EXPECT_EQ(judgeSpilled(*dataSource, *reportCrossTab, *groupCrossTab), expected);
        EXPECT_EQ(judgeGrids(*dataSource, *reportCrossTab, *groupCrossTab), expected);
    }

    /// The report saved at `path` opened again with the table gone: its grids from the spilled totals of the file and
    /// from the saved grid stream, each judged by SQL.
    void reopenSpilledAndJudge(const std::wstring& path)
    {
        RefPtr<RDReportDocument> reopened;
        RDCrossTabObject* atReport = nullptr;
        RDCrossTabObject* atGroup = nullptr;
        DSDataSource* dataSource = dropTableAndReadSaved(path, reopened, atReport, atGroup);
        ASSERT_NE(dataSource, nullptr);
        const int expected = 1 + groupCount();
        EXPECT_EQ(judgeSpilled(*dataSource, *atReport, *atGroup), expected);
        EXPECT_EQ(judgeGrids(*dataSource, *atReport, *atGroup), expected);
    }

    /// Over sales enough that the grids outgrow a few of the spill file's buffers, the report with the names below the
    /// products and its regions in named groups whose other records go where `others` says: judged as read, then
    /// saved with its data and judged again from the file with the table gone.
    void spillSaveAndReopen(OthersMode others)
    {
        makeOrders(4000, printedSeed());
        TempFolder folder;
        const std::wstring path = folder.file(L"spilled.rpt");
        {
            TestReport live;
            ASSERT_NO_FATAL_FAILURE(build(live));
            ASSERT_NO_FATAL_FAILURE(addNames(live));
            nameRegions(others);
            ASSERT_NO_FATAL_FAILURE(readSpilledAndJudge(live));
            ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
        }
        // The saved totals read each grid from the spill file, the saved grid stream those shown before the save.
        reopenSpilledAndJudge(path);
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
                std::string sql = "SELECT CASE WHEN count(*) = 0 THEN 'empty' ELSE ''";
                for (const CellSummary& summary : cellSummaries)
                    sql += std::string(&summary == cellSummaries.data() ? " || " : " || '|' || ") + "coalesce(" +
                           summary.sql + ", 'NULL')";
                sql += " END FROM Sales" + where(path);
                EXPECT_TRUE(sameCell(shown(grid.getValues(r, c)), sales.rows(sql).at(0)))
                    << "row " << r << ", column " << c << path << excluded;
            }
    }

    /// A cell as the SQL above writes it.
    std::string shown(const DSSummaryValues* cell) const
    {
        if (cell == nullptr)
            return "empty";
        if (cell->size() != cellSummaries.size())
            return "detached";
        std::string text;
        for (std::size_t i = 0; i < cellSummaries.size(); ++i) {
            const void* bytes = cell->getResultInfo(i).bytes;
            text += (i == 0 ? "" : "|") + (!bytes                     ? std::string("NULL")
                                           : cellSummaries[i].isWhole ? std::to_string(valueAs<std::uint32_t>(bytes))
                                                                      : numberText(valueAs<double>(bytes)));
        }
        return text;
    }

    /// A summary of every cell: what SQL computes of the cell's records, amounts in hundredths as the totals keep
    /// them, and whether the grid holds a whole number or a number.
    struct CellSummary
    {
        std::string sql;
        bool isWhole;
    };
    std::vector<CellSummary> cellSummaries = {{"sum(Cents) * 100", false},
                                              {"count(Cents)", true},
                                              {"avg(Cents) * 100", false},
                                              {"nullif(count(DISTINCT Name), 0)", true}};

    /// The regions, the null one included.
    int groupCount() const { return static_cast<int>(sales.rows("SELECT DISTINCT Region FROM Sales").size()); }

    RDCrossTabObject* reportCrossTab = nullptr;
    RDCrossTabObject* groupCrossTab = nullptr;
};

} // namespace zentyr::test
