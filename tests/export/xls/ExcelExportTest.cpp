// The spreadsheet module through the record road, judged by real readers (WorkbookJudge.h) against SQL.
#include "formats/field/RDFieldFormat.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/xls/ExcelDefaults.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

constexpr wchar_t module[] = L"ztxf_xls";

/// The defaults' block, for the calls that change none of them.
const ExportOptionBlock* defaults()
{
    static const ExportExcelOptions options = excelReportDefaults();
    return reinterpret_cast<const ExportOptionBlock*>(&options);
}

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
        amount = &report.placeField(report.detail(), report.column(L"items.amount"), {3000, 0, 4200, 220});
        sold = &report.placeField(report.detail(), report.column(L"items.sold"), {4400, 0, 5600, 220});
    }
    TestReport report;
    RDFieldObject* amount = nullptr;
    RDFieldObject* sold = nullptr;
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
        ASSERT_OK(run.run(*items.report.document, module, each.index, defaults())) << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, itemsQuery, each.headings), "same 6");
    }
}

// A picture beside each record's fields: from 8.0 on each record's row holds it once, its data stored once for all;
// the cells read back as before. The versions before 8.0 keep no pictures and read back as the table too.
TEST(ExcelExport, ThePicturesOfTheReportStandAtTheirRowsFrom8On)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    auto item = std::make_unique<RDOleItem>(*items.report.document);
    ASSERT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.png")));
    items.report.place(std::make_unique<RDOleObject>(&items.report.detail(), std::move(item)), items.report.detail(),
                       {6000, 0, 6720, 220});
    // The fields' left edges give columns 0 to 3, the last as wide as its field (4400 to 5600): the picture's left
    // edge at 6000 lies in the column after it.
    RecordExport biff8;
    ASSERT_OK(biff8.run(*items.report.document, module, 9, defaults())) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, biff8.output, itemsQuery), "same 6");
    EXPECT_EQ(workbookPictures(biff8.output),
              "pictures 6, images 1, at [[0, 4], [1, 4], [2, 4], [3, 4], [4, 4], [5, 4]]");
    RecordExport biff5;
    ASSERT_OK(biff5.run(*items.report.document, module, 5, defaults())) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, biff5.output, itemsQuery), "same 6");
}

/// The report's own texts are those of the separated values with the report's formats; LibreOffice shows the cells
/// of the workbook of each format `index` by the number formats that the module made of the same formats.
void expectCellsShownAsTheReportFormats(RDReportDocument& document, const SqliteFixture& data,
                                        std::initializer_list<std::uint32_t> indices)
{
    ExportSeparatedValuesOptions formats;
    formats.useReportNumberFormat = 1;
    formats.useReportDateFormat = 1;
    RecordExport texts;
    ASSERT_OK(texts.run(document, L"ztxf_sepv", 0, reinterpret_cast<ExportOptionBlock*>(&formats))) << errorChainText();
    std::string expected = texts.output;
    std::erase(expected, '\r');
    for (const std::uint32_t index : indices) {
        SCOPED_TRACE(index);
        RecordExport run;
        ASSERT_OK(run.run(document, module, index, defaults())) << errorChainText();
        std::string shown = judgeWorkbook(data, run.output, "", "[]", L"shown");
        std::erase(shown, '\r');
        EXPECT_EQ(shown, expected);
    }
}

TEST(ExcelExport, CellsShowTheirValuesAsTheReportFormatsThem)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    const auto compare = [&] { expectCellsShownAsTheReportFormats(*items.report.document, data, {0, 1, 2, 5, 9}); };
    compare();
    // Formats of the report's own: a floating currency symbol, three places without grouping and negatives in
    // brackets; the day, the month's name and the year, apart by texts of the user's.
    RDFieldFormat& amount = *items.amount->getFieldFormatOptions();
    amount.common().useSystemDefaults = false;
    amount.number().currencySymbolType = CurrencySymbolType::floating;
    amount.number().thousandsSeparators = false;
    amount.number().setPrecision(3);
    amount.number().negativeType = NegativeType::bracketed;
    RDFieldFormat& sold = *items.sold->getFieldFormatOptions();
    sold.common().useSystemDefaults = false;
    sold.date().windowsDefaultType = WindowsDateType::none;
    sold.date().dateOrder = DateOrder::dayMonthYear;
    sold.date().yearType = YearType::longYear;
    sold.date().monthType = MonthType::longName;
    sold.date().dayType = DayType::numeric;
    sold.date().firstSeparator = L" ";
    sold.date().secondSeparator = L", ";
    compare();
}

