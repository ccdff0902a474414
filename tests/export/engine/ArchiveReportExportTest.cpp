#include "database/DBDatabaseDefinition.h"
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/SqliteTables.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

using namespace test;

/// A report of version 5 with each order's region and amount in its details, read from a table of a server that is
/// gone.
ArchiveReport ordersReport()
{
    ArchiveReport report;
    legacyDatabase::connection(report.database, 0, "pdsodbc.dll", "ODBC - Sales", "Sales");
    report.database.add(0x2020, legacyDatabase::Table{.alias = "Orders", .location = "Orders"}.record());
    report.database.add(0x2022, legacyDatabase::field(11, 20, "Region"));
    report.database.add(0x2022, legacyDatabase::field(6, 8, "Amount"));
    report.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                      {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    report.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                       {.kind = ArchiveDrawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .column = 1}};
    return report;
}

std::vector<std::string> separatedValues(RDReportDocument& document)
{
    ExportSeparatedValuesOptions options;
    options.useReportNumberFormat = 1;
    RecordExport run;
    EXPECT_OK(run.run(document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    return linesOf(run.output);
}

/// A version 5 report opened with its table on SQLite, and the same after its first save.
class ArchiveReportExport : public testing::Test
{
protected:
    /// Null on a failure, which is reported.
    RefPtr<RDReportDocument> open(const ArchiveReport& file)
    {
        EXPECT_OK(file.write(path));
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        const Status status = document->openDocument(path);
        EXPECT_OK(status) << errorChainText();
        if (failed(status))
            return nullptr;
        EXPECT_OK(moveToSqlite(*document, data)) << errorChainText();
        return document;
    }

    /// Its first save is a current file, which reopens with the same table.
    RefPtr<RDReportDocument> saveAndReopen(RDReportDocument& document)
    {
        const std::wstring current = folder.file(L"current.rpt");
        EXPECT_OK(document.saveDocument(current, SaveKind::copy));
        RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        const Status status = reopened->openDocument(current);
        EXPECT_OK(status) << errorChainText();
        EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
        return succeeded(status) ? reopened : nullptr;
    }

    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    SqliteFixture data{"CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);"};
};

TEST_F(ArchiveReportExport, AVersion5ReportGivesTheRowsThatSqlGivesBeforeAndAfterItsFirstSave)
{
    const RefPtr<RDReportDocument> document = open(ordersReport());
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows = data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders");
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT rowid, 1, printf('%.2f', Amount) FROM Orders) ORDER BY r, w");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        EXPECT_EQ(separatedValues(*each), rows);
        EXPECT_EQ(printedWords(*each), words);
    }
}

TEST_F(ArchiveReportExport, AGroupOfAVersion5ReportOrdersItsRowsAndTotalsThemAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region, rowid");
    // Each group's orders, then its total in its footer.
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                  " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region)"
                  " ORDER BY g, part, r, w");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        EXPECT_EQ(each->getReportDefinition()->getGroupCount(), 1);
        EXPECT_EQ(separatedValues(*each), rows);
        EXPECT_EQ(printedWords(*each), words);
    }
}

TEST_F(ArchiveReportExport, TheRecordSortsOfAVersion5ReportOrderItsRowsAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.sorts = {{0, 1}, {1, 0}}; // region descending, then amount
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region DESC, Amount");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(separatedValues(*each), rows);
}

} // namespace
} // namespace zentyr
