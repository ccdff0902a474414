// A record export hands a module the cell table of an OLAP grid at the current record: the grid read from its cube to
// the last cell, laid out as it prints, each member's caption in its heading cells and each figure SQL's.
#include "document/ReportSavedData.h"
#include "export/engine/ExportGridTable.h"
#include "interfaces/ExportOptionBlocks.h"
#include "interfaces/ExportRecords.h"
#include "records/manager/DataSourceManager.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace zentyr::test {
namespace {

std::wstring wide(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::wstring textOf(const GridCellRecord* cell)
{
    return cell && cell->value ? static_cast<const wchar_t*>(cell->value) : L"";
}

/// A data cell's figure: the number that the summary field keeps in hundredths; NaN without a value.
double figureOf(const GridCellRecord* cell)
{
    if (!cell || !cell->value)
        return NAN;
    double hundredths = 0;
    std::memcpy(&hundredths, cell->value, sizeof hundredths);
    return hundredths / 100;
}

/// The sales grid's report exported, as far as its first record.
class OlapGridExportTest : public OlapGridOverPicks
{
protected:
    void TearDown() override
    {
        if (engine) {
            engine.reset();
            run.library->termJob(run.sink.job, true);
        }
    }

    /// Runs the export to its first record, where a module asks for the grid's table, and takes the table.
    void firstTable(const GridTableRecord*& table)
    {
        ASSERT_OK(run.prepare(*report().document, L"ztxf_sepv", 0)) << errorChainText();
        ASSERT_OK(createRecordExportEngine(engine, run.sink, *report().document, *run.dataSource, nullptr, 0, false));
        const std::uint32_t stop = 1;
        bool done = true;
        ASSERT_OK(engine->run(nullptr, done, &stop)) << errorChainText();
        grid = gridRecordOf(run);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
        ASSERT_NE(table, nullptr);
    }

    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    const GridObjectRecord* grid = nullptr;
};

constexpr const char* twoPicks = "CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);";

TEST_P(OlapGridExportTest, TheTableAtARecordHoldsTheMembersCaptionsAndSqlsFigures)
{
    build(twoPicks);
    const GridTableRecord* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(firstTable(table));
    EXPECT_EQ(+grid->isOlapGrid, 1u);
    EXPECT_EQ(+grid->rowHeadingCount, 3) << "the grand total and the two levels of Customer";
    EXPECT_EQ(+grid->columnHeadingCount, 4) << "the grand total and the three levels of Time";
    ASSERT_EQ(+grid->summaryCount, 1);
    EXPECT_NE(+grid->firstSummary, nullptr);

    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales().rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const std::vector<double> sums = salesCellsBySql(sales(), "SUM(amount)");
    ASSERT_EQ(sums.size(), regions.size() * years.size());
    // Three heading rows over the regions' rows; two heading columns before the years' columns.
    constexpr std::size_t headingRows = 3;
    constexpr std::size_t headingColumns = 2;
    ASSERT_EQ(+table->rowCount, headingRows + regions.size());
    ASSERT_EQ(+table->columnCount, headingColumns + years.size());

    // The top levels shown head the rows and columns; the lower levels, which show no member, head nothing.
    const GridRowRecord& yearsRow = *table->rows[0];
    ASSERT_EQ(+yearsRow.slotCount, +table->columnCount);
    for (std::size_t column = 0; column < years.size(); ++column)
        EXPECT_EQ(textOf(yearsRow.cells[headingColumns + column]), wide(years[column])) << "column " << column;
    for (std::size_t heading = 1; heading < headingRows; ++heading)
        for (std::size_t slot = 0; slot < table->rows[heading]->slotCount; ++slot)
            EXPECT_EQ(+table->rows[heading]->cells[slot], nullptr) << "heading row " << heading << ", slot " << slot;

    for (std::size_t row = 0; row < regions.size(); ++row) {
        const GridRowRecord& data = *table->rows[headingRows + row];
        ASSERT_EQ(+data.slotCount, +table->columnCount);
        EXPECT_EQ(+data.suppressed, 0u);
        EXPECT_EQ(textOf(data.cells[0]), wide(regions[row]));
        EXPECT_EQ(+data.cells[1], nullptr) << "the customers' level shows no member";
        for (std::size_t column = 0; column < years.size(); ++column) {
            const GridCellRecord* cell = data.cells[headingColumns + column];
            ASSERT_NE(cell, nullptr);
            EXPECT_NE(+cell->object, nullptr);
            EXPECT_EQ(+cell->suppressed, 0u);
            EXPECT_NEAR(figureOf(cell), sums[row * years.size() + column], 0.005)
                << regions[row] << " in " << years[column];
        }
    }

    // One dimension a side, showing the levels of its range.
    ASSERT_EQ(+table->rowDimensionCount, 1);
    ASSERT_EQ(+table->columnDimensionCount, 1);
    EXPECT_EQ(+table->rowDimensionLevels[0], 2);
    EXPECT_EQ(+table->columnDimensionLevels[0], 3);
}

// With every member expanded each member is a row or a column of its own, which alone shows its caption at its level:
// a region's row holds the region's subtotals and its customers' rows follow it; a year's column its year's, then its
// quarters and their months. Every figure is SQL's for the members of its row and column.
TEST_P(OlapGridExportTest, WithEveryMemberExpandedEachHasItsOwnRowOrColumnWithSqlsSubtotals)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report, true);
    const GridTableRecord* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(firstTable(table));

