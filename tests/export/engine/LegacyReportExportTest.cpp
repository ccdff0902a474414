#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "document/legacy/LegacyReportFiles.h"
#include "interfaces/ExportOptionBlocks.h"
#include "grids/DSChartValueGrid.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "model/NewObjectOptions.h"
#include "pages/printers/Printer.h"
#include "records/manager/DSDataSet.h"
#include "records/source/DSDataSource.h"
#include "records/state/DSReportState.h"
#include "records/window/DSRecordWindow.h"
#include "support/options/SavedDataOptions.h"
#include "support/system/Utf8.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/xls/ExcelDefaults.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace zentyr {
namespace {

using namespace test;

/// In the saved records of the report below: the presence bits at 0, the region at 2 in 20 bytes, the amount at 22;
/// or the amount first, at 2, and the region at 10.
constexpr std::uint16_t regionOffset = 2;
constexpr std::uint16_t amountOffset = 22;
constexpr std::uint16_t amountFirstOffset = 2;
constexpr std::uint16_t regionAfterAmountOffset = 10;
constexpr std::uint16_t savedRecordSize = 30;
constexpr std::uint16_t savedHeaderLength = 4;

/// A report of version 4 over the orders of a server that is gone, with their region and a second field of the type
/// code and length given, and the five sections of a report without groups.
LegacyReport ordersReport(std::uint32_t secondType, std::uint16_t secondLength, std::string_view secondName)
{
    using namespace legacyLayout;
    LegacyReport report;
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "Orders",
                                      .alias = "Orders",
                                      .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    // A text field of 20 bytes of 8-bit text (19 characters and the NUL), as the saved records below hold it.
    report.database.tables.back().fields.push_back({"Region", 11, 40});
    report.database.tables.back().fields.push_back(
        {std::string(secondName), static_cast<std::uint16_t>(secondType), secondLength});
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, pageFooter, summary})
        report.sections.push_back({.kind = kind});
    report.sectionCount = 5;
    return report;
}

/// A report of version 4 grouped on the region of its orders, with each order's region and amount, a subtotal in
/// each group's footer and the grand total in the summary; with `headerLines`, in each group's header too; its saved
/// records put the amount first when it says so.
LegacyReport regionsReport(const std::vector<TaggedRecords>& headerLines = {}, bool amountFirst = false)
{
    const std::uint16_t regionAt = amountFirst ? regionAfterAmountOffset : regionOffset;
    const std::uint16_t amountAt = amountFirst ? amountFirstOffset : amountOffset;
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = ordersReport(6, 8, "Amount");
    report.groupCount = 1;
    // 0 report header, 1 page header, 2 the group header, 3 details, 4 the group footer, 5 page footer, 6 summary.
    report.sections[2].lines = {line({}, {{.reference = databaseField("Orders.Region", 0, regionAt)},
                                          {.left = 2000, .reference = databaseField("Orders.Amount", 1, amountAt)}})};
    report.sections[4].lines = {line({}, {{.reference = summaryField(0, 6, databaseField("Orders.Amount"))}})};
    report.groups = {group(databaseField("Orders.Region"), 0, {.kind = groupHeader, .lines = headerLines},
                           {.kind = groupFooter,
                            .lines = {line({}, {{.reference = summaryField(0, 2, databaseField("Orders.Amount"))}})}})};
    return report;
}

/// The report's details as separated values, one line a record; numbers, and dates and Booleans, in the report's
/// formats when asked for.
std::vector<std::string> separatedValues(RDReportDocument& document, bool reportNumberFormat,
                                         bool reportDateFormat = false)
{
    ExportSeparatedValuesOptions options;
    options.useReportNumberFormat = reportNumberFormat ? 1 : 0;
    options.useReportDateFormat = reportDateFormat ? 1 : 0;
    RecordExport run;
    const Status status = run.run(document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options));
    EXPECT_OK(status) << errorChainText();
    return linesOf(run.output);
}

/// The details as separated values, one line an order in the order of the groups, as SQL gives them.
std::vector<std::string> orderLines(SqliteFixture& data)
{
    return data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region, rowid");
}

/// The pages' words: each order, each group's subtotal below its orders, and the grand total last, as SQL gives them.
std::vector<std::string> orderWords(SqliteFixture& data)
{
    return data.rows("SELECT word FROM (SELECT Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
                     " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                     " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region"
                     " UNION ALL SELECT '~', 2, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders)"
                     " ORDER BY g, part, r, w");
}

/// The details as separated values, in the order of the groups, and on the pages each order, each group's subtotal
/// below its orders and the grand total last: as SQL gives them from the orders.
void expectTheOrdersOf(RDReportDocument& document, SqliteFixture& data)
{
    EXPECT_EQ(separatedValues(document, true), orderLines(data));
    EXPECT_EQ(printedWords(document), orderWords(data));
}

TEST(LegacyReportExport, AVersion4ReportGivesTheRowsAndTotalsThatSqlGives)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"regions.rpt");
    writeFileBytes(path, regionsReport().records().bytes());
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    // The report's server is gone: its table moves to the SQLite file.
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();
    expectTheOrdersOf(*document, data);
}

// An older file may give a margin below zero (the fixture's bottom margin is -100): its PDF pages are still the size
// of the report's paper, not 100 twips taller.
TEST(LegacyReportExport, APageOfAVersion4ReportWithAMarginBelowZeroIsTheSizeOfItsPaper)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"regions.rpt");
    writeFileBytes(path, regionsReport().records().bytes());
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();
    PageMargins margins;
    document->getReportDefinition()->getPageMargins(margins);
    ASSERT_EQ(margins.bottom, -100);
    Printer* printer = document->getReportDefinition()->getPrinter();
    ASSERT_NE(printer, nullptr);
    const TwipsSize paper = printer->getPaperSize();

    const std::wstring pdf = folder.file(L"regions.pdf");
    exportReportToFile(*document, 31, pdf);
    // Points are twentieths of twips.
    const std::string box =
        "/MediaBox [ 0 0 " + std::to_string(paper.width / 20) + " " + std::to_string(paper.height / 20) + " ]";
    const std::string bytes = fileText(pdf);
    EXPECT_NE(bytes.find(box), std::string::npos) << bytes.substr(bytes.find("/MediaBox"), 32);
    // What the page prints is all there.
    EXPECT_EQ(printedWords(*document), data.rows("SELECT word FROM (SELECT Region AS g, rowid AS r, 0 AS w,"
                                                 " Region AS word FROM Orders UNION ALL SELECT Region, rowid, 1,"
                                                 " printf('%.2f', Amount) FROM Orders UNION ALL SELECT Region, 1e9, 0,"
                                                 " printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region"
                                                 " UNION ALL SELECT '~', 0, 0, printf('%.2f', TOTAL(Amount))"
                                                 " FROM Orders) ORDER BY g, r, w"));
}

/// The words of each page of the report's PDF, by line and then from the left.
std::vector<std::vector<std::string>> wordsByPage(RDReportDocument& document)
{
    std::vector<std::vector<std::string>> pages;
    for (Page& page : exportPdfPages(document)) {
        std::ranges::sort(page, {}, [](const Word& word) { return std::pair(std::lround(word.top), word.left); });
        pages.emplace_back();
        for (const Word& word : page)
            pages.back().push_back(word.text);
    }
    return pages;
}

