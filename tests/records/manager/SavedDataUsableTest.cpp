#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "model/groups/RDSortField.h"
#include "records/manager/DataSourceManager.h"
#include "records/manager/DSDataSet.h"
#include "records/state/DSReportState.h"
#include "records/source/DSDataSourceBase.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

namespace zentyr::test {
namespace {

const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO orders SELECT i, i % 3, (i * 37) % 50 / 4.0 FROM n;";

/// The ids of the records that a print of the report would show, in order.
std::vector<int> idsOf(DSDataSourceBase& dataSource, RDFieldDefinition& id)
{
    std::vector<int> ids;
    walkRecords(dataSource, [&](DSRecordWindow& window) {
        if (const std::optional<double> number = currentNumber(window, id))
            ids.push_back(static_cast<int>(*number / 100));
    });
    return ids;
}

struct Orders
{
    explicit Orders(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.id"));
        report.placeField(report.detail(), report.column(L"orders.amount"));
    }

    /// Checks the data source against the report and reads, as a print does; `refresh` as the user's refresh does.
    std::vector<int> print(bool refresh = false)
    {
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        if (!dataSource)
            return {};
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {.refresh = refresh}));
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        saved = dataSource->getSavedRecordCount();
        selected = dataSource->getSelectedRecordCount();
        return idsOf(*dataSource, report.column(L"orders.id"));
    }

    void select(const wchar_t* text)
    {
        report->setFormulaText(*report->getRecordSelection(), text, FormulaSyntax::zentyrScript);
    }

    TestReport report;
    std::uint32_t saved = 0;
    std::uint32_t selected = 0;
};

std::vector<int> idsWhere(const SqliteFixture& data, const std::string& condition)
{
    std::vector<int> ids;
    for (int each = 1; each <= 300; ++each)
        if (data.number("SELECT count(*) FROM orders WHERE id = " + std::to_string(each) + " AND " + condition) > 0)
            ids.push_back(each);
    return ids;
}

// A changed record selection keeps the saved records when it can be applied to them, and reads again otherwise.
TEST(SavedDataUsable, AChangedRecordSelectionIsAppliedAtTheNextPrint)
{
    struct Case
    {
        const wchar_t* selection;
        const char* sql;
        bool refresh;
        bool readAgain; ///< the saved records are then those that the server selected
    };
    const Case cases[] = {
        {L"{orders.amount} > 10", "amount > 10", false, false},
        {L"{orders.amount} > 5", "amount > 5", false, false},
        // The region is not among the fields read: the saved records cannot tell.
        {L"{orders.region} = 1", "region = 1", false, true},
        {L"{orders.region} = 2", "region = 2", true, true},
    };
    SqliteFixture data(ordersSql);
    Orders orders(data);
    EXPECT_EQ(orders.print().size(), 300u);
    std::uint32_t saved = orders.saved;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.sql);
        orders.select(each.selection);
        const std::vector<int> ids = orders.print(each.refresh);
        const std::vector<int> expected = idsWhere(data, each.sql);
        EXPECT_EQ(orders.selected, expected.size());
        // What a print shows is what the selection keeps, read again or selected among the saved records.
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(orders.saved, each.readAgain ? expected.size() : saved);
        saved = orders.saved;
    }
}

/// A report whose groups are sorted by their totals needs two passes; its saved records still serve a save, and only
/// the second change test drops them.
TEST(SavedDataUsable, AReportOfTwoPassesKeepsItsSavedRecordsThroughTheSavedDataCheck)
{
    SqliteFixture data(ordersSql);
    Orders orders(data);
    TestReport& report = orders.report;
    RDGroupAreaPair& byRegion = report.addGroup(report.column(L"orders.region"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"orders.amount"), &byRegion);
    report.placeField(*byRegion.getFooterArea()->getSection(0), sum);
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&sum)));
    EXPECT_EQ(orders.print().size(), 300u);

    DataSourceManager& manager = report.document->savedData().manager();
    bool twoPasses = false;
    ASSERT_OK(manager.secondDataSetCheck(twoPasses));
    EXPECT_TRUE(twoPasses);
    ASSERT_OK(manager.checkForSavedDataChanges(false));
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(dataSource->getSavedRecordCount(), 300u);

    // A data source that nobody uses goes with its saved data.
    ASSERT_OK(manager.discardIfSecondCheckFinds());
    EXPECT_FALSE(manager.hasData());
}