    constexpr std::size_t headingRows = 3;
    constexpr std::size_t headingColumns = 2;
    const auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    // Each column's members, from the heading rows: a column shows one caption, at its level; the levels above it are
    // those of the columns before it.
    std::vector<std::string> columnWheres;
    std::string names[headingRows];
    for (std::size_t column = headingColumns; column < table->columnCount; ++column) {
        std::size_t shown = headingRows;
        for (std::size_t level = 0; level < headingRows; ++level)
            if (const std::wstring caption = textOf(table->rows[level]->cells[column]); !caption.empty()) {
                EXPECT_EQ(shown, headingRows) << "column " << column << " shows one caption";
                shown = level;
                names[level] = narrow(caption);
            }
        ASSERT_LT(shown, headingRows) << "column " << column;
        std::string where = " AND year = " + names[0];
        if (shown >= 1)
            where += " AND quarter = " + names[1];
        if (shown >= 2)
            where += " AND month = " + names[2];
        columnWheres.push_back(where);
    }
    ASSERT_EQ(columnWheres.size(), sales().rows("SELECT DISTINCT year FROM sales").size() +
                                       sales().rows("SELECT DISTINCT year, quarter FROM sales").size() +
                                       sales().rows("SELECT DISTINCT year, quarter, month FROM sales").size());
    ASSERT_EQ(table->rowCount - headingRows, sales().rows("SELECT DISTINCT region FROM customers").size() +
                                                 sales().rows("SELECT id FROM customers").size());
    std::string region;
    for (std::size_t row = headingRows; row < table->rowCount; ++row) {
        const GridRowRecord& data = *table->rows[row];
        const std::string regionCaption = narrow(textOf(data.cells[0]));
        const std::string customer = narrow(textOf(data.cells[1]));
        ASSERT_NE(regionCaption.empty(), customer.empty()) << "row " << row << " shows one caption";
        std::string where;
        if (!regionCaption.empty()) {
            region = regionCaption;
            where = "region = '" + region + "'";
        } else {
            EXPECT_EQ(sales().rows("SELECT region FROM customers WHERE name = '" + customer + "'").at(0), region)
                << customer << " follows its region";
            where = "name = '" + customer + "'";
        }
        for (std::size_t column = 0; column < columnWheres.size(); ++column) {
            const std::string sum = sales()
                                        .rows("SELECT coalesce(SUM(amount), 0) FROM sales JOIN customers ON "
                                              "customers.id = sales.customer_id WHERE " +
                                              where + columnWheres[column])
                                        .at(0);
            EXPECT_NEAR(figureOf(data.cells[headingColumns + column]), std::stod(sum), 0.005)
                << where << columnWheres[column];
        }
    }
}

