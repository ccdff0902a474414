// A report holding an OLAP grid prints: its pages, exported to PDF by the format module and read back by poppler,
// show each region's line with its members' captions and SQL's figures, in the report's header once and in each
// group's header with the figures of the group's slice; with every member expanded, each region's line comes before
// its customers' lines.
#include "document/ReportSavedData.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/manager/DataSourceManager.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/TempFolder.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentyr::test {
namespace {

/// The lines of the PDF that begin with one of `captions`, in the order printed: the last of the captions that begin
/// it and the line's figures; and the words of the line above the first of them.
struct Printed
{
    std::vector<std::string> headingWords;
    std::vector<std::string> captions;
    std::vector<std::vector<double>> figures;
    /// The pages that hold such a line.
    std::size_t pages = 0;
};

Printed printedLines(RDReportDocument& document, const std::vector<std::string>& captions)
{
    Printed printed;
    for (const Page& page : exportPdfPages(document)) {
        const std::size_t before = printed.captions.size();
        std::vector<Word> previous;
        for (const std::vector<Word>& line : linesOfPage(page)) {
            if (std::ranges::count(captions, line.front().text) == 0) {
                previous = line;
                continue;
            }
            if (printed.captions.empty())
                for (const Word& word : previous)
                    printed.headingWords.push_back(word.text);
            // A page that goes on within a region repeats the region's caption before its customer's.
            std::size_t labels = 1;
            while (labels < line.size() && std::ranges::count(captions, line[labels].text) != 0)
                ++labels;
            printed.captions.push_back(line[labels - 1].text);
            std::vector<double>& figures = printed.figures.emplace_back();
            for (std::size_t word = labels; word < line.size(); ++word)
                if (const std::optional<double> figure = figureOf(line[word].text))
                    figures.push_back(*figure);
        }
        printed.pages += printed.captions.size() > before ? 1 : 0;
    }
    return printed;
}

using OlapGridPages = OlapGridOverPicks;

TEST_P(OlapGridPages, TheGridPrintsItsMembersAndSqlsFigures)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);");
    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales().rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const Printed printed = printedLines(*report().document, regions);
    EXPECT_EQ(printed.headingWords, years);
    ASSERT_EQ(printed.captions, regions) << "each region's line once";
    std::vector<double> figures;
    for (const auto& line : printed.figures)
        std::ranges::copy(line, std::back_inserter(figures));
    expectCells(figures, salesCellsBySql(sales(), "SUM(amount)"), "the amounts");
    // Its formatting is timed as the report's formatting of OLAP grids.
    DSTimingStatistics& timing = report().document->savedData().manager().timingStatistics();
    EXPECT_EQ(timing.getCount(TimingCategory::formattingOlapGrids), 1u);
}

// A report saved and opened again logs on to its cube when it prints, and prints the same figures.
TEST_P(OlapGridPages, AReportOpenedAgainPrintsTheSameFigures)
{
    if (GetParam() == SalesDatabase::postgres)
        GTEST_SKIP() << "the server's cube asks for its logon once the report is opened again";
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);");
    TempFolder folder;
    const std::wstring path = folder.file(L"olap.rpt");
    ASSERT_OK(report().document->saveDocument(path, SaveKind::copy));
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const Printed printed = printedLines(*reopened, regions);
    ASSERT_EQ(printed.captions, regions);
    std::vector<double> figures;
    for (const auto& line : printed.figures)
        std::ranges::copy(line, std::back_inserter(figures));
    expectCells(figures, salesCellsBySql(sales(), "SUM(amount)"), "the amounts");
}

/// A figure as the page prints an amount: "2,975.25".
std::string printedAmount(double value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string text = digits;
    for (std::size_t point = text.find('.'); point > 3 && text[point - 4] != '-'; point -= 3)
        text.insert(point - 3, ",");
    return text;
}

// The HTML of the report's pages holds each region's caption and each of its figures.
TEST_P(OlapGridPages, TheHtmlOfThePagesHoldsTheMembersAndSqlsFigures)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);");
    constexpr std::int32_t html40 = 32;
    TempFolder folder;
    const std::wstring target = folder.file(L"report.html");
    exportReportToFile(*report().document, html40, target);
    const std::string html = fileText(target);
    for (const std::string& region : sales().rows("SELECT DISTINCT region FROM customers ORDER BY region"))
        EXPECT_NE(html.find(">" + region + "<"), std::string::npos) << region;
    for (const double sum : salesCellsBySql(sales(), "SUM(amount)"))
        EXPECT_NE(html.find(">" + printedAmount(sum) + "<"), std::string::npos) << printedAmount(sum);
}

TEST_P(OlapGridPages, EachGroupsGridPrintsTheFiguresOfItsSlice)
{
    buildInGroupsOfMeasures();

    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const Printed printed = printedLines(*report().document, regions);
    ASSERT_EQ(printed.figures.size(), 2 * regions.size());
    // The groups come in the order of their values: Amount, then Sales.
    for (const auto& [group, aggregate] :
         {std::pair<std::size_t, const char*>{0, "SUM(amount)"}, {1, "COUNT(sales.id)"}}) {
        std::vector<double> figures;
        for (std::size_t row = 0; row < regions.size(); ++row)
            std::ranges::copy(printed.figures[group * regions.size() + row], std::back_inserter(figures));
        expectCells(figures, salesCellsBySql(sales(), aggregate), aggregate);
    }
}

// Expanded, the grid is wider than the sheet: each sheet of its rows begins with the first year's column, whose figures
// are the year's subtotals of each region and each customer. Its rows are made so tall that they go on over pages:
// each page reads the cells of its own rows from the cube.
TEST_P(OlapGridPages, WithEveryMemberExpandedEachRegionComesBeforeItsCustomersWithSqlsSubtotals)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report, true);
    for (std::size_t group = 0; group < report().grid->getRowCount(); ++group) {
        RDGridRow& row = *report().grid->getRow(group);
        row.setSize({row.getSize().width, 3000});
    }
    std::vector<std::string> expected;
    std::vector<double> firstYear;
    const std::string year = sales().rows("SELECT MIN(year) FROM sales").at(0);
    const std::string sum = "SELECT coalesce(SUM(amount), 0) FROM sales JOIN customers ON customers.id = "
                            "sales.customer_id WHERE year = " +
                            year + " AND ";
    for (const std::string& region : sales().rows("SELECT DISTINCT region FROM customers ORDER BY region")) {
        expected.push_back(region);
        firstYear.push_back(std::stod(sales().rows(sum + "region = '" + region + "'").at(0)));
        for (const std::string& customer :
             sales().rows("SELECT name FROM customers WHERE region = '" + region + "' ORDER BY name")) {
            expected.push_back(customer);
            firstYear.push_back(std::stod(sales().rows(sum + "name = '" + customer + "'").at(0)));
        }
    }
    const Printed printed = printedLines(*report().document, expected);
    EXPECT_GT(printed.pages, 1u);
    ASSERT_EQ(printed.captions, expected);
    std::vector<double> printedFirstYear;
    for (const auto& line : printed.figures)
        printedFirstYear.push_back(line.empty() ? NAN : line.front());
    expectCells(printedFirstYear, firstYear, "the first year's subtotals");
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridPages, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
