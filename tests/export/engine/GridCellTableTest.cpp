// The cell table of a cross-tab that a record export hands a module: read back by the offsets at which a module reads
// it, its figures judged by SQL over the same table, its boxes worked out from the cross-tab's design.
#include "export/engine/EngineMessages.h"
#include "export/engine/ExportGridRecords.h"
#include "export/engine/ExportGridTable.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabStyle.h"
#include "model/grid/RDGridCell.h"
#include "support/dates/Periods.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/grids/CrossTabFixture.h"

#include <cstdio>

namespace zentyr::test {
namespace {

template <class Value>
Value at(const void* record, std::size_t offset)
{
    Value value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(record) + offset, sizeof value);
    return value;
}

/// An offset of the 32-bit layout, or of the 64-bit one.
std::size_t off(std::size_t on32, std::size_t on64)
{
    return sizeof(void*) == 4 ? on32 : on64;
}

/// The fields of a cell as a module reads them, by the offsets of the interface.
struct Cell
{
    std::int16_t left, top, width, height;
    const ObjectRecord* object;
    const void* value;
    std::int32_t left32;
    std::uint32_t suppressed;
    std::uint16_t level, reason;
};

Cell readCell(const void* bytes)
{
    EXPECT_EQ(at<std::uint16_t>(bytes, 0), off(34, 42));
    EXPECT_EQ(at<std::uint32_t>(bytes, 2), 0u);
    return {at<std::int16_t>(bytes, 6),
            at<std::int16_t>(bytes, 8),
            at<std::int16_t>(bytes, 10),
            at<std::int16_t>(bytes, 12),
            at<const ObjectRecord*>(bytes, 14),
            at<const void*>(bytes, off(18, 22)),
            at<std::int32_t>(bytes, off(22, 30)),
            at<std::uint32_t>(bytes, off(26, 34)),
            at<std::uint16_t>(bytes, off(30, 38)),
            at<std::uint16_t>(bytes, off(32, 40))};
}

struct Row
{
    std::uint16_t height;
    const void* const* cells;
    std::uint32_t suppressed;
    std::uint16_t level, reason;
    std::uint32_t slots;
};

Row readRow(const void* bytes)
{
    EXPECT_EQ(at<std::uint16_t>(bytes, 0), off(24, 28));
    EXPECT_EQ(at<std::uint32_t>(bytes, 2), 0u);
    return {at<std::uint16_t>(bytes, 6),           at<const void* const*>(bytes, 8),
            at<std::uint32_t>(bytes, off(12, 16)), at<std::uint16_t>(bytes, off(16, 20)),
            at<std::uint16_t>(bytes, off(18, 22)), at<std::uint32_t>(bytes, off(20, 24))};
}

std::wstring textOf(const Cell& cell)
{
    return cell.value ? static_cast<const wchar_t*>(cell.value) : L"";
}

class GridCellTable : public CrossTabFixture
{
protected:
    /// A cross-tab of the orders in the report footer: regions down, months across, a sum and a count of cents.
    void build(TestReport& live)
    {
        sales.execute("CREATE TABLE Orders(Region TEXT, Product TEXT, Day DATE, Cents INTEGER, Name TEXT);"
                      "INSERT INTO Orders SELECT * FROM Sales;");
        addSqliteTable(live.definition(), sales, L"Orders");
        live.placeField(live.detail(), live.column(L"Orders.Cents"), {0, 0, 1000, 200});
        RDSection& footer = live.section(AreaPairKind::report, false);
        footer.setHeight(3000);
        crossTab = &live.place(std::make_unique<RDCrossTabObject>(footer), footer);
        ASSERT_OK(crossTab->addRow(live.column(L"Orders.Region")));
        ASSERT_OK(crossTab->addColumnGroup(
            RDGroupOptions(&live.column(L"Orders.Day"), static_cast<GroupCondition>(Period::month))));
        for (const SummaryOperation operation : {SummaryOperation::sum, SummaryOperation::count})
            ASSERT_OK(crossTab->addSummarizedField({.field = &live.column(L"Orders.Cents"), .operation = operation}));
    }

