// The OLAP grid manager reads the cube's cells into a run-time grid: a block at a time, each value kept times 100 by
// its kind, an empty value removing the cell, and nothing stored beyond the last heading. The figures are SQL's.
#include "document/RDReportDocument.h"
#include "framework/ComObject.h"
#include "grids/DSGridCellRange.h"
#include "grids/DSOlapGrid.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/DSValueGridManager.h"
#include "olap/OlapMessages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zentyr::test {
namespace {

/// A page of the values given, in order.
class CellPage final : public ComObject<IOlapCellPage>
{
public:
    explicit CellPage(std::vector<Variant> values) : m_values(std::move(values)) {}

    HRESULT STDMETHODCALLTYPE atEnd(VARIANT_BOOL* end) override
    {
        *end = m_next >= m_values.size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE value(VARIANT* value) override { return VariantCopy(value, &m_values[m_next]); }
    HRESULT STDMETHODCALLTYPE next() override
    {
        ++m_next;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE isLastPage(VARIANT_BOOL* last) override
    {
        *last = VARIANT_TRUE;
        return S_OK;
    }

private:
    std::vector<Variant> m_values;
    std::size_t m_next = 0;
};

/// An undo manager that counts the units opened and closed, and fails the step it is told to.
class CountingUndoManager final : public ComObject<IOleUndoManager>
{
public:
    enum class Failing { none, open, close };
    explicit CountingUndoManager(Failing failing) : m_failing(failing) {}

    HRESULT STDMETHODCALLTYPE Open(IOleParentUndoUnit*) override
    {
        ++opened;
        return m_failing == Failing::open ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(IOleParentUndoUnit*, BOOL commit) override
    {
        ++closed;
        committed = committed || commit;
        return m_failing == Failing::close ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Add(IOleUndoUnit*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetOpenParentState(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DiscardFrom(IOleUndoUnit*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UndoTo(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RedoTo(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumUndoable(IEnumOleUndoUnits**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumRedoable(IEnumOleUndoUnits**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLastUndoDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLastRedoDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Enable(BOOL) override { return S_OK; }

    int opened = 0;
    int closed = 0;
    bool committed = false;

private:
    Failing m_failing;
};

RefPtr<DSOlapGrid> gridOf(std::uint32_t rows, std::uint32_t columns, std::vector<std::uint32_t> hiddenRows = {},
                          std::vector<std::uint32_t> hiddenColumns = {})
{
    RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{});
    for (std::uint32_t row = 0; row < rows; ++row)
        EXPECT_OK(grid->appendRowHeading(1, {.isHidden = std::ranges::count(hiddenRows, row) != 0}));
    for (std::uint32_t column = 0; column < columns; ++column)
        EXPECT_OK(grid->appendColumnHeading(1, {.isHidden = std::ranges::count(hiddenColumns, column) != 0}));
    return grid;
}

/// The stored values of the grid's visible cells, a row at a time; NaN where there is no cell.
std::vector<double> storedCells(const DSOlapGrid& grid)
{
    std::vector<double> values;
    for (std::uint32_t row = 0; row < grid.getRowCount(); ++row)
        for (std::uint16_t column = 0; column < grid.getColumnCount(); ++column)
            if (!grid.getRow(row).isHidden() && !grid.getColumn(column).isHidden()) {
                const DSOlapGridCell* cell = grid.findCell(row, column);
                values.push_back(cell ? cell->getStoredValue() : NAN);
            }
    return values;
}

void expectStored(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "cell " << i << " is " << actual[i];
        else
            EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "cell " << i;
}

Variant currency(std::int64_t tenThousandths)
{
    CY value{};
    value.int64 = tenThousandths;
    return Variant(value);
}

TEST(OlapGridCellPageTest, EachKindOfValueIsKeptTimesAHundredAndAnEmptyOneRemovesTheCell)
{
    // Two rows of two columns, with a hidden row and a hidden column between them, which take no value.
    RefPtr<DSOlapGrid> grid = gridOf(3, 3, {1}, {1});
    grid->ensureCell(2, 2).setStoredValue(99.0);
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    const auto page = makeComObject<CellPage>(
        std::vector<Variant>{Variant(7L), Variant(1.5), currency(25000), Variant::null(), Variant(3L), Variant(4L)});
    ASSERT_OK(DSOlapGridManager::storeCellPage(*page, *grid, row, column));
    // 7, 1.5 and 2.5 are stored as 700, 150 and 250; the null took the cell away; what came after the last row is
    // ignored and the cursors stop there.
    expectStored(storedCells(*grid), {700.0, 150.0, 250.0, NAN});
    EXPECT_EQ(row, 3u);
    EXPECT_EQ(column, 0u);
}

TEST(OlapGridCellPageTest, AnErrorValueFailsThePageAndTheOtherCellsAreStored)
{
    RefPtr<DSOlapGrid> grid = gridOf(1, 3);
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    Variant error;
    error.vt = VT_ERROR;
    error.scode = E_FAIL;
    const auto page = makeComObject<CellPage>(std::vector<Variant>{Variant(1L), error, Variant(2.25)});
    EXPECT_EQ(DSOlapGridManager::storeCellPage(*page, *grid, row, column), OlapError::readingCellsFailed);
    expectStored(storedCells(*grid), {100.0, NAN, 225.0});
}

TEST(OlapGridCellPageTest, NewRowsGetACellBeforeTheirValuesAreRead)
{
    // Rows of levels 0, 0 (hidden), 1 and 0, after a row read before; the first column is hidden.
    const auto make = [] {
        RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{});
        for (const auto& [level, hidden] : {std::pair{0, false}, {0, false}, {0, true}, {1, false}, {0, false}})
            EXPECT_OK(grid->appendRowHeading(static_cast<std::uint16_t>(level), {.isHidden = hidden}));
        for (bool hidden : {true, false, false})
            EXPECT_OK(grid->appendColumnHeading(1, {.isHidden = hidden}));
        grid->ensureCell(4, 1).setStoredValue(5.0);
        return grid;
    };
    DSGridCellRange range;
    range.rowHeadingCursor = 1;

    // The first batch: its first visible row in every visible column, then the rows of level 0 in the first visible
    // one, keeping the value that is there.
    RefPtr<DSOlapGrid> first = make();
    range.firstRow = 1;
    first->addCellsToNewRows(range);
    expectStored(storedCells(*first), {NAN, NAN, 0.0, 0.0, NAN, NAN, 5.0, NAN});
    // A later batch: only the rows of level 0.
    RefPtr<DSOlapGrid> later = make();
    range.firstRow = 2;
    later->addCellsToNewRows(range);
    expectStored(storedCells(*later), {NAN, NAN, 0.0, NAN, NAN, NAN, 5.0, NAN});
}

class OlapGridCellsTest : public OlapGridReportTest
{
protected:
    void SetUp() override
    {
        OlapGridReportTest::SetUp();
        if (!IsSkipped())
            m_manager = std::make_unique<DSOlapGridManager>(*report().document);
    }

    /// A grid with a heading for each position of the viewpoint's axes: the regions down, the years across.
    RefPtr<DSOlapGrid> gridOfTheViewpoint() const
    {
        ComPtr<IOlapResult> result;
        ComPtr<IOlapResultAxes> axes;
        ComPtr<IOlapPositions> rows;
        ComPtr<IOlapPositions> columns;
        EXPECT_OLAP_DONE(report().grid->olapDefinition().viewpoint()->result(result.put()));
        EXPECT_OLAP_DONE(result->axes(axes.put()));
        EXPECT_OLAP_DONE(axes->item(Variant(static_cast<long>(OlapAxisNumber::rows)), rows.put()));
        EXPECT_OLAP_DONE(axes->item(Variant(static_cast<long>(OlapAxisNumber::columns)), columns.put()));
        long rowCount = 0;
        long columnCount = 0;
        EXPECT_OLAP_DONE(rows->positionCount(&rowCount));
        EXPECT_OLAP_DONE(columns->positionCount(&columnCount));
        return gridOf(static_cast<std::uint32_t>(rowCount), static_cast<std::uint32_t>(columnCount));
    }

    /// SQL's sums of the grid's cells, times 100.
    std::vector<double> storedSumsBySql() const
    {
        std::vector<double> values = salesCellsBySql(sales(), "SUM(amount)");
        for (double& value : values)
            value *= 100.0;
        return values;
    }

    std::unique_ptr<DSOlapGridManager> m_manager;
};

TEST_P(OlapGridCellsTest, TheWholeGridAndThenABlockOfItHoldSqlsFigures)
{
    // The instance of a grid whose slice is its own: its key names the slice's member, as the report's keys do.
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Amount"});
    RefPtr<DSOlapGrid> grid = gridOfTheViewpoint();
    const std::uint32_t columns = grid->getColumnCount();
    ASSERT_GE(grid->getRowCount(), 3u);
    const std::vector<double> expected = storedSumsBySql();

    // The second row alone, from the second column on: the rest of the grid stays empty.
    DSGridCellRange range(*grid);
    range.firstRow = range.lastRow = range.rowHeadingCursor = 1;
    range.firstColumn = range.columnHeadingCursor = 1;
    RefPtr<DSOlapGrid> reading = grid;
    ASSERT_OK(m_manager->readCells(instance, range, reading));
    ASSERT_EQ(reading, grid);
    std::vector<double> block(expected.size(), NAN);
    for (std::uint32_t column = 1; column < columns; ++column)
        block[columns + column] = expected[columns + column];
    expectStored(storedCells(*grid), block);

    // Then every cell.
    ASSERT_OK(m_manager->readCells(instance, DSGridCellRange(*grid), reading));
    expectStored(storedCells(*grid), expected);

    // A key made for another arrangement of the grid names no member of its slice: the grid shows no values.
    DSOlapGridInstance stale = instanceFor({});
    ASSERT_OK(m_manager->readCells(stale, DSGridCellRange(*grid), reading));
    expectStored(storedCells(*grid), std::vector<double>(expected.size(), NAN));
}

TEST_P(OlapGridCellsTest, AnInstanceWithoutAMemberForEachSliceShowsNoValuesAndKeepsItsHeadings)
{
    // The grid's slice follows a field of the report; an instance whose key holds no member for it has none set.
    RDOlapGridDefinition& definition = report().grid->olapDefinition();
    RDFieldDefinition* level = &report().fields().getOlapGenerationField(
        report().fields().getOlapDimensionField(definition.getCubeInfo(), L"Customer", L"[Customer]"), 1);
    definition.sliceConditions()[0]->setLevelFields(std::span(&level, 1));
    DSOlapGridInstance instance = instanceFor({});
    ASSERT_OK(instance.captureEngineState());
    RefPtr<DSOlapGrid> grid = gridOfTheViewpoint();
    for (std::uint32_t row = 0; row < grid->getRowCount(); ++row)
        grid->ensureCell(row, 0).setStoredValue(1.0);

    RefPtr<DSOlapGrid> reading = grid;
    ASSERT_OK(m_manager->readCells(instance, DSGridCellRange(*grid), reading));
    expectStored(storedCells(*grid), std::vector<double>(grid->getRowCount() * grid->getColumnCount(), NAN));
    EXPECT_EQ(grid->getRowCount() * grid->getColumnCount(), storedSumsBySql().size());

    // With the member of its slice, the same instance shows SQL's figures.
    DSOlapGridInstance sliced = instanceFor({L"[Measures]@Amount"});
    ASSERT_OK(sliced.captureEngineState());
    ASSERT_OK(m_manager->readCells(sliced, DSGridCellRange(*grid), reading));
    expectStored(storedCells(*grid), storedSumsBySql());
}

TEST_P(OlapGridCellsTest, AnInstanceOfItsOwnReadsItsCellsInAScopeThatKeepsNothingAndFailsWithIt)
{
    // The grid's slice follows a field of the report, so that its instances read through viewpoints of their own.
    RDOlapGridDefinition& definition = report().grid->olapDefinition();
    RDFieldDefinition* level = &report().fields().getOlapGenerationField(
        report().fields().getOlapDimensionField(definition.getCubeInfo(), L"Customer", L"[Customer]"), 1);
    definition.sliceConditions()[0]->setLevelFields(std::span(&level, 1));
    DSOlapGridInstance instance = instanceFor({L"[Measures]@Amount"});
    ASSERT_OK(instance.captureEngineState());
    using Failing = CountingUndoManager::Failing;
    struct Case
    {
        Failing failing;
        Status result;
        int closed;
    };
    for (const Case& c : {Case{Failing::none, Status::ok, 1}, Case{Failing::open, Status::notSupported, 0},
                          Case{Failing::close, Status::notSupported, 1}}) {
        const auto manager = makeComObject<CountingUndoManager>(c.failing);
        definition.getCubeInfo()->setUndoManager(manager.get());
        RefPtr<DSOlapGrid> grid = gridOfTheViewpoint();
        RefPtr<DSOlapGrid> reading = grid;
        EXPECT_EQ(m_manager->readCells(instance, DSGridCellRange(*grid), reading), c.result);
        EXPECT_EQ(manager->opened, 1);
        EXPECT_EQ(manager->closed, c.closed);
        EXPECT_FALSE(manager->committed) << "reading keeps no step";
        if (c.result == Status::ok)
            expectStored(storedCells(*grid), storedSumsBySql());
        else
            EXPECT_FALSE(reading) << "a failed reading hands out no grid";
        definition.getCubeInfo()->setUndoManager(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridCellsTest, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
