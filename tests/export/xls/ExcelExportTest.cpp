// The spreadsheet module through the record road, judged by real readers (WorkbookJudge.h) against SQL.
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

constexpr wchar_t module[] = L"ztxf_xls";

// Numbers with and without fractions, a negative, a zero, a large one, a text with a comma and one beyond ASCII in
// the Western code page, an empty text and no values; dates around the workbook calendar's leap day of 1900, which
// never was, and far ahead. (Before that day the workbook's calendar counts one day more than the readers agree on.)
const std::string itemsSql =
    "CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC, sold DATE);"
    "INSERT INTO items VALUES (1, 'plain', 12.5, '2024-02-29'), (2, 'comma, inside', -3.25, '1999-12-31'),"
    "(3, 'Grüße', 0, NULL), (4, NULL, 1000000.75, '1900-03-01'), (5, '', NULL, '2000-01-01'),"
    "(6, 'x', 7, '2100-12-31');";
const std::string itemsQuery = "SELECT id, name, amount, sold FROM items ORDER BY rowid";

struct ItemsReport
{
    explicit ItemsReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"items");
        report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
        report.placeField(report.detail(), report.column(L"items.name"), {800, 0, 2800, 220});
        report.placeField(report.detail(), report.column(L"items.amount"), {3000, 0, 4200, 220});
        report.placeField(report.detail(), report.column(L"items.sold"), {4400, 0, 5600, 220});
    }
    TestReport report;
};

TEST(ExcelExport, EveryVersionReadsBackAsTheTableInBothReaders)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    struct Case
    {
        std::uint32_t index;
        const char* headings;
    };
    const std::string columns = R"(["id", "name", "amount", "sold"])";
    for (const Case& each : {Case{0, "[]"}, Case{1, "[]"}, Case{2, "[]"}, Case{3, "[]"}, Case{4, columns.c_str()},
                             Case{5, "[]"}, Case{6, columns.c_str()}, Case{7, "[]"}, Case{8, columns.c_str()},
                             Case{9, "[]"}, Case{10, columns.c_str()}}) {
        SCOPED_TRACE(each.index);
        RecordExport run;
        ASSERT_OK(run.run(*items.report.document, module, each.index)) << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, itemsQuery, each.headings), "same 6");
    }
}

TEST(ExcelExport, TextsBeyondTheWesternCodePageKeepEveryCharacterFromVersion8On)
{
    SqliteFixture data(
        "CREATE TABLE items(id INTEGER, name TEXT);"
        "INSERT INTO items VALUES (1, '日本語 😀'), (2, 'Ωmega'), (3, 'tab\tand' || char(10) || 'line');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
    report.placeField(report.detail(), report.column(L"items.name"), {800, 0, 2800, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, module, 9)) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, run.output, "SELECT id, name FROM items ORDER BY rowid", "[]", L"xlrd"), "same 3");
}

TEST(ExcelExport, RowsPastASheetsLimitContinueOnANewSheetOrFailWhereTheVersionHasOne)
{
    // One row more than a sheet of 5.0 holds, and 8.0's sheets hold them all.
    SqliteFixture data("CREATE TABLE items(id INTEGER);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16385)"
                       "INSERT INTO items SELECT i FROM n;");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
    for (const std::uint32_t index : {3u, 9u}) {
        SCOPED_TRACE(index);
        RecordExport run;
        ASSERT_OK(run.run(*report.document, module, index)) << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, "SELECT id FROM items ORDER BY rowid", "[]", L"xlrd"), "same 16385");
    }
    RecordExport single;
    EXPECT_FALSE(succeeded(single.run(*report.document, module, 2)));
    EXPECT_NE(errorChainText().find("16384"), std::string::npos) << errorChainText();
}

TEST(ExcelExport, AnOutputThatRefusesItsBytesFailsWithTheReason)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    RecordExport run;
    run.sink.refuseWrites = true;
    EXPECT_FALSE(succeeded(run.run(*items.report.document, module, 9)));
    EXPECT_NE(errorChainText().find("cannot be written"), std::string::npos) << errorChainText();
}

} // namespace
} // namespace zentyr::test
