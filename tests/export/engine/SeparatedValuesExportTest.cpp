#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UnixShell.h"

#include <fstream>
#include <optional>

namespace zentyr::test {
namespace {

// Values that a separated-values file must carry through: separators, quotes, line breaks, text beyond ASCII and
// beyond the basic plane, an empty text and no value at all.
const std::string itemsSql =
    "CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
    "INSERT INTO items VALUES (1, 'plain', 12.5), (2, 'comma, inside', -3.25), (3, 'say \"hi\"', 0),"
    "(4, 'two' || char(13) || char(10) || 'lines', 1000000.75), (5, 'Grüße aus Köln €', 7),"
    "(6, '日本語 😀', NULL), (7, '', 2.5), (8, NULL, 99.99), (9, 'tab' || char(9) || 'in', 1),"
    "(10, 'only' || char(10) || 'feed;semi', 0.01);";

/// A report of the items, one line of id, name and amount a record.
struct ItemsReport
{
    explicit ItemsReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"items");
        report.placeField(report.detail(), report.column(L"items.amount"), {3000, 0, 4200, 220});
        report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 600, 220});
        report.placeField(report.detail(), report.column(L"items.name"), {800, 0, 2800, 220});
    }

    TestReport report;
};

// Python's csv module reads the file back, with the dialect's separator and quote, and compares every row with the
// table read by Python's own SQLite: the judge shares no code with the export.
const char judgeScript[] = R"(import csv, sqlite3, sys
path, database, separator, quote, out = sys.argv[1:6]
rows = list(csv.reader(open(path, newline='', encoding='utf-8'), delimiter=separator, quotechar=quote))
table = sqlite3.connect(database).execute('SELECT id, name, amount FROM items ORDER BY rowid').fetchall()
problems = []
if len(rows) != len(table):
    problems.append('rows %d, table %d' % (len(rows), len(table)))
for row, (id, name, amount) in zip(rows, table):
    expected = [str(id), '' if name is None else name, amount]
    if len(row) != 3 or row[0] != expected[0] or row[1] != expected[1]:
        problems.append('row %r, expected %r' % (row, expected))
    elif (amount is None) != (row[2] == '') or (amount is not None and abs(float(row[2]) - amount) > 1e-9):
        problems.append('amount %r, expected %r' % (row[2], amount))
open(out, 'w', encoding='utf-8').write('\n'.join(problems) if problems else 'same %d' % len(rows))
)";

/// What the judge says of `csvBytes`, exported from `data`.
std::string judge(const SqliteFixture& data, const std::string& csvBytes, char separator, char quote)
{
    const UnixScratch scratch(L"zentyr-sepv-test");
    std::ofstream(scratch.drivePath(L"made.csv").c_str(), std::ios::binary) << csvBytes;
    std::ofstream(scratch.drivePath(L"judge.py").c_str(), std::ios::binary) << judgeScript;
    EXPECT_TRUE(CopyFileW(data.path().c_str(), scratch.drivePath(L"data.db").c_str(), FALSE));
    const std::wstring sep = separator == '\t' ? L"'\t'" : L"'" + std::wstring(1, separator) + L"'";
    const std::wstring quoted = quote == '"' ? L"'\\\"'" : L"\\\"" + std::wstring(1, quote) + L"\\\"";
    const bool ran =
        runShell(L"python3 " + scratch.hostPath(L"judge.py") + L" " + scratch.hostPath(L"made.csv") + L" " +
                     scratch.hostPath(L"data.db") + L" " + sep + L" " + quoted + L" " + scratch.hostPath(L"judge.out"),
                 scratch.hostPath(L"judge.done"));
    return ran ? fileText(scratch.drivePath(L"judge.out")) : "the judge did not run";
}

TEST(SeparatedValuesExport, RowsParseBackToTheTableThroughEveryDialect)
{
    SqliteFixture data(itemsSql);
    ItemsReport items(data);
    ExportSeparatedValuesOptions semicolons;
    semicolons.fieldDelimiter = L";";
    semicolons.stringDelimiter = L'\'';
    struct Case
    {
        std::uint32_t format;
        const ExportSeparatedValuesOptions* options;
        char separator;
        char quote;
    };
    for (const Case& each :
         {Case{0, nullptr, ',', '"'}, Case{1, nullptr, '\t', '"'}, Case{2, &semicolons, ';', '\''}}) {
        SCOPED_TRACE(each.format);
        RecordExport run;
        ASSERT_OK(run.run(*items.report.document, L"ztxf_sepv", each.format,
                          reinterpret_cast<const ExportOptionBlock*>(each.options)))
            << errorChainText();
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exported, 10u);
        EXPECT_EQ(judge(data, run.output, each.separator, each.quote), "same 10") << run.output;
    }
}

