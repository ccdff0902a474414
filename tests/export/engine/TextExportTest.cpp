/*
 * Exports small reports over SQLite tables as text and compares the lines written with SQL results
 * or with literal text. A test builds its document through RegionReport or straight on a
 * TestReport, passes it to RecordExport::run with a format number, and splits run.output with
 * linesOf. Format 0 gives plain text in columns, 1 tab-separated lines and 2 pages parted by form
 * feeds. Formats and formulas must be set before the run that is to show them, and each run has a
 * RecordExport of its own. Two tests also print the document as PDF, to hold the pages to the same
 * totals.
 */
#include "interfaces/ExportOptionBlocks.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/GeneratedFormulaText.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/groups/RDSortField.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDFieldElement.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <cmath>
#include <sstream>

namespace zentyr::test {
namespace {

// Gives 40 orders: 13 in East, 14 in North and 13 in West. As 37 and 50 share no factor, the
// amounts all differ; order 1 has 37 % 50 + 0.25 = 37.25. The regions add up to 354.25, 372.50 and
// 323.25, together 1050.00. Quarters are exact in binary, so these sums carry no rounding. Line
// and page counts written into the tests depend on these numbers.
const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
    "INSERT INTO orders SELECT i, CASE i % 3 WHEN 0 THEN 'East' WHEN 1 THEN 'North' ELSE 'West' END, "
    "(i * 37) % 50 + 0.25 FROM n;";

/// Orders grouped by region: a title, the details, a subtotal for each region and a grand total.
struct RegionReport
{
    explicit RegionReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"orders");
        RDSection& header = report.section(AreaPairKind::report, true);
        report.place(RDTextObject::createTextObject(header, L"Sales by region"), header, {0, 0, 4000, 240});
        report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 1000, 220});
        report.placeField(report.detail(), report.column(L"orders.amount"), {1440, 0, 2880, 220});
        // The group must exist before the next statement, which takes its footer as group level 0
        // and ties a sum to it. A sum given the group is the region's subtotal; the one added
        // without a group is the grand total.
        RDGroupAreaPair& region = report.addGroup(report.column(L"orders.region"));
        // Both totals have the edges of the amounts above them and leave the id's place empty. A
        // total's line can therefore start with a tab or blanks, which the tests strip before they
        // read the figure.
        report.placeField(report.section(AreaPairKind::group, false, 0),
                          report.addSum(report.column(L"orders.amount"), &region), {1440, 0, 2880, 220});
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"orders.amount")),
                          {1440, 0, 2880, 220});
    }

    // The tests declare their SqliteFixture before the report, so that the tables outlive the
    // report that reads them.
    TestReport report;
};

/// A number as the report shows it, without its grouping.
double numberOf(std::string text)
{
    // std::stod stops at the first character that it cannot read, so the grand total "1,050.00"
    // would come back as 1 if its comma stayed. Text without a number makes it throw, which fails
    // the test instead of counting as zero.
    std::erase(text, ',');
    return std::stod(text);
}

TEST(TextExport, TabSeparatedLinesCarryTheDetailsAndTotalsThatSqlGives)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 1)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Sales by region");

    // Details are "id<tab>amount"; a subtotal is "<amount>" alone and closes its region.
    std::vector<double> subtotals;
    int details = 0;
    std::string lastRegionOfDetails;
    // Leaves out the first line, the title, and the last, the grand total, which are checked by
    // themselves. Of 45 lines this takes 43: 40 details and 3 subtotals. The group headers hold no
    // object and must write no line.
    for (std::size_t index = 1; index + 1 < lines.size(); ++index) {
        const std::string& line = lines[index];
        // Only a tab with text before it marks a detail. A tab at position 0 stands for the empty
        // id column of a total.
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos && tab > 0) {
            ++details;
            continue;
        }
        // On a line that is blank or all tabs, find_first_not_of gives npos and substr throws, so
        // a stray line cannot pass as a subtotal.
        subtotals.push_back(numberOf(line.substr(line.find_first_not_of('\t'))));
    }
    EXPECT_EQ(details, 40);
    // The subtotals are matched by position, so the SQL must give the regions in the order of the
    // report's groups: East, North, West. The size is asserted first to keep the loop within both
    // vectors.
    const std::vector<double> expected = data.numbers("SELECT sum(amount) FROM orders GROUP BY region ORDER BY region");
    ASSERT_EQ(subtotals.size(), expected.size()) << run.output;
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(subtotals[index], expected[index], 1e-9) << index;
    const std::string& last = lines.back();
    EXPECT_NEAR(numberOf(last.substr(last.find_first_not_of('\t'))), data.number("SELECT sum(amount) FROM orders"),
                1e-9);
}