// A version 4 report prints page for page what the same report made today prints, when today's report footer starts
// a page as every converted one does; the figures are SQL's, and its first save is a current file that prints the same.
TEST(LegacyReportExport, AVersion4ReportPrintsPageForPageAsTheSameReportMadeTodayBeforeAndAfterItsFirstSave)
{
    using namespace legacyField;
    using namespace legacyLayout;
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', 41), ('East', 0.01);");
    // The first page: the title, then each region's name, its orders and their sum; the second the title and the sum
    // of all.
    const std::vector<std::string> firstPage =
        data.rows("SELECT word FROM (SELECT '' AS g, 0 AS part, 0 AS r, 0 AS w, 'Orders' AS word"
                  " UNION ALL SELECT DISTINCT Region, 0, 0, 0, Region FROM Orders"
                  " UNION ALL SELECT Region, 0, rowid, 0, Region FROM Orders"
                  " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                  " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region)"
                  " ORDER BY g, part, r, w");
    const std::vector<std::vector<std::string>> expected = {
        firstPage, {"Orders", data.rows("SELECT printf('%.2f', TOTAL(Amount)) FROM Orders").at(0)}};

    TestReport today;
    addSqliteTable(today.definition(), data, L"Orders");
    RDDatabaseFieldDefinition& region = today.column(L"Orders.Region");
    RDDatabaseFieldDefinition& amount = today.column(L"Orders.Amount");
    RDGroupAreaPair& grouped = today.addGroup(region);
    const auto at = [](std::int32_t left) { return TwipsRect{left, 0, left + 1440, 220}; };
    RDSection& pageHeader = today.section(AreaPairKind::page);
    today.place(RDTextObject::createTextObject(pageHeader, L"Orders"), pageHeader, at(0));
    today.placeField(today.section(AreaPairKind::group, true, 0),
                     today.fields().getGroupNameField(GroupNameKind::reportGroup, 0), at(0));
    today.placeField(today.detail(), region, at(0));
    today.placeField(today.detail(), amount, at(2000));
    today.placeField(today.section(AreaPairKind::group, false, 0), today.addSum(amount, &grouped), at(2000));
    RDSection& totals = today.section(AreaPairKind::report, false);
    today.placeField(totals, today.addSum(amount), at(2000));
    totals.getArea()->getOptions().newPageBefore = true;
    ASSERT_EQ(wordsByPage(*today.document), expected) << "made today";

    LegacyReport file = regionsReport({line({}, {{.reference = groupNameField(0)}})});
    file.sections[1].lines = {line({textRun(0, "Orders")})};
    TempFolder folder;
    const std::wstring path = folder.file(L"regions.rpt");
    const RefPtr<RDReportDocument> document = openedOnSqlite(file.records().bytes(), path, data);
    ASSERT_TRUE(document);
    EXPECT_EQ(wordsByPage(*document), expected);

    const std::wstring current = folder.file(L"current.rpt");
    ASSERT_OK(document->saveDocument(current, SaveKind::copy)) << errorChainText();
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
    EXPECT_EQ(wordsByPage(*reopened), expected);
}

/// An object format of the 80-byte edition: 3 decimal places at 12, negative amounts bracketed at 14, no leading zero
/// at 16, rounding to a thousandth (style code 10) at 21, no currency symbol at 23, thousands separator ' ' at 33 and
/// decimal separator '.' at 34; every other byte 0 but the width at 2.
Bytes bracketedThousandths()
{
    Bytes bytes;
    bytes.word(0).word(1440).zeros(8).word(3).word(3).word(0).word(0).byte(0).word(10).zeros(10);
    return bytes.byte(' ').byte('.').zeros(80 - 35);
}

TEST(LegacyReportExport, AFieldObjectWritesItsValuesInTheNumberFormatOfItsObjectFormat)
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = ordersReport(6, 8, "Amount");
    report.sections[2].lines = {line(
        {}, {{.reference = databaseField("Orders.Region")},
             {.left = 2000, .reference = databaseField("Orders.Amount"), .formatRecord = bracketedThousandths()}})};
    TempFolder folder;
    const std::wstring path = folder.file(L"formats.rpt");
    writeFileBytes(path, report.records().bytes());
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', -3), ('East', 0.75), ('West', -0.125);");
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path));
    ASSERT_OK(moveToSqlite(*document, data)) << errorChainText();
    EXPECT_EQ(separatedValues(*document, true),
              data.rows("SELECT Region || ',' || (CASE WHEN Amount < 0 THEN '(' ELSE '' END) ||"
                        " ltrim(printf('%.3f', abs(Amount)), '0') || (CASE WHEN Amount < 0 THEN ')' ELSE '' END)"
                        " FROM Orders ORDER BY rowid"));
}

/// The saved records of the regions report, from the orders: written in the reverse of their order, with a sort index
/// that gives them in it again; the amount first when it says so. The header's bytes hold nothing the report reads.
LegacySavedRecords savedOrders(SqliteFixture& data, bool amountFirst = false)
{
    const std::vector<std::string> regions = data.rows("SELECT Region FROM Orders ORDER BY rowid");
    const std::vector<std::string> amounts =
        data.rows("SELECT printf('%.17g', Amount * 100) FROM Orders ORDER BY rowid");
    const auto count = static_cast<std::uint32_t>(regions.size());
    LegacySavedRecords saved{.headerLength = savedHeaderLength, .recordSize = savedRecordSize, .recordCount = count};
    saved.records.zeros(savedHeaderLength);
    for (std::uint32_t physical = 0; physical < count; ++physical) {
        const std::uint32_t row = count - 1 - physical;
        const double hundredths = std::stod(amounts[row]);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &hundredths, sizeof bits);
        Bytes amount;
        amount.dword(static_cast<std::uint32_t>(bits)).dword(static_cast<std::uint32_t>(bits >> 32));
        saved.records.word(0x0003);
        if (amountFirst)
            saved.records.raw(amount.bytes()).fixedText(regions[row], savedRecordSize - regionAfterAmountOffset);
        else
            saved.records.fixedText(regions[row], amountOffset - regionOffset).raw(amount.bytes());
        saved.order.insert(saved.order.begin(), physical);
    }
    return saved;
}

TEST(LegacyReportExport, AVersion4ReportWithSavedRecordsExportsThemWithItsDatabaseGoneAndSavesThem)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', -20), ('East', 0.01);");
    LegacyReport report = regionsReport();
    report.saved = savedOrders(data);
    TempFolder folder;
    const std::wstring path = folder.file(L"saved.rpt");
    writeFileBytes(path, report.records().bytes());

    for (const bool runFirst : {true, false}) {
        SCOPED_TRACE(runFirst ? "run, then saved" : "saved right after opening");
        const std::wstring current = folder.file(runFirst ? L"run.rpt" : L"opened.rpt");
        {
            // Opening reads the saved records into the report's data source, as a current file's comes with its
            // own. The server that the report names is nowhere: the records come from the file.
            const RefPtr<RDReportDocument> document = RDReportDocument::create();
            ASSERT_OK(document->openDocument(path)) << errorChainText();
            EXPECT_TRUE(document->savedData().hasDataSources());
            EXPECT_FALSE(document->isModified());
            if (runFirst)
                expectTheOrdersOf(*document, data);
            ASSERT_OK(document->saveDocument(current)) << errorChainText();
        }
        // Saved, it is a current file whose saved data holds the same records, with the old file's gone.
        EXPECT_EQ(loadLegacyReportFile(*RDReportDocument::create(), current, false), FileError::notAnOldReport);
        clearCurrentError();
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(current)) << errorChainText();
        EXPECT_TRUE(reopened->getSaveDataWithReport());
        expectTheOrdersOf(*reopened, data);
    }
}