    /// Stops the export after its first record, where the module would ask for the table.
    void start(TestReport& live)
    {
        ASSERT_OK(run.prepare(*live.document, L"ztxf_sepv", 0));
        ASSERT_OK(createRecordExportEngine(engine, run.sink, *live.document, *run.dataSource, nullptr, 0, false));
        const std::uint32_t stop = 1;
        bool done = true;
        ASSERT_OK(engine->run(nullptr, done, &stop));
        grid = gridRecordOf(run);
        ASSERT_NE(grid, nullptr);
    }

    /// The table that the module is given at the first record.
    void firstTable(TestReport& live, const GridTableRecord*& table)
    {
        ASSERT_NO_FATAL_FAILURE(build(live));
        ASSERT_NO_FATAL_FAILURE(start(live));
        ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
        ASSERT_NE(table, nullptr);
    }

    void TearDown() override
    {
        if (engine) {
            engine.reset();
            run.library->termJob(run.sink.job, true);
        }
    }

    RDCrossTabObject* crossTab = nullptr;
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    const GridObjectRecord* grid = nullptr;
};

/// Three orders: East in January and February, West in January without an amount.
constexpr const char* threeOrders = "INSERT INTO Sales VALUES ('East', 'Axle', '2025-01-05', 100, 'ann'),"
                                    "('East', 'Bolt', '2025-02-03', 250, 'bob'),"
                                    "('West', 'Axle', '2025-01-20', NULL, 'ann')";

TEST_F(GridCellTable, ACrossTabsTableHoldsItsHeadingsAndFiguresWhereItsDesignPutsThem)
{
    sales.execute(threeOrders);
    TestReport live;
    const GridTableRecord* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(firstTable(live, table));

    // One heading row (one column group), one heading column (one row group); East, West and the total down, two
    // months and the total across, two summaries in every data column.
    EXPECT_EQ(at<std::uint16_t>(table, 0), off(46, 62));
    EXPECT_EQ(at<std::uint32_t>(table, 2), 0u);
    EXPECT_EQ(at<std::uint16_t>(table, 6), 4) << "rows";
    EXPECT_EQ(at<std::uint16_t>(table, 8), 4) << "columns";
    EXPECT_EQ(at<std::uint16_t>(table, off(14, 18)), 0) << "no section heading";
    EXPECT_EQ(at<const void*>(table, off(16, 20)), nullptr);
    EXPECT_EQ(at<std::uint16_t>(table, off(20, 28)), 0) << "no suppressed row";
    EXPECT_EQ(at<std::int32_t>(table, off(22, 30)), 0);
    EXPECT_EQ(at<std::int32_t>(table, off(26, 34)), 0);
    EXPECT_EQ(at<std::uint16_t>(table, off(30, 38)), 0) << "a cross-tab has no dimensions";
    EXPECT_EQ(at<std::uint16_t>(table, off(32, 40)), 0);
    EXPECT_EQ(at<const void*>(table, off(34, 42)), nullptr);
    EXPECT_EQ(at<const void*>(table, off(38, 50)), nullptr);
    EXPECT_EQ(at<std::uint32_t>(table, off(42, 58)), 1u);
    const auto* rows = at<const void* const*>(table, 10);

    const Row heading = readRow(rows[0]);
    EXPECT_EQ(heading.level, 1);
    ASSERT_EQ(heading.slots, 4u) << "the corner, then one a column";
    EXPECT_EQ(heading.cells[0], nullptr) << "no corner without a suppressed label";
    const RDGridGroup& months = *crossTab->getColumnGroup(0);
    const RDReportObject& monthLabel = *months.getLabel();
    const Twips headingHeight = months.getHeadingSize().height > 0
                                    ? months.getHeadingSize().height
                                    : monthLabel.getHeight() + 2 * months.getVerticalMargin();
    EXPECT_EQ(heading.height, headingHeight);
    std::vector<std::wstring> monthTexts;
    for (std::uint32_t slot = 1; slot < 3; ++slot) {
        ASSERT_NE(heading.cells[slot], nullptr);
        const Cell cell = readCell(heading.cells[slot]);
        EXPECT_EQ(cell.level, 1);
        EXPECT_EQ(cell.top, monthLabel.getPosition().y);
        EXPECT_EQ(cell.height, monthLabel.getHeight());
        monthTexts.push_back(textOf(cell));
    }
    // Each month by the name that the printed heading gives it, its first day, whichever orders fell in it.
    EXPECT_EQ(monthTexts, (std::vector<std::wstring>{L"1/1/2025", L"2/1/2025"}));
    EXPECT_EQ(monthTexts.size(), sales.rows("SELECT DISTINCT substr(Day, 1, 7) FROM Sales").size());
    const Cell totalHeading = readCell(heading.cells[3]);
    EXPECT_EQ(textOf(totalHeading), L"Total");
    EXPECT_EQ(totalHeading.level, 0);
    ASSERT_NE(totalHeading.object, nullptr);
    EXPECT_EQ(totalHeading.object->objectKind, static_cast<std::uint16_t>(ExportObjectKind::text));

    // The data rows, in SQL's order of the regions, then the total; every figure as SQL totals it, amounts in the
    // hundredths in which the report holds them.
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT Region FROM Sales ORDER BY 1");
    const std::vector<std::string> monthsInSql = sales.rows("SELECT DISTINCT substr(Day, 1, 7) FROM Sales ORDER BY 1");
    const RDGridGroup& regionGroup = *crossTab->getRowGroup(0);
    std::int32_t expectedTop = 0;
    for (std::size_t r = 0; r < 3; ++r) {
        const Row row = readRow(rows[1 + r]);
        const bool totalRow = r == regions.size();
        EXPECT_EQ(row.level, totalRow ? 0 : 1);
        ASSERT_EQ(row.slots, 8u) << "two slots a table column";
        EXPECT_EQ(row.suppressed, 0u);
        const Cell label = readCell(row.cells[0]);
        EXPECT_EQ(toUtf8(textOf(label)), totalRow ? "Total" : regions[r]);
        EXPECT_EQ(row.cells[1], nullptr) << "a heading column uses the first slot of its two";
        const RDGridCell& reference = *crossTab->findCellFor(row.level, 1);
        EXPECT_EQ(row.height, reference.getSize().height);
        std::int32_t expectedLeft = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const bool totalColumn = c == monthsInSql.size();
            const RDGridCell& definition = *crossTab->findCellFor(row.level, totalColumn ? 0 : 1);
            std::string where = " WHERE 1";
            if (!totalRow)
                where += " AND Region = '" + regions[r] + "'";
            if (!totalColumn)
                where += " AND substr(Day, 1, 7) = '" + monthsInSql[c] + "'";
            const std::vector<std::string> parts = columnsOf(
                sales.rows("SELECT count(*), coalesce(sum(Cents) * 100, 'NULL'), count(Cents) FROM Sales" + where)
                    .at(0));
            for (std::uint16_t summary = 0; summary < 2; ++summary) {
                const Cell cell = readCell(row.cells[(1 + c) * 2 + summary]);
                const RDReportObject& object = *definition.getFieldObject(summary);
                if (c == 0)
                    expectedLeft = object.getPosition().x;
                if (r == 0 && c == 0 && summary == 0)
                    expectedTop = object.getPosition().y;
                EXPECT_EQ(cell.left, c == 0 ? object.getPosition().x : cell.left32);
                EXPECT_EQ(cell.left32, expectedLeft + static_cast<std::int32_t>(
                                                          c * crossTab->findCellFor(row.level, 1)->getSize().width));
                EXPECT_EQ(cell.top, expectedTop + (summary == 0 ? 0
                                                                : object.getPosition().y -
                                                                      definition.getFieldObject(0)->getPosition().y));
                EXPECT_EQ(cell.width, object.getWidth());
                EXPECT_EQ(cell.level, totalColumn ? 0 : 1);
                ASSERT_NE(cell.object, nullptr);
                EXPECT_EQ(cell.object->objectKind, static_cast<std::uint16_t>(ExportObjectKind::field));
                const std::string where_ = "row " + std::to_string(r) + ", column " + std::to_string(c);
                if (parts[0] == "0") {
                    // No order: the grid's missing cell, which holds zero for a numeric summary.
                    ASSERT_NE(cell.value, nullptr) << where_ << ": no order, zero";
                    EXPECT_EQ(summary == 0 ? at<double>(cell.value, 0) : at<std::uint32_t>(cell.value, 0), 0) << where_;
                } else if (summary == 0) {
                    if (parts[1] == "NULL")
                        EXPECT_EQ(cell.value, nullptr) << where_;
                    else
                        EXPECT_EQ(at<double>(cell.value, 0), std::stod(parts[1])) << where_;
                } else {
                    ASSERT_NE(cell.value, nullptr) << where_;
                    EXPECT_EQ(at<std::uint32_t>(cell.value, 0), std::stoul(parts[2])) << where_;
                }
            }
        }
        // The row heading: the region's label across, the row's height less the margins down.
        const RDReportObject& regionLabel = totalRow ? *crossTab->getRow(0)->getTotalLabel() : *regionGroup.getLabel();
        EXPECT_EQ(label.left, regionLabel.getPosition().x);
        EXPECT_EQ(label.width, regionLabel.getWidth());
        const std::int32_t rowTop = expectedTop - reference.getVerticalMargin();
        EXPECT_EQ(label.top, rowTop + reference.getVerticalMargin());
        if (!totalRow)
            EXPECT_EQ(label.height, row.height - 2 * reference.getVerticalMargin());
        expectedTop += row.height;
    }