TEST(TextExport, PlainTextPlacesObjectsInTheColumnsOfTheirLeftEdgesAndWidths)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
                       "INSERT INTO orders VALUES (7, 'North', 12.5);");
    RegionReport regions(data);
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    // The title, the single detail, the subtotal of North and the grand total.
    ASSERT_EQ(lines.size(), 4u) << run.output;
    // Ten characters to the inch: the id has the columns 0 to 5 of its 1000 twips, the amount 10 to 19; both are
    // numbers, at the right of their columns as on the page.
    EXPECT_EQ(lines[0], "Sales by region");
    // A column is 1440 / 10 = 144 twips wide. The id's 1000 twips hold 6 whole columns, and "7.00"
    // ends in column 5. The amount's edges, 1440 and 2880, give columns 10 to 19, so "12.50" takes
    // 15 to 19.
    EXPECT_EQ(lines[1], "  7.00         12.50");
}

TEST(TextExport, AValueWiderThanItsObjectRunsIntoBlankColumnsAndIsCutWhereAnotherObjectStands)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER, amount NUMERIC);"
                       "INSERT INTO orders VALUES (7, 1500.25), (123456789, 2.5);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    // Two characters' width for the id, and the amount's columns 10 to 14. The amount, aligned right, takes the blank
    // columns before its own; the id, at the line's start, keeps the end of its text in its own, as the page clips
    // it. A value no longer pushes the objects after it along.
    RDFieldObject& id = report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 300, 220});
    report.placeField(report.detail(), report.column(L"orders.amount"), {1440, 0, 2160, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    // The id's 300 twips hold two whole columns, so "7.00" keeps only its last "00", as does the
    // far longer id of the second line. The amount's 8 characters need more than columns 10 to 14
    // and begin in column 7, within the blanks.
    EXPECT_EQ(lines[0], "00     1,500.25");
    EXPECT_EQ(lines[1], "00         2.50");

    // A number that may not be clipped fills its columns with "#" marks instead, as the page shows it.
    RDFieldFormat format = *id.getFieldFormatOptions();
    format.numeric(ValueType::number).allowFieldClipping = false;
    ASSERT_OK(id.setFieldFormat(format));
    RecordExport marked;
    ASSERT_OK(marked.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    EXPECT_EQ(linesOf(marked.output), (std::vector<std::string>{"##     1,500.25", "##         2.50"}));
}

// Format 2 with an options block. The 45 body lines fill exactly 45 / 9 = 5 pages, so one line
// more in the body would start a sixth and change every count below.
TEST(TextExport, PaginatedTextRepeatsThePageHeaderAndFooterOnPagesOfTheGivenLengthAndNumbersThem)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    RDSection& pageHeader = regions.report.section(AreaPairKind::page, true);
    regions.report.place(RDTextObject::createTextObject(pageHeader, L"Orders"), pageHeader, {0, 0, 2000, 240});
    // The footer says "Page N of M" and the page count, which are known only once every page is.
    RDSection& pageFooter = regions.report.section(AreaPairKind::page, false);
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    RDSpecialVarFieldDefinition* pageCount = nullptr;
    ASSERT_OK(regions.report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
    ASSERT_OK(regions.report.fields().getSpecialVarField(SpecialVarType::totalPageCount, pageCount));
    regions.report.placeField(pageFooter, *pageNofM, {0, 0, 2000, 220});
    regions.report.placeField(pageFooter, *pageCount, {2880, 0, 3600, 220});
    // And a text of the count among words, below them.
    RDTextObject& sheets =
        regions.report.place(RDTextObject::createTextObject(pageFooter, L"of "), pageFooter, {0, 300, 3000, 520});
    RDParagraphList& content = *sheets.getContent();
    // The element goes after the text "of ", so the line reads as "of " and the count. It refers
    // to the same page count field that is placed by itself above, and takes the font of the text
    // that is already there.
    ASSERT_OK(content.appendElement(std::make_unique<RDFieldElement>(
        pageCount, RDFontColour(content.getFirstFont(), RGB(0, 0, 0)), RDFieldFormat())));
    // Makes room for the text object, whose bottom edge is at 520, below the fields that end at
    // 220.
    pageFooter.setHeight(600);
    ExportPaginatedTextOptions options;
    // Counts body lines only: the page header's line and the footer's two come on top, which makes
    // the 12 lines checked on each page.
    options.linesPerPage = 9;
    options.useDefaultCharactersPerInch = 1;
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 2, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    const std::vector<std::string> pages = linesOf(run.output, "\f");
    // A title, 40 details, 3 subtotals and a grand total: 45 lines of 9 a page, between a header and a footer.
    ASSERT_EQ(pages.size(), 5u) << run.output;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const std::vector<std::string> lines = linesOf(pages[index]);
        ASSERT_EQ(lines.size(), 12u) << pages[index];
        EXPECT_EQ(lines.front(), "Orders");
        EXPECT_EQ(lines.back().substr(0, 3), "of ");
        EXPECT_EQ(numberOf(lines.back().substr(3)), 5) << lines.back();
        // The fields of the footer share the line above the last. "Page 1 of 5" has single blanks
        // only, so the first double blank ends it, and the text after the line's last blank is the
        // page count.
        const std::string& footer = lines[lines.size() - 2];
        SCOPED_TRACE(footer);
        EXPECT_EQ(footer.substr(0, footer.find("  ")), "Page " + std::to_string(index + 1) + " of 5");
        EXPECT_EQ(numberOf(footer.substr(footer.find_last_of(' ') + 1)), 5);
    }
}

TEST(TextExport, PaginatedTextStartsAPageBeforeEachGroupThatAsksForOne)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    RDSection& pageHeader = regions.report.section(AreaPairKind::page, true);
    regions.report.place(RDTextObject::createTextObject(pageHeader, L"Orders"), pageHeader, {0, 0, 2000, 240});
    RDSection& groupHeader = regions.report.section(AreaPairKind::group, true, 0);
    regions.report.placeField(groupHeader, regions.report.column(L"orders.region"), {0, 0, 1440, 220});
    // It holds for the first region too, which is why the title is left alone on the first page.
    groupHeader.getSectionOptions().newPageBefore = true;
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 2)) << errorChainText();

    // The title alone, then a page for each region: its name, its orders and its subtotal; the grand total last.
    const std::vector<std::string> pages = linesOf(run.output, "\f");
    const std::vector<std::string> groups =
        data.rows("SELECT region, COUNT(*) FROM orders GROUP BY region ORDER BY region");
    ASSERT_EQ(pages.size(), groups.size() + 1) << run.output;
    EXPECT_EQ(linesOf(pages.front()), (std::vector<std::string>{"Orders", "Sales by region"}));
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const std::vector<std::string> lines = linesOf(pages[index + 1]);
        // A row comes as its columns joined by a bar, such as "East|13".
        const std::size_t bar = groups[index].find('|');
        const std::size_t orders = std::stoul(groups[index].substr(bar + 1));
        // The three fixed lines are the page header, the region's name and its subtotal. East has
        // 3 + 13 = 16 lines and North 17; West, the last, has 16 and the grand total. The default
        // page length must hold 17 lines, or a region would run on to another page.
        ASSERT_EQ(lines.size(), 3 + orders + (index + 1 == groups.size() ? 1 : 0)) << pages[index + 1];
        EXPECT_EQ(lines[0], "Orders");
        EXPECT_EQ(lines[1], groups[index].substr(0, bar));
    }
}