/// Each database slot of the report's records, as its field's name, its presence bit and its place.
std::vector<std::tuple<std::wstring, std::uint16_t, std::uint32_t>> databasePlaces(RDReportDocument& document)
{
    DSDataSourceBase* source = nullptr;
    EXPECT_OK(document.savedData().manager().getDataSourceAt(source, 0));
    const DSReportState* state = source ? source->getReportState() : nullptr;
    std::vector<std::tuple<std::wstring, std::uint16_t, std::uint32_t>> places;
    if (!state)
        return places;
    for (const DSFieldSlotItem* item : state->recordDatabaseView())
        places.emplace_back(item->getField()->getStoredName(), item->getIndex(), item->getByteOffset());
    places.emplace_back(L"length", 0, state->getCounts().databaseLength);
    return places;
}

// The saved records keep each value where the file put it, here the amount before the region, and the region's 8-bit
// text widens in its place: so read, they print as SQL gives the orders with the database gone, and again once saved
// as a current file and reopened.
TEST(LegacyReportExport, SavedRecordsReadInThePlacesOfTheFileWithTheirTextsWidenedPrintAsSqlGivesThem)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', -20), ('East', 0.01);");
    LegacyReport report = regionsReport({}, true);
    report.saved = savedOrders(data, true);
    TempFolder folder;
    const std::wstring path = folder.file(L"amount-first.rpt");
    writeFileBytes(path, report.records().bytes());
    // The amount at 2, the region at 10; the record's 30 bytes, the reader's 4, half the region's 40 bytes of 16-bit
    // text (its 20 bytes of 8-bit text), which it widens by, and a byte.
    const std::vector<std::tuple<std::wstring, std::uint16_t, std::uint32_t>> places{
        {L"Amount", 1, 2}, {L"Region", 0, 10}, {L"length", 0, 30 + 4 + 20 + 1}};

    const std::wstring current = folder.file(L"current.rpt");
    {
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(path)) << errorChainText();
        ASSERT_TRUE(document->savedData().manager().getLegacySavedRecords());
        EXPECT_EQ(databasePlaces(*document), places);
        expectTheOrdersOf(*document, data);
        ASSERT_OK(document->saveDocument(current)) << errorChainText();
    }
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_EQ(databasePlaces(*reopened), places);
    expectTheOrdersOf(*reopened, data);
}

TEST(LegacyReportExport, AVersion4ReportWithARecordSelectionPrintsTheSavedRecordsThatItKeepsWithItsDatabaseGone)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75), ('West', -20), ('East', 0.01), ('West', 0);");
    LegacyReport report = regionsReport();
    report.recordSelection = "{Orders.Amount} > 0";
    report.saved = savedOrders(data);
    // The selection, first of the report's own formulas, reads a field: it is no longer constant for the run.
    report.saved->constants.erase(report.saved->constants.begin());
    // What the report shows is judged by SQL over the orders that the selection keeps, asked before the table goes.
    data.execute("DELETE FROM Orders WHERE NOT (Amount > 0)");
    TempFolder folder;
    const std::wstring path = folder.file(L"selected.rpt");
    writeFileBytes(path, report.records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    ASSERT_TRUE(document->savedData().manager().getLegacySavedRecords());
    EXPECT_FALSE(document->isModified());
    expectTheOrdersOf(*document, data);

    // A narrower selection given since selects from the same saved records.
    RDReportDefinition& definition = *document->getReportDefinition();
    definition.setFormulaText(*definition.getRecordSelection(), L"{Orders.Amount} > 10", FormulaSyntax::zentyrScript);
    data.execute("DELETE FROM Orders WHERE NOT (Amount > 10)");
    expectTheOrdersOf(*document, data);
}

/// Orders of every sign, of which a selection keeps some.
constexpr char selectedOrdersSql[] = "CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                                     "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25),"
                                     " ('East', 100), ('South', 0.75), ('West', -20), ('East', 0.01), ('West', 0);";

/// The regions report over the orders of `database`, which it reaches, with the records of `saved` that its selection
/// "{Orders.Amount} > 0" kept.
LegacyReport reachableSelectedReport(SqliteFixture& saved, const SqliteFixture& database)
{
    LegacyReport report = regionsReport();
    report.database.tables.back().module = "pdsoledb.dll";
    report.database.tables.back().logon = legacyDatabase::Logon{"Active Data (ADO)", toUtf8(database.path())};
    report.recordSelection = "{Orders.Amount} > 0";
    report.saved = savedOrders(saved);
    // The selection, first of the report's own formulas, reads a field: it is no longer constant for the run.
    report.saved->constants.erase(report.saved->constants.begin());
    return report;
}

void reselect(RDReportDefinition& definition, const wchar_t* text)
{
    definition.setFormulaText(*definition.getRecordSelection(), text, FormulaSyntax::zentyrScript);
}

// The file's saved records are those that its selection kept. Where the database can be reached, another selection
// reads it again, and judging the figures by SQL over the database shows whether it was read.
TEST(LegacyReportExport, AnotherSelectionOfAVersion4ReportWithSavedRecordsReadsItsDatabaseWhereItCanBeReached)
{
    const std::string orders = selectedOrdersSql;
    // The records were saved from the orders that the selection kept; an order was added since.
    SqliteFixture saved(orders + "DELETE FROM Orders WHERE NOT (Amount > 0);");
    SqliteFixture database(orders + "INSERT INTO Orders VALUES ('South', 40);");
    LegacyReport report = reachableSelectedReport(saved, database);
    TempFolder folder;
    const std::wstring path = folder.file(L"reachable.rpt");
    writeFileBytes(path, report.records().bytes());

    /// The orders of the database that a selection keeps, for SQL to judge the report by.
    const auto judge = [&](const std::string& condition) {
        return std::make_unique<SqliteFixture>(orders + "INSERT INTO Orders VALUES ('South', 40);" +
                                               "DELETE FROM Orders WHERE NOT (" + condition + ");");
    };
    struct Case
    {
        const char* what;
        const wchar_t* selection;
        const char* condition;
        /// The report's state is made again between the new selection and the run, as a discard or a print job's
        /// release makes it.
        bool stateMadeAgain;
        /// The report is saved with its data as a current file and opened again before the new selection.
        bool savedAsCurrent = false;
    };
    for (const Case& each : {
             Case{"wider", L"{Orders.Amount} > -10", "Amount > -10", false},
             Case{"wider, the state made again", L"{Orders.Amount} > -10", "Amount > -10", true},
             Case{"wider, saved as a current file", L"{Orders.Amount} > -10", "Amount > -10", false, true},
             Case{"none", L"", "1", false},
             Case{"narrower", L"{Orders.Amount} > 10", "Amount > 10", false},
         }) {
        SCOPED_TRACE(each.what);
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(path)) << errorChainText();
        ASSERT_TRUE(document->savedData().manager().getLegacySavedRecords());
        // Opened, it shows its saved records: the order added since is not among them.
        expectTheOrdersOf(*document, saved);
        if (each.savedAsCurrent) {
            const std::wstring current = folder.file(L"current.rpt");
            ASSERT_OK(document->saveDocument(current)) << errorChainText();
            document = RDReportDocument::create();
            ASSERT_OK(document->openDocument(current)) << errorChainText();
            expectTheOrdersOf(*document, saved);
        }

        reselect(*document->getReportDefinition(), each.selection);
        if (each.stateMadeAgain)
            for (const std::unique_ptr<DSDataSet>& dataSet : document->savedData().manager().dataSets())
                dataSet->resetReportState();
        expectTheOrdersOf(*document, *judge(each.condition));
    }

    // With its server gone the saved records are all there is: a wider selection selects from them.
    report.database.tables.back().module = "pdsodbc.dll";
    report.database.tables.back().logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"};
    const std::wstring gone = folder.file(L"gone.rpt");
    writeFileBytes(gone, report.records().bytes());
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(gone)) << errorChainText();
    ScriptedUser user;
    reselect(*document->getReportDefinition(), L"{Orders.Amount} > -10");
    expectTheOrdersOf(*document, saved);
    // The user was asked once for the logon that reading the database again needs, and cancelled.
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    // A narrower selection keeps fewer of them; a wider one after it finds the others in the file again.
    reselect(*document->getReportDefinition(), L"{Orders.Amount} > 10");
    saved.execute("CREATE TABLE Kept AS SELECT * FROM Orders; DELETE FROM Orders WHERE NOT (Amount > 10);");
    expectTheOrdersOf(*document, saved);
    reselect(*document->getReportDefinition(), L"{Orders.Amount} > 1");
    saved.execute("DELETE FROM Orders; INSERT INTO Orders SELECT * FROM Kept WHERE Amount > 1;");
    expectTheOrdersOf(*document, saved);
}

