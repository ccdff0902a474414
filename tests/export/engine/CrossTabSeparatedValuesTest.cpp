// Cross-tabs exported as separated values: region and product down, month across, a sum, a count, an average and a
// distinct count in every cell, in each region's group header and in the report footer. Every heading, cell,
// subtotal and total of every line is judged by SQL's GROUP BY over the same random sales (nulls, ties, dates, a
// printed seed), live and again from the report saved with its data and reopened with the table gone.
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/engine/ViewerPages.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "database/engine/QueryEngineHolder.h"
#include "export/job/PrintExportJob.h"
#include "model/ViewHint.h"
#include "support/dates/Periods.h"
#include "tests/harness/SavedStreams.h"
#include "tests/harness/TempFolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <span>

namespace zentyr::test {
namespace {

class CrossTabSeparatedValues : public CrossTabReportFixture
{
protected:
    /// Groups by region; the cross-tab in each region's header and in the report footer, and nothing else shown.
    void buildReport(TestReport& live)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.addGroup(live.column(L"Orders.Region"));
        reportCrossTab = &addCrossTab(live, live.section(AreaPairKind::report, false));
        groupCrossTab = &addCrossTab(live, live.section(AreaPairKind::group, true));
    }

    /// What a line shows of a group's value: nothing for the group of nulls.
    static std::string shownValue(const std::string& value) { return value == "NULL" ? "" : value; }

    static bool sameNumber(const std::string& shown, const std::string& expected)
    {
        if (expected == "NULL")
            return shown.empty();
        if (shown.empty())
            return false;
        const double a = std::stod(shown);
        const double b = std::stod(expected);
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
    }

    /// The columns that the outputs show, in the grid's order: without the grand total column while the cross-tab
    /// suppresses its row grand totals (each row's total).
    std::vector<Heading> shownColumns() const
    {
        std::vector<Heading> columns = headingsOf(expectedHeadings(crossTab.columns));
        if (withoutTotalColumn)
            std::erase_if(columns, [](const Heading& column) { return column.level == 0; });
        return columns;
    }
    bool withoutTotalColumn = false;

    /// The SQL of each summary of the report's cross-tabs, as their cells show it.
    static constexpr std::array<const char*, 4> sumCountAverageDistinct = {
        "coalesce(sum(Cents), 'NULL')", "count(Cents)", "coalesce(avg(Cents), 'NULL')",
        "coalesce(nullif(count(DISTINCT Name), 0), 'NULL')"};

