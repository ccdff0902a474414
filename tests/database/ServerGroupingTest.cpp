// A report's group totals are the same whether the server groups its records or the report does, also where a table
// that only the details use multiplies the rows.
#include "document/ReportSavedData.h"
#include "fields/values/TypedValue.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <map>

namespace zentyr::test {
namespace {

// Order 4 has no lines, and the others one to three.
const std::string salesSql = R"(
    CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC);
    CREATE TABLE lines(orderid INTEGER, item VARCHAR(10));
    INSERT INTO orders VALUES (1, 1, 10), (2, 1, 20), (3, 2, 5), (4, 2, 7), (5, 3, 1);
    INSERT INTO lines VALUES (1, 'nut'), (1, 'bolt'), (2, 'nut'), (3, 'nut'), (3, 'bolt'), (3, 'washer'), (5, 'pin');
)";

std::optional<double> numberOf(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

TEST(ServerGrouping, JoinsTheTablesOfTheDetailsAsTheReportDoes)
{
    SqliteFixture data(salesSql);
    std::map<int, double> expected;
    for (const int region : {1, 2, 3}) {
        expected[region] = data.number("SELECT sum(o.amount) * 100 FROM orders o JOIN lines l ON l.orderid = o.id "
                                       "WHERE o.region = " +
                                       std::to_string(region));
    }
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "on the server" : "here");
        TestReport report;
        const QEObjectRef orders = addSqliteTable(report.definition(), data, L"orders");
        const QEObjectRef lines = addSqliteTable(report.definition(), data, L"lines");
        DBDatabaseDefinition& database = *report->getDatabaseDefinition();
        ASSERT_OK(database.createLink(*orders->findField(L"id"), *lines->findField(L"orderid")));

        RDDatabaseFieldDefinition& region = report.column(L"orders.region");
        report.placeField(report.detail(), report.column(L"lines.item"));
        for (RDArea* area : {report->getDetailArea()->getHeaderArea(), report->getDetailArea()->getFooterArea()})
            area->getOptions().showArea = false;
        RDGroupAreaPair& byRegion = report.addGroup(region);
        RDSummaryFieldDefinition& total = report.addSum(report.column(L"orders.amount"), &byRegion);
        report.placeField(report.section(AreaPairKind::group, false, 0), total);
        report->setPerformGroupingOnServer(onServer);

        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));

        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        std::map<int, double> totals;
        for (int records = 0; !window->isEndOfData() && records < 100; ++records) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(region, value));
            const int regionValue = static_cast<int>(numberOf(value).value_or(0) / numberScale);
            ASSERT_OK(window->getCurrentValue(total, value));
            totals[regionValue] = numberOf(value).value_or(-1);
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(totals, expected);
    }
}

} // namespace
} // namespace zentyr::test