TEST(TextExport, ADetailValueThatRepeatsTheOneBeforeIsLeftBlankWhereTheReportSuppressesIt)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);"
                       "INSERT INTO orders VALUES (1, 'East', 1), (2, 'East', 2), (3, 'West', 3), (4, 'West', 4);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDFieldObject& region = report.placeField(report.detail(), report.column(L"orders.region"), {0, 0, 1000, 220});
    report.placeField(report.detail(), report.column(L"orders.amount"), {1440, 0, 2880, 220});
    RDFieldFormat format = *region.getFieldFormatOptions();
    format.common().suppressIfDuplicated = true;
    ASSERT_OK(region.setFieldFormat(format));
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 4u) << run.output;
    // A suppressed value still keeps its place: the line begins with the tab, so the text before
    // it is empty. If the tab went too, the amount would be read as the region and the comparison
    // would fail.
    const std::vector<std::string> regions = {"East", "", "West", ""};
    for (std::size_t index = 0; index < lines.size(); ++index)
        EXPECT_EQ(lines[index].substr(0, lines[index].find('\t')), regions[index]) << lines[index];
}

TEST(TextExport, AnHtmlValueIsWrittenAsTheTextOfItsParagraphs)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, note TEXT);"
                       "INSERT INTO items VALUES (1, '<b>bold</b> &amp; more'), (2, 'plain');");
    TestReport report;
    startWithItemIds(report, data);
    RDFieldObject& note = report.placeField(report.detail(), report.column(L"items.note"), {800, 0, 3000, 220});
    RDFieldFormat format = *note.getFieldFormatOptions();
    format.string().textInterpretation = TextInterpretation::html;
    ASSERT_OK(note.setFieldFormat(format));
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    // Looks within the line, as the note need not be the only text there. The entity must be
    // decoded as well as the tags dropped, and the second row shows that a value without markup
    // passes unchanged.
    EXPECT_NE(lines[0].find("bold & more"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("<b>"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("plain"), std::string::npos) << lines[1];
}

TEST(TextExport, ALoneSurrogateIsWrittenAsTheReplacementCharacterAndAPairAsOneCharacter)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (1);");
    TestReport report;
    startWithItemIds(report, data);
    // U+1F600 as its pair, a high surrogate alone, and a low one alone.
    report.placeField(report.detail(),
                      report.addFormula(L"Units", L"\"[\" + ChrW(55357) + ChrW(56832) + \"|\" + ChrW(55357) + \"|\" + "
                                                  L"ChrW(56832) + \"]\""),
                      {800, 0, 3000, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    // The pair becomes the four UTF-8 bytes of U+1F600, and each lone unit the three bytes of
    // U+FFFD.
    EXPECT_NE(run.output.find("[\xF0\x9F\x98\x80|\xEF\xBF\xBD|\xEF\xBF\xBD]"), std::string::npos) << run.output;
}

TEST(TextExport, AnEmptyReportKeepsItsHeaderAndFooter)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER, region TEXT, amount NUMERIC);");
    RegionReport regions(data);
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 1)) << errorChainText();
    const std::vector<std::string> lines = linesOf(run.output);
    // Without records there is no region and so no subtotal; the second line is the report
    // footer's.
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0], "Sales by region");
}