    /// Judges the cross-tab that starts at line `at` against SQL over the sales that `excluded` keeps, and gives
    /// the line after it. Each cell has one field a measure.
    std::size_t judgeBlock(const std::vector<std::string>& lines, std::size_t at, const std::string& where,
                           std::span<const char* const> measures = sumCountAverageDistinct)
    {
        const std::vector<Heading> rows = headingsOf(expectedHeadings(crossTab.rows));
        const std::vector<Heading> columns = shownColumns();
        const std::size_t width = measures.size();
        const std::size_t fieldCount = 2 + width * columns.size();
        EXPECT_LT(at + rows.size(), lines.size() + 1) << where;
        if (at + rows.size() >= lines.size() + 1)
            return lines.size();
        // The column headings: each month over the first of its four fields, the total last.
        const std::vector<std::string> heading = fieldsOf(lines[at]);
        EXPECT_EQ(heading.size(), fieldCount) << lines[at] << where;
        for (std::size_t c = 0; c < columns.size() && 2 + width * c < heading.size(); ++c) {
            if (columns[c].level == 0)
                EXPECT_EQ(heading[2 + width * c], "Total") << where;
            else
                EXPECT_EQ(heading[2 + width * c].empty(), columns[c].value == "NULL") << lines[at] << where;
            for (std::size_t k = 1; k < width && 2 + width * c + k < heading.size(); ++k)
                EXPECT_EQ(heading[2 + width * c + k], "") << where;
        }
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string& text = lines[at + 1 + r];
            const std::vector<std::string> fields = fieldsOf(text);
            EXPECT_EQ(fields.size(), fieldCount) << text << where;
            if (fields.size() != fieldCount)
                continue;
            // The region stands in the first line of its run, the product in its own; the totals say so.
            const bool firstOfRun = r == 0 || rows[r - 1].level <= 1;
            std::string region;
            for (std::size_t i = r; i < rows.size() && rows[r].level > 0; ++i)
                if (rows[i].level == 1) {
                    region = rows[i].value;
                    break;
                }
            if (rows[r].level == 0) {
                EXPECT_EQ(fields[0], "Total") << text << where;
                EXPECT_EQ(fields[1], "") << text << where;
            } else {
                EXPECT_EQ(fields[0], firstOfRun ? shownValue(region) : "") << text << where;
                EXPECT_EQ(fields[1], rows[r].level == 1 ? "Total" : shownValue(rows[r].value)) << text << where;
            }
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string path = pathOf(crossTab.rows, rows, r) + pathOf(crossTab.columns, columns, c);
                std::string select = "SELECT CASE WHEN count(*) = 0 THEN 'empty' ELSE ";
                std::string cell;
                for (std::size_t k = 0; k < width; ++k) {
                    select += std::string(k == 0 ? "" : " || '|' || ") + measures[k];
                    cell += (k == 0 ? "" : "|") + fields[2 + width * c + k];
                }
                std::vector<std::string> expected =
                    columnsOf(sales.rows(select + " END FROM Sales" + this->where(path)).at(0));
                // No sale: every summary is a number, which shows zero there.
                if (expected.size() == 1)
                    expected.assign(width, "0");
                for (std::size_t k = 0; k < width; ++k)
                    EXPECT_TRUE(sameNumber(fields[2 + width * c + k], expected[k]))
                        << "summary " << k << " at" << path << ": " << cell << " against " << expected[k] << where;
            }
        }
        return at + 1 + rows.size();
    }

    /// A line of a cross-tab of each region's two products with the largest sums and the others: the product
    /// "Others" for the others, "Total" for a region's total; the grand total has no region and no condition.
    struct RankedRow
    {
        std::string region, product, where;
    };
    /// The lines in the grid's order: each region's products ranked by their sums, largest first, a sum of no amounts
    /// last, ties in the products' order; the first two are kept.
    std::vector<RankedRow> rankedRows()
    {
        sales.execute("CREATE TABLE IF NOT EXISTS Ranked AS WITH Totals AS (SELECT Region, Product, sum(Cents) AS "
                      "Total FROM Sales GROUP BY 1, 2) SELECT *, row_number() OVER (PARTITION BY Region ORDER BY "
                      "Total IS NULL, Total DESC, Product) <= 2 AS Kept FROM Totals");
        std::vector<RankedRow> rows;
        for (const std::string& region : sales.rows("SELECT DISTINCT coalesce(Region, 'NULL') FROM Ranked ORDER BY "
                                                    "Region")) {
            const std::string inRegion = " AND Region IS " + sqlLiteral(region);
            for (const std::string& product : sales.rows("SELECT coalesce(Product, 'NULL') FROM Ranked WHERE Kept" +
                                                         inRegion + " ORDER BY Total IS NULL, Total DESC, Product"))
                rows.push_back({region, product, inRegion + " AND Product IS " + sqlLiteral(product)});
            if (!sales.rows("SELECT 1 FROM Ranked WHERE NOT Kept" + inRegion).empty())
                rows.push_back({region, "Others",
                                inRegion + " AND EXISTS (SELECT 1 FROM Ranked WHERE NOT Kept AND Ranked.Region IS "
                                           "Sales.Region AND Ranked.Product IS Sales.Product)"});
            rows.push_back({region, "Total", inRegion});
        }
        rows.push_back({"", "", ""});
        return rows;
    }
    /// A measure of the sales that `where` keeps; 0 for none.
    double measure(const std::string& what, const std::string& where)
    {
        return std::stod(sales.rows("SELECT coalesce(" + what + ", 0) FROM Sales WHERE 1" + where).at(0));
    }

    /// Region and product down, the quarters across, in the report footer of a report that shows nothing else; or,
    /// `inGroupHeaders`, in the header of each region's group.
    RDCrossTabObject& addQuarterCrossTab(TestReport& live, bool inGroupHeaders = false)
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.detail().setHeight(0);
        if (inGroupHeaders)
            live.addGroup(live.column(L"Orders.Region"));
        RDSection& footer =
            inGroupHeaders ? live.section(AreaPairKind::group, true) : live.section(AreaPairKind::report, false);
        auto& object = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
        EXPECT_OK(object.addRow(live.column(L"Orders.Region")));
        EXPECT_OK(object.addRow(live.column(L"Orders.Product")));
        EXPECT_OK(object.addColumnGroup(
            RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::quarter))));
        return object;
    }

    /// Judges the lines of figures of one cross-tab of sums and counts by quarter, which start at line `at`: a line of
    /// sums and one of counts for each row, over the sales that `excluded` keeps.
    void judgeSumsAndCounts(const std::vector<std::vector<double>>& shown, std::size_t at)
    {
        const std::vector<Heading> rows = headingsOf(expectedHeadings(crossTab.rows));
        const std::vector<Heading> columns = shownColumns();
        ASSERT_LE(at + 2 * rows.size(), shown.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string where =
                    this->where(pathOf(crossTab.rows, rows, r) + pathOf(crossTab.columns, columns, c));
                // A cell of no orders prints zeros; a sum of no amounts, nothing.
                const std::vector<std::string> sql = columnsOf(
                    sales
                        .rows(
                            "SELECT CASE WHEN count(*) = 0 THEN 0 ELSE coalesce(sum(Cents), 'NULL') END, count(Cents) "
                            "FROM Sales" +
                            where)
                        .at(0));
                ASSERT_EQ(shown[at + 2 * r].size(), columns.size());
                if (sql[0] == "NULL")
                    EXPECT_TRUE(std::isnan(shown[at + 2 * r][c])) << "no sum at" << where;
                else
                    EXPECT_DOUBLE_EQ(shown[at + 2 * r][c], std::stod(sql[0])) << "the sum at" << where;
                EXPECT_DOUBLE_EQ(shown[at + 2 * r + 1][c], std::stod(sql[1])) << "the count at" << where;
            }
    }

    /// Has `judge` look at the quarters' cross-tab of the sums and the counts of the cents (in each region's group
    /// header with `inGroupHeaders`) in the PDF and the web pages, and `judgeLines`, when given, at the separated
    /// values, live and once more when the report, saved with its data, is reopened with the table gone.
    void judgeSumsAndCountsLiveAndReopened(bool inGroupHeaders,
                                           const std::function<void(const std::vector<Page>&)>& judge,
                                           const std::function<void(const std::string&)>& judgeLines = {});

    /// Builds the report, exports it from the table and judges the lines, and saves it with its data at `path`.
    void exportJudgedAndSave(const std::wstring& path)
    {
        TestReport live;
        ASSERT_NO_FATAL_FAILURE(buildReport(live));
        RecordExport run;
        ASSERT_OK(run.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
        judgeOutput(run.output);
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }

    /// The saved report opened again once the table that it read is gone.
    RefPtr<RDReportDocument> reopenWithoutTable(const std::wstring& path)
    {
        sales.execute("DROP TABLE Orders");
        releaseSharedQueryEngine();
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        EXPECT_OK(reopened->openDocument(path));
        return reopened;
    }

    /// The separated values of a reopened report, from the data saved with it.
    static std::string savedSeparatedValues(RDReportDocument& reopened)
    {
        DSDataSource* saved = dataSourceOf(reopened, true);
        EXPECT_NE(saved, nullptr);
        RecordExport run;
        EXPECT_OK(run.run(reopened, L"ztxf_sepv", 0, nullptr, saved)) << errorChainText();
        return run.output;
    }

    /// Every region's block in its header, in the groups' order, then the report's.
    void judgeOutput(const std::string& output)
    {
        const std::vector<std::string> lines = linesOf(output);
        std::size_t at = 0;
        for (const std::string& region : sales.rows("SELECT DISTINCT Region FROM Sales ORDER BY 1")) {
            excluded = " AND Region IS " + sqlLiteral(region);
            at = judgeBlock(lines, at, " in the header of " + region);
        }
        excluded.clear();
        at = judgeBlock(lines, at, " in the report footer");
        EXPECT_EQ(at, lines.size()) << "nothing after the report's cross-tab";
    }
};