    // The next call lets go of this table; a bad record or out-pointer is refused.
    const GridTableRecord* again = nullptr;
    ASSERT_EQ(engine->grids().getGridTable(grid, &again, true), CallbackResult::ok);
    EXPECT_EQ(at<std::uint16_t>(again, 6), 4) << "no labels shown, none added";
    EXPECT_EQ(engine->grids().getGridTable(grid, nullptr, false), CallbackResult::badArgument);
    GridObjectRecord stranger;
    stranger.size = 12;
    EXPECT_EQ(engine->grids().getGridTable(&stranger, &again, false), CallbackResult::badArgument);
}

// A grid taller than a 16-bit box can say: every row's heading still stands beside its figures, the tops that do not
// fit the box's field at its largest value, none of them going back up.
TEST_F(GridCellTable, InAGridTallerThanTheBoxesReachEachRowsHeadingStandsBesideItsFigures)
{
    sales.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 180) "
                  "INSERT INTO Sales SELECT printf('R%03d', i), 'Axle', '2025-01-05', i, 'ann' FROM n");
    TestReport live;
    const GridTableRecord* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(firstTable(live, table));
    const std::uint16_t count = at<std::uint16_t>(table, 6);
    ASSERT_EQ(count, 1 + 180 + 1) << "the month's heading row, the regions and the total";
    const auto* rows = at<const void* const*>(table, 10);
    std::int32_t reached = 0;
    std::int16_t previous = INT16_MIN;
    for (std::uint16_t index = 1; index < count; ++index) {
        SCOPED_TRACE(index);
        const Row row = readRow(rows[index]);
        ASSERT_NE(row.cells[0], nullptr);
        ASSERT_NE(row.cells[2], nullptr);
        const Cell label = readCell(row.cells[0]);
        const Cell figure = readCell(row.cells[2]);
        EXPECT_EQ(label.top, figure.top);
        EXPECT_GE(figure.top, previous);
        previous = figure.top;
        reached += row.height;
    }
    EXPECT_GT(reached, 32767) << "the grid reaches past what the boxes can say";
    EXPECT_EQ(previous, 32767);
}

