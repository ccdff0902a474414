// The OLAP grid manager's reading of cells from the cube.
#include "grids/DSOlapGrid.h"
#include "grids/DSGridCellRange.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSOlapGridInstance.h"
#include "grids/DSValueGridManager.h"
#include "grids/ObjectInstanceKeyBuilder.h"
#include "grids/OlapGridHeadings.h"
#include "model/olap/OlapAxisBinding.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "framework/Variant.h"
#include "model/olap/OlapHeadingFields.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/RDReportDefinition.h"
#include "model/definition/GridObjects.h"
#include "document/RDReportDocument.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <climits>
#include <map>

namespace zentyr {

namespace {

// Cells keep their numbers multiplied by this, so 12.5 is stored as 1250.
constexpr double storedScale = 100.0;

/// The 1-based number of the cell at a visible row and column of a block whose rows hold `columnsPerRow` cells; the
/// engine counts in 32 bits, so a range without a last row asks for every cell there is.
long cellNumber(std::uint32_t row, std::uint32_t column, std::uint32_t columnsPerRow)
{
    // The product is formed in 64 bits because 32 bits would wrap for an open-ended last row; the
    // cap then brings it back into the engine's range. With 10 cells a row, row 2 and column 3
    // give 2 * 10 + 3 + 1 = 24.
    const std::uint64_t number = std::uint64_t{row} * columnsPerRow + column + 1;
    return static_cast<long>(std::min<std::uint64_t>(number, LONG_MAX));
}

// The returned pointer is borrowed from `manager`, so the caller must keep that holder alive while
// it uses the result. Null comes back when the instance names no grid, the grid has no cube info
// or no undo manager is handed over; callers then read without an undo scope.
IOleUndoManager* undoManagerOf(const DSOlapGridInstance& instance, ComPtr<IOleUndoManager>& manager)
{
    if (const RDOlapGridObject* grid = instance.gridObject())
        if (const RDOlapCubeInfo* cube = grid->olapDefinition().getCubeInfo())
            cube->getUndoManager(manager);
    return manager.get();
}

/// Stores one value of the cube at a cell: none removes the cell; a number is kept times 100.
Status storeValue(const VARIANT& value, DSOlapGrid& grid, std::uint32_t row, std::uint16_t column)
{
    switch (value.vt) {
    case VT_NULL: grid.removeCell(row, column); return Status::ok;
    case VT_I4: grid.ensureCell(row, column).setStoredValue(value.lVal * storedScale); return Status::ok;
    case VT_R8: grid.ensureCell(row, column).setStoredValue(value.dblVal * storedScale); return Status::ok;
    case VT_CY:
        // A currency VARIANT holds its amount times 10000, so dividing by 100 leaves it times 100
        // like the other kinds: 12.34 arrives as 123400 and is stored as 1234.
        grid.ensureCell(row, column).setStoredValue(static_cast<double>(value.cyVal.int64) / storedScale);
        return Status::ok;
    case VT_ERROR: return reportComError(OlapError::readingCellsFailed);
    default: return Status::ok; // a value of another kind leaves the cell as it is
    }
}

// A page that fails to answer counts as ended, so that the caller's loop stops; only `status`
// tells this apart from a real end, and it must be looked at after the loop.
bool isAtEnd(IOlapCellPage& page, Status& status)
{
    VARIANT_BOOL end = VARIANT_TRUE;
    if (FAILED(page.atEnd(&end))) {
        status = reportError(OlapError::readingCellsFailed);
        return true;
    }
    return end != VARIANT_FALSE;
}

} // namespace

// Both cursors are heading indexes that belong to the caller and are left at the place of the next
// value, so a page may end in the middle of a row and the next one goes on from there.
Status DSOlapGridManager::storeCellPage(IOlapCellPage& page, DSOlapGrid& grid, std::uint32_t& rowCursor,
                                        std::uint32_t& columnCursor)
{
    Status result = Status::ok;
    Status failure = Status::ok;
    const std::uint32_t rowCount = grid.getRowCount();
    const std::uint32_t columnCount = grid.getColumnCount();
    // Each value goes to the next pair of headings that hold cells, columns running fastest. With
    // row 0 an outer heading, rows 1 and 2 holding cells and two such columns, four values land at
    // (1,0), (1,1), (2,0) and (2,1).
    while (!isAtEnd(page, failure)) {
        // The cube gives the cells of its positions in order; the headings of outer members hold none.
        while (rowCursor < rowCount && !DSOlapGrid::holdsCells(grid.getRow(rowCursor)))
            ++rowCursor;
        while (columnCursor < columnCount && !DSOlapGrid::holdsCells(grid.getColumn(columnCursor)))
            ++columnCursor;
        if (rowCursor >= rowCount || columnCursor >= columnCount)
            break; // cells beyond the last heading are ignored
        Variant value;
        if (FAILED(page.value(value.put()))) {
            failure = reportError(OlapError::readingCellsFailed);
            break;
        }
        // A value that cannot be stored does not end the page: its failure is remembered and the
        // cursors still move on, so the values after it keep their right cells.
        if (const Status stored = storeValue(value, grid, rowCursor, static_cast<std::uint16_t>(columnCursor));
            failed(stored))
            result = stored;
        if (columnCursor + 1 >= columnCount) {
            ++rowCursor;
            columnCursor = 0;
        } else {
            ++columnCursor;
        }
        if (FAILED(page.next())) {
            failure = reportError(OlapError::readingCellsFailed);
            break;
        }
    }
    // Reached however the loop ended, so the cells stored before a failure are compacted too.
    grid.compactAll();
    // A failure of the page itself outranks one of a single value.
    return failed(failure) ? failure : result;
}

// Fills the cells of `range` in a grid whose headings have already been read. The steps depend on
// their order: undo scope, slice, heading fields, result, pages, and then the heading fields and
// the scope are taken down again. The grid is passed by reference because a failed reading sets
// the caller's pointer to null.
Status DSOlapGridManager::readCells(DSOlapGridInstance& instance, const DSGridCellRange& range,
                                    RefPtr<DSOlapGrid>& grid)
{
    const ComPtr<IOlapObject> viewpoint = instance.engineObject();
    if (!viewpoint || !grid) {
        grid = nullptr;
        return Status::notSupported; // the viewpoint is opened before formatting begins
    }
    bool hasSlice = false;
    RETURN_IF_ERROR(instance.hasEngineSlice(hasSlice));
    // What the engine records while the cells are read goes when the scope closes. A unit that cannot be made is a
    // failure of the engine's undo; a manager that takes no unit cannot read the instance.
    ComPtr<IOleUndoManager> undoManager;
    ComPtr<IOleParentUndoUnit> scope;
    // Only a grid whose slices follow the report gets a scope. `scope` stays null otherwise, and
    // that is what the closing step below tests.
    if (hasSlice && undoManagerOf(instance, undoManager)) {
        if (FAILED(scope.createInstance(olapParentUndoUnitClassId))) {
            grid = nullptr;
            return reportError(OlapError::undoFailed);
        }
        if (FAILED(undoManager->Open(scope.get()))) {
            grid = nullptr;
            return Status::notSupported;
        }
    }

    // The cursors count headings, outer ones included, while the cell numbers asked of the engine
    // below count only positions that hold cells; the two must describe the same starting place or
    // values land under the wrong headings.
    std::uint32_t rowCursor = range.rowHeadingCursor;
    std::uint32_t columnCursor = range.columnHeadingCursor;
    Status status = Status::ok;
    bool allSet = false;
    status = instance.applyEngineSlice(allSet);
    if (!failed(status) && !allSet) {
        grid->removeAllCells(); // an instance without a member for each slice shows no values
        grid->compactAll();
    } else if (!failed(status)) {
        // The heading fields are put in place before the result is opened, as `readViewpointAxes`
        // does too.
        status = ensureResultHeadingFields(*viewpoint);
        ComPtr<IOlapResult> result;
        if (!failed(status) && FAILED(viewpoint->result(result.put())))
            status = reportComError(OlapError::cannotOpenCube);
        // The block is asked for by its first and last cell number, both included: rows 0 to 2 and
        // columns 0 to 3, with 4 cells a row, become cells 1 to 12.
        if (!failed(status) &&
            (FAILED(result->setFirstCell(cellNumber(range.firstRow, range.firstColumn, range.columnsPerRow))) ||
             FAILED(result->setLastCell(cellNumber(range.lastRow, range.lastColumn, range.columnsPerRow)))))
            status = reportError(OlapError::readingCellsFailed);
        for (VARIANT_BOOL last = VARIANT_FALSE; !failed(status) && !last;) {
            ComPtr<IOlapCellPage> page;
            if (FAILED(result->nextCellPage(page.put())) || !page) {
                status = reportComError(OlapError::readingCellsFailed);
                break;
            }
            // The cursors are shared by all pages of the block; starting them anew here would
            // write each page over the first.
            status = storeCellPage(*page, *grid, rowCursor, columnCursor);
            if (!failed(status) && FAILED(page->isLastPage(&last)))
                break; // a page that cannot say ends the reading
        }
    }
    // Runs after a failed reading as well, so that the heading fields do not stay on the
    // viewpoint. A failure here is chained to an earlier one, or becomes the outcome of a reading
    // that had gone well.
    if (const Status cleared = clearHeadingFields(*viewpoint); failed(cleared))
        status = failed(status) ? reportError(cleared, status) : cleared;
    // FALSE discards the unit with what was recorded in it. The scope must be closed after a
    // failed reading too, or the manager would keep gathering units in it.
    if (scope && FAILED(undoManager->Close(scope.get(), FALSE)))
        status = Status::notSupported;
    if (failed(status))
        grid = nullptr;
    return status;
}

DSOlapGridManager::DSOlapGridManager(RDReportDocument& document) : DSValueGridManager(document) {}

DSOlapGridManager::~DSOlapGridManager() = default;

// The store is made at first use; `hasGrid`, `removeGridsOfObject` and `clearGrids` test `m_store`
// instead, so that asking or clearing does not create one.
DSOlapGridSpillStore& DSOlapGridManager::ensureStore()
{
    if (!m_store) {
        // The store finds a grid object through this callback, by grid id or by position in the
        // report's list. With three grids, position 2 gives the last and position 3 gives null. It
        // captures `this`, so the store must not outlive the manager.
        m_store =
            std::make_unique<DSOlapGridSpillStore>([this](std::uint16_t word, bool isPosition) -> RDOlapGridObject* {
                // Looked up at each call, so the callback follows the document's present
                // definition and gives null while there is none.
                const RDReportDefinition* report = getDocument().getReportDefinition();
                if (!report)
                    return nullptr;
                const GridObjects& grids = report->gridObjects();
                OlapGridRole* grid = nullptr;
                if (!isPosition)
                    grid = grids.findOlapGridById(static_cast<GridId>(word));
                else if (word < grids.olapGrids().size())
                    grid = grids.olapGrids()[word];
                return grid ? dynamic_cast<RDOlapGridObject*>(grid) : nullptr;
            });
        m_store->setTempFilePool(&getDocument().getTempFilePool());
    }
    return *m_store;
}

// Turns the window's record into the instance of the grid that is printed there and the key of its
// cells in the store. `instance` is borrowed from the object instance manager. It is null on
// failure, also when the key leads to an instance of another kind.
Status DSOlapGridManager::findInstance(DSRecordWindow& window, RDOlapGridObject& object, DSOlapGridInstance*& instance,
                                       GridKey& key)
{
    instance = nullptr;
    DSObjectInstanceKey instanceKey;
    RETURN_IF_ERROR(buildObjectInstanceKey(instanceKey, window, object));
    DSDataSource* dataSource = instanceKey.getDataSource();
    auto* manager = dataSource ? dynamic_cast<DataSourceManager*>(dataSource->getManager()) : nullptr;
    if (!manager)
        return Status::notSupported;
    // The store's key pairs the grid's id with the instance's spill key, so instances of one grid
    // do not share cells.
    key = GridKey{object.getGridId(), instanceKey.getSpillKey()};
    DSObjectInstance* found = nullptr;
    RETURN_IF_ERROR(manager->getObjectInstanceManager()->findInstance(instanceKey, found));
    instance = dynamic_cast<DSOlapGridInstance*>(found);
    return instance ? Status::ok : Status::notSupported;
}

// Finds the instance's grid in the store or makes an empty one, then reads headings into it if a
// range is given. Without a range nothing is read from the cube's axes, which `prepareNextRows`
// relies on to see how far the grid has got.
Status DSOlapGridManager::getGrid(DSRecordWindow& window, RDOlapGridObject& object, RefPtr<DSOlapGrid>& grid,
                                  const DSGridCellRange* range)
{
    grid = nullptr;
    DSOlapGridSpillStore& store = ensureStore();
    DSOlapGridInstance* instance = nullptr;
    GridKey key;
    RETURN_IF_ERROR(findInstance(window, object, instance, key));
    RETURN_IF_ERROR(store.getGrid(key.object, key.instance, grid));
    // A grid that comes from the store may not be attached to its instance yet.
    if (grid) {
        if (!instance->hasValueGrid())
            instance->setValueGrid(grid);
    } else {
        grid = DSOlapGrid::create(GridShape{.rowGroupCount = static_cast<std::uint16_t>(object.getRowCount()),
                                            .columnGroupCount = static_cast<std::uint16_t>(object.getColumnCount())});
        // The new grid is attached and stored before anything is read into it, so later calls find
        // this same grid and add to it.
        instance->setValueGrid(grid);
        RETURN_IF_ERROR(store.putGrid(key.object, key.instance, grid));
        markChanged();
        // The new grid stays handed out with a failure here: it is kept, and shows the members it got.
        RETURN_IF_ERROR(instance->applyGroupMembers(window, nullptr));
    }
    // Once all rows are read, a range no longer causes any reading.
    if (range && !grid->areAllRowsRead())
        if (const Status filled = fillGrid(object, *instance, *grid, *range); failed(filled)) {
            // The caller gets no grid, but the store and the instance keep theirs with the
            // headings read so far.
            grid = nullptr;
            return filled;
        }
    return Status::ok;
}

// Adds the headings of `range` to the grid; the values come later through `readCells`.
Status DSOlapGridManager::fillGrid(RDOlapGridObject& object, DSOlapGridInstance& instance, DSOlapGrid& grid,
                                   const DSGridCellRange& range)
{
    // Must come first, since `readAxes` refuses an instance that has no viewpoint to read through.
    RETURN_IF_ERROR(openOlapGridViewpoint(object));
    // The counts are taken before the reading to notice growth: going from 20 to 35 rows clears
    // the mark that all cells are read, while a reading that adds no heading leaves it alone.
    const std::uint32_t rowsBefore = grid.getRowCount();
    const std::uint32_t columnsBefore = grid.getColumnCount();
    RETURN_IF_ERROR(readAxes(object, instance, grid, range));
    if (grid.getRowCount() != rowsBefore || grid.getColumnCount() != columnsBefore)
        grid.setAllCellsRead(false); // the new headings have no values yet
    // Linking waits until both axes have been read, as it works on the headings of the whole grid.
    RETURN_IF_ERROR(grid.linkHeadings());
    grid.compactAll();
    return Status::ok;
}

namespace {

// A call that succeeds but hands out no positions counts as a failure, so callers may dereference
// `positions` after ok.
Status axisOfResult(IOlapResultAxes& axes, OlapAxisNumber number, ComPtr<IOlapPositions>& positions)
{
    if (FAILED(axes.item(Variant(static_cast<long>(number)), positions.put())) || !positions)
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

// The count is asked for only to see that the collection answers; its value is not used. After ok,
// `dimensions` is not null.
Status dimensionsOfAxis(IOlapAxes& axes, OlapAxisNumber number, ComPtr<IOlapDimensions>& dimensions)
{
    ComPtr<IOlapAxis> axis;
    long count = 0;
    if (FAILED(axes.item(Variant(static_cast<long>(number)), axis.put())) || !axis ||
        FAILED(axis->dimensions(dimensions.put())) || !dimensions || FAILED(dimensions->count(&count)))
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

/// Reads both axes of the viewpoint, once it shows the instance's slice.
Status readViewpointAxes(RDOlapGridObject& object, IOlapObject& viewpoint, DSOlapGrid& grid,
                         const DSGridCellRange& range)
{
    const bool preferCaption = object.olapDefinition().getMemberLabelKind() != 0;
    ComPtr<IOlapAxes> axes;
    if (FAILED(viewpoint.axes(axes.put())) || !axes)
        return reportError(OlapError::readingMetaDataFailed);
    ComPtr<IOlapDimensions> rowDimensions;
    ComPtr<IOlapDimensions> columnDimensions;
    RETURN_IF_ERROR(dimensionsOfAxis(*axes, OlapAxisNumber::rows, rowDimensions));
    RETURN_IF_ERROR(dimensionsOfAxis(*axes, OlapAxisNumber::columns, columnDimensions));
    // Comes before the result is opened, so that the result is made with the heading fields in
    // place.
    RETURN_IF_ERROR(ensureResultHeadingFields(viewpoint));
    ComPtr<IOlapResult> result;
    if (FAILED(viewpoint.result(result.put())) || !result)
        return reportComError(OlapError::cannotOpenCube);
    ComPtr<IOlapResultAxes> resultAxes;
    if (FAILED(result->axes(resultAxes.put())) || !resultAxes)
        return reportError(OlapError::readingMetaDataFailed);
    ComPtr<IOlapPositions> rowPositions;
    ComPtr<IOlapPositions> columnPositions;
    RETURN_IF_ERROR(axisOfResult(*resultAxes, OlapAxisNumber::rows, rowPositions));
    RETURN_IF_ERROR(axisOfResult(*resultAxes, OlapAxisNumber::columns, columnPositions));
    // Only the rows are limited by the range; each call can add a further stretch of them.
    RETURN_IF_ERROR(readOlapAxis(object, true, preferCaption, *rowDimensions, *rowPositions, grid, &range));
    // A later call for more rows finds the columns present and must not read them again, or they
    // would be added twice.
    if (grid.getColumnCount() == 0) // the columns are read once, whole
        RETURN_IF_ERROR(readOlapAxis(object, false, preferCaption, *columnDimensions, *columnPositions, grid, nullptr));
    grid.setAxesRead();
    RETURN_IF_ERROR(clearHeadingFields(viewpoint));
    // Cells lie where rows and columns cross, so there is nothing to add while either axis is
    // empty.
    if (grid.getRowCount() > 0 && grid.getColumnCount() > 0)
        grid.addCellsToNewRows(range);
    return Status::ok;
}

} // namespace

// Wraps `readViewpointAxes` in the instance's slice and, where that slice follows the report, in
// an undo scope, just as `readCells` does for the values.
Status DSOlapGridManager::readAxes(RDOlapGridObject& object, DSOlapGridInstance& instance, DSOlapGrid& grid,
                                   const DSGridCellRange& range)
{
    const ComPtr<IOlapObject> viewpoint = instance.engineObject();
    if (!viewpoint)
        return Status::notSupported; // the viewpoint is opened before the axes are read
    bool hasSlice = false;
    RETURN_IF_ERROR(instance.hasEngineSlice(hasSlice));
    // What the engine records while the slice is applied and the axes are read goes when the scope closes.
    ComPtr<IOleUndoManager> undoManager;
    ComPtr<IOleParentUndoUnit> scope;
    if (hasSlice && undoManagerOf(instance, undoManager))
        if (FAILED(scope.createInstance(olapParentUndoUnitClassId)) || FAILED(undoManager->Open(scope.get())))
            return reportError(OlapError::undoFailed);
    bool allSet = false;
    // `allSet` is not consulted here: the headings are read even when the key lacks a member for
    // some slice, and `readCells` then leaves such a grid without values.
    Status status = instance.applyEngineSlice(allSet);
    if (!failed(status))
        status = readViewpointAxes(object, *viewpoint, grid, range);
    // The scope is closed whether or not the reading succeeded, and a failure to close replaces
    // the reading's own status.
    if (scope && FAILED(undoManager->Close(scope.get(), FALSE)))
        status = reportError(OlapError::undoFailed);
    return status;
}

// Row 0 with the largest count covers every heading, which `getGridWithRows` treats as the whole
// grid.
Status DSOlapGridManager::getFilledGrid(DSRecordWindow& window, RDOlapGridObject& object, RefPtr<DSOlapGrid>& grid)
{
    return getGridWithRows(window, object, 0, UINT32_MAX, grid);
}

// Works in two steps: first all headings that are still unread, then the values of the rows asked
// for. `firstRow` and `rowCount` count headings, outer ones included. `grid` is assigned only at
// the end, so it stays null on failure.
Status DSOlapGridManager::getGridWithRows(DSRecordWindow& window, RDOlapGridObject& object, std::uint32_t firstRow,
                                          std::uint32_t rowCount, RefPtr<DSOlapGrid>& grid)
{
    grid = nullptr;
    DSGridCellRange rest;
    // Sets `rest` to start behind the rows the grid already has. If this fails, `getGrid` below
    // meets the grid again and reports the failure.
    prepareNextRows(object, window, rest);
    RefPtr<DSOlapGrid> filling;
    RETURN_IF_ERROR(getGrid(window, object, filling, &rest));
    if (!filling->areAllCellsRead() && firstRow < filling->getRowCount() && rowCount > 0) {
        DSOlapGridInstance* instance = nullptr;
        GridKey key;
        RETURN_IF_ERROR(findInstance(window, object, instance, key));
        // The block's rows and columns count the cube's positions, as its cell numbers do; its walk starts among all
        // the headings.
        DSGridCellRange block(*filling);
        block.lastRow = filling->getCellRowCount() - 1;
        block.columnsPerRow = filling->getCellColumnCount();
        block.lastColumn = block.columnsPerRow - 1;
        // With 30 headings, first row 0 and a count of 30 or more is the whole grid; the block
        // then keeps the bounds set above.
        const bool whole = firstRow == 0 && rowCount >= filling->getRowCount();
        // Translates headings into cube positions. If rows 0 and 3 are outer headings and 1, 2, 4
        // and 5 hold cells, asking for 2 rows from row 3 gives `visibleBefore` 2 and `visible` 1:
        // the block is position 2 alone and its walk starts at heading 3. With 4 columns those are
        // cells 9 to 12.
        if (!whole) {
            std::uint32_t visibleBefore = 0;
            for (std::uint32_t row = 0; row < firstRow; ++row)
                visibleBefore += DSOlapGrid::holdsCells(filling->getRow(row)) ? 1 : 0;
            std::uint32_t visible = 0;
            // Compared as a difference because `firstRow + rowCount` would wrap: 1 plus UINT32_MAX
            // is 0, and no row would be counted.
            for (std::uint32_t row = firstRow; row < filling->getRowCount() && row - firstRow < rowCount; ++row)
                visible += DSOlapGrid::holdsCells(filling->getRow(row)) ? 1 : 0;
            // Only outer headings were asked for, so there are no values to read. Going on with
            // `visibleBefore` 0 would also wrap the last row below to UINT32_MAX.
            if (visible == 0) {
                grid = std::move(filling);
                return Status::ok;
            }
            block.firstRow = visibleBefore;
            block.lastRow = visibleBefore + visible - 1;
            block.rowHeadingCursor = firstRow;
        }
        RETURN_IF_ERROR(readCells(*instance, block, filling));
        // After a partial reading the mark stays false, so the next request reads its rows from
        // the cube again.
        filling->setAllCellsRead(whole);
    }
    grid = std::move(filling);
    return Status::ok;
}

// Leaves `range` as it was when the grid cannot be had. Since it goes through `getGrid`, it
// creates and stores an empty grid if the instance has none.
void DSOlapGridManager::prepareNextRows(RDOlapGridObject& object, DSRecordWindow& window, DSGridCellRange& range)
{
    RefPtr<DSOlapGrid> grid;
    if (failed(getGrid(window, object, grid)) || !grid)
        return;
    // Positions count from 1 here and skip outer headings, while the heading cursor counts from 0
    // and includes them: 7 headings of which 5 hold cells give a first row of 6 and a cursor of 7.
    range.firstRow = grid->getCellRowCount() + 1; // the cube's next row position
    range.lastRow = UINT32_MAX;
    range.rowHeadingCursor = grid->getRowCount();
}

bool DSOlapGridManager::hasGrid(DSRecordWindow& window, RDOlapGridObject& object)
{
    if (!m_store)
        return false;
    DSOlapGridInstance* instance = nullptr;
    GridKey key;
    // The key is filled by `findInstance`, so the store is asked only after that has succeeded.
    return succeeded(findInstance(window, object, instance, key)) && m_store->hasGrid(key.object, key.instance);
}

// Opens the grid's viewpoint only when the store has no grid for this instance; a cached one needs
// no logon for this step.
Status DSOlapGridManager::openViewpointIfUncached(DSRecordWindow& window, RDOlapGridObject& object)
{
    if (!m_store && object.getDistinctDimension(0) == nullptr)
        return Status::ok; // a grid without dimensions has no cube to log on to
    DSOlapGridSpillStore& store = ensureStore();
    DSOlapGridInstance* instance = nullptr;
    GridKey key;
    RETURN_IF_ERROR(findInstance(window, object, instance, key));
    return store.hasGrid(key.object, key.instance) ? Status::ok : openOlapGridViewpoint(object);
}

void DSOlapGridManager::removeGridsOfObject(const RDReportObject& object)
{
    if (!m_store)
        return;
    if (const RDGridObject* grid = object.asGrid())
        m_store->removeObject(grid->getGridId());
    // Marked also when the object is not a grid and nothing was removed.
    markChanged();
}

// The cached grids go first, so that the next request builds them anew from the refreshed
// viewpoints. The first viewpoint that fails ends the loop, with the cached grids already gone and
// the grids after it not refreshed.
Status DSOlapGridManager::readCubesAgain()
{
    clearGrids();
    RDReportDefinition* definition = getDocument().getReportDefinition();
    if (!definition)
        return Status::ok;
    for (OlapGridRole* role : definition->gridObjects().olapGrids()) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(&role->asGridObject());
        IOlapObject* viewpoint = grid ? grid->olapDefinition().viewpoint() : nullptr;
        // A viewpoint that is not open is passed over rather than opened here.
        if (!viewpoint || !isEngineChainOpen(*viewpoint))
            continue;
        // The viewpoint given its own state again forgets what it has read.
        std::wstring state;
        RETURN_IF_ERROR(saveEngineState(*viewpoint, state));
        RETURN_IF_ERROR(restoreEngineState(*viewpoint, state));
    }
    return Status::ok;
}

// Empties the store but keeps it, along with its callback and temporary file pool, for the next
// grids.
void DSOlapGridManager::clearGrids()
{
    if (m_store)
        m_store->discardAll();
    DSValueGridManager::clearGrids();
}

} // namespace zentyr