TEST_F(CrossTabSeparatedValues, EveryLineOfTheGroupsAndTheReportsCrossTabsIsSqlsGroupByLiveAndReopened)
{
    makeOrders(400, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    ASSERT_NO_FATAL_FAILURE(exportJudgedAndSave(path));
    const RefPtr<RDReportDocument> reopened = reopenWithoutTable(path);
    ASSERT_NE(reopened, nullptr);
    judgeOutput(savedSeparatedValues(*reopened));
}

// Saved totals that do not load are thrown away, and the export totals the cross-tabs again from the saved records:
// every line is SQL's, with the table there or gone, and so it stays once the report is saved again and reopened.
TEST_F(CrossTabSeparatedValues, DamagedSavedTotalsAreTotalledAgainFromTheSavedRecords)
{
    makeOrders(300, printedSeed());
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstabs.rpt");
    ASSERT_NO_FATAL_FAILURE(exportJudgedAndSave(path));
    const std::wstring undamaged = folder.file(L"undamaged.rpt");
    ASSERT_TRUE(CopyFileW(path.c_str(), undamaged.c_str(), FALSE));
    ASSERT_NO_FATAL_FAILURE(
        changeSavedStream(path, L"TotallerStream ", [](std::vector<std::uint8_t>& bytes) { bytes.at(0) ^= 0xFF; }));
    {
        // With the table still there, the saved records are what the export shows.
        const std::wstring beside = folder.file(L"beside.rpt");
        ASSERT_TRUE(CopyFileW(path.c_str(), beside.c_str(), FALSE));
        const RefPtr<RDReportDocument> opened = RDReportDocument::create();
        ASSERT_OK(opened->openDocument(beside));
        judgeOutput(savedSeparatedValues(*opened));
        opened->closeDocument();
    }
    const RefPtr<RDReportDocument> reopened = reopenWithoutTable(path);
    ASSERT_NE(reopened, nullptr);
    judgeOutput(savedSeparatedValues(*reopened));
    {
        // The pages print what those of the undamaged file print.
        const RefPtr<RDReportDocument> whole = RDReportDocument::create();
        ASSERT_OK(whole->openDocument(undamaged));
        const std::vector<std::string> words = printedWords(*whole);
        EXPECT_GT(words.size(), 100u);
        EXPECT_EQ(printedWords(*reopened), words);
        whole->closeDocument();
    }

    const std::wstring again = folder.file(L"again.rpt");
    ASSERT_OK(reopened->saveDocument(again));
    reopened->closeDocument();
    const RefPtr<RDReportDocument> third = RDReportDocument::create();
    ASSERT_OK(third->openDocument(again));
    judgeOutput(savedSeparatedValues(*third));
}

/// The figures of each line of the pages that has any, by column: each figure stands right-aligned and goes to the
/// column whose right edge it ends at, as the first line with a figure in every one of the `count` columns sets
/// them out on each page. A column where the line prints nothing is NaN. `printed` gets every word, for a failure.
std::vector<std::vector<double>> figureRowsOf(const std::vector<Page>& pages, std::size_t count, std::string& printed)
{
    std::vector<std::vector<double>> shown;
    for (const Page& page : pages) {
        std::vector<std::vector<std::pair<double, double>>> lines; // each figure's right edge and value
        for (const std::vector<Word>& line : linesOfPage(page)) {
            std::vector<std::pair<double, double>>& figures = lines.emplace_back();
            for (const Word& word : line) {
                printed += word.text + " ";
                if (const std::optional<double> figure = figureOf(word.text))
                    figures.emplace_back(word.right, *figure);
            }
            printed += "\n";
        }
        std::vector<double> edges;
        for (const auto& figures : lines)
            if (figures.size() == count && edges.empty())
                for (const auto& [right, value] : figures)
                    edges.push_back(right);
        for (const auto& figures : lines) {
            if (figures.empty() || edges.empty())
                continue;
            std::vector<double>& row = shown.emplace_back(count, std::nan(""));
            for (const auto& [right, value] : figures)
                for (std::size_t c = 0; c < count; ++c)
                    if (std::fabs(edges[c] - right) < 2.0)
                        row[c] = value;
        }
    }
    return shown;
}

void CrossTabSeparatedValues::judgeSumsAndCountsLiveAndReopened(
    bool inGroupHeaders, const std::function<void(const std::vector<Page>&)>& judge,
    const std::function<void(const std::string&)>& judgeLines)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"crosstab.rpt");
    {
        TestReport live;
        RDCrossTabObject& object = addQuarterCrossTab(live, inGroupHeaders);
        RDFieldDefinition& cents = live.column(L"Orders.Cents");
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::count}));
        if (judgeLines) {
            SCOPED_TRACE("the separated values");
            RecordExport run;
            ASSERT_OK(run.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
            ASSERT_NO_FATAL_FAILURE(judgeLines(run.output));
        }
        const std::vector<Page> pdf = exportPdfPages(*live.document);
        {
            SCOPED_TRACE("the PDF");
            ASSERT_NO_FATAL_FAILURE(judge(pdf));
        }
        {
            SCOPED_TRACE("the web pages");
            ASSERT_NO_FATAL_FAILURE(judge(htmlPagesOf(*live.document, pdf.size())));
        }
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    const RefPtr<RDReportDocument> reopened = reopenWithoutTable(path);
    ASSERT_NE(reopened, nullptr);
    const std::vector<Page> pdf = exportPdfPages(*reopened);
    {
        SCOPED_TRACE("the PDF, reopened");
        ASSERT_NO_FATAL_FAILURE(judge(pdf));
    }
    {
        SCOPED_TRACE("the web pages, reopened");
        ASSERT_NO_FATAL_FAILURE(judge(htmlPagesOf(*reopened, pdf.size())));
    }
    if (!judgeLines)
        return;
    SCOPED_TRACE("the separated values, reopened");
    judgeLines(savedSeparatedValues(*reopened));
}