// With the column totals on top, a region's heading stands in the first row of its run, the region's total, and
// reaches down to the last of its products: its box is made once the rows below it have their places.
TEST_F(GridCellTable, WithTotalsOnTopARowHeadingReachesTheLastRowOfItsRun)
{
    sales.execute(threeOrders);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    ASSERT_OK(crossTab->addRow(live.column(L"Orders.Product")));
    crossTab->getStyle()->options().columnTotalsOnTop = true;
    ASSERT_NO_FATAL_FAILURE(start(live));
    const GridTableRecord* table = nullptr;
    ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
    ASSERT_NE(table, nullptr);
    const auto* rows = at<const void* const*>(table, 10);
    const std::uint16_t count = at<std::uint16_t>(table, 6);
    // The month's heading row, then the grand total, East's total and its two products, West's total and its one.
    ASSERT_EQ(count, 1 + 6);
    const auto headingAt = [&](std::uint16_t index) {
        const Row row = readRow(rows[index]);
        return row.cells[0] ? textOf(readCell(row.cells[0])) : std::wstring();
    };
    const std::vector<std::wstring> headings{headingAt(2), headingAt(3), headingAt(4), headingAt(5), headingAt(6)};
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"East", L"", L"", L"West", L""}));
    for (const auto& [first, last] : {std::pair{2, 4}, std::pair{5, 6}}) {
        SCOPED_TRACE(first);
        const Cell heading = readCell(readRow(rows[first]).cells[0]);
        const Row lastRow = readRow(rows[last]);
        // The figure of the last row: the first slot of the first column after the two heading columns.
        ASSERT_NE(lastRow.cells[2 * 2], nullptr);
        const Cell figure = readCell(lastRow.cells[2 * 2]);
        EXPECT_GE(heading.top + heading.height, figure.top + figure.height) << "down to its last product";
        EXPECT_LT(heading.top + heading.height, figure.top + lastRow.height);
    }
}

