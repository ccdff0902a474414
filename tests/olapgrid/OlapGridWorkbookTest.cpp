// A report holding an OLAP grid exported to a workbook, read back by real readers and judged by SQL over the cube's
// table: the years heading the grid, each region's line of sums, then the records of the report.
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/xls/ExcelDefaults.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(OlapGridWorkbook, TheGridsRowsReadBackAsSqlsFigures)
{
    SalesCube sales{SalesDatabase::sqlite};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);"};
    OlapGridReport report(sales, AreaPairKind::report, false, [&](TestReport& live) {
        addSqliteTable(live.definition(), picks, L"picks");
        live.placeField(live.detail(), live.column(L"picks.id"), {0, 0, 600, 220});
    });
    const ExportExcelOptions options = excelReportDefaults();
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_xls", 9, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    // The years head their columns (the workbook keeps a text that reads as a number as a number); the two lower
    // levels of Time show no member and leave their rows empty; each region's line holds its sums by year.
    std::string years;
    std::string empty;
    std::string sums;
    for (const std::string& year : sales.rows("SELECT DISTINCT year FROM sales ORDER BY year")) {
        years += ", " + year;
        empty += ", NULL";
        sums += ", SUM(CASE WHEN year = " + year + " THEN amount END)";
    }
    const std::string query = "SELECT NULL, NULL" + years + " UNION ALL SELECT NULL, NULL" + empty +
                              " UNION ALL SELECT NULL, NULL" + empty + " UNION ALL SELECT * FROM (SELECT region, NULL" +
                              sums +
                              " FROM sales JOIN customers ON customers.id = sales.customer_id GROUP BY region "
                              "ORDER BY region) UNION ALL SELECT 1, NULL" +
                              empty + " UNION ALL SELECT 2, NULL" + empty;
    const std::size_t regions = sales.rows("SELECT DISTINCT region FROM customers").size();
    EXPECT_EQ(judgeWorkbook(sales.databaseFile(), run.output, query), "same " + std::to_string(3 + regions + 2));
}

} // namespace
} // namespace zentyr::test