TEST_F(CrossTabSeparatedValues, ThePdfAndTheWebPagesShowEveryCellSubtotalAndTotalAsSqlLiveAndReopened)
{
    // Region and product down, the quarters across (orders without a day first): each row prints its sums in one
    // line and its counts in the line below; the grid goes on over the pages, its headings again on each.
    makeOrders(300, printedSeed());
    crossTab.columns = {{&when, ValueType::date, false, "CAST((CAST(substr(Day, 6, 2) AS INTEGER) + 2) / 3 AS TEXT)"}};
    const auto judge = [&](const std::vector<Page>& pages) {
        const std::vector<Heading> rows = headingsOf(expectedHeadings(crossTab.rows));
        const std::vector<Heading> columns = shownColumns();
        const std::size_t count = columns.size();
        // Figures stand right-aligned in their columns; a cell that prints nothing is NaN.
        std::string printed;
        const std::vector<std::vector<double>> shown = figureRowsOf(pages, count, printed);
        ASSERT_GE(count, 5u) << "the quarters, the orders without a day, and the total";
        ASSERT_EQ(shown.size(), 2 * rows.size()) << "a line of sums and one of counts for each row:\n" << printed;
        judgeSumsAndCounts(shown, 0);
    };
    judgeSumsAndCountsLiveAndReopened(false, judge);
}

