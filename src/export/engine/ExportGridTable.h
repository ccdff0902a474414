// The cell table of a grid at the current record: the grid laid out as it prints, row by row, for a record-oriented
// module. The column-heading rows come first (one a column group, or one when there is none), then the summary-label
// row of a side-by-side layout when labels are asked for, then one data row per row of the run-time grid, in the
// order in which it is shown. Every row and cell is there, suppressed or not, flagged with the reason, so that the
// module chooses what to leave out. Cells carry their boxes in twips from the grid object's corner, the object
// records of the report objects they show, and their values (data cells) or texts (heading and label cells).
//
// The walk keeps its geometry in a DSGridExportLayout, which the engine owns and clears before each grid; the label
// texts that it hands out live there until then.
//
//     DSGridExportLayout layout;
//     GridTableRecordData* table = nullptr;
//     RETURN_IF_BUILD_FAILED(makeGridTableRecord(&table, grid, layout, {engine, window, values, context}, labelled));
//     ...
//     freeGridTableRecord(table);
#pragma once

#include "export/engine/ExportBuildResult.h"
#include "export/engine/ExportGridRecords.h"
#include "grids/DSValueGrid.h"
#include "interfaces/ExportRecords.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zentyr {

class DSRecordWindow;
struct ExportContext;

/// The walk state of one grid's table.
struct DSGridExportLayout
{
    struct Column
    {
        std::int32_t right = 0;
        std::int16_t width = 0;
        std::uint16_t level = 0;
        bool known = false;
    };
    /// The bottoms and the running tops are kept whole: a grid taller than a box's 16 bits can say would wrap them,
    /// and the rows below would take the tops of rows above. Only the boxes' fields are cut to 16 bits.
    struct Row
    {
        std::int32_t bottom = 0;
        std::int16_t height = 0;
        std::uint16_t level = 0;
        bool known = false;
    };

    /// One entry a column (row) of the run-time grid, in the order shown.
    std::vector<Column> columns;
    std::vector<Row> rows;
    /// Where the next cell of each summarized field goes.
    std::vector<std::int32_t> runningLeft;
    std::vector<std::int32_t> runningTop;
    std::uint16_t currentSummary = 0;
    bool firstColumn = false;
    bool firstDataRow = false;
    std::int16_t cellWidth = 0;
    std::int16_t cellHeight = 0;
    /// The texts of label cells, which live until the layout is cleared.
    std::deque<std::wstring> texts;

    void clear();
};

/// What a table is built from besides the grid's record.
struct GridTableSource
{
    const void* engine = nullptr;     ///< kept in the table, never read
    DSRecordWindow* window = nullptr; ///< the current record, for texts whose fields it evaluates
    RefPtr<DSValueGrid> values;       ///< the grid's run-time grid at the record
    ExportContext* context = nullptr; ///< the shared records of the cells' object records
};

/// A table with what the module never sees: the engine that built it and the run-time grid its values lie in.
struct GridTableRecordData : GridTableRecord
{
    const void* engine = nullptr;
    RefPtr<DSValueGrid> values;
};

struct GridRowRecordData : GridRowRecord
{
    std::uint16_t leafColumns = 0;
    std::uint16_t rowGroups = 0;
    std::uint16_t columnGroups = 0;
    std::uint16_t tableIndex = 0; ///< without the label row
    std::uint16_t summaries = 0;
};

struct GridCellRecordData : GridCellRecord
{
    std::uint16_t ownsText = 0;
    std::uint32_t reserved2 = 0;
};

/// 0 with the table; 5 for a null out-pointer or a grid record of no cross-tab; 2 when memory runs out. On failure
/// nothing is left and `*table` is null. A cell whose object record or text cannot be made stays without it.
ExportBuildResult makeGridTableRecord(GridTableRecordData** table, const GridObjectRecordData& grid,
                                      DSGridExportLayout& layout, const GridTableSource& source, bool labelled);
void freeGridTableRecord(GridTableRecord* table);

/// Whether a cell of a table that makeGridTableRecord built shows nothing: no object, or a field without a value or
/// with a zero, or an empty text.
bool isGridCellEmpty(const GridCellRecord* cell);

} // namespace zentyr