// A cube whose table is gone cannot give the grid's cells: the module is refused the table, and the export fails with
// the cube's error rather than writing a grid without figures.
TEST_P(OlapGridExportTest, ACubeThatCannotBeReadFailsTheExport)
{
    build(twoPicks);
    sales().execute("DROP TABLE sales");
    RecordExport whole;
    EXPECT_TRUE(failed(whole.run(*report().document, L"ztxf_sepv", 0)));
    const std::string chain = errorChainText();
    EXPECT_NE(chain.find("Reading OLAP meta data failed."), std::string::npos) << chain;
    EXPECT_FALSE(whole.finished);
}

/// The lines that begin with a region: a grid's rows, in the order written.
std::vector<std::vector<std::string>> regionLines(std::vector<std::vector<std::string>> lines,
                                                  const std::vector<std::string>& regions)
{
    std::erase_if(lines, [&](const auto& fields) { return std::ranges::count(regions, fields.front()) == 0; });
    return lines;
}

std::vector<std::vector<std::string>> regionLines(const std::string& separatedValues,
                                                  const std::vector<std::string>& regions)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : linesOf(separatedValues))
        lines.push_back(fieldsOf(line));
    return regionLines(std::move(lines), regions);
}

/// The cells of each row of the XML's grids.
std::vector<std::vector<std::string>> xmlGridRows(const std::string& xml)
{
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<Row>(.*?)</Row>");
    const std::regex cell("<Cell/>|<Cell>([^<]*)</Cell>");
    for (auto found = std::sregex_iterator(xml.begin(), xml.end(), row); found != std::sregex_iterator(); ++found) {
        const std::string cells = (*found)[1].str();
        std::vector<std::string>& fields = rows.emplace_back();
        for (auto each = std::sregex_iterator(cells.begin(), cells.end(), cell); each != std::sregex_iterator(); ++each)
            fields.push_back((*each)[1].str());
        if (fields.empty())
            fields.emplace_back();
    }
    return rows;
}

/// The figures of a grid's row as written: the fields after the two heading columns.
std::vector<double> figuresOf(const std::vector<std::string>& fields)
{
    std::vector<double> figures;
    for (std::size_t field = 2; field < fields.size(); ++field)
        figures.push_back(fields[field].empty() ? NAN : std::stod(fields[field]));
    return figures;
}