// The row grand totals are each row's total: with that switch alone the PDF and the separated values leave out the
// total column and keep the total row, and the separated values are the same whether pages were laid out before.
TEST_F(CrossTabSeparatedValues, TheRowGrandTotalSwitchAloneTakesTheTotalColumnFromThePdfAndTheSeparatedValues)
{
    makeOrders(200, printedSeed());
    crossTab.columns = {{&when, ValueType::date, false, "CAST((CAST(substr(Day, 6, 2) AS INTEGER) + 2) / 3 AS TEXT)"}};
    withoutTotalColumn = true;
    TestReport live;
    RDCrossTabObject& object = addQuarterCrossTab(live);
    RDFieldDefinition& cents = live.column(L"Orders.Cents");
    ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
    ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::count}));
    object.setSuppressRowGrandTotals(true);

    RecordExport first;
    ASSERT_OK(first.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<Page> pdf = exportPdfPages(*live.document);
    RecordExport afterPages;
    ASSERT_OK(afterPages.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(afterPages.output, first.output) << "the pages laid out before change nothing";

    static constexpr std::array<const char*, 2> sumAndCount = {"coalesce(sum(Cents), 'NULL')", "count(Cents)"};
    const std::vector<std::string> lines = linesOf(afterPages.output);
    EXPECT_EQ(judgeBlock(lines, 0, " without the total column", sumAndCount), lines.size());
    for (const std::string& heading : fieldsOf(lines.at(0)))
        EXPECT_NE(heading, "Total") << lines[0];

    const std::size_t count = shownColumns().size();
    std::string printed;
    const std::vector<std::vector<double>> shown = figureRowsOf(pdf, count, printed);
    ASSERT_EQ(shown.size(), 2 * headingsOf(expectedHeadings(crossTab.rows)).size()) << printed;
    judgeSumsAndCounts(shown, 0);
}

// A script that turns the row grand totals off (or on again) after the pages were laid out governs the separated
// values that follow, though no new layout of the pages comes between.
TEST_F(CrossTabSeparatedValues, ARowGrandTotalSwitchChangedAfterThePdfGovernsTheNextSeparatedValues)
{
    makeOrders(150, printedSeed());
    crossTab.columns = {{&when, ValueType::date, false, "CAST((CAST(substr(Day, 6, 2) AS INTEGER) + 2) / 3 AS TEXT)"}};
    static constexpr std::array<const char*, 2> sumAndCount = {"coalesce(sum(Cents), 'NULL')", "count(Cents)"};
    for (const bool suppressedAfter : {true, false}) {
        SCOPED_TRACE(suppressedAfter ? "turned off after the PDF" : "turned on again after the PDF");
        TestReport live;
        RDCrossTabObject& object = addQuarterCrossTab(live);
        RDFieldDefinition& cents = live.column(L"Orders.Cents");
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::count}));
        object.setSuppressRowGrandTotals(!suppressedAfter);
        ASSERT_FALSE(exportPdfPages(*live.document).empty());

        // As the automation's setter does it: the switch, the grid's layout, the views told.
        object.setSuppressRowGrandTotals(suppressedAfter);
        object.recalcLayout();
        live.definition().updateViews(ViewHint::objectContent);
        withoutTotalColumn = suppressedAfter;
        RecordExport after;
        ASSERT_OK(after.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
        const std::vector<std::string> lines = linesOf(after.output);
        EXPECT_EQ(judgeBlock(lines, 0, " after the switch changed", sumAndCount), lines.size()) << after.output;
    }
}