TEST(TextExport, AReportWhoseGroupSelectionLeavesOutEveryGroupKeepsItsHeaderAndFooter)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    // Every amount is positive, so no region's sum is below zero and the condition fails for all
    // three.
    regions.report.definition().setFormulaText(*regions.report.definition().getGroupSelection(),
                                               L"Sum ({orders.amount}, {orders.region}) < 0",
                                               FormulaSyntax::zentyrScript);
    // As a report without records: the title, then the footer's line.
    RecordExport text;
    ASSERT_OK(text.run(*regions.report.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> lines = linesOf(text.output);
    ASSERT_EQ(lines.size(), 2u) << text.output;
    EXPECT_EQ(lines[0].substr(0, 15), "Sales by region");
    // The grand total holds every record, as it does when some group is left in.
    ASSERT_NE(lines[1].find_first_not_of("\t "), std::string::npos) << "the footer's total is blank";
    EXPECT_NEAR(numberOf(lines[1].substr(lines[1].find_first_not_of("\t "))),
                data.number("SELECT sum(amount) FROM orders"), 1e-9);

    RecordExport paged;
    ASSERT_OK(paged.run(*regions.report.document, L"ztxf_text", 2)) << errorChainText();
    EXPECT_NE(paged.output.find("Sales by region"), std::string::npos) << paged.output;

    // The pages' report footer shows the same total.
    const std::vector<Page> pages = exportPdfPages(*regions.report.document);
    ASSERT_EQ(pages.size(), 1u);
    // Ids print with two decimals as well, so a single match shows that neither details nor
    // subtotals reached the page.
    std::vector<double> figures;
    for (const Word& word : pages[0])
        if (std::regex_match(word.text, std::regex("[0-9,]+\\.[0-9]{2}")))
            figures.push_back(numberOf(word.text));
    ASSERT_EQ(figures.size(), 1u) << textOf(pages[0]);
    EXPECT_NEAR(figures[0], data.number("SELECT sum(amount) FROM orders"), 1e-9);
}

TEST(TextExport, AGroupSelectionThatLeavesOutEveryGroupAboveAFirstNKeepsTheHeaderAndFooter)
{
    // The innermost level keeps only its first group of each region, discarding the others, so that the totals hold
    // fewer records than were read; the selection of regions then leaves out every region.
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TestReport& report = regions.report;
    RDGroupAreaPair& byId = report.addGroup(report.column(L"orders.id"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"orders.amount"), &byId);
    report.placeField(report.section(AreaPairKind::group, false, 1), sum, {1440, 0, 2880, 220});
    // Descending sums put the largest order of each region first, and the options below then keep
    // that one: 49.25 for East, 48.25 for North and 46.25 for West.
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&sum, SortDirection::descending)));
    byId.getGroupOptions().setGroupSortOptions(1, true, false);
    RecordExport all;
    ASSERT_OK(all.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> shown = linesOf(all.output);
    // Makes sure that regions were shown in this first run. Its last line serves as the expected
    // footer below, since the SQL sum of all orders, 1050.00, would include the discarded ones.
    ASSERT_GT(shown.size(), 2u) << all.output;

    // Set only after the first run, which needs the regions. No region has more than 14 orders, so
    // none passes.
    report->setFormulaText(*report->getGroupSelection(), L"Count ({orders.id}, {orders.region}) > 100",
                           FormulaSyntax::zentyrScript);
    RecordExport text;
    ASSERT_OK(text.run(*report.document, L"ztxf_text", 0)) << errorChainText();
    // The title, and the footer with the same grand total as when every region is shown.
    EXPECT_EQ(linesOf(text.output), (std::vector<std::string>{shown.front(), shown.back()})) << text.output;
    const std::vector<Page> pages = exportPdfPages(*report.document);
    ASSERT_EQ(pages.size(), 1u);
    // Equality with the whole text of the page leaves no room for a stray subtotal or detail.
    EXPECT_EQ(textOf(pages[0]), "Sales by region " + shown.back().substr(shown.back().find_first_not_of("\t ")));
}