TEST(SeparatedValuesExport, QuotesOnlyWhatNeedsItAndEndsEveryRowWithCrLf)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a,b', 2), (2, 'say \"x\"', NULL), (3, 'plain', 1.5);");
    ItemsReport items(data);
    RecordExport run;
    ASSERT_OK(run.run(*items.report.document, L"ztxf_sepv", 0));
    EXPECT_EQ(run.output, "1,\"a,b\",2\r\n2,\"say \"\"x\"\"\",\r\n3,plain,1.5\r\n");
}

TEST(SeparatedValuesExport, ASeparatorBeyondAsciiIsFoundInTheValues)
{
    SqliteFixture data(
        "CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
        "INSERT INTO items VALUES (1, 'a\u00a6b', 2), (2, 'say \"\u00a6\"', NULL), (3, 'plain\u00bb', 1.5);");
    ItemsReport items(data);
    ExportSeparatedValuesOptions brokenBars;
    brokenBars.fieldDelimiter = L"\u00a6";
    RecordExport run;
    ASSERT_OK(
        run.run(*items.report.document, L"ztxf_sepv", 2, reinterpret_cast<const ExportOptionBlock*>(&brokenBars)));
    EXPECT_EQ(run.output, "1\u00a6\"a\u00a6b\"\u00a62\r\n"
                          "2\u00a6\"say \"\"\u00a6\"\"\"\u00a6\r\n"
                          "3\u00a6plain\u00bb\u00a61.5\r\n");
}

TEST(SeparatedValuesExport, SeparatorsAndQuotesBeyondTheBasicPlaneAreWrittenAsTheirCharacters)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a\u00abb', 2), (2, 'x\U0001F600y', NULL), (3, 'plain', 1.5);");
    ItemsReport items(data);
    struct Case
    {
        const wchar_t* separator;
        wchar_t quote;
        std::string expected;
    };
    // A separator of a surrogate pair, with a quote beyond ASCII that a text doubles; and a separator of a lone
    // surrogate, which is no character and is written as the replacement character.
    for (const Case& each : {Case{L"\U0001F600", L'\u00ab',
                                  "1\U0001F600\u00aba\u00ab\u00abb\u00ab\U0001F6002\r\n"
                                  "2\U0001F600\u00abx\U0001F600y\u00ab\U0001F600\r\n"
                                  "3\U0001F600\u00abplain\u00ab\U0001F6001.5\r\n"},
                             Case{L"\xD83D", L'\'',
                                  "1\uFFFD'a\u00abb'\uFFFD2\r\n"
                                  "2\uFFFD'x\U0001F600y'\uFFFD\r\n"
                                  "3\uFFFD'plain'\uFFFD1.5\r\n"}}) {
        ExportSeparatedValuesOptions options;
        options.fieldDelimiter = each.separator;
        options.stringDelimiter = each.quote;
        RecordExport run;
        ASSERT_OK(
            run.run(*items.report.document, L"ztxf_sepv", 2, reinterpret_cast<const ExportOptionBlock*>(&options)));
        EXPECT_EQ(run.output, each.expected);
    }
}