// An older file holds no subreport. Making one in it refreshes the report's parameter entry, which drops the saved
// records: from then on the report reads its database. Another selection of the subreport then reads the subreport's
// orders again and not the report's, unless the report's own selection changed too. Orders added to the database
// after opening and after the first print show what read it, and when.
TEST(LegacyReportExport, ASubreportMadeInAnOlderFileReadsItsOwnOrdersAgainForAnotherSelection)
{
    const std::string orders = selectedOrdersSql;
    SqliteFixture saved(orders + "DELETE FROM Orders WHERE NOT (Amount > 0);");

    struct Case
    {
        const char* what;
        /// The main report's selection after the subreport's, or none to leave it.
        const wchar_t* mainSelection;
        /// The orders that the main report then prints, of those in the database.
        const char* mainCondition;
    };
    for (const Case& each : {
             Case{"the subreport's selection alone", nullptr, "Amount > 0"},
             Case{"the main report's selection too", L"{Orders.Amount} > -10", "Amount > -10"},
         }) {
        SCOPED_TRACE(each.what);
        SqliteFixture database(orders + "INSERT INTO Orders VALUES ('South', 40);");
        const LegacyReport report = reachableSelectedReport(saved, database);
        TempFolder folder;
        const std::wstring path = folder.file(L"older.rpt");
        writeFileBytes(path, report.records().bytes());
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(path)) << errorChainText();
        ASSERT_TRUE(document->savedData().manager().getLegacySavedRecords());

        RDReportDocument& sub = *document->addSubreportDocument();
        RDReportDefinition& subreport = *sub.getReportDefinition();
        ASSERT_OK(subreport.initialise());
        EXPECT_FALSE(document->savedData().manager().getLegacySavedRecords());
        ASSERT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Large");
        addSqliteTable(subreport, database, L"Orders");
        RDDatabaseFieldDefinition* amount = nullptr;
        ASSERT_OK(subreport.getFieldManager()->findDatabaseField(L"Orders.Amount", amount));
        reselect(subreport, L"{Orders.Amount} > 50");
        const FieldObjectStyle subStyle{getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field)};
        RDSection& subDetail = *subreport.getSection(AreaPairKind::detail, 0, 0, true);
        subreport.insertObject(std::make_unique<RDFieldObject>(&subDetail, *amount, subStyle), subDetail,
                               {0, 0, 1500, 240});
        RDReportDefinition& mainReport = *document->getReportDefinition();
        RDSection& header = *mainReport.getSection(AreaPairKind::report, 0, 0, true);
        LogicalFont* font = getNewObjectDefaultFont(*mainReport.getFontManager(), NewObjectFontKind::field);
        mainReport.insertObject(
            std::make_unique<RDSubreportObject>(&header, font, RGB(0, 0, 0), sub.getSubdocumentNumber()), header,
            {0, 0, 4000, 300});

        /// The separated values are the main report's details; the pages show the subreport's amounts of the
        /// database that `subCondition` keeps above the main report's orders; each as SQL gives them.
        const auto expectPrinted = [&](const char* subCondition, SqliteFixture& mainOrders) {
            EXPECT_EQ(separatedValues(*document, true), orderLines(mainOrders));
            std::vector<std::string> words = database.rows("SELECT printf('%.2f', Amount) FROM Orders WHERE " +
                                                           std::string(subCondition) + " ORDER BY rowid");
            std::ranges::copy(orderWords(mainOrders), std::back_inserter(words));
            EXPECT_EQ(printedWords(*document), words);
        };
        /// The orders of the database that `condition` keeps, before or after the order added after the first print.
        const auto judge = [&](bool withLaterOrder, const char* condition) {
            return std::make_unique<SqliteFixture>(orders + "INSERT INTO Orders VALUES ('South', 40);" +
                                                   (withLaterOrder ? "INSERT INTO Orders VALUES ('East', 55);" : "") +
                                                   "DELETE FROM Orders WHERE NOT (" + condition + ");");
        };
        expectPrinted("Amount > 50", *judge(false, "Amount > 0"));

        database.execute("INSERT INTO Orders VALUES ('East', 55);");
        reselect(subreport, L"{Orders.Amount} > 10");
        if (each.mainSelection)
            reselect(mainReport, each.mainSelection);
        // The main report shows the later order only where it read its database again.
        expectPrinted("Amount > 10", *judge(each.mainSelection != nullptr, each.mainCondition));
    }
}

TEST(LegacyReportExport, SavedRecordsAreDroppedWhenTheOptionSaysSoOrTheirColumnsDoNotFitARecord)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3);");
    using namespace legacyField;
    using namespace legacyLayout;
    struct Case
    {
        const char* what;
        bool dropOnOpening;
        /// Where the details' reference puts the amount in a record.
        std::uint16_t amountAt;
    };
    for (const Case& each : {
             Case{"kept", false, amountOffset},
             Case{"the option drops saved data on opening", true, amountOffset},
             Case{"the amount ends past the record", false, savedRecordSize - 4},
             Case{"the amount starts past the record", false, savedRecordSize},
         }) {
        SCOPED_TRACE(each.what);
        LegacyReport report = regionsReport();
        report.saved = savedOrders(data);
        report.sections[2].lines = {
            line({}, {{.reference = databaseField("Orders.Region", 0, regionOffset)},
                      {.left = 2000, .reference = databaseField("Orders.Amount", 1, each.amountAt)}})};
        TempFolder folder;
        const std::wstring path = folder.file(L"saved.rpt");
        writeFileBytes(path, report.records().bytes());
        getSavedDataOptions().discardSavedDataOnOpen = each.dropOnOpening;
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        const Status opened = document->openDocument(path);
        getSavedDataOptions().discardSavedDataOnOpen = false;
        ASSERT_OK(opened) << errorChainText();
        const bool kept = !each.dropOnOpening && each.amountAt == amountOffset;
        EXPECT_EQ(document->savedData().manager().getLegacySavedRecords() != nullptr, kept);
        EXPECT_EQ(document->getSaveDataWithReport(), kept);
    }
}