// A cross-tab in the header of each region's group, in the PDF, the web pages and the separated values: each shows its
// own region's sums and counts by quarter, as SQL gives them for the region, live and reopened with the table gone.
TEST_F(CrossTabSeparatedValues, TheCrossTabOfEachGroupsHeaderShowsItsGroupsFiguresAsSql)
{
    makeOrders(200, printedSeed());
    crossTab.columns = {{&when, ValueType::date, false, "CAST((CAST(substr(Day, 6, 2) AS INTEGER) + 2) / 3 AS TEXT)"}};
    // The groups' grids differ in their quarters, and so in their columns' places: each line's figures go to the
    // columns by the right edges of the line of counts of its row, which has a figure in every column.
    const auto judge = [&](const std::vector<Page>& pages) {
        std::vector<std::vector<std::pair<double, double>>> lines; // each figure's right edge and value
        std::string printed;
        for (const Page& page : pages)
            for (const std::vector<Word>& line : linesOfPage(page)) {
                std::vector<std::pair<double, double>> figures;
                for (const Word& word : line) {
                    printed += word.text + " ";
                    if (const std::optional<double> figure = figureOf(word.text))
                        figures.emplace_back(word.right, *figure);
                }
                printed += "\n";
                if (!figures.empty())
                    lines.push_back(std::move(figures));
            }
        std::size_t at = 0;
        for (const std::string& region : sales.rows("SELECT DISTINCT Region FROM Sales ORDER BY 1")) {
            SCOPED_TRACE("the group of " + region);
            excluded = " AND Region IS " + sqlLiteral(region);
            const std::size_t columns = headingsOf(expectedHeadings(crossTab.columns)).size();
            const std::size_t rows = headingsOf(expectedHeadings(crossTab.rows)).size();
            ASSERT_LE(at + 2 * rows, lines.size()) << printed;
            std::vector<std::vector<double>> shown;
            for (std::size_t r = 0; r < rows; ++r) {
                const auto& counts = lines[at + 2 * r + 1];
                ASSERT_EQ(counts.size(), columns) << "a count in every column:\n" << printed;
                for (std::size_t k = 0; k < 2; ++k) {
                    std::vector<double>& row = shown.emplace_back(columns, std::nan(""));
                    for (const auto& [right, value] : lines[at + 2 * r + k])
                        for (std::size_t c = 0; c < columns; ++c)
                            if (std::fabs(counts[c].first - right) < 2.0)
                                row[c] = value;
                }
            }
            ASSERT_NO_FATAL_FAILURE(judgeSumsAndCounts(shown, 0)) << printed;
            at += 2 * rows;
        }
        excluded.clear();
        EXPECT_EQ(at, lines.size()) << "no figures beyond the groups' cross-tabs:\n" << printed;
    };
    // In the separated values each region's cross-tab is its block of lines, a sum and a count a cell.
    const auto judgeLines = [&](const std::string& output) {
        static constexpr std::array<const char*, 2> sumAndCount = {"coalesce(sum(Cents), 'NULL')", "count(Cents)"};
        const std::vector<std::string> lines = linesOf(output);
        std::size_t at = 0;
        for (const std::string& region : sales.rows("SELECT DISTINCT Region FROM Sales ORDER BY 1")) {
            excluded = " AND Region IS " + sqlLiteral(region);
            at = judgeBlock(lines, at, " in the header of " + region, sumAndCount);
        }
        excluded.clear();
        EXPECT_EQ(at, lines.size()) << "nothing after the groups' cross-tabs:\n" << output;
    };
    judgeSumsAndCountsLiveAndReopened(true, judge, judgeLines);
}

