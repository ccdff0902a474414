// A cross-tab wider and taller than a sheet, exported to PDF by the format module and read back by poppler: region and
// product down, the months across (orders without a day first, the total last), the sum and the number of the amounts
// in every cell, over random sales with nulls, ties and negative amounts from a printed seed. The months go on over
// the sheets across and the rows over the pages down; every sheet repeats its column headings and, as the style asks,
// the row labels; every figure of every cell, subtotal and total is judged by SQL's GROUP BY over the same table.
#include "model/crosstab/RDCrossTabObject.h"
#include "support/dates/Periods.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/grids/CrossTabReportFixture.h"

#include <cmath>
#include <map>
#include <optional>

namespace zentyr::test {
namespace {

/// What one sheet shows of the grid: the words above its first line of figures (its column headings), the words left
/// of the figures (its row labels), and its lines of figures by column, NaN where a line prints nothing.
struct Sheet
{
    std::string headings;
    std::size_t rowLabelWords = 0;
    std::vector<std::vector<double>> figures;
};

/// The columns of a sheet are those of its lines of counts, which print a figure in every cell: the first line with
/// the most figures sets their right edges, and every figure goes to the column whose right edge it ends at.
Sheet sheetOf(const Page& page)
{
    Sheet sheet;
    std::vector<std::vector<std::pair<double, double>>> lines; // each figure's right edge and value
    std::vector<double> edges;
    for (const std::vector<Word>& line : linesOfPage(page)) {
        std::vector<std::pair<double, double>> figures;
        for (const Word& word : line)
            if (const std::optional<double> figure = figureOf(word.text))
                figures.emplace_back(word.right, *figure);
        if (figures.empty()) {
            if (lines.empty())
                for (const Word& word : line)
                    sheet.headings += word.text + " ";
            continue;
        }
        for (const Word& word : line)
            sheet.rowLabelWords += word.right < figures.front().first - 30 && !figureOf(word.text);
        if (figures.size() > edges.size()) {
            edges.clear();
            for (const auto& [right, value] : figures)
                edges.push_back(right);
        }
        lines.push_back(std::move(figures));
    }
    for (const auto& figures : lines) {
        std::vector<double>& row = sheet.figures.emplace_back(edges.size(), std::nan(""));
        for (const auto& [right, value] : figures)
            for (std::size_t c = 0; c < edges.size(); ++c)
                if (std::fabs(edges[c] - right) < 2.0)
                    row[c] = value;
    }
    return sheet;
}

using WideCrossTabPdf = CrossTabReportFixture;

TEST_F(WideCrossTabPdf, ItsMonthsGoOnAcrossItsRowsDownAndEveryFigureIsSqls)
{
    makeOrders(400, printedSeed());
    TestReport live;
    addSqliteTable(live.definition(), sales, L"Orders");
    live.detail().setHeight(0);
    RDSection& header = live.section(AreaPairKind::report, true);
    auto& object = live.place(std::make_unique<RDCrossTabObject>(header), header);
    ASSERT_OK(object.addRow(live.column(L"Orders.Region")));
    ASSERT_OK(object.addRow(live.column(L"Orders.Product")));
    ASSERT_OK(
        object.addColumnGroup(RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
    RDFieldDefinition& cents = live.column(L"Orders.Cents");
    ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
    ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::count}));
    object.setKeepColumnsTogether(true);
    object.setRepeatRowLabels(true);

    // The sheets with the same column headings hold one block of the columns, its rows going on from sheet to sheet.
    const std::vector<Page> pages = exportPdfPages(*live.document);
    std::vector<std::string> order;
    std::map<std::string, std::vector<Sheet>> blocks;
    for (const Page& page : pages) {
        Sheet sheet = sheetOf(page);
        ASSERT_FALSE(sheet.figures.empty()) << "a sheet of the grid: " << textOf(page);
        EXPECT_FALSE(sheet.headings.empty()) << "the column headings again: " << textOf(page);
        EXPECT_GT(sheet.rowLabelWords, 0u) << "the row labels again: " << textOf(page);
        if (!blocks.contains(sheet.headings))
            order.push_back(sheet.headings);
        blocks[sheet.headings].push_back(std::move(sheet));
    }
    ASSERT_GE(order.size(), 2u) << "the months go on across";
    EXPECT_GE(blocks[order.front()].size(), 2u) << "the rows go on down";

    const std::vector<Heading> rows = headingsOf(expectedHeadings(crossTab.rows));
    const std::vector<Heading> columns = headingsOf(expectedHeadings(crossTab.columns));
    ASSERT_GE(columns.size(), 13u) << "the twelve months, the orders without a day and the total";
    std::size_t first = 0;
    for (const std::string& key : order) {
        SCOPED_TRACE("the columns under " + key);
        std::vector<std::vector<double>> shown;
        for (const Sheet& sheet : blocks[key]) {
            EXPECT_EQ(sheet.figures.front().size(), blocks[key].front().figures.front().size()) << "down";
            shown.insert(shown.end(), sheet.figures.begin(), sheet.figures.end());
        }
        const std::size_t count = shown.front().size();
        ASSERT_LE(first + count, columns.size());
        ASSERT_EQ(shown.size(), 2 * rows.size()) << "a line of sums and one of counts for each row";
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < count; ++c) {
                const std::string where =
                    this->where(pathOf(crossTab.rows, rows, r) + pathOf(crossTab.columns, columns, first + c));
                // A cell of no orders prints zeros; a sum of no amounts, nothing.
                const std::vector<std::string> sql =
                    columnsOf(sales
                                  .rows("SELECT CASE WHEN count(*) = 0 THEN 0 ELSE coalesce(sum(Cents), 'NULL') END, "
                                        "count(Cents) FROM Sales" +
                                        where)
                                  .at(0));
                ASSERT_EQ(shown[2 * r].size(), count);
                if (sql[0] == "NULL")
                    EXPECT_TRUE(std::isnan(shown[2 * r][c])) << "no sum at" << where;
                else
                    EXPECT_DOUBLE_EQ(shown[2 * r][c], std::stod(sql[0])) << "the sum at" << where;
                EXPECT_DOUBLE_EQ(shown[2 * r + 1][c], std::stod(sql[1])) << "the count at" << where;
            }
        first += count;
    }
    EXPECT_EQ(first, columns.size()) << "every column once";
}

} // namespace
} // namespace zentyr::test