TEST(ExcelExport, DateTimesAndTimesShowAsTheReportFormatsThem)
{
    // Morning, afternoon, midnight and noon; the report's default forms, then a 24-hour clock with the time first.
    SqliteFixture data("CREATE TABLE items(id INTEGER, stamp DATETIME, noon TIME);"
                       "INSERT INTO items VALUES (1, '2023-05-01 19:38:41', '07:05:09'),"
                       "(2, '1999-12-31 00:00:00', '12:00:00'), (3, '2024-02-29 12:30:05', '23:59:59');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
    RDFieldObject& stamp = report.placeField(report.detail(), report.column(L"items.stamp"), {800, 0, 3800, 220});
    report.placeField(report.detail(), report.column(L"items.noon"), {4000, 0, 5600, 220});
    const auto compare = [&] { expectCellsShownAsTheReportFormats(*report.document, data, {9}); };
    compare();
    RDFieldFormat& format = *stamp.getFieldFormatOptions();
    format.common().useSystemDefaults = false;
    format.dateTime().order = DateTimeOrder::timeThenDate;
    format.dateTime().separator = L" on ";
    format.time().timeBase = TimeBase::twentyFourHour;
    compare();
}

TEST(ExcelExport, DatesBecomeTheReportsTextsWhenTheOptionsSaySo)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    ExportExcelOptions options = excelReportDefaults();
    options.convertDateToString = 1;
    RecordExport run;
    ASSERT_OK(run.run(*items.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
        << errorChainText();
    // The report's default date form is the year, month and day of two digits each.
    EXPECT_EQ(judgeWorkbook(data, run.output, "SELECT id, name, amount, substr(sold, 3) FROM items ORDER BY rowid",
                            "[]", L"xlrd"),
              "same 6");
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
    ASSERT_OK(run.run(*report.document, module, 9, defaults())) << errorChainText();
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
        ASSERT_OK(run.run(*report.document, module, index, defaults())) << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, "SELECT id FROM items ORDER BY rowid", "[]", L"xlrd"), "same 16385");
    }
    RecordExport single;
    EXPECT_FALSE(succeeded(single.run(*report.document, module, 2, defaults())));
    EXPECT_NE(errorChainText().find("16384"), std::string::npos) << errorChainText();
}

TEST(ExcelExport, AnOutputThatRefusesItsBytesFailsWithTheReason)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    RecordExport run;
    run.sink.refuseWrites = true;
    EXPECT_FALSE(succeeded(run.run(*items.report.document, module, 9, defaults())));
    EXPECT_NE(errorChainText().find("cannot be written"), std::string::npos) << errorChainText();
}

// Sales in three groups, the middle one of a single record; each group's header names it, its footer totals it, and
// the report's footer totals all.
const std::string salesSql = "CREATE TABLE items(id INTEGER, category TEXT, amount NUMERIC);"
                             "INSERT INTO items VALUES (1, 'b', 2.5), (2, 'a', 4), (3, 'b', 10), (4, 'c', -1.25),"
                             "(5, 'a', 0.5), (6, 'c', 3);";
// The report's rows: a group's name, its records' ids and amounts, its total; the grand total last.
const std::string salesQuery =
    "SELECT c1, c2 FROM ("
    " SELECT category AS k, 0 AS part, 0 AS r, category AS c1, NULL AS c2 FROM items GROUP BY category"
    " UNION ALL SELECT category, 1, rowid, id, amount FROM items"
    " UNION ALL SELECT category, 2, 0, NULL, SUM(amount) FROM items GROUP BY category"
    " UNION ALL SELECT '~', 3, 0, NULL, SUM(amount) FROM items) ORDER BY k, part, r";

struct SalesReport
{
    explicit SalesReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"items");
        RDDatabaseFieldDefinition& amount = report.column(L"items.amount");
        RDGroupAreaPair& group = report.addGroup(report.column(L"items.category"));
        name = &report.placeField(report.section(AreaPairKind::group, true, 0), report.column(L"items.category"),
                                  {0, 0, 1400, 220});
        report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 1400, 220});
        report.placeField(report.detail(), amount, {3000, 0, 4400, 220});
        footer = &report.section(AreaPairKind::group, false, 0);
        report.placeField(*footer, report.addSum(amount, &group), {3000, 0, 4400, 220});
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount), {3000, 0, 4400, 220});
    }
    TestReport report;
    RDFieldObject* name = nullptr;
    RDSection* footer = nullptr;
};