/// The text after a line's leading blanks and tabs, as a number.
double figureOf(const std::string& line)
{
    // Throws on a blank line, as substr gets npos.
    return numberOf(line.substr(line.find_first_not_of("\t ")));
}

TEST(TextExport, DetailsHiddenForDrillDownAreLeftOutOfEveryTextFormatAsThePagesLeaveThemOut)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    // Hides the details only; the group and report footers still print, with totals over all the
    // orders. That leaves 3 + 2 = 5 lines.
    regions.report.detail().getArea()->getOptions().showArea = false;
    const std::vector<double> subtotals =
        data.numbers("SELECT sum(amount) FROM orders GROUP BY region ORDER BY region");
    // Plain, tab-separated and paginated text: the title, a subtotal for each region and the grand total alone.
    for (const std::uint32_t format : {0u, 1u, 2u}) {
        RecordExport run;
        ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", format)) << errorChainText();
        const std::vector<std::string> lines = linesOf(run.output);
        ASSERT_EQ(lines.size(), subtotals.size() + 2) << "format " << format << ":\n" << run.output;
        EXPECT_EQ(lines.front().substr(0, 15), "Sales by region");
        for (std::size_t index = 0; index < subtotals.size(); ++index)
            EXPECT_NEAR(figureOf(lines[index + 1]), subtotals[index], 1e-9) << "format " << format;
        EXPECT_NEAR(figureOf(lines.back()), data.number("SELECT sum(amount) FROM orders"), 1e-9);
    }
}

TEST(TextExport, DetailsHiddenForDrillDownByAFormulaAreLeftOutAtTheRecordsWhereItHolds)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    RDArea& details = *regions.report.detail().getArea();
    // Despite the property's name, the details are left out where the formula is true: it names
    // East, and the ids expected are those of the other regions.
    constexpr FormatPropertyId hidden = FormatPropertyId::showArea;
    details.setConditionFormula(&createFormattingFormula(regions.report.fields(), L"{orders.region} = 'East'",
                                                         getFormatPropertyTemplate(hidden), hidden, &details),
                                hidden);
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_text", 1)) << errorChainText();
    // Details are "id<tab>amount"; the others are the title and the totals.
    std::vector<double> ids;
    for (const std::string& line : linesOf(run.output))
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos && tab > 0)
            ids.push_back(numberOf(line.substr(0, tab)));
    // The lines come region by region, North before West, while SQL gives the ids in ascending
    // order. 27 of the 40 remain.
    std::ranges::sort(ids);
    EXPECT_EQ(ids, data.numbers("SELECT id FROM orders WHERE region <> 'East' ORDER BY id")) << run.output;
}

} // namespace
} // namespace zentyr::test