TEST(LegacyReportExport, AFormulaThatNoLongerCompilesDropsTheSavedRecordsButTheReportOpensAndRuns)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25);");
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = regionsReport();
    report.saved = savedOrders(data);
    // Beside the fields that the saved records hold, so that they would otherwise fit the report.
    report.formulas = {{.name = "Broken", .text = "{Orders.Amount} *"}};
    report.sections[2].lines = {line({}, {{.reference = databaseField("Orders.Region", 0, regionOffset)},
                                          {.left = 2000, .reference = databaseField("Orders.Amount", 1, amountOffset)},
                                          {.left = 4000, .reference = formulaField("Broken")}})};
    TempFolder folder;
    const std::wstring path = folder.file(L"broken.rpt");
    writeFileBytes(path, report.records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    EXPECT_FALSE(document->savedData().manager().getLegacySavedRecords());
    EXPECT_FALSE(document->getSaveDataWithReport());
    const auto* broken = document->getReportDefinition()->getFieldManager()->findFormulaField(L"Broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->getText(), L"{Orders.Amount} *");
}

TEST(LegacyReportExport, AConstantFormulaShowsTheValueThatTheRecordsWereSavedWith)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('East', 0.25);");
    using namespace legacyField;
    using namespace legacyLayout;
    // "Rate" is constant for the run: it would be 6, but the records were saved when it gave 7.
    const Formula rate{.name = "Rate", .text = "2 * 3"};
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "saved" : "saved as null");
        LegacySavedRecords saved = savedOrders(data);
        // After the report's own formulas, the rate's value: an 8-byte double in hundredths.
        const double hundredths = 700;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &hundredths, sizeof bits);
        saved.constants.push_back(
            {Bytes().dword(static_cast<std::uint32_t>(bits)).dword(static_cast<std::uint32_t>(bits >> 32)), present});
        LegacyReport report = regionsReport();
        report.formulas = {rate};
        report.sections[2].lines = {
            line({}, {{.reference = databaseField("Orders.Region", 0, regionOffset)},
                      {.left = 2000, .reference = databaseField("Orders.Amount", 1, amountOffset)},
                      {.left = 4000, .reference = formulaField("Rate")}})};
        report.saved = saved;
        TempFolder folder;
        const std::wstring path = folder.file(L"constant.rpt");
        writeFileBytes(path, report.records().bytes());

        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(path)) << errorChainText();
        ASSERT_TRUE(document->savedData().manager().getLegacySavedRecords());
        EXPECT_EQ(separatedValues(*document, true),
                  data.rows(std::string("SELECT Region || ',' || printf('%.2f', Amount) || ',") +
                            (present ? "7.00" : "") + "' FROM Orders ORDER BY Region, rowid"));
    }
}

TEST(LegacyReportExport, ATextConstantFormulaShowsItsTextBesideEveryOrderAndLargeAmountsTheirSeparators)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 1250.5), ('South', 3), ('East', 0.25);");
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = regionsReport();
    report.formulas = {{.name = "Label", .text = "\"Sold\" + \" in \" + \"2026\"", .valueType = 11, .valueLength = 20}};
    report.sections[2].lines = {line({}, {{.reference = databaseField("Orders.Region")},
                                          {.left = 2000, .reference = databaseField("Orders.Amount")},
                                          {.left = 4000, .reference = formulaField("Label")}})};
    TempFolder folder;
    const std::wstring path = folder.file(L"label.rpt");
    const RefPtr<RDReportDocument> document = openedOnSqlite(report.records().bytes(), path, data);
    ASSERT_TRUE(document);
    // Amounts of a thousand and more take the object format's thousands separator, and are quoted for it.
    EXPECT_EQ(separatedValues(*document, true),
              data.rows("SELECT Region || ',' || CASE WHEN Amount >= 1000"
                        " THEN '\"' || printf('%,d', CAST(Amount AS INTEGER)) || substr(printf('%.2f', Amount), -3)"
                        " || '\"' ELSE printf('%.2f', Amount) END || ',' || 'Sold' || ' in ' || '2026'"
                        " FROM Orders ORDER BY Region, rowid"));
}

TEST(LegacyReportExport, AFieldObjectWritesAmountsDatesAndBooleansInTheFormatsOfItsObjectFormat)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Due NUMERIC, Shipped DATE, Paid BOOLEAN);"
                       "INSERT INTO Orders VALUES ('North', 1250.5, '2026-03-05', 1), ('South', 3.25, '2026-11-20', 0),"
                       " ('East', 0.125, '2025-12-31', 1);");
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport report = ordersReport(7, 8, "Due");
    report.database.tables.back().fields.push_back({"Shipped", 9, 4});
    report.database.tables.back().fields.push_back({"Paid", 8, 2});
    const Bytes format = customisedObjectFormat();
    report.sections[2].lines = {
        line({}, {{.reference = databaseField("Orders.Region")},
                  {.left = 2000, .reference = databaseField("Orders.Due"), .formatRecord = format},
                  {.left = 4000, .width = 2400, .reference = databaseField("Orders.Shipped"), .formatRecord = format},
                  {.left = 6500, .reference = databaseField("Orders.Paid"), .formatRecord = format}})};
    TempFolder folder;
    const std::wstring path = folder.file(L"formats.rpt");
    const RefPtr<RDReportDocument> document = openedOnSqlite(report.records().bytes(), path, data);
    ASSERT_TRUE(document);

    // Amounts: three places, ' ' between thousands, ',' before the decimals, no leading zero, the symbol trailing;
    // quoted for the ','. Dates: the day, '.', the month's name, '/', the year of four digits. Booleans as they are.
    EXPECT_EQ(
        separatedValues(*document, true, true),
        data.rows("WITH months(n, name) AS (VALUES (1, 'January'), (2, 'February'), (3, 'March'),"
                  " (4, 'April'), (5, 'May'), (6, 'June'), (7, 'July'), (8, 'August'), (9, 'September'),"
                  " (10, 'October'), (11, 'November'), (12, 'December'))"
                  " SELECT Region || ',\"' || CASE WHEN CAST(Due AS INTEGER) = 0 THEN ''"
                  " ELSE replace(printf('%,d', CAST(Due AS INTEGER)), ',', ' ') END"
                  " || ',' || substr(printf('%.3f', Due), -3) || 'EUR\",'"
                  " || CAST(strftime('%d', Shipped) AS INTEGER) || '.' || name || '/' || strftime('%Y', Shipped)"
                  " || ',' || CASE WHEN Paid THEN 'True' ELSE 'False' END"
                  " FROM Orders JOIN months ON n = CAST(strftime('%m', Shipped) AS INTEGER) ORDER BY Orders.rowid"));

    // Separated values write Booleans as they are; the pages show them as the format says, Y or N.
    std::vector<std::string> booleans;
    for (const Page& page : exportPdfPages(*document))
        for (const Word& word : page)
            if (word.text == "Y" || word.text == "N" || word.text == "True" || word.text == "False")
                booleans.push_back(word.text);
    EXPECT_EQ(booleans, data.rows("SELECT CASE WHEN Paid THEN 'Y' ELSE 'N' END FROM Orders ORDER BY rowid"));
}