TEST(SeparatedValuesExport, NumbersAreWrittenInFullAsSqlWritesThem)
{
    // Shortest forms would give "1e+06" and "8e+07"; a reader of the file wants the digits, and the number as it
    // shows: 2473.5102, not the binary digits of its hundredths over 100 (2473.5101999999997), and no more digits
    // than a double holds: an average of three, 0.1 + 0.2 and a large amount to fifteen, as SQL writes them.
    SqliteFixture data("CREATE TABLE items(id INTEGER, amount NUMERIC);"
                       "INSERT INTO items VALUES (1000000, 25000000), (80000000, 1234567.5), (1000000000000, -3e9),"
                       "(7, 0.5), (-120000, 1e15), (9, 2473.5102), (10, -0.07), (11, 0.1), (12, 123456.789),"
                       "(13, 10865.0836), (14, -6997.4681), (15, 96887.7627), (16, 0.05), (17, -1234.5),"
                       "(18, 4503599627370.49), (19, -0.9), (20, 700.01), (21, 9.11421810815720335),"
                       "(22, 0.1 + 0.2), (23, (1.0 + 2 + 2) / 3), (24, -2.0 / 3), (25, 9876543210987.65),"
                       "(26, 0.000123456789012345678), (27, 1234567.891 / 7);");
    TestReport report;
    startWithItemIds(report, data);
    report.placeField(report.detail(), report.column(L"items.amount"), {800, 0, 2800, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    std::string expected;
    for (const std::string& row : data.rows("SELECT id || ',' || amount FROM items ORDER BY rowid"))
        expected += row + "\r\n";
    EXPECT_EQ(run.output, expected);
}

TEST(SeparatedValuesExport, DatesAndTimesAreWrittenAsSqlWritesThem)
{
    // The first and last years of four digits, a leap day, the first and last second of a day, and no value.
    SqliteFixture data("CREATE TABLE items(id INTEGER, sold DATE, stamp DATETIME);"
                       "INSERT INTO items VALUES (1, '2024-02-29', '2024-02-29 00:00:00'),"
                       "(2, '1601-01-01', '1999-12-31 23:59:59'), (3, '9999-12-31', '2000-01-01 12:05:09'),"
                       "(4, '1900-03-01', NULL), (5, NULL, '1970-01-01 00:00:01');");
    TestReport report;
    startWithItemIds(report, data);
    report.placeField(report.detail(), report.column(L"items.sold"), {800, 0, 2000, 220});
    report.placeField(report.detail(), report.column(L"items.stamp"), {2200, 0, 4800, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    std::string expected;
    for (const std::string& row :
         data.rows("SELECT id || ',' || COALESCE(sold, '') || ',' || COALESCE(stamp, '') FROM items ORDER BY rowid"))
        expected += row + "\r\n";
    EXPECT_EQ(run.output, expected);
}

// A separator that numbers, dates and times are written with (the point, the minus, the colon, the space, a digit)
// is found in those values as in texts: each value that holds it is quoted.
TEST(SeparatedValuesExport, ASeparatorThatNumbersAndDatesHoldQuotesThoseValues)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, amount NUMERIC, stamp DATETIME);"
                       "INSERT INTO items VALUES (1, 2.5, '2024-02-29 10:05:09'), (2, -3, NULL), (3, 7, '1999-12-31 "
                       "00:00:00');");
    TestReport report;
    startWithItemIds(report, data);
    report.placeField(report.detail(), report.column(L"items.amount"), {800, 0, 2800, 220});
    report.placeField(report.detail(), report.column(L"items.stamp"), {3000, 0, 5800, 220});
    struct Case
    {
        const wchar_t* separator;
        const char* expected;
    };
    const Case cases[] = {
        {L".", "1.\"2.5\".2024-02-29 10:05:09\r\n2.-3.\r\n3.7.1999-12-31 00:00:00\r\n"},
        {L"-", "1-2.5-\"2024-02-29 10:05:09\"\r\n2-\"-3\"-\r\n3-7-\"1999-12-31 00:00:00\"\r\n"},
        {L":", "1:2.5:\"2024-02-29 10:05:09\"\r\n2:-3:\r\n3:7:\"1999-12-31 00:00:00\"\r\n"},
        {L" ", "1 2.5 \"2024-02-29 10:05:09\"\r\n2 -3 \r\n3 7 \"1999-12-31 00:00:00\"\r\n"},
        {L"9", "192.59\"2024-02-29 10:05:09\"\r\n29-39\r\n3979\"1999-12-31 00:00:00\"\r\n"},
        {L"|", "1|2.5|2024-02-29 10:05:09\r\n2|-3|\r\n3|7|1999-12-31 00:00:00\r\n"},
    };
    for (const Case& each : cases) {
        ExportSeparatedValuesOptions options;
        options.fieldDelimiter = each.separator;
        RecordExport run;
        ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 2, reinterpret_cast<const ExportOptionBlock*>(&options)))
            << errorChainText();
        EXPECT_EQ(run.output, each.expected) << static_cast<char>(each.separator[0]);
    }
}

