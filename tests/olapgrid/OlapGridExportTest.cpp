// A record export hands a module the cell table of an OLAP grid at the current record: the grid read from its cube to
// the last cell, laid out as it prints, each member's caption in its heading cells and each figure SQL's.
#include "export/engine/ExportGridTable.h"
#include "interfaces/ExportRecords.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>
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

class OlapGridExportTest : public testing::Test
{
protected:
    OlapGridExportTest()
    {
        addSqliteTable(report.definition(), picks, L"picks");
        report.placeField(report.detail(), report.column(L"picks.id"), {0, 0, 600, 220});
    }

    void TearDown() override
    {
        if (engine) {
            engine.reset();
            run.library->termJob(run.sink.job, true);
        }
    }

    static const GridObjectRecord* gridRecordOf(const RecordExport& run)
    {
        for (std::uint16_t pair = 0; pair < run.report->areaPairCount; ++pair) {
            const AreaPairRecord* area = run.report->areaPairs[pair];
            for (std::uint16_t section = 0; section < area->sectionCount; ++section)
                for (std::uint16_t object = 0; object < area->sections[section]->objectCount; ++object) {
                    const ObjectRecord* record = area->sections[section]->objects[object];
                    if (record->objectKind == static_cast<std::uint16_t>(ExportObjectKind::grid))
                        return static_cast<const GridObjectRecord*>(record->kindRecord);
                }
        }
        return nullptr;
    }

    /// Runs the export to its first record, where a module asks for the grid's table.
    void startExport()
    {
        ASSERT_OK(run.prepare(*report.document, L"ztxf_sepv", 0)) << errorChainText();
        ASSERT_OK(createRecordExportEngine(engine, run.sink, *report.document, *run.dataSource, nullptr, 0, false));
        const std::uint32_t stop = 1;
        bool done = true;
        ASSERT_OK(engine->run(nullptr, done, &stop)) << errorChainText();
        grid = gridRecordOf(run);
        ASSERT_NE(grid, nullptr);
    }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    SqliteFixture picks{"CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1), (2);"};
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    const GridObjectRecord* grid = nullptr;
};

TEST_F(OlapGridExportTest, TheTableAtARecordHoldsTheMembersCaptionsAndSqlsFigures)
{
    ASSERT_NO_FATAL_FAILURE(startExport());
    EXPECT_EQ(+grid->isOlapGrid, 1u);
    EXPECT_EQ(+grid->rowHeadingCount, 3) << "the grand total and the two levels of Customer";
    EXPECT_EQ(+grid->columnHeadingCount, 4) << "the grand total and the three levels of Time";
    ASSERT_EQ(+grid->summaryCount, 1);
    EXPECT_NE(+grid->firstSummary, nullptr);

    const GridTableRecord* table = nullptr;
    ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
    ASSERT_NE(table, nullptr);

    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales.rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const std::vector<double> sums = salesCellsBySql(sales, "SUM(amount)");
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

/// The lines of a separated values output that begin with a region: a grid's rows, in the order written.
std::vector<std::vector<std::string>> regionLines(const std::string& output, const std::vector<std::string>& regions)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : linesOf(output))
        if (std::vector<std::string> fields = fieldsOf(line); std::ranges::count(regions, fields.front()) != 0)
            lines.push_back(std::move(fields));
    return lines;
}

/// The figures of a grid's row as written: the fields after the two heading columns.
std::vector<double> figuresOf(const std::vector<std::string>& fields)
{
    std::vector<double> figures;
    for (std::size_t field = 2; field < fields.size(); ++field)
        figures.push_back(fields[field].empty() ? NAN : std::stod(fields[field]));
    return figures;
}

TEST_F(OlapGridExportTest, SeparatedValuesWriteTheGridsRowsWithSqlsFigures)
{
    RecordExport whole;
    ASSERT_OK(whole.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const std::vector<std::string> years = sales.rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const std::vector<double> sums = salesCellsBySql(sales, "SUM(amount)");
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

// A grid in a group header whose slice follows the group's field shows each group's slice of the cube: the amounts
// for the group of Amount, the number of sales for that of Sales.
TEST(OlapGridExportOfGroups, EachGroupsGridIsWrittenWithTheFiguresOfItsSlice)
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

    RecordExport whole;
    ASSERT_OK(whole.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT region FROM customers ORDER BY region");
    const auto rows = regionLines(whole.output, regions);
    ASSERT_EQ(rows.size(), 2 * regions.size()) << whole.output;
    // The groups come in the order of their values: Amount, then Sales.
    for (const auto& [group, aggregate] :
         {std::pair<std::size_t, const char*>{0, "SUM(amount)"}, {1, "COUNT(sales.id)"}}) {
        std::vector<double> written;
        for (std::size_t row = 0; row < regions.size(); ++row)
            std::ranges::copy(figuresOf(rows[group * regions.size() + row]), std::back_inserter(written));
        expectCells(written, salesCellsBySql(sales, aggregate), aggregate);
    }
}

} // namespace
} // namespace zentyr::test