/// A report of version 4 whose saved records hold the region and the notes of each order of the table (regions of
/// at most 19 characters, the 8-bit length of their field): each record the presence bits, the region at 2 in 20
/// bytes, the position of the notes in the memo stream at 22; an empty note is not there at all. The memo stream: each
/// note's length, then its text and NUL.
LegacyReport notedOrdersReport(SqliteFixture& data)
{
    using namespace legacyField;
    using namespace legacyLayout;
    const std::vector<std::string> rows = data.rows("SELECT Region || '|' || Notes FROM Orders ORDER BY rowid");
    LegacySavedRecords saved{
        .headerLength = 0, .recordSize = 26, .recordCount = static_cast<std::uint32_t>(rows.size())};
    for (const std::string& row : rows) {
        const std::string region = row.substr(0, row.find('|'));
        const std::string notes = row.substr(row.find('|') + 1);
        saved.records.word(notes.empty() ? 0x0001 : 0x0003).fixedText(region, 20);
        saved.records.dword(static_cast<std::uint32_t>(saved.memos.size()));
        if (!notes.empty())
            saved.memos.dword(static_cast<std::uint32_t>(notes.size() + 1)).text(notes);
    }
    LegacyReport report = ordersReport(13, 0, "Notes");
    report.sections[2].lines = {line({}, {{.reference = databaseField("Orders.Region", 0, 2)},
                                          {.left = 2000, .reference = databaseField("Orders.Notes", 1, 22)}})};
    report.saved = saved;
    return report;
}

TEST(LegacyReportExport, TheMemosOfAVersion4ReportsSavedRecordsComeFromTheirOwnStream)
{
    SqliteFixture data("CREATE TABLE Orders(Region TEXT, Notes TEXT);"
                       "INSERT INTO Orders VALUES ('North', 'Paid in full.'), ('South', ''), ('East', 'x'),"
                       " ('West', 'Sent back; then paid.');");
    TempFolder folder;
    const std::wstring path = folder.file(L"memos.rpt");
    writeFileBytes(path, notedOrdersReport(data).records().bytes());

    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << errorChainText();
    EXPECT_EQ(separatedValues(*document, false), data.rows("SELECT Region || ',' || Notes FROM Orders ORDER BY rowid"));
}

// Regions of every length that their field holds (19 characters: 20 bytes of 8-bit text with its terminator) and
// notes short and long (past 255 and 512 characters), drawn at random: the saved records print as SQL gives the rows,
// with the database gone and after the first save; read again from their database, which has an order more, before
// and after the first save, they print what SQL gives there.
TEST(LegacyReportExport, RandomMemosOfAVersion4ReportsSavedRecordsPrintAsSqlGivesThem)
{
    std::mt19937 random(printedSeed(L"ZENTYR_VERSION4_SEED", "version 4 memos"));
    const auto text = [&](std::size_t longest, std::size_t shortest = 0) {
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-0123456789 ";
        std::string drawn(std::uniform_int_distribution<std::size_t>(shortest, longest)(random), 'x');
        // Spaces inside a text only: what a field prints at its ends is not what this compares.
        for (std::size_t c = 1; c + 1 < drawn.size(); ++c)
            drawn[c] = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        return drawn;
    };
    TempFolder folder;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SqliteFixture data("CREATE TABLE Orders(Region TEXT, Notes TEXT);");
        // A region that fills its field, then regions of any length.
        std::string rows = "INSERT INTO Orders VALUES ('" + text(19, 19) + "', '" + text(20) + "');";
        for (int row = std::uniform_int_distribution(0, 11)(random); row > 0; --row)
            rows += "INSERT INTO Orders VALUES ('" + text(19) + "', '" + text(random() % 2 ? 20 : 1200) + "');";
        data.execute(rows);
        const std::vector<std::string> expected = data.rows("SELECT Region || ',' || Notes FROM Orders ORDER BY rowid");
        const std::wstring path = folder.file(L"memos" + std::to_wstring(round) + L".rpt");
        writeFileBytes(path, notedOrdersReport(data).records().bytes());
        const std::wstring current = folder.file(L"current" + std::to_wstring(round) + L".rpt");
        {
            const RefPtr<RDReportDocument> document = RDReportDocument::create();
            ASSERT_OK(document->openDocument(path)) << errorChainText();
            EXPECT_EQ(separatedValues(*document, false), expected);
            ASSERT_OK(document->saveDocument(current)) << errorChainText();
        }
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(current)) << errorChainText();
        EXPECT_EQ(separatedValues(*reopened, false), expected);

        // The same report over the database itself, which has gained an order since the records were saved: it
        // prints its saved records until it reads the database again, also once saved as a current file.
        LegacyReport reaching = notedOrdersReport(data);
        reaching.database.tables.back().module = "pdsoledb.dll";
        reaching.database.tables.back().logon = legacyDatabase::Logon{"Active Data (ADO)", toUtf8(data.path())};
        const std::wstring reachingPath = folder.file(L"reaching" + std::to_wstring(round) + L".rpt");
        writeFileBytes(reachingPath, reaching.records().bytes());
        data.execute("INSERT INTO Orders VALUES ('" + text(19) + "', '" + text(20) + "');");
        const std::vector<std::string> now = data.rows("SELECT Region || ',' || Notes FROM Orders ORDER BY rowid");
        const std::wstring reachingCurrent = folder.file(L"reaching-current" + std::to_wstring(round) + L".rpt");
        {
            const RefPtr<RDReportDocument> document = RDReportDocument::create();
            ASSERT_OK(document->openDocument(reachingPath)) << errorChainText();
            EXPECT_EQ(separatedValues(*document, false), expected);
            ASSERT_OK(document->saveDocument(reachingCurrent)) << errorChainText();
            ASSERT_OK(document->savedData().manager().discardSavedData(true)) << errorChainText();
            document->discardSavedData(Subreports::include);
            EXPECT_EQ(separatedValues(*document, false), now);
        }
        const RefPtr<RDReportDocument> refreshed = RDReportDocument::create();
        ASSERT_OK(refreshed->openDocument(reachingCurrent)) << errorChainText();
        EXPECT_EQ(separatedValues(*refreshed, false), expected);
        ASSERT_OK(refreshed->savedData().manager().discardSavedData(true)) << errorChainText();
        refreshed->discardSavedData(Subreports::include);
        EXPECT_EQ(separatedValues(*refreshed, false), now);
    }
}

/// A cell of a grid held in cells that shows a text constant, as its headings do.
legacyLayout::FieldObject headingText(const char* words)
{
    return {.reference = legacyField::reference(0x1018, Bytes().text(words))};
}