/// Saved records read from other tables than the report's fields now name are dropped before the next read.
TEST(SavedDataUsable, SavedRecordsOfOtherTablesAreDropped)
{
    SqliteFixture data(ordersSql + "CREATE TABLE regions(region INTEGER, name TEXT);"
                                   "INSERT INTO regions VALUES (0, 'North'), (1, 'South'), (2, 'West');");
    Orders orders(data);
    EXPECT_EQ(orders.print().size(), 300u);
    DataSourceManager& manager = orders.report.document->savedData().manager();
    bool found = true;
    ASSERT_OK(manager.firstDataSetCheck(found));
    EXPECT_FALSE(found);

    addSqliteTable(orders.report.definition(), data, L"regions");
    orders.report.placeField(orders.report.detail(), orders.report.column(L"regions.name"));
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_NE(dataSource, nullptr);
    const RefPtr<DSDataSourceBase> held(dataSource);
    ASSERT_OK(manager.discardIfFirstCheckFinds());
    EXPECT_FALSE(dataSource->hasRecords(true));
    // The tables are now those of the report: nothing more to drop.
    ASSERT_OK(manager.firstDataSetCheck(found));
    EXPECT_FALSE(found);
}

/// A group that comes or goes after a print changes the levels that the one data source reads: its records are then
/// grouped, or back in their own order.
TEST(SavedDataUsable, AGroupAddedOrRemovedAfterAPrintRegroupsTheRecords)
{
    SqliteFixture data(ordersSql);
    Orders orders(data);
    TestReport& report = orders.report;
    const auto regionsOf = [](const std::vector<int>& ids) {
        std::vector<double> regions;
        for (const int id : ids)
            regions.push_back(id % 3);
        return regions;
    };
    const std::vector<int> inOrder = orders.print();
    EXPECT_EQ(inOrder, idsWhere(data, "1"));

    RDGroupAreaPair& byRegion = report.addGroup(report.column(L"orders.region"));
    const std::vector<int> grouped = orders.print();
    EXPECT_EQ(regionsOf(grouped), data.numbers("SELECT region FROM orders ORDER BY region"));
    const DSDataSet& set = *report.document->savedData().manager().dataSets().front();
    EXPECT_EQ(set.getLastLevel(), 2);
    EXPECT_TRUE(set.getReportState()->getGroupRange().coversDetail);

    // The group goes, and with it the recurring value of its order: the saved records serve again, in an order
    // that nothing asks for now.
    report->deleteGroupAreaPair(byRegion);
    std::vector<int> ungrouped = orders.print();
    std::ranges::sort(ungrouped);
    EXPECT_EQ(ungrouped, inOrder);
    EXPECT_EQ(set.getLastLevel(), 1);
}

/// A recurring formula that leaves the report after a print leaves no formula records behind, and the next print
/// reads the saved records without it.
TEST(SavedDataUsable, ARecurringFormulaThatGoesLeavesNoFormulaRecords)
{
    SqliteFixture data(ordersSql);
    Orders orders(data);
    TestReport& report = orders.report;
    ASSERT_TRUE(report->setRecordSortField(
        0, std::make_unique<RDSortField>(&report.addFormula(L"Twice", L"{orders.amount} * 2"))));
    std::vector<double> twice;
    for (const int id : orders.print())
        twice.push_back((id * 37) % 50 / 4.0 * 2);
    EXPECT_EQ(twice, data.numbers("SELECT amount * 2 FROM orders ORDER BY amount"));
    ASSERT_TRUE(report->removeRecordSortField(0));
    std::vector<int> unsorted = orders.print();
    std::ranges::sort(unsorted);
    EXPECT_EQ(unsorted, idsWhere(data, "1"));
}

/// A selection that the server applied keeps in the saved records only what it selected: a wider selection after the
/// print reads the records again, a narrower one is applied to the saved records.
TEST(SavedDataUsable, AWiderSelectionThanTheServersReadsAgain)
{
    SqliteFixture data(ordersSql);
    Orders orders(data);
    for (const auto& [selection, sql] : {std::pair{L"{orders.amount} > 10", "amount > 10"},
                                         {L"{orders.amount} > 2", "amount > 2"},
                                         {L"{orders.amount} > 6 and {orders.amount} < 9", "amount > 6 AND amount < 9"},
                                         {L"{orders.amount} < 4", "amount < 4"}}) {
        SCOPED_TRACE(sql);
        orders.select(selection);
        EXPECT_EQ(orders.print(), idsWhere(data, sql));
    }
}

} // namespace
} // namespace zentyr::test
