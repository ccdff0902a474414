// A report holding an OLAP grid prints: its pages, exported to PDF by the format module and read back by poppler,
// show each region's line with its members' captions and SQL's figures, in the report's header once and in each
// group's header with the figures of the group's slice.
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteTables.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentyr::test {
namespace {

/// The figures of the lines of the PDF that begin with a region, a line at a time, in the order printed; the years
/// that the line above the first of them names.
struct Printed
{
    std::vector<std::string> headingWords;
    std::vector<std::string> regions;
    std::vector<std::vector<double>> figures;
};

Printed printedGrids(RDReportDocument& document, const std::vector<std::string>& regions)
{
    Printed printed;
    for (const Page& page : exportPdfPages(document)) {
        std::vector<Word> previous;
        for (const std::vector<Word>& line : linesOfPage(page)) {
            if (std::ranges::count(regions, line.front().text) == 0) {
                previous = line;
                continue;
            }
            if (printed.regions.empty())
                for (const Word& word : previous)
                    printed.headingWords.push_back(word.text);
            printed.regions.push_back(line.front().text);
            std::vector<double>& figures = printed.figures.emplace_back();
            for (std::size_t word = 1; word < line.size(); ++word)
                if (const std::optional<double> figure = figureOf(line[word].text))
                    figures.push_back(*figure);
        }
    }
    return printed;
}

TEST(OlapGridPages, TheGridPrintsItsMembersAndSqlsFigures)
{
    SalesCube sales{SalesDatabase::sqlite};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);"};
    OlapGridReport report(sales, AreaPairKind::report, false, [&](TestReport& live) {
        addSqliteTable(live.definition(), picks, L"picks");
        live.placeField(live.detail(), live.column(L"picks.id"), {0, 0, 600, 220});
    });
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales.rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const Printed printed = printedGrids(*report.document, regions);
    EXPECT_EQ(printed.headingWords, years);
    ASSERT_EQ(printed.regions, regions) << "each region's line once";
    std::vector<double> figures;
    for (const auto& line : printed.figures)
        std::ranges::copy(line, std::back_inserter(figures));
    expectCells(figures, salesCellsBySql(sales, "SUM(amount)"), "the amounts");
}

TEST(OlapGridPages, EachGroupsGridPrintsTheFiguresOfItsSlice)
{
    SalesCube sales{SalesDatabase::sqlite};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER, measure TEXT);"
                        "INSERT INTO picks VALUES (1, 'Sales'), (2, 'Amount'), (3, 'Sales');"};
    OlapGridReport report(sales, AreaPairKind::group, false, [&](TestReport& live) {
        addSqliteTable(live.definition(), picks, L"picks");
        live.addGroup(live.column(L"picks.measure"));
        live.placeField(live.detail(), live.column(L"picks.id"), {0, 0, 600, 220});
    });
    RDFieldDefinition* measure = &report.column(L"picks.measure");
    report.grid->olapDefinition().sliceConditions()[0]->setLevelFields(std::span(&measure, 1));

    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const Printed printed = printedGrids(*report.document, regions);
    ASSERT_EQ(printed.figures.size(), 2 * regions.size());
    // The groups come in the order of their values: Amount, then Sales.
    for (const auto& [group, aggregate] :
         {std::pair<std::size_t, const char*>{0, "SUM(amount)"}, {1, "COUNT(sales.id)"}}) {
        std::vector<double> figures;
        for (std::size_t row = 0; row < regions.size(); ++row)
            std::ranges::copy(printed.figures[group * regions.size() + row], std::back_inserter(figures));
        expectCells(figures, salesCellsBySql(sales, aggregate), aggregate);
    }
}

} // namespace
} // namespace zentyr::test
