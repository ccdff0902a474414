// The run-time grid's own mechanics: where a row keeps its cells, the cursor cell that answers for a missing one, and
// the links and display order of the headings when totals come first.
#include "tests/grids/CrossTabFixture.h"

namespace zentyr::test {
namespace {

class DSValueGridTest : public CrossTabFixture
{
protected:
    RefPtr<DSCrossTabGrid> gridOf(std::uint32_t rows, std::uint32_t columns)
    {
        RefPtr<DSCrossTabGrid> grid = DSCrossTabGrid::create({}, crossTab.summaries);
        EXPECT_OK(grid->setHeadingCounts(rows, columns));
        for (std::uint32_t i = 0; i < rows; ++i)
            EXPECT_OK(grid->setRowHeadingAt(0, {}, i));
        for (std::uint32_t i = 0; i < columns; ++i)
            EXPECT_OK(grid->setColumnHeadingAt(0, {}, i));
        return grid;
    }
    static void put(DSGridRowHeading& row, std::uint16_t column)
    {
        row.setCell(column, std::make_unique<DSCrossTabGridCell>(&row, column));
    }
    static std::vector<int> columnsHeld(const DSGridRowHeading& row, std::uint16_t upTo)
    {
        std::vector<int> held;
        for (std::uint16_t column = 0; column < upTo; ++column)
            if (const DSGridCell* cell = row.findCell(column)) {
                EXPECT_EQ(cell->getColumnIndex(), column);
                held.push_back(column);
            }
        return held;
    }
};

TEST_F(DSValueGridTest, ARowFindsItsCellsBeforeAndAfterCompacting)
{
    const RefPtr<DSCrossTabGrid> grid = gridOf(1, 10);
    DSGridRowHeading& row = grid->getRow(0);
    put(row, 2);
    put(row, 7);
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{2, 7}));
    row.compactCells();
    EXPECT_EQ(row.getCells().size(), 2u);
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{2, 7}));
    // Stored after compacting, beyond the array and between the cells: no cell takes another's place.
    put(row, 12);
    put(row, 5);
    put(row, 0);
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{0, 2, 5, 7, 12}));
    EXPECT_TRUE(row.removeCell(5));
    EXPECT_FALSE(row.removeCell(5));
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{0, 2, 7, 12}));
}

TEST_F(DSValueGridTest, AMissingCellIsTheCursorCellMovedToItsPlace)
{
    const RefPtr<DSCrossTabGrid> grid = gridOf(2, 3);
    put(grid->getRow(0), 1);
    const DSGridCell& first = grid->getCell(1, 2);
    EXPECT_TRUE(grid->isCursorCell(first));
    EXPECT_EQ(first.getRowHeading(), &grid->getRow(1));
    EXPECT_EQ(first.getColumnIndex(), 2);
    const DSGridCell& second = grid->getCell(0, 0);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.getRowHeading(), &grid->getRow(0));
    EXPECT_EQ(second.getColumnIndex(), 0);
    EXPECT_FALSE(grid->isCursorCell(grid->getCell(0, 1)));

    // A numeric summary shows zero in a missing cell.
    const void* bytes = nullptr;
    ASSERT_OK(second.getValue(*crossTab.summaries->operator[](0).getSummaryField(), bytes));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(valueAs<double>(bytes), 0.0);
    EXPECT_EQ(grid->getValues(0, 0), nullptr);
}

TEST_F(DSValueGridTest, WithTotalsFirstEachTotalIsShownBeforeWhatItTotals)
{
    crossTab.rows = {regionGroup(), productGroup()};
    crossTab.columns = {monthGroup()};
    crossTab.shape.rowTotalsFirst = true;
    makeSales(200, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();

    // SQL's order of the groups with each group before its members: the grand total, then each region and its
    // products.
    TextRows expected = {"0"};
    for (const std::string& region :
         sales.rows("SELECT DISTINCT coalesce(Region, 'NULL') FROM Sales ORDER BY Region")) {
        expected.push_back("1:" + region);
        for (const std::string& product : sales.rows("SELECT DISTINCT coalesce(Product, 'NULL') FROM Sales WHERE "
                                                     "Region IS " +
                                                     sqlLiteral(region) + " ORDER BY Product"))
            expected.push_back("2:" + product);
    }
    TextRows shown;
    for (std::uint32_t i = 0; i < grid->getRowCount(); ++i) {
        const DSGridHeading& row = grid->getRow(i, true);
        shown.push_back(row.getLevel() == 0 ? "0"
                                            : std::to_string(row.getLevel()) + ":" +
                                                  sqlText(crossTab.rows[row.getLevel() - 1u], row.getValue()));
    }
    EXPECT_EQ(shown, expected);

    // The cell in display order is that of the heading shown there; the columns keep their order.
    for (std::uint32_t i = 0; i < grid->getRowCount(); ++i)
        EXPECT_EQ(grid->getCell(i, 0, true).getRowHeading(), &grid->getRow(i, true));
    EXPECT_EQ(&grid->getColumn(0, true), &grid->getColumn(0));

    // A product belongs to its region; a region's parent is not linked, and the grand total is the only root.
    ASSERT_EQ(grid->getRowRoots().size(), 1u);
    EXPECT_EQ(grid->getRowRoots().front(), &grid->getRow(grid->getRowCount() - 1));
    const DSGridHeading& firstRegion = grid->getRow(1, true);
    EXPECT_EQ(firstRegion.getParent(), nullptr);
    ASSERT_FALSE(firstRegion.getSameKindChildren().empty());
    EXPECT_EQ(firstRegion.getSameKindChildren().front()->getParent(), &firstRegion);
}

TEST_F(DSValueGridTest, ARowTakesItsCellsPackedOrMadeRoomFor)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup()};
    makeSales(200, printedSeed());
    const RefPtr<DSCrossTabGrid> totalled = total();
    const RDFieldDefinition& sum = *crossTab.summaries->operator[](0).getSummaryField();
    // A row's last cell is its total.
    const std::uint32_t totalColumn = totalled->getColumnCount() - 1;
    for (std::uint32_t row = 0; row < totalled->getRowCount(); ++row) {
        std::optional<double> last;
        std::optional<double> total;
        ASSERT_OK(totalled->getRow(row).lastCellNumber(sum, last));
        ASSERT_OK(totalled->getCell(row, totalColumn).getNumber(sum, total));
        ASSERT_TRUE(last);
        EXPECT_EQ(last, total) << "row " << row;
    }

    const RefPtr<DSCrossTabGrid> grid = gridOf(1, 10);
    DSGridRowHeading& row = grid->getRow(0);
    put(row, 3);
    row.allocateCells(10);
    EXPECT_EQ(row.getCells().size(), 10u);
    EXPECT_EQ(columnsHeld(row, 20), std::vector<int>{});
    std::optional<double> none = 1.0;
    ASSERT_OK(row.lastCellNumber(sum, none));
    EXPECT_FALSE(none);
    std::vector<std::unique_ptr<DSGridCell>> cells;
    cells.push_back(std::make_unique<DSCrossTabGridCell>(&row, 2));
    cells.push_back(std::make_unique<DSCrossTabGridCell>(&row, 7));
    row.setCells(std::move(cells));
    EXPECT_EQ(row.getCells().size(), 2u);
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{2, 7}));
    put(row, 5);
    EXPECT_EQ(columnsHeld(row, 20), (std::vector<int>{2, 5, 7}));
}

} // namespace
} // namespace zentyr::test
