// What separated values and text give of a report, judged by SQL and by the PDF of the same report.
#include "formats/field/RDFieldFormat.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDReportObjectFormat.h"
#include "export/engine/EngineMessages.h"
#include "formula/runtime/RuntimeMessages.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/ErrorRaisingThread.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zentyr::test {
namespace {

// Judges record exports of small reports in two ways: by rows that SQL computes over the same
// SQLite data, and by the words that the PDF of the same report prints. A test fills a
// SqliteFixture, lays out a TestReport over it, then runs a RecordExport for separated values or
// text and reads its output, or the error chain when the run must fail. pdfLines and wordsOf bring
// page and text to plain words, so that the two can be compared without regard to spacing. In
// these items, 2 and 4 have negative amounts, and item 2 is the divisor of zero in the failure
// tests.
const std::string itemsSql = "CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                             "INSERT INTO items VALUES (1, 'alpha', 10), (2, 'beta', -5), (3, 'gamma', 7),"
                             "(4, 'delta', -1), (5, 'omega', 3), (6, 'kappa', 2);";

// Hides `target` at the records where `condition` is true. It serves a field, a section and an
// area alike, the caller choosing the visibility property that fits the target.
template <class Target>
void suppressWhen(Target& target, RDFieldManager& fields, std::wstring condition, FormatPropertyId property)
{
    // The property goes in three times: it picks the formula's template, marks the formula itself
    // and names the slot of the target that the formula fills. The three must agree.
    target.setConditionFormula(
        &createFormattingFormula(fields, std::move(condition), getFormatPropertyTemplate(property), property, &target),
        property);
}

/// Items whose report suppresses something of each kind: a name always, a negative amount, the second details
/// section of item 3, the details of item 5, and a report footer section always.
struct SuppressingReport
{
    // `data` must hold an items table with the columns id, name and amount, as itemsSql makes it.
    explicit SuppressingReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"items");
        RDSection& title = report.section(AreaPairKind::report, true);
        report.place(RDTextObject::createTextObject(title, L"Items"), title, {0, 0, 2000, 240});
        RDSection& details = report.detail();
        report.placeField(details, report.column(L"items.id"), {0, 0, 600, 220});
        RDFieldObject& name = report.placeField(details, report.column(L"items.name"), {800, 0, 2800, 220});
        // The format is a copy: the change reaches the field only through setObjectFormat.
        RDReportObjectFormat hidden = name.getObjectFormat();
        hidden.visible = false;
        EXPECT_OK(name.setObjectFormat(hidden));
        RDFieldObject& amount = report.placeField(details, report.column(L"items.amount"), {3000, 0, 4200, 220});
        // True for items 2 and 4. The column stays in separated values with an empty field, as in
        // "2,,note2", whereas the name, hidden at all records, has no column.
        suppressWhen(amount, report.fields(), L"{items.amount} < 0", FormatPropertyId::objectVisibility);

        RDSection& note = report->insertSection(details.createSibling(1));
        report.placeField(note, report.addFormula(L"Note", L"'note' + ToText({items.id}, 0)"), {0, 0, 1500, 220});
        // Set on the section, the condition takes away the note of item 3 and leaves its first
        // details section, so its row is "3,7,".
        suppressWhen(note, report.fields(), L"{items.id} = 3", FormatPropertyId::sectionVisibility);
        // Set on the area, the condition covers both details sections at once, so item 5 gives
        // neither a row nor a line.
        suppressWhen(*details.getArea(), report.fields(), L"{items.id} = 5", FormatPropertyId::sectionVisibility);

        RDSection& footer = report.section(AreaPairKind::report, false);
        report.placeField(footer, report.addSum(report.column(L"items.amount")), {3000, 0, 4200, 220});
        RDSection& hiddenFooter = report->insertSection(footer.createSibling(1));
        report.place(RDTextObject::createTextObject(hiddenFooter, L"Hidden"), hiddenFooter, {0, 0, 2000, 240});
        // Section options are changed in place, with no setting back as the object format needs.
        hiddenFooter.getSectionOptions().visible = false;
    }

    TestReport report;
};