TEST_F(GridCellTable, SuppressedTotalsEmptyRowsAndColumnsAndLabelsAreFlaggedWithTheirReasons)
{
    // March holds one order without an amount: an empty column. West has no amount anywhere: an empty row.
    sales.execute(std::string(threeOrders) + ", ('West', 'Cog', '2025-03-09', NULL, 'cy')");
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RDCrossTabStyle& style = crossTab->crossTabStyle();
    style.options().suppressEmptyRows = true;
    style.options().suppressEmptyColumns = true;
    style.setSuppressRowGrandTotals(true);
    style.setSuppressColumnGrandTotals(true);
    auto& region = static_cast<RDCrossTabGroupCondition&>(*crossTab->getRowGroup(0)->getCondition());
    RDGroupOptions options = region.getGroupOptions();
    options.setSuppressLabelInGrid(true);
    region.setGroupOptions(options);
    ASSERT_NO_FATAL_FAILURE(start(live));
    const GridTableRecord* table = nullptr;
    ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(at<std::uint16_t>(table, 6), 4) << "every row is there, flagged or not";
    ASSERT_EQ(at<std::uint16_t>(table, 8), 5);
    EXPECT_EQ(at<std::int32_t>(table, off(22, 30)), 1);
    EXPECT_EQ(at<std::int32_t>(table, off(26, 34)), 1);
    EXPECT_EQ(at<std::uint16_t>(table, off(20, 28)), 2) << "West, empty, and the suppressed total row";
    const auto* rows = at<const void* const*>(table, 10);
    const auto reasonOf = [](const void* cell) {
        const Cell read = readCell(cell);
        return std::pair<std::uint32_t, std::uint16_t>(read.suppressed, read.reason);
    };
    using Flag = std::pair<std::uint32_t, std::uint16_t>;
    const Flag none{0, 0}, empty{1, 2}, grandTotal{1, 3}, label{1, 4};

    const Row heading = readRow(rows[0]);
    ASSERT_NE(heading.cells[0], nullptr) << "the corner of a suppressed row label";
    EXPECT_EQ(reasonOf(heading.cells[0]), label);
    EXPECT_EQ(readCell(heading.cells[0]).object, nullptr);
    EXPECT_EQ(reasonOf(heading.cells[1]), none) << "January";
    EXPECT_EQ(reasonOf(heading.cells[3]), empty) << "March";
    EXPECT_EQ(reasonOf(heading.cells[4]), grandTotal) << "the total column";

    const Row east = readRow(rows[1]);
    const Row west = readRow(rows[2]);
    const Row total = readRow(rows[3]);
    EXPECT_EQ(std::make_pair(east.suppressed, east.reason), none);
    EXPECT_EQ(std::make_pair(west.suppressed, west.reason), empty);
    EXPECT_EQ(std::make_pair(total.suppressed, total.reason), grandTotal);
    EXPECT_EQ(reasonOf(east.cells[0]), label) << "the region's own label";
    EXPECT_EQ(reasonOf(total.cells[0]), none) << "the total's label is not the region's";
    for (std::uint16_t summary = 0; summary < 2; ++summary) {
        EXPECT_EQ(reasonOf(east.cells[2 + summary]), none);
        EXPECT_EQ(reasonOf(east.cells[3 * 2 + summary]), empty) << "March";
        EXPECT_EQ(reasonOf(east.cells[4 * 2 + summary]), grandTotal);
    }
}

