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

/// The report's table moves to the SQLite file, as a user sets a location.
Status moveToSqlite(RDReportDocument& document, const SqliteFixture& data)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create(text, connection));
    RETURN_IF_ERROR(connection.openConnection());
    QEObjectRef orders;
    RETURN_IF_ERROR(connection.findTable(L"Orders", orders));
    return document.getReportDefinition()->getDatabaseDefinition()->setTableLocationOnConnection(
        L"", L"", orders.getPropertyBag());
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

/// The words of the pages in reading order: by line, then from the left.
std::vector<std::string> printedWords(RDReportDocument& document)
{
    std::vector<std::string> words;
    for (Page& page : exportPdfPages(document)) {
        std::ranges::sort(page, {}, [](const Word& word) { return std::pair(std::lround(word.top), word.left); });
        for (const Word& word : page)
            words.push_back(word.text);
    }
    return words;
}

TEST(ArchiveReportExport, AGroupOfAVersion5ReportOrdersItsRowsAndTotalsThemAsSqlDoes)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    ASSERT_OK(file.write(path));
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    ASSERT_EQ(document->getReportDefinition()->getGroupCount(), 1);
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();

    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region, rowid");
    // Each group's orders, then its total in its footer.
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                  " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region)"
                  " ORDER BY g, part, r, w");
    EXPECT_EQ(separatedValues(*document), rows);
    EXPECT_EQ(printedWords(*document), words);

    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current, SaveKind::copy));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    ASSERT_EQ(reopened->getReportDefinition()->getGroupCount(), 1);
    EXPECT_EQ(separatedValues(*reopened), rows);
    EXPECT_EQ(printedWords(*reopened), words);
}

TEST(ArchiveReportExport, TheRecordSortsOfAVersion5ReportOrderItsRowsAsSqlDoes)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    ArchiveReport file = ordersReport();
    file.sorts = {{0, 1}, {1, 0}}; // region descending, then amount
    ASSERT_OK(file.write(path));
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region DESC, Amount");
    EXPECT_EQ(separatedValues(*document), rows);

    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current, SaveKind::copy));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_EQ(separatedValues(*reopened), rows);
}

TEST(ArchiveReportExport, AVersion5ReportGivesTheRowsThatSqlGivesBeforeAndAfterItsFirstSave)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    ASSERT_OK(ordersReport().write(path));
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();

    const std::vector<std::string> rows = data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders");
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT rowid, 1, printf('%.2f', Amount) FROM Orders) ORDER BY r, w");
    EXPECT_EQ(separatedValues(*document), rows);
    EXPECT_EQ(printedWords(*document), words);

    // Its first save is a current file, which reopens with the same table and gives the same.
    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current, SaveKind::copy));
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
    EXPECT_EQ(separatedValues(*reopened), rows);
    EXPECT_EQ(printedWords(*reopened), words);
}

} // namespace
} // namespace zentyr