/// The words of each line of a page, from the top and, within a line, from the left.
std::vector<std::vector<std::string>> pdfLines(const Page& page)
{
    std::vector<Word> placed = page;
    // Rounded tops keep the order consistent, since equality of whole numbers carries over from
    // word to word, which a tolerance between two tops does not. Tops of 99.8 and 100.2 both count
    // as 100 and are ordered by their left edges.
    std::ranges::stable_sort(placed, [](const Word& a, const Word& b) {
        return std::lround(a.top) != std::lround(b.top) ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::vector<std::string>> lines;
    long top = -1;
    for (const Word& word : placed) {
        // The words are sorted by now, so comparing with the word before is enough to find a new
        // line. The first word opens a line through the empty check, whatever `top` starts as.
        if (lines.empty() || std::lround(word.top) != top)
            lines.emplace_back();
        top = std::lround(word.top);
        lines.back().push_back(word.text);
    }
    return lines;
}

/// The words of a text, in their order.
std::vector<std::string> wordsOf(const std::string& text)
{
    // Extraction splits at any run of white space, so spaces, tabs and line breaks count alike and
    // a value left out leaves no trace.
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

TEST(RecordFormats, SeparatedValuesAndTextGiveOnlyWhatThePageShows)
{
    SqliteFixture data(itemsSql);
    SuppressingReport items(data);

    // A row for each item whose details show; a name never, an amount only when it is not negative, and the note
    // where its section shows.
    RecordExport values;
    ASSERT_OK(values.run(*items.report.document, L"ztxf_sepv", 0)) << errorChainText();
    std::string expected;
    // Item 1 gives "1,10,note1", and item 5 is left out by the WHERE clause.
    for (const std::string& row :
         data.rows("SELECT id || ',' || CASE WHEN amount < 0 THEN '' ELSE amount END || ',' || "
                   "CASE WHEN id = 3 THEN '' ELSE 'note' || id END FROM items WHERE id <> 5 ORDER BY id"))
        expected += row + "\r\n";
    // The comparison is exact, so it also proves that the title and the sum in the report footer
    // add no rows while details show.
    EXPECT_EQ(values.output, expected);

    // Plain and tab-separated text hold the words of the PDF's page, in its order.
    const std::vector<Page> pages = exportPdfPages(*items.report.document);
    // Only the first page is read below, so words on a second one would go unnoticed.
    ASSERT_EQ(pages.size(), 1u);
    // Poppler reads a column at a time: the words go line by line, from the top, and from the left within a line.
    std::vector<std::string> pdfWords;
    for (const std::vector<std::string>& line : pdfLines(pages.front()))
        pdfWords.insert(pdfWords.end(), line.begin(), line.end());
    // Two empty lists would be equal and prove nothing.
    ASSERT_FALSE(pdfWords.empty());
    for (const std::uint32_t format : {0u, 1u}) {
        SCOPED_TRACE(format);
        RecordExport text;
        ASSERT_OK(text.run(*items.report.document, L"ztxf_text", format)) << errorChainText();
        EXPECT_EQ(wordsOf(text.output), pdfWords) << text.output;
    }
}

TEST(RecordFormats, ARepeatedValueAndASuppressedZeroAreLeftOutOnThePageAndInText)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, region TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'East', 0), (2, 'East', 12.5), (3, 'West', 0), (4, 'West', 0),"
                       "(5, 'East', 7), (6, NULL, 3), (7, NULL, 0), (8, 'East', 2.25);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 1000, 220});
    RDFieldObject& region = report.placeField(report.detail(), report.column(L"items.region"), {1440, 0, 2880, 220});
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"items.amount"), {2880, 0, 4320, 220});
    // A value is held against the record just before it, not against all earlier ones: East shows
    // again at item 5, after West.
    region.getFieldFormatOptions()->common().suppressIfDuplicated = true;
    amount.getFieldFormatOptions()->numeric(ValueType::number).suppressIfZero = true;

    // A region that repeats the record before it (two missing ones too) and an amount of 0 show nothing.
    std::vector<std::string> expected;
    // IS treats two NULLs as equal, where = would give NULL and miss the repeat at item 7. The
    // lines come out as "1.00 East", "2.00 12.50", "3.00 West", "4.00", "5.00 East 7.00", "6.00
    // 3.00", "7.00" and "8.00 East 2.25".
    for (const std::string& row :
         data.rows("SELECT printf('%.2f', id) || CASE WHEN id > 1 AND region IS LAG(region) OVER (ORDER BY id) "
                   "THEN '' ELSE IFNULL(' ' || region, '') END || CASE WHEN amount = 0 THEN '' "
                   "ELSE ' ' || printf('%.2f', amount) END FROM items ORDER BY id"))
        expected.push_back(row);
    const std::vector<Page> pages = exportPdfPages(*report.document);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> onPage;
    for (const std::vector<std::string>& line : pdfLines(pages.front())) {
        std::string text;
        // One space between words, as the SQL joins them, makes the lines comparable whatever gaps
        // the page has.
        for (const std::string& word : line)
            text += (text.empty() ? "" : " ") + word;
        onPage.push_back(text);
    }
    EXPECT_EQ(onPage, expected);
    RecordExport text;
    ASSERT_OK(text.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    std::vector<std::string> inText;
    // Lines are kept apart here, so a blank or merged line in the text fails the comparison, which
    // a flat list of words would not show.
    for (const std::string& line : linesOf(text.output)) {
        std::string joined;
        for (const std::string& word : wordsOf(line))
            joined += (joined.empty() ? "" : " ") + word;
        inText.push_back(joined);
    }
    EXPECT_EQ(inText, expected) << text.output;
}