TEST(LegacyReportExport, ACrossTabHeldInCellsGivesEveryCellSubtotalAndTotalThatSqlGives)
{
    using namespace legacyField;
    using namespace legacyLayout;
    using Cell = CellCrossTab::Cell;
    SqliteFixture data(
        "CREATE TABLE Orders(Region TEXT, Amount NUMERIC, Product TEXT);"
        "INSERT INTO Orders VALUES ('North', 12.5, 'Pens'), ('South', 3, 'Ink'), ('North', 7.25, 'Pens'),"
        " ('East', 100, 'Ink'), ('South', 0.75, 'Paper'), ('West', 1234.5, 'Pens'),"
        " ('North', 2, 'Paper');");
    // Regions across, products down, the sum of the amounts in every cell. The cells: the corner, the columns'
    // heading and the region; the product and two sums; the rows' heading and two sums.
    LegacyReport report = ordersReport(6, 8, "Amount");
    report.database.tables.back().fields.push_back({"Product", 11, 20});
    const TaggedRecords amountSum = summaryField(0, std::nullopt, databaseField("Orders.Amount"));
    const CellCrossTab grid{
        .details = {.kind = details, .lines = {line({}, {{.reference = databaseField("Orders.Region")}})}},
        .cells = {{Cell{}, Cell{headingText("Regions")},
                   Cell{FieldObject{.left = 1500, .reference = databaseField("Orders.Region")}}},
                  {Cell{FieldObject{.reference = databaseField("Orders.Product")}},
                   Cell{FieldObject{.left = 1500, .reference = amountSum}},
                   Cell{FieldObject{.left = 3000, .reference = amountSum}}},
                  {Cell{headingText("Products")}, Cell{FieldObject{.left = 1500, .reference = amountSum}},
                   Cell{FieldObject{.left = 3000, .reference = amountSum}}}},
        .columns = {{.field = databaseField("Orders.Region")}},
        .rows = {{.field = databaseField("Orders.Product")}}};
    report.sections[2] = {.replacement = grid.records()};
    TempFolder folder;
    const RefPtr<RDReportDocument> document = openedOnSqlite(report.records().bytes(), folder.file(L"grid.rpt"), data);
    ASSERT_TRUE(document);

    // The headings, then a line a product and the totals' line last: each cell SQL's sum of its region and product,
    // zero for none, the last field the product's sum and the last line the regions' and the grand total.
    const std::vector<std::string> regions = data.rows("SELECT DISTINCT Region FROM Orders ORDER BY Region");
    std::vector<std::string> products = data.rows("SELECT DISTINCT Product FROM Orders ORDER BY Product");
    products.emplace_back();
    std::vector<std::string> columns = regions;
    columns.emplace_back();
    const std::vector<std::string> lines = separatedValues(*document, false);
    ASSERT_EQ(lines.size(), 1 + products.size());
    std::string heading;
    for (const std::string& region : regions)
        heading += "," + region;
    EXPECT_EQ(lines[0], heading + ",Regions");
    // The pages print the same in reading order, a cell of no orders as zeros, with the thousands separator.
    std::vector<std::string> printed = regions;
    printed.emplace_back("Regions");
    const auto quoted = [](const std::string& value) { return "'" + value + "'"; };
    for (std::size_t row = 0; row < products.size(); ++row) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t comma; (comma = lines[1 + row].find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(lines[1 + row].substr(start, comma - start));
        fields.push_back(lines[1 + row].substr(start));
        ASSERT_EQ(fields.size(), 1 + columns.size()) << lines[1 + row];
        printed.push_back(products[row].empty() ? "Products" : products[row]);
        EXPECT_EQ(fields[0], printed.back());
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const std::string where = " WHERE " + (products[row].empty() ? "1" : "Product = " + quoted(products[row])) +
                                      " AND " + (columns[column].empty() ? "1" : "Region = " + quoted(columns[column]));
            const std::string sum =
                data.rows("SELECT CASE WHEN count(*) = 0 THEN 0 ELSE sum(Amount) END FROM Orders" + where).at(0);
            printed.push_back(data.rows("SELECT printf('%,d', CAST(s AS INTEGER)) || substr(printf('%.2f', s), -3)"
                                        " FROM (SELECT TOTAL(Amount) AS s FROM Orders" +
                                        where + ")")
                                  .at(0));
            const std::string& shown = fields[1 + column];
            if (sum.empty())
                EXPECT_EQ(shown, "") << where;
            else
                EXPECT_TRUE(!shown.empty() && std::fabs(std::stod(shown) - std::stod(sum)) < 1e-9)
                    << shown << " against " << sum << where;
        }
    }

    EXPECT_EQ(printedWords(*document), printed);
}

TEST(LegacyReportExport, ACrossTabHeldInCellsCountsInTwoRowGroupsAndKeepsItsFiguresSavedWithItsData)
{
    using namespace legacyField;
    using namespace legacyLayout;
    using Cell = CellCrossTab::Cell;
    SqliteFixture data(
        "CREATE TABLE Orders(Region TEXT, Amount NUMERIC, Product TEXT, Customer TEXT);"
        "INSERT INTO Orders VALUES ('North', 12.5, 'Pens', 'Ames'), ('South', 3, 'Ink', 'Bell'),"
        " ('North', 7.25, 'Pens', 'Ames'), ('East', 100, 'Ink', 'Ames'), ('South', 0.75, 'Paper', 'Cole'),"
        " ('West', 1234.5, 'Pens', 'Bell'), ('North', 2, 'Paper', 'Bell'), ('East', NULL, 'Pens', 'Cole');");
    // Regions across, last first; products and within them customers down; the count of the amounts in every cell.
    LegacyReport report = ordersReport(6, 8, "Amount");
    report.database.tables.back().fields.push_back({"Product", 11, 20});
    report.database.tables.back().fields.push_back({"Customer", 11, 20});
    const TaggedRecords amountCount = summaryField(6, std::nullopt, databaseField("Orders.Amount"));
    const auto count = [&](std::int16_t left) { return Cell{FieldObject{.left = left, .reference = amountCount}}; };
    const CellCrossTab grid{
        .details = {.kind = details, .lines = {line({}, {{.reference = databaseField("Orders.Region")}})}},
        .cells = {{Cell{}, Cell{headingText("Regions")}, Cell{FieldObject{.reference = databaseField("Orders.Region")}},
                   Cell{}},
                  {Cell{FieldObject{.reference = databaseField("Orders.Product")}},
                   Cell{FieldObject{.left = 1500, .reference = databaseField("Orders.Customer")}}, count(3000),
                   count(4500)},
                  {Cell{headingText("Customers")}, Cell{}, count(3000), count(4500)},
                  {Cell{headingText("Products")}, Cell{}, count(3000), count(4500)}},
        .columns = {{.field = databaseField("Orders.Region"), .direction = 1}},
        .rows = {{.field = databaseField("Orders.Product")}, {.field = databaseField("Orders.Customer")}}};
    report.sections[2] = {.replacement = grid.records()};
    TempFolder folder;
    const RefPtr<RDReportDocument> document = openedOnSqlite(report.records().bytes(), folder.file(L"grid.rpt"), data);
    ASSERT_TRUE(document);

    // Each product's customers, then the product's line, then the grand total's; in each a cell a region and the
    // total last: SQL's count, 0 where there are no orders, in the separated values as on the pages.
    const std::vector<std::string> regions = data.rows("SELECT DISTINCT Region FROM Orders ORDER BY Region DESC");
    std::vector<std::string> columns = regions;
    columns.emplace_back();
    struct GridLine
    {
        std::vector<std::string> labels;
        std::string where;
    };
    const auto quoted = [](const std::string& value) { return "'" + value + "'"; };
    std::vector<GridLine> gridLines;
    for (const std::string& product : data.rows("SELECT DISTINCT Product FROM Orders ORDER BY Product")) {
        const std::string ofProduct = "Product = " + quoted(product);
        std::string first = product;
        for (const std::string& customer :
             data.rows("SELECT DISTINCT Customer FROM Orders WHERE " + ofProduct + " ORDER BY Customer"))
            gridLines.push_back(
                {{std::exchange(first, ""), customer}, ofProduct + " AND Customer = " + quoted(customer)});
        gridLines.push_back({{"", "Customers"}, ofProduct});
    }
    gridLines.push_back({{"Products", ""}, "1"});
    std::string heading = ",";
    for (const std::string& region : regions)
        heading += "," + region;
    std::vector<std::string> expectedLines{heading + ",Regions"};
    std::vector<std::string> expectedWords = regions;
    expectedWords.emplace_back("Regions");
    for (const GridLine& gridLine : gridLines) {
        std::string expected = gridLine.labels[0] + "," + gridLine.labels[1];
        for (const std::string& label : gridLine.labels)
            if (!label.empty())
                expectedWords.push_back(label);
        for (const std::string& column : columns) {
            const std::string where =
                " WHERE " + gridLine.where + " AND " + (column.empty() ? "1" : "Region = " + quoted(column));
            expected += "," + data.rows("SELECT count(Amount) FROM Orders" + where).at(0);
            expectedWords.push_back(data.rows("SELECT count(Amount) FROM Orders" + where).at(0));
        }
        expectedLines.push_back(expected);
    }
    EXPECT_EQ(separatedValues(*document, false), expectedLines);
    EXPECT_EQ(printedWords(*document), expectedWords);

    // Saved with its data, it gives the same with its table gone.
    const std::wstring current = folder.file(L"current.rpt");
    document->setSaveDataWithReport(true);
    ASSERT_OK(document->saveDocument(current)) << errorChainText();
    ASSERT_OK(document->getReportDefinition()->getDatabaseDefinition()->closeConnections(false));
    document->closeDocument();
    data.execute("DROP TABLE Orders");
    releaseSharedQueryEngine();
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_EQ(separatedValues(*reopened, false), expectedLines);
    EXPECT_EQ(printedWords(*reopened), expectedWords);
}