TEST(ExcelExport, AValueThatTheReportSuppressesAsARepeatOrAsZeroLeavesItsCellEmpty)
{
    // The text of the first record of group b repeats the last of group a: the report hides it across the group's
    // header, as it hides the amounts that are zero.
    SqliteFixture data("CREATE TABLE items(id INTEGER, category TEXT, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a', 'x', 0), (2, 'a', 'x', 5), (3, 'b', 'x', 0),"
                       "(4, 'b', 'y', 2.5), (5, 'b', 'y', 1);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.addGroup(report.column(L"items.category"));
    report.placeField(report.section(AreaPairKind::group, true, 0), report.column(L"items.category"),
                      {0, 0, 1400, 220});
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 1400, 220});
    RDFieldObject& name = report.placeField(report.detail(), report.column(L"items.name"), {1600, 0, 2800, 220});
    name.getFieldFormatOptions()->common().suppressIfDuplicated = true;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"items.amount"), {3000, 0, 4400, 220});
    amount.getFieldFormatOptions()->common().useSystemDefaults = false;
    amount.getFieldFormatOptions()->number().suppressIfZero = true;
    RecordExport run;
    ASSERT_OK(run.run(*report.document, module, 9, defaults())) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, run.output,
                            "SELECT c1, c2, c3 FROM ("
                            " SELECT category AS k, 0 AS r, category AS c1, NULL AS c2, NULL AS c3 FROM items"
                            " GROUP BY category"
                            " UNION ALL SELECT category, id, id,"
                            " CASE WHEN name = LAG(name) OVER (ORDER BY category, id) THEN NULL ELSE name END,"
                            " NULLIF(amount, 0) FROM items) ORDER BY k, r"),
              "same 7");
}

TEST(ExcelExport, GroupAndReportTotalsAreSumFormulasOverTheRowsThatTheyTotal)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    ExportExcelOptions options = excelReportDefaults();
    options.useWorksheetFunctions = 1;
    for (const std::uint32_t index : {3u, 9u}) {
        SCOPED_TRACE(index);
        RecordExport run;
        ASSERT_OK(run.run(*sales.report.document, module, index, reinterpret_cast<ExportOptionBlock*>(&options)))
            << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, salesQuery), "same 13");
        // Group a's rows are 2 and 3, b's 6 and 7, c's 10 and 11; the grand total adds up the three runs.
        EXPECT_EQ(judgeWorkbook(data, run.output, "", "[]", L"formulas"),
                  "a,\n2,4\n5,0.5\n,=SUM($B$2:$B$3)\nb,\n1,2.5\n3,10\n,=SUM($B$6:$B$7)\nc,\n4,-1.25\n6,3\n"
                  ",=SUM($B$10:$B$11)\n,\"=SUM($B$2:$B$3,$B$6:$B$7,$B$10:$B$11)\"\n");
    }
    // Without worksheet functions the totals are the server's figures.
    RecordExport plain;
    ASSERT_OK(plain.run(*sales.report.document, module, 9, defaults())) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, plain.output, "", "[]", L"formulas").find('='), std::string::npos);
}

// Details hidden for drill-down are left out of the sheet as the pages leave them out: the groups and totals are what
// is printed, and a total whose records are not on the sheet is its figure, not a SUM over no rows.
TEST(ExcelExport, DetailsHiddenForDrillDownLeaveTheGroupsAndTotalsAsPrinted)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    for (RDArea* area :
         {sales.report->getDetailArea()->getHeaderArea(), sales.report->getDetailArea()->getFooterArea()})
        area->getOptions().showArea = false;
    for (const std::uint16_t functions : {0, 1}) {
        SCOPED_TRACE(functions);
        ExportExcelOptions options = excelReportDefaults();
        options.useWorksheetFunctions = functions;
        RecordExport run;
        ASSERT_OK(run.run(*sales.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
            << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output,
                                "SELECT c1, c2 FROM ("
                                " SELECT category AS k, 0 AS part, category AS c1, NULL AS c2 FROM items"
                                " GROUP BY category"
                                " UNION ALL SELECT category, 2, NULL, SUM(amount) FROM items GROUP BY category"
                                " UNION ALL SELECT '~', 3, NULL, SUM(amount) FROM items) ORDER BY k, part"),
                  "same 7");
        EXPECT_EQ(judgeWorkbook(data, run.output, "", "[]", L"formulas").find('='), std::string::npos);
    }
}