TEST_F(GridCellTable, ThePageLayoutsDecisionsOnTheHeadingsReachTheTableWithTheirReasons)
{
    sales.execute(threeOrders);
    TestReport live;
    const GridTableRecord* table = nullptr;
    ASSERT_NO_FATAL_FAILURE(firstTable(live, table));
    const RefPtr<DSValueGrid> values = static_cast<const GridTableRecordData*>(table)->values;
    ASSERT_EQ(values->getRowCount(), 3u) << "East, West and the total";
    ASSERT_EQ(values->getColumnCount(), 3u) << "January, February and the total";

    // As a page's layout leaves them: West out as empty, the total row shown, the total column out as a grand
    // total, though the style itself suppresses none of them; the layout notes the switches it decided under.
    values->getRow(1, true).setLayoutDecision(true, GridHeadingReason::empty);
    values->getRow(2, true).setLayoutDecision(false, GridHeadingReason::shown);
    values->getColumn(2, true).setLayoutDecision(true, GridHeadingReason::grandTotal);
    values->setLayoutSwitches(crossTab->getSuppressionSwitches());
    ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
    const auto* rows = at<const void* const*>(table, 10);
    using Flag = std::pair<std::uint32_t, std::uint16_t>;
    const auto flagOf = [](const Row& row) { return Flag(row.suppressed, row.reason); };
    const auto cellFlag = [](const void* cell) { return Flag(readCell(cell).suppressed, readCell(cell).reason); };
    EXPECT_EQ(flagOf(readRow(rows[1])), Flag(0, 0)) << "East, undecided";
    EXPECT_EQ(flagOf(readRow(rows[2])), Flag(1, 2)) << "West";
    EXPECT_EQ(flagOf(readRow(rows[3])), Flag(0, 0)) << "the total row";
    EXPECT_EQ(at<std::uint16_t>(table, off(20, 28)), 1);
    EXPECT_EQ(cellFlag(readRow(rows[0]).cells[3]), Flag(1, 3)) << "the total column's heading";
    EXPECT_EQ(cellFlag(readRow(rows[1]).cells[3 * 2]), Flag(1, 3)) << "East's total";

    // A switch changed since that layout: its decisions no longer hold, and the table decides from the switches.
    crossTab->setSuppressColumnGrandTotals(true);
    ASSERT_EQ(engine->grids().getGridTable(grid, &table, false), CallbackResult::ok) << errorChainText();
    rows = at<const void* const*>(table, 10);
    EXPECT_EQ(flagOf(readRow(rows[2])), Flag(0, 0)) << "West, no longer left out as empty";
    EXPECT_EQ(flagOf(readRow(rows[3])), Flag(1, 3)) << "the total row, now a suppressed grand total";
    EXPECT_EQ(cellFlag(readRow(rows[0]).cells[3]), Flag(0, 0)) << "the total column's heading, shown again";
}