TEST(RecordFormats, TextLinesUpAsThePageDoes)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, amount NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a', 3.5), (2, 'a rather long name', 1234.75), (3, 'mid', 10);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDSection& details = report.detail();
    // The name at the left, the amount at the right of its columns 10 to 19, and a note below them.
    report.placeField(details, report.column(L"items.name"), {0, 0, 1400, 220});
    // A text column is 144 units wide here: 1440 / 144 = 10 is the first column of the amount, and
    // 2880 / 144 = 20 the one after its last.
    report.placeField(details, report.column(L"items.amount"), {1440, 0, 2880, 220});
    report.placeField(details, report.addFormula(L"Note", L"'note ' + ToText({items.id}, 0)"), {0, 260, 2000, 480});
    details.setHeight(500);

    const std::vector<Page> pages = exportPdfPages(*report.document);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::vector<std::string>> expected = pdfLines(pages.front());
    const std::vector<std::string> names = data.rows("SELECT name FROM items ORDER BY id");
    RecordExport plain;
    ASSERT_OK(plain.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> lines = linesOf(plain.output);
    // Each record gives two lines, the name with its amount at even indexes and the note at odd
    // ones, which is what the loop below relies on.
    ASSERT_EQ(lines.size(), 2 * names.size()) << plain.output;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(lines[index]);
        // A name longer than its columns is cut where the amount's begin.
        std::vector<std::string> words = expected[index];
        if (index % 2 == 0) {
            // "a rather long name" becomes "a rather l"; a name shorter than ten characters is
            // kept whole by substr.
            const std::string name = names[index / 2].substr(0, 10);
            EXPECT_EQ(lines[index].substr(0, name.size()), name);
            EXPECT_EQ(lines[index].size(), 20u) << "the amount ends at the right of its columns";
            // Just the last word is compared with the page, because the name before it may be cut.
            EXPECT_EQ(wordsOf(lines[index]).back(), words.back());
        } else {
            EXPECT_EQ(wordsOf(lines[index]), words);
        }
    }

    // Tab-separated text keeps the lines apart too, and writes each value whole.
    RecordExport tabs;
    ASSERT_OK(tabs.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    const std::vector<std::string> tabbed = linesOf(tabs.output);
    ASSERT_EQ(tabbed.size(), 2 * names.size()) << tabs.output;
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The name is expected in full here, with a single tab before the amount in place of the
        // padding.
        EXPECT_EQ(tabbed[2 * index], names[index] + "\t" + expected[2 * index].back());
        EXPECT_EQ(wordsOf(tabbed[2 * index + 1]), expected[2 * index + 1]);
    }
}

TEST(RecordFormats, AFormulaThatFailsAtARecordIsTheCauseOfTheExportsFailure)
{
    SqliteFixture data(itemsSql);
    TestReport report;
    startWithItemIds(report, data);
    // Item 1 gives 10 / (1 - 2) = -10 and passes, so the failure comes at the second record, when
    // the export is already under way.
    report.placeField(report.detail(), report.addFormula(L"Share", L"10 / ({items.id} - 2)"), {800, 0, 2000, 220});
    struct Case
    {
        const wchar_t* module;
        std::uint32_t format;
    };
    for (const Case& each : {Case{L"ztxf_sepv", 0}, Case{L"ztxf_text", 0}, Case{L"ztxf_text", 1}}) {
        // Copying wchar_t by wchar_t into a narrow string suits these names because they are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(each.module, each.module + wcslen(each.module)) << each.format);
        // A chain that stood before the export is no part of its failure.
        if (each.format == 0)
            clearCurrentError();
        else
            ignoreStatus(reportError(FileError::badPath));
        RecordExport run;
        EXPECT_EQ(run.run(*report.document, each.module, each.format), ExportEngineError::exportFailed);
        // The message that a host is shown is that of the deepest cause.
        std::wstring message;
        // Had the standing badPath error been linked beneath the export's failure, it would be the
        // deepest cause and its code would come back here instead.
        EXPECT_EQ(getErrorText(getCurrentError(), message), EvaluatorError::divisionByZero) << errorChainText();
    }
}