TEST(SeparatedValuesExport, ThePageCountOfSeparatedValuesIsOnePageOfOne)
{
    // The server, walking the records, knows no page count: it would give 4294967295 and "Page 1".
    SqliteFixture data("CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (1), (2);");
    TestReport report;
    startWithItemIds(report, data);
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    RDSpecialVarFieldDefinition* pageCount = nullptr;
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::totalPageCount, pageCount));
    report.placeField(report.detail(), *pageNofM, {800, 0, 2000, 220});
    report.placeField(report.detail(), *pageCount, {2200, 0, 3000, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(run.output, "1,Page 1 of 1,1\r\n2,Page 1 of 1,1\r\n");
}

// The page's numbers reach the records only where the report uses one of their fields: each of them alone, and a
// formula computed while printing that reads the page number, still has its value in every row. The page number is
// the module's, which has no pages (0); the count and "Page N of M" are the engine's one page of one.
TEST(SeparatedValuesExport, EachOfThePagesNumbersAloneHasItsValueInEveryRow)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (1), (2), (3);");
    const struct
    {
        std::optional<SpecialVarType> special;
        const wchar_t* formula;
        const char* expected;
    } cases[] = {
        {SpecialVarType::pageNumber, nullptr, "1,0\r\n2,0\r\n3,0\r\n"},
        {SpecialVarType::totalPageCount, nullptr, "1,1\r\n2,1\r\n3,1\r\n"},
        {SpecialVarType::pageNofM, nullptr, "1,Page 1 of 1\r\n2,Page 1 of 1\r\n3,Page 1 of 1\r\n"},
        {std::nullopt, L"WhilePrintingRecords; PageNumber + 10 * {items.id}", "1,10\r\n2,20\r\n3,30\r\n"},
    };
    for (const auto& each : cases) {
        TestReport report;
        startWithItemIds(report, data);
        if (each.special) {
            RDSpecialVarFieldDefinition* field = nullptr;
            ASSERT_OK(report.fields().getSpecialVarField(*each.special, field));
            report.placeField(report.detail(), *field, {800, 0, 2800, 220});
        } else {
            report.placeField(report.detail(), report.addFormula(L"Paged", each.formula), {800, 0, 1600, 220});
        }
        RecordExport run;
        ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
        EXPECT_EQ(run.output, each.expected) << each.expected;
    }
}

TEST(SeparatedValuesExport, AFormulaComputedWhilePrintingHasItsValueInEveryRow)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a', 2.5), (2, 'b', 4), (3, 'c', NULL);");
    TestReport report;
    startWithItemIds(report, data);
    report.placeField(report.detail(), report.addFormula(L"Double", L"{items.id} * 2"), {800, 0, 1600, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(run.output, "1,2\r\n2,4\r\n3,6\r\n");
}

// A section's condition formula runs as often at each record whichever of the section's options it decides: one
// that decides only a new page after the section runs at every question of the section's format, as Suppress's does.
TEST(SeparatedValuesExport, ASectionsConditionRunsAsOftenWhicheverOptionItDecides)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER);"
                       "INSERT INTO items VALUES (1), (2), (3);");
    std::vector<std::string> outputs;
    for (const FormatPropertyId property : {FormatPropertyId::sectionVisibility, FormatPropertyId::newPageAfter}) {
        TestReport report;
        startWithItemIds(report, data);
        RDSection& details = report.detail();
        report.placeField(details, report.addFormula(L"Asked", L"WhilePrintingRecords; Global NumberVar asked; asked"),
                          {800, 0, 1600, 220});
        const std::wstring counting = L"WhilePrintingRecords; Global NumberVar asked := asked + 1; False";
        details.setConditionFormula(&createFormattingFormula(report.fields(), counting,
                                                             getFormatPropertyTemplate(property), property, &details),
                                    property);
        RecordExport run;
        ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
        outputs.push_back(run.output);
    }
    EXPECT_EQ(outputs[1], outputs[0]);
}

TEST(SeparatedValuesExport, ARunningTotalHasTheTotalOfTheRecordsSoFarInEveryRow)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 2.5), (2, 4), (3, 10);");
    TestReport report;
    startWithItemIds(report, data);
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_OK(report.fields().addRunningTotalField(L"Running", {.field = &report.column(L"items.amount")}, nullptr,
                                                   nullptr, total));
    report.placeField(report.detail(), *total, {800, 0, 1600, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(run.output, "1,2.5\r\n2,6.5\r\n3,16.5\r\n");
}

TEST(SeparatedValuesExport, AnEmptyReportWritesAnEmptyFile)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);");
    ItemsReport items(data);
    RecordExport run;
    ASSERT_OK(run.run(*items.report.document, L"ztxf_sepv", 0));
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.output, "");
}

} // namespace
} // namespace zentyr::test