TEST(GridCellTableOfAnOlapGrid, IsUnavailableWithoutItsValueGrid)
{
    GridObjectRecordData record{};
    record.isOlapGrid = 1;
    DSGridExportLayout layout;
    GridTableRecordData* table = nullptr;
    EXPECT_EQ(makeGridTableRecord(&table, record, layout, {}, false), ExportBuildResult::gridUnavailable);
    EXPECT_EQ(table, nullptr);
}

} // namespace
} // namespace zentyr::test
namespace zentyr::test {
namespace {
TEST_F(GridCellTable, AModuleBelowAreaPairsIsRefusedAReportWhoseCrossTabHasFigures)
{
    // Such a module cannot ask for a grid's cells: the export fails once a cross-tab has a grid, and says why.
    sales.execute(threeOrders);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RecordExport bands;
    const Status ran = bands.run(*live.document, L"ztbands", 0);
    EXPECT_EQ(ran, ExportEngineError::exportFailed);
    const std::string chain = errorChainText();
    EXPECT_NE(chain.find("Crosstabs and OLAP grids are not supported in this export format."), std::string::npos)
        << chain;
    EXPECT_EQ(chain.find("Not implemented"), std::string::npos) << chain;
}

TEST_F(GridCellTable, TextWritesTheCrossTabsLinesAfterTheDetailsAlignedOrApartByTabs)
{
    sales.execute(threeOrders);
    TestReport live;
    ASSERT_NO_FATAL_FAILURE(build(live));
    RecordExport tabs;
    ASSERT_OK(tabs.run(*live.document, L"ztxf_text", 1)) << errorChainText();
    RecordExport plain;
    ASSERT_OK(plain.run(*live.document, L"ztxf_text", 0)) << errorChainText();
    const std::vector<std::string> tabLines = linesOf(tabs.output);
    const std::vector<std::string> plainLines = linesOf(plain.output);
    ASSERT_EQ(tabLines.size(), plainLines.size());
    // A line for each order (blank for one without an amount), then the headings and a line for each region and
    // for the total.
    const std::size_t details = sales.rows("SELECT Cents FROM Sales").size();
    const std::vector<std::string> regions = sales.rows("SELECT DISTINCT Region FROM Sales ORDER BY 1");
    const std::vector<std::string> months = sales.rows("SELECT DISTINCT substr(Day, 1, 7) FROM Sales ORDER BY 1");
    ASSERT_EQ(tabLines.size(), details + 1 + regions.size() + 1) << tabs.output;
    const auto fields = [](const std::string& line) { return fieldsOf(line, '\t'); };
    const std::vector<std::string> heading = fields(tabLines[details]);
    ASSERT_EQ(heading.size(), 1 + 2 * (months.size() + 1));
    EXPECT_EQ(heading.back(), "") << "a heading stands over the first field of its column";
    EXPECT_EQ(heading[heading.size() - 2], "Total");
    for (std::size_t r = 0; r <= regions.size(); ++r) {
        const std::vector<std::string> line = fields(tabLines[details + 1 + r]);
        ASSERT_EQ(line.size(), heading.size()) << tabLines[details + 1 + r];
        EXPECT_EQ(line[0], r < regions.size() ? regions[r] : "Total");
        for (std::size_t c = 0; c <= months.size(); ++c) {
            std::string where = " WHERE 1";
            if (r < regions.size())
                where += " AND Region = '" + regions[r] + "'";
            if (c < months.size())
                where += " AND substr(Day, 1, 7) = '" + months[c] + "'";
            const std::vector<std::string> sql = columnsOf(
                sales.rows("SELECT count(*), coalesce(sum(Cents), ''), count(Cents) FROM Sales" + where).at(0));
            const std::string& sum = line[1 + 2 * c];
            const std::string& count = line[2 + 2 * c];
            if (sql[0] == "0") {
                EXPECT_TRUE(!sum.empty() && std::stod(sum) == 0 && !count.empty() && std::stod(count) == 0)
                    << sum << "|" << count << ": no order in row " << r << ", column " << c;
                continue;
            }
            EXPECT_EQ(sum.empty(), sql[1].empty()) << sum;
            if (!sum.empty() && !sql[1].empty())
                EXPECT_DOUBLE_EQ(std::stod(sum), std::stod(sql[1])) << "row " << r << ", column " << c;
            ASSERT_FALSE(count.empty());
            EXPECT_DOUBLE_EQ(std::stod(count), std::stod(sql[2])) << "row " << r << ", column " << c;
        }
        // Plain text shows the same texts, each column as wide as its widest text, the figures to the right.
        std::string words;
        for (const std::string& field : line)
            if (!field.empty())
                words += (words.empty() ? "" : " ") + field;
        std::string squeezed;
        for (const char character : plainLines[details + 1 + r])
            if (character != ' ' || (!squeezed.empty() && squeezed.back() != ' '))
                squeezed += character;
        EXPECT_EQ(squeezed, words);
    }
    // The total line is full: every figure ends where the last field of its column ends in the other lines.
    const std::string& total = plainLines.back();
    for (std::size_t r = details; r + 1 < plainLines.size(); ++r)
        if (!plainLines[r].empty() && plainLines[r].back() != ' ')
            EXPECT_LE(plainLines[r].size(), total.size()) << plainLines[r];
}

} // namespace
} // namespace zentyr::test