TEST(RecordFormats, AFormulasFailureReachesTheCallerWithItsTextWhileAnotherThreadRaisesErrors)
{
    SqliteFixture data(itemsSql);
    TestReport report;
    startWithItemIds(report, data);
    report.placeField(report.detail(), report.addFormula(L"Share", L"10 / ({items.id} - 2)"), {800, 0, 2000, 220});
    // The other thread starts before the export and is stopped after it, so its errors can fall
    // anywhere within the run.
    ErrorRaisingThread other;
    clearCurrentError();
    RecordExport run;
    const Status ran = run.run(*report.document, L"ztxf_sepv", 0);
    other.stop();
    EXPECT_EQ(ran, ExportEngineError::exportFailed);
    std::wstring message;
    EXPECT_EQ(getErrorText(getCurrentError(), message), EvaluatorError::divisionByZero) << errorChainText();
    std::wstring expected;
    // A lone error with the same code gives the text to expect, untouched by either thread's
    // chain.
    ignoreStatus(getErrorText(std::make_shared<const CSErrorInfo>(EvaluatorError::divisionByZero), expected));
    // Without this check, a message lost on both sides would pass as equal.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(message, expected);
    // Looking at the top and the deepest error alone would miss a foreign one in between, so the
    // whole chain is walked. The raw pointers are kept alive by the current error, so nothing in
    // the loop may replace or clear it.
    for (const CSErrorInfo* link = getCurrentError().get(); link; link = link->cause().get())
        EXPECT_NE(link->code(), FileError::diskFull) << "another thread's error";
}

TEST(RecordFormats, SeparatedValuesOfAReportWhoseDetailsShowNothingAreTheRowsOfItsGroupsAndTotals)
{
    SqliteFixture data(
        "CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
        "INSERT INTO orders VALUES (1, 'West', 2.5), (2, 'East', 4), (3, 'West', 10.25), (4, 'North', 1),"
        "(5, 'East', 0.75);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 600, 220});
    report.detail().getArea()->getOptions().visible = false;
    // The group is kept by reference because the sum in its footer needs it as its scope; the sum
    // in the report footer is given none and runs over all records.
    RDGroupAreaPair& region = report.addGroup(report.column(L"orders.region"));
    RDSection& footer = report.section(AreaPairKind::group, false, 0);
    report.placeField(footer, report.column(L"orders.region"), {0, 0, 1400, 220});
    report.placeField(footer, report.addSum(report.column(L"orders.amount"), &region), {1440, 0, 2880, 220});
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"orders.amount")),
                      {1440, 0, 2880, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    std::string expected;
    // The rows are "East,4.75", "North,1" and "West,12.75", in the order of the groups and not of
    // the records.
    for (const std::string& row :
         data.rows("SELECT region || ',' || sum(amount) FROM orders GROUP BY region ORDER BY region"))
        expected += row + "\r\n";
    // The total closes the output as a row of one field, "18.5", with no empty field for the
    // region.
    EXPECT_EQ(run.output, expected + data.rows("SELECT sum(amount) FROM orders").front() + "\r\n");

    // With no field to show anywhere, the export says so rather than write an empty file, in text as well.
    TestReport bare;
    addSqliteTable(bare.definition(), data, L"orders");
    bare.placeField(bare.detail(), bare.column(L"orders.id"), {0, 0, 600, 220});
    bare.detail().getArea()->getOptions().visible = false;
    for (const wchar_t* module : {L"ztxf_sepv", L"ztxf_text"}) {
        // Cleared for each module, so that the "no field" text left by the first run cannot
        // satisfy the check on the second.
        clearCurrentError();
        RecordExport none;
        EXPECT_EQ(none.run(*bare.document, module, 0), ExportEngineError::exportFailed);
        EXPECT_NE(errorChainText().find("no field"), std::string::npos) << errorChainText();
    }
}

} // namespace
} // namespace zentyr::test
