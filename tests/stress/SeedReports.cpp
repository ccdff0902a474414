#include "tests/stress/SeedReports.h"

#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "model/objects/text/RDTextObject.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::stress {
namespace {

// Enough records for several pages and groups, few enough to keep each case quick.
constexpr int saleCount = 120;
constexpr int regionCount = 4;

std::string salesTable()
{
    return "CREATE TABLE sales(id INTEGER, region TEXT, customer TEXT, qty INTEGER, price NUMERIC, sold DATE); "
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(saleCount) + ") INSERT INTO sales SELECT i, 'Region ' || (i % " +
           std::to_string(regionCount) +
           "), 'Customer ' || (i * 7 % 31), i % 9 + 1, (i * 37 % 1000) / 4.0, date('2024-01-01', '+' || i || ' "
           "days') FROM n;";
}

bool build(test::TestReport& report, const test::SqliteFixture& data)
{
    test::addSqliteTable(report.definition(), data, L"sales");
    RDDatabaseFieldDefinition& region = report.column(L"sales.region");
    RDDatabaseFieldDefinition& price = report.column(L"sales.price");
    RDGroupAreaPair& group = report.addGroup(region);
    RDFormulaFieldDefinition& amount = report.addFormula(L"Amount", L"{sales.qty} * {sales.price}");

    RDSection& details = report.detail();
    report.placeField(details, report.column(L"sales.customer"), {0, 0, 2400, 220});
    report.placeField(details, report.column(L"sales.sold"), {2500, 0, 3900, 220});
    report.placeField(details, price, {4000, 0, 5200, 220});
    report.placeField(details, amount, {5300, 0, 6800, 220});
    RDSection& header = report.section(AreaPairKind::group, true, 0);
    report.placeField(header, region, {0, 0, 3000, 220});
    RDSection& footer = report.section(AreaPairKind::group, false, 0);
    report.placeField(footer, report.addSum(amount, &group), {5300, 0, 6800, 220});
    report.placeLine(footer, {0, 10}, {6800, 10});
    RDSection& title = report.section(AreaPairKind::report, true);
    report.place(RDTextObject::createTextObject(title, L"Sales by region"), title, {0, 0, 6000, 400});
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount), {5300, 0, 6800, 220});

    // Read as a print would, so that the records are there to be saved.
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* source = nullptr;
    return succeeded(manager.getDataSource(DSDataSourceParameters(report.document.get()), source)) && source &&
           succeeded(manager.checkForDataSourceChanges(source, {})) &&
           succeeded(source->startBackgroundProcessing(nullptr, 0, false));
}

} // namespace

bool makeSalesDatabase(const std::wstring& path)
{
    UniqueHandle<sqlite3*, sqlite3_close_v2> connection;
    if (sqlite3_open(toUtf8(path).c_str(), connection.put()) != SQLITE_OK)
        return false;
    constexpr const char* tables =
        "CREATE TABLE customers(id INTEGER, name VARCHAR(30)); "
        "CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2)); "
        "INSERT INTO customers VALUES (1, 'Alder'), (2, 'Birch'), (3, 'Cedar'); "
        "INSERT INTO orders VALUES (1, 1, 12.5), (2, 2, 0), (3, 3, -7.25), (4, 1, 1000), (5, 2, 3.75);";
    return sqlite3_exec(connection.get(), tables, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool makeGroupedSalesReport(const std::wstring& path)
{
    bool made = false;
    {
        const test::SqliteFixture data(salesTable());
        test::TestReport report;
        made = build(report, data) && (report.document->setSaveDataWithReport(true), true) &&
               succeeded(report.document->saveDocument(path)) &&
               succeeded(report->getDatabaseDefinition()->closeConnections(false));
        report.document->closeDocument();
    }
    // The database is gone with its fixture: whatever the report shows comes from its file.
    releaseSharedQueryEngine();
    return made;
}

} // namespace zentyr::stress