// The two products of each region with the largest sums, the rest gathered as the others, by quarter; beside each
// sum, the sum as its share of the column's total and the count as its share of the row's. Every figure is judged by
// SQL in the separated values, in the PDF's text and in the web pages that the viewer's page records give, live and
// again from the report saved with its data and reopened with the table gone.
TEST_F(CrossTabSeparatedValues, TheTopProductsOfEachRegionAndTheSharesOfRowAndColumnLiveAndReopened)
{
    makeOrders(500, printedSeed());
    crossTab.columns = {{&when, ValueType::date, false, "CAST((CAST(substr(Day, 6, 2) AS INTEGER) + 2) / 3 AS TEXT)"}};
    const std::vector<RankedRow> rows = rankedRows();
    const std::vector<Heading> columns = headingsOf(expectedHeadings(crossTab.columns));
    ASSERT_GE(columns.size(), 5u) << "the quarters, the orders without a day, and the total";
    const auto share = [](double part, double whole) { return whole == 0.0 ? 0.0 : part / whole * 100.0; };
    /// The three figures of a cell: the sum (NaN for a sum of no amounts), its share of the column, the count's
    /// share of the row in whole percent; none for a cell of no sales, which shows zeros.
    const auto expected = [&](std::size_t r, std::size_t c) -> std::optional<std::array<double, 3>> {
        const std::string column = pathOf(crossTab.columns, columns, c);
        const std::string where = rows[r].where + column;
        if (measure("count(*)", where) == 0)
            return std::nullopt;
        const bool noAmount = measure("count(Cents)", where) == 0;
        return std::array<double, 3>{
            noAmount ? std::nan("") : measure("sum(Cents)", where),
            share(measure("sum(Cents)", where), measure("sum(Cents)", column)),
            std::trunc(share(measure("count(Cents)", where), measure("count(Cents)", rows[r].where)))};
    };
    const auto same = [](double shown, double sql) {
        return std::isnan(sql) ? std::isnan(shown) : std::fabs(shown - sql) <= 0.005 + 1e-9 * std::fabs(sql);
    };

    const auto judgeLines = [&](const std::string& output) {
        const std::vector<std::string> lines = linesOf(output);
        ASSERT_EQ(lines.size(), 1 + rows.size()) << output;
        const std::vector<std::string> heading = fieldsOf(lines[0]);
        ASSERT_EQ(heading.size(), 2 + 3 * columns.size());
        EXPECT_EQ(heading[2 + 3 * (columns.size() - 1)], "Total");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<std::string> fields = fieldsOf(lines[1 + r]);
            ASSERT_EQ(fields.size(), heading.size()) << lines[1 + r];
            const RankedRow& row = rows[r];
            const bool firstOfRegion = r == 0 || rows[r - 1].product == "Total";
            if (row.where.empty()) {
                EXPECT_EQ(fields[0], "Total");
            } else {
                EXPECT_EQ(fields[0], firstOfRegion ? shownValue(row.region) : "") << lines[1 + r];
                EXPECT_EQ(fields[1], shownValue(row.product)) << lines[1 + r];
            }
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string at =
                    " at row " + std::to_string(r) + row.where + pathOf(crossTab.columns, columns, c);
                // A cell of no sales shows zeros, as on the pages.
                const std::array<double, 3> sql = expected(r, c).value_or(std::array<double, 3>{0, 0, 0});
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::string& text = fields[2 + 3 * c + k];
                    const double shown = text.empty() ? std::nan("") : std::stod(text);
                    EXPECT_TRUE(k == 1 ? std::fabs(shown - sql[k]) <= 1e-9 * std::max(1.0, sql[k])
                                       : same(shown, sql[k]))
                        << "figure " << k << ": " << text << " against " << sql[k] << at;
                }
            }
        }
    };
    // On the pages each row prints its sums in one line, the shares of the sums under them and the shares of the
    // counts under those; a figure goes to the column whose right edge it ends at.
    const auto judgePages = [&](const std::vector<Page>& pages) {
        std::string printed;
        const std::vector<std::vector<double>> shown = figureRowsOf(pages, columns.size(), printed);
        ASSERT_EQ(shown.size(), 3 * rows.size()) << "three lines of figures for each row:\n" << printed;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string at =
                    " at row " + std::to_string(r) + rows[r].where + pathOf(crossTab.columns, columns, c);
                // A cell of no sales prints zeros.
                const std::array<double, 3> sql = expected(r, c).value_or(std::array<double, 3>{0, 0, 0});
                for (std::size_t k = 0; k < 3; ++k)
                    EXPECT_TRUE(same(shown[3 * r + k][c], sql[k]))
                        << "figure " << k << ": " << shown[3 * r + k][c] << " against " << sql[k] << at;
            }
    };

    TempFolder folder;
    const std::wstring path = folder.file(L"topproducts.rpt");
    {
        TestReport live;
        RDCrossTabObject& object = addQuarterCrossTab(live);
        RDFieldDefinition& cents = live.column(L"Orders.Cents");
        ASSERT_OK(object.addSummarizedField({.field = &cents, .operation = SummaryOperation::sum}));
        ASSERT_OK(object.addSummarizedField({.field = &cents,
                                             .operation = SummaryOperation::sum,
                                             .crossTabPercentage = CrossTabPercentage::shareOfColumn}));
        ASSERT_OK(object.addSummarizedField({.field = &cents,
                                             .operation = SummaryOperation::count,
                                             .crossTabPercentage = CrossTabPercentage::shareOfRow}));
        RDGroupOptions& products = object.getRowGroup(1)->crossTabCondition().groupOptions();
        products.setSummarySorts({{.direction = SortDirection::descending, .summaryPosition = 0}});
        products.setGroupSortOptions(2, false, false);
        {
            SCOPED_TRACE("the separated values");
            RecordExport run;
            ASSERT_OK(run.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
            ASSERT_NO_FATAL_FAILURE(judgeLines(run.output));
        }
        const std::vector<Page> pdf = exportPdfPages(*live.document);
        {
            SCOPED_TRACE("the PDF");
            ASSERT_NO_FATAL_FAILURE(judgePages(pdf));
        }
        {
            SCOPED_TRACE("the web pages");
            ASSERT_NO_FATAL_FAILURE(judgePages(htmlPagesOf(*live.document, pdf.size())));
        }
        ASSERT_NO_FATAL_FAILURE(saveWithDataAndClose(live, path));
    }
    const RefPtr<RDReportDocument> reopened = reopenWithoutTable(path);
    ASSERT_NE(reopened, nullptr);
    const std::vector<Page> pdf = exportPdfPages(*reopened);
    {
        SCOPED_TRACE("the PDF, reopened");
        ASSERT_NO_FATAL_FAILURE(judgePages(pdf));
    }
    {
        SCOPED_TRACE("the web pages, reopened");
        ASSERT_NO_FATAL_FAILURE(judgePages(htmlPagesOf(*reopened, pdf.size())));
    }
    SCOPED_TRACE("the separated values, reopened");
    judgeLines(savedSeparatedValues(*reopened));
}

} // namespace
} // namespace zentyr::test