TEST_P(OlapGridExportTest, XmlWritesTheGridsRowsWithSqlsFigures)
{
    build(twoPicks);
    ExportXmlOptions options;
    options.allowMultipleFiles = 0;
    RecordExport whole;
    ASSERT_OK(whole.run(*report().document, L"ztxf_xml", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const auto rows = regionLines(xmlGridRows(whole.output), regions);
    ASSERT_EQ(rows.size(), regions.size()) << whole.output;
    std::vector<double> written;
    for (const auto& row : rows)
        std::ranges::copy(figuresOf(row), std::back_inserter(written));
    expectCells(written, salesCellsBySql(sales(), "SUM(amount)"), "the amounts");
}

TEST_P(OlapGridExportTest, SeparatedValuesWriteTheGridsRowsWithSqlsFigures)
{
    build(twoPicks);
    RecordExport whole;
    ASSERT_OK(whole.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales().rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const std::vector<double> sums = salesCellsBySql(sales(), "SUM(amount)");
    const std::vector<std::string> lines = linesOf(whole.output);
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> heading = fieldsOf(lines.front());
    ASSERT_EQ(heading.size(), 2 + years.size()) << lines.front();
    for (std::size_t year = 0; year < years.size(); ++year)
        EXPECT_EQ(heading[2 + year], years[year]);
    const auto rows = regionLines(whole.output, regions);
    ASSERT_EQ(rows.size(), regions.size()) << whole.output;
    std::vector<double> written;
    for (const auto& row : rows)
        std::ranges::copy(figuresOf(row), std::back_inserter(written));
    expectCells(written, sums, "the amounts");
}

/// Amounts of 2021 raised, and a new customer of a new region with sales in each year.
void changeTheFacts(const SalesCube& sales)
{
    sales.execute("UPDATE sales SET amount = amount + 1000 WHERE year = 2021");
    sales.execute("INSERT INTO customers VALUES (8, 'East', 'Hazel')");
    sales.execute("INSERT INTO sales VALUES (241, 8, 2020, 1, 1, 12.5), (242, 8, 2021, 2, 5, 3), "
                  "(243, 8, 2022, 4, 11, 7.25)");
}

/// The grid of each group of the picks by measure, written to separated values, holds SQL's figures of its slice:
/// the groups come in the order of their values, the amounts for Amount, then the number of sales for Sales.
void expectEachGroupsSliceWritten(RDReportDocument& document, const SalesCube& sales, const std::string& when)
{
    RecordExport whole;
    ASSERT_OK(whole.run(document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const auto rows = regionLines(whole.output, regions);
    ASSERT_EQ(rows.size(), 2 * regions.size()) << whole.output;
    for (const auto& [group, aggregate] :
         {std::pair<std::size_t, const char*>{0, "SUM(amount)"}, {1, "COUNT(sales.id)"}}) {
        std::vector<double> written;
        for (std::size_t row = 0; row < regions.size(); ++row)
            std::ranges::copy(figuresOf(rows[group * regions.size() + row]), std::back_inserter(written));
        expectCells(written, salesCellsBySql(sales, aggregate), (aggregate + when).c_str());
    }
}

// The report refreshed after the cube's facts changed reads them again: amounts updated and a new region's sales
// show in the second export, every figure SQL's new one.
TEST_P(OlapGridExportTest, ARefreshedReportWritesTheFiguresOfTheChangedFacts)
{
    build(twoPicks);
    const auto writtenSums = [&] {
        RecordExport whole;
        EXPECT_OK(whole.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();
        const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
        const auto rows = regionLines(whole.output, regions);
        EXPECT_EQ(rows.size(), regions.size()) << whole.output;
        std::vector<double> written;
        for (const auto& row : rows)
            std::ranges::copy(figuresOf(row), std::back_inserter(written));
        return written;
    };
    expectCells(writtenSums(), salesCellsBySql(sales(), "SUM(amount)"), "the amounts before");

    changeTheFacts(sales());
    ASSERT_OK(report().document->savedData().manager().discardSavedData(true)) << errorChainText();
    expectCells(writtenSums(), salesCellsBySql(sales(), "SUM(amount)"), "the amounts after the refresh");
}

// A grid in a group header whose slice follows the group's field shows each group's slice of the cube: the amounts
// for the group of Amount, the number of sales for that of Sales.
TEST_P(OlapGridExportTest, EachGroupsGridIsWrittenWithTheFiguresOfItsSlice)
{
    buildInGroupsOfMeasures();
    expectEachGroupsSliceWritten(*report().document, sales(), "");
}

// Refreshed after the facts changed, each group's grid, whose instance slices a viewpoint of its own, is written
// with the figures of its slice as SQL gives them now: in the report as it stands, whose instances go with the data
// and are made again on the grid's viewpoint as the refresh gave it its state anew, and in the report saved with its
// data and opened again, whose instances and their viewpoints come from the file.
TEST_P(OlapGridExportTest, ARefreshedReportWritesEachGroupsSliceOfTheChangedFacts)
{
    buildInGroupsOfMeasures();
    expectEachGroupsSliceWritten(*report().document, sales(), " before");
    changeTheFacts(sales());
    ASSERT_OK(report().document->savedData().manager().discardSavedData(true)) << errorChainText();
    expectEachGroupsSliceWritten(*report().document, sales(), " after the refresh");

    // A report opened again holds no password: it would ask for the server's logon.
    if (GetParam() != SalesDatabase::sqlite)
        return;
    TempFolder folder;
    const std::wstring path = folder.file(L"olap.rpt");
    report().document->setSaveDataWithReport(true);
    ASSERT_OK(report().document->saveDocument(path, SaveKind::copy));
    sales().execute("UPDATE sales SET amount = amount * 2 WHERE quarter = 2");
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    ASSERT_OK(reopened->savedData().manager().discardSavedData(true)) << errorChainText();
    expectEachGroupsSliceWritten(*reopened, sales(), " after the reopened report's refresh");
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridExportTest, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