TEST(ExcelExport, APageBreakOfTheReportIsOneOfTheSheetAndThePageRangeCountsTheirPages)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    sales.footer->getSectionOptions().newPageAfter = true;
    ExportExcelOptions options = excelReportDefaults();
    RecordExport run;
    ASSERT_OK(run.run(*sales.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
        << errorChainText();
    // A break above the first rows of groups b and c, and of the report's total, which the last group's page break
    // puts on a page of its own; every column of the constant width.
    EXPECT_EQ(judgeWorkbook(data, run.output, "", "[]", L"layout"),
              R"({"breaks": [[4, 8, 12]], "widths": [[1616, 1616]]})");

    // The second page alone: group b, without breaks when the options drop them; columns as wide as the grid of
    // the details' left edges and the last object's width give.
    options.exportAllPages = 0;
    options.firstPageNumber = 2;
    options.lastPageNumber = 2;
    options.pageBreaks = 0;
    options.useConstantColumnWidth = 0;
    RecordExport second;
    ASSERT_OK(second.run(*sales.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
        << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, second.output,
                            "SELECT c1, c2 FROM (SELECT 0 AS part, 0 AS r, 'b' AS c1, NULL AS c2"
                            " UNION ALL SELECT 1, rowid, id, amount FROM items WHERE category = 'b'"
                            " UNION ALL SELECT 2, 0, NULL, SUM(amount) FROM items WHERE category = 'b')"
                            " ORDER BY part, r"),
              "same 4");
    EXPECT_EQ(judgeWorkbook(data, second.output, "", "[]", L"layout"), R"({"breaks": [[]], "widths": [[6736, 3143]]})");
}

// A report without a forced break still has pages: as many records as the page's body holds below a page header,
// which the printed pages (the PDF, read back by poppler) show. A range of them exports the same records, and a
// range that the report never reaches fails rather than give an empty workbook.
TEST(ExcelExport, ThePageRangeTakesThePagesThatTheReportPaginatesWithoutForcedBreaks)
{
    SqliteFixture data("CREATE TABLE numbers(n INTEGER);"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 70)"
                       " INSERT INTO numbers SELECT i FROM k;");
    TestReport report;
    addSqliteTable(report.definition(), data, L"numbers");
    report.definition().setPageMargins({720, 720, 720, 720});
    RDSection& pageHeader = report.section(AreaPairKind::page, true);
    report.place(RDTextObject::createTextObject(pageHeader, L"Numbers"), pageHeader, {0, 0, 1400, 220});
    report.placeField(report.detail(), report.column(L"numbers.n"), {0, 0, 1400, 220});
    report.detail().setHeight(600);

    // The numbers of each printed page, from 1.
    std::vector<std::vector<std::string>> printed;
    for (const Page& page : exportPdfPages(*report.document)) {
        printed.emplace_back();
        for (const Word& word : page)
            if (word.text != "Numbers")
                printed.back().push_back(word.text);
    }
    ASSERT_GE(printed.size(), 3u);

    ExportExcelOptions options = excelReportDefaults();
    options.exportAllPages = 0;
    options.firstPageNumber = 2;
    options.lastPageNumber = 3;
    options.exportPageAreaPair = 0;
    RecordExport range;
    ASSERT_OK(range.run(*report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
        << errorChainText();
    std::string numbers;
    for (std::size_t page = 1; page <= 2; ++page)
        for (const std::string& number : printed[page])
            numbers += (numbers.empty() ? "" : ", ") + number;
    EXPECT_EQ(judgeWorkbook(data, range.output, "SELECT n FROM numbers WHERE n IN (" + numbers + ") ORDER BY n"),
              "same " + std::to_string(printed[1].size() + printed[2].size()));

    options.firstPageNumber = static_cast<std::uint16_t>(printed.size() + 1);
    options.lastPageNumber = 0;
    RecordExport beyond;
    EXPECT_FALSE(succeeded(beyond.run(*report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options))));
    EXPECT_NE(errorChainText().find("pages from " + std::to_string(printed.size() + 1)), std::string::npos)
        << errorChainText();
}

TEST(ExcelExport, ThePageHeaderAndFooterComeOnceOrAroundEveryPage)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    sales.footer->getSectionOptions().newPageAfter = true;
    RDSection& header = sales.report.section(AreaPairKind::page, true);
    RDSection& footer = sales.report.section(AreaPairKind::page, false);
    sales.report.place(RDTextObject::createTextObject(header, L"Sales"), header, {0, 0, 1400, 220});
    sales.report.place(RDTextObject::createTextObject(footer, L"End"), footer, {0, 0, 1400, 220});
    const auto rowsWith = [&](std::uint16_t use) {
        ExportExcelOptions options = excelReportDefaults();
        options.exportPageAreaPair = use;
        RecordExport run;
        EXPECT_OK(run.run(*sales.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
            << errorChainText();
        return judgeWorkbook(data, run.output, "", "[]", L"formulas");
    };
    const std::string a = "a,\n2,4\n5,0.5\n,4.5\n", b = "b,\n1,2.5\n3,10\n,12.5\n", c = "c,\n4,-1.25\n6,3\n,1.75\n";
    const std::string total = ",18.75\n";
    EXPECT_EQ(rowsWith(0), a + b + c + total);
    EXPECT_EQ(rowsWith(1), "Sales,\n" + a + b + c + total + "End,\n");
    // Each page ends at a group's page break: its footer, then the next page's header.
    const std::string page = "End,\nSales,\n";
    EXPECT_EQ(rowsWith(2), "Sales,\n" + a + page + b + page + c + page + total + "End,\n");
}

TEST(ExcelExport, ColumnsComeFromTheNamedAreaOrFromEveryAreaWithColumnAlignment)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    // The group's name stands between the details' two columns.
    sales.name->setLeft(1500);
    const auto rowsWith = [&](bool alignment, std::uint16_t area) {
        ExportExcelOptions options = excelReportDefaults();
        options.maintainColumnAlignment = alignment ? 1 : 0;
        options.areaType = area;
        RecordExport run;
        EXPECT_OK(run.run(*sales.report.document, module, 9, reinterpret_cast<ExportOptionBlock*>(&options)))
            << errorChainText();
        return judgeWorkbook(data, run.output, "", "[]", L"formulas");
    };
    // The rows of the first group, its name to its total.
    const auto firstRows = [](const std::string& rows) {
        std::size_t end = 0;
        for (int line = 0; line < 4 && end != std::string::npos; ++line)
            end = rows.find('\n', end + (line > 0 ? 1 : 0));
        return rows.substr(0, end == std::string::npos ? end : end + 1);
    };
    // The details' edges: the name goes into the first column, the nearest edge on its left.
    EXPECT_EQ(firstRows(rowsWith(false, 4)), "a,\n2,4\n5,0.5\n,4.5\n");
    // Every area's edges: a column of its own between the others.
    EXPECT_EQ(firstRows(rowsWith(true, 4)), ",a,\n2,,4\n5,,0.5\n,,4.5\n");
    // The group header's one edge: every object stands in the first column or, where a row's first is taken, the
    // next.
    EXPECT_EQ(firstRows(rowsWith(false, 3)), "a,\n2,4\n5,0.5\n4.5,\n");
}

TEST(ExcelExport, TheTabularFormRepeatsEachGroupsValuesInTheRowsOfItsRecords)
{
    SqliteFixture data(salesSql);
    SalesReport sales(data);
    for (const std::uint32_t index : {4u, 8u}) {
        SCOPED_TRACE(index);
        RecordExport run;
        ASSERT_OK(run.run(*sales.report.document, module, index, defaults())) << errorChainText();
        EXPECT_EQ(judgeWorkbook(data, run.output, "SELECT category, id, amount FROM items ORDER BY category, rowid",
                                R"(["category", "id", "amount"])"),
                  "same 6");
    }
    // The data-only form has the details alone.
    RecordExport dataOnly;
    ASSERT_OK(dataOnly.run(*sales.report.document, module, 10, defaults())) << errorChainText();
    EXPECT_EQ(judgeWorkbook(data, dataOnly.output, "SELECT id, amount FROM items ORDER BY category, rowid",
                            R"(["id", "amount"])"),
              "same 6");
}

} // namespace
} // namespace zentyr::test