/// The cells of a chart's grid as "category|value", the value with two decimals.
std::vector<std::string> chartCells(const DSGridValueBase& grid)
{
    std::vector<std::string> cells;
    for (std::int32_t category = 0; category < grid.getColumnCount(); ++category)
        for (std::int32_t series = 0; series < grid.getRowCount(); ++series)
            if (const double* number = grid.getNumberPointer(series, category, 0)) {
                char text[32] = {};
                std::snprintf(text, sizeof text, "%.2f", *number);
                cells.push_back(toUtf8(grid.getColumnLabel(category)) + "|" + text);
            }
    return cells;
}

/// The regions' report of version 4 with a bar chart of each region's sum in its report header, opened on `data`;
/// null when the chart library is missing.
RefPtr<RDReportDocument> regionsChartReport(const TempFolder& folder, const SqliteFixture& data)
{
    using namespace legacyField;
    DSChartInterface* charts = DSChartInterface::instance();
    if (!charts)
        return nullptr;
    const ChartGraph graph = charts->allocateGraph();
    std::vector<std::byte> image;
    EXPECT_TRUE(charts->setChartType(graph, ChartKind::bar, 1));
    // The graph file keeps its own look: this one names each bar in its legend.
    charts->showLegend(graph, 1);
    EXPECT_OK(charts->saveGraphToMemory(graph, image));
    charts->freeGraph(graph);
    LegacyReport report = regionsReport();
    report.sections[0].graphicObjects = {
        legacyLayout::Chart{.placement = {.rect = {0, 0, 5760, 2880}},
                            .chartType = 2,
                            .summary = summaryField(0, 2, databaseField("Orders.Amount")),
                            .graph = image,
                            .titles = {"Sales", "Quarterly", "", "", "", "Regions", "Dollars", ""}}
            .records()};
    return openedOnSqlite(report.records().bytes(), folder.file(L"chart.rpt"), data);
}

constexpr char regionOrdersSql[] = "CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                                   "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), "
                                   "('East', 100), ('South', 0.75);";

/// The regions' chart report over its orders.
struct RegionsChart
{
    TempFolder folder;
    SqliteFixture data{regionOrdersSql};
    RefPtr<RDReportDocument> document = regionsChartReport(folder, data);
};

TEST(LegacyReportExport, AVersion4ChartOfTheGroupsShowsAndPrintsTheSumsThatSqlGivesForEachRegion)
{
    RegionsChart report;
    ASSERT_TRUE(report.document) << "the chart library was not found, or the report did not open";
    SqliteFixture& data = report.data;
    const RefPtr<RDReportDocument>& document = report.document;
    const RDSection& header = *document->getReportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
    ASSERT_GT(header.getObjectCount(), 0u);
    auto* chart = dynamic_cast<RDChartObject*>(header.getObjectAt(0));
    ASSERT_TRUE(chart);

    DataSourceManager& manager = document->savedData().manager();
    DSDataSourceBase* base = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(document.get()), base));
    ASSERT_OK(manager.checkForDataSourceChanges(base, {}));
    auto* dataSource = objectCast<DSDataSource>(base);
    ASSERT_TRUE(dataSource);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false)) << errorChainText();
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    ASSERT_OK(window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    RefPtr<DSValueGrid> grid;
    ASSERT_OK(dataSource->getValueGrid(*window, *chart, grid)) << errorChainText();
    const auto* values = dynamic_cast<const DSGridValueBase*>(grid.get());
    ASSERT_TRUE(values);
    EXPECT_EQ(chartCells(*values),
              data.rows("SELECT Region || '|' || printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region"
                        " ORDER BY Region"));

    // On paper: the titles of its record, each region named by its orders' rows, along the chart's axis and in its
    // legend, and a value axis of whole steps from 0 that reaches the greatest total that SQL gives.
    const std::vector<std::string> words = printedWords(*document);
    for (const char* title : {"Sales", "Quarterly", "Regions", "Dollars"})
        EXPECT_EQ(std::ranges::count(words, title), 1) << title;
    for (const std::string& row : data.rows("SELECT Region || ',' || (COUNT(*) + 2) FROM Orders GROUP BY Region"))
        EXPECT_EQ(std::ranges::count(words, row.substr(0, row.find(','))), std::stoi(row.substr(row.find(',') + 1)))
            << row;
    std::vector<int> axis;
    for (const std::string& word : words)
        if (!word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; }))
            axis.push_back(std::stoi(word));
    ASSERT_GE(axis.size(), 2u);
    EXPECT_EQ(axis.front(), 0);
    const std::vector<std::string> greatest =
        data.rows("SELECT CAST(MAX(t) AS INTEGER) FROM (SELECT TOTAL(Amount) AS t FROM Orders GROUP BY Region)");
    ASSERT_EQ(greatest.size(), 1u);
    EXPECT_GE(axis.back(), std::stoi(greatest[0]));
    EXPECT_LT(axis.back() - axis[axis.size() - 2], std::stoi(greatest[0])) << "a step finer than the greatest total";
}

// The chart of the report header in a workbook of 8.0: one picture, the metafile that the engine gives drawn as a
// bitmap, at the first row, which the header holds alone, and the first column, where its left edge lies.
TEST(LegacyReportExport, AVersion4ChartIsAPictureOfTheWorkbook)
{
    RegionsChart report;
    ASSERT_TRUE(report.document) << "the chart library was not found, or the report did not open";
    const ExportExcelOptions options = excelReportDefaults();
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_xls", 9, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    EXPECT_EQ(workbookPictures(run.output), "pictures 1, images 1, at [[0, 0]]");
}

} // namespace
} // namespace zentyr
