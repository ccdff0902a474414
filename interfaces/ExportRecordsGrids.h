// The records of cross-tabs and OLAP grids: how a grid object is designed (its headings, summarized fields, style
// switches and grid lines, with the kind record of its object record), and the cell table of a grid at the current
// record, which the export engine hands out when a module asks for a grid's contents. The conventions of every export
// record (sizes, packing, texts, who owns what) are those of interfaces/ExportRecords.h, which includes this header
// with the other families.
//
// A grid record describes the grid as designed and lives as long as the export model. A cell table is built against
// it at a record position and lives until the engine builds the next one: it lays the grid out as it prints, row by
// row, and carries every row and cell, suppressed or not, with a flag and a reason, so that the module chooses what
// to leave out.
//
//     const GridTableRecord* table = nullptr;
//     callbacks->getGridTable(grid, &table, labelled);
//     for (std::uint16_t r = 0; r < table->rowCount; ++r) ... table->rows[r]->cells[slot] ...
#pragma once

#include "interfaces/InterfaceLayout.h"

#include <cstddef>
#include <cstdint>

namespace zentyr {

struct FieldRecord;
struct ObjectRecord;

/// GridObjectRecord::summaryLayout: how a cross-tab's cell shows its summarized fields.
enum class ExportSummaryLayout : std::uint16_t {
    other = 0,      ///< any other layout, and every grid that is not a cross-tab
    vertical = 1,   ///< stacked in each cell
    horizontal = 2, ///< side by side
};

/// Why a row or cell of a cell table is flagged as suppressed.
enum class ExportSuppression : std::uint16_t {
    none = 0,       ///< or the value grid's own decision, which gives no reason
    subtotal = 1,   ///< the subtotal of a group whose subtotal is suppressed
    empty = 2,      ///< an empty row or column of a style that suppresses them
    grandTotal = 3, ///< a grand total that the grid suppresses
    label = 4,      ///< the label of a group whose label is suppressed
    hidden = 5,     ///< the cell's report object is not shown for the cell's value
};

/// GridObjectRecord::lineCount: one record a line kind of the grid style, in the order of the kinds.
inline constexpr std::uint16_t gridLineRecordCount = 20;

#pragma pack(push, 1)

/// One heading of a grid axis: the grand total (entry 0) or a group.
struct HeadingRecord
{
    std::uint16_t size = sizeof(HeadingRecord);
    std::uint32_t reserved = 0;
    /// The group's field; for the grand total a text pseudo-field with the empty text.
    FieldRecord* field = nullptr;
    std::uint16_t condition = 0;      ///< the cross-tab group's condition; 0 otherwise
    std::uint16_t specifiedOrder = 0; ///< 1 when the cross-tab group's sort setting is 1
    std::uint16_t zero = 0;
    std::int32_t backgroundColour = -1; ///< -1 none
    std::int32_t firstSwitch = 0;       ///< the cross-tab group's first switch after its colour
    std::int32_t secondSwitch = 0;      ///< and its second
};

/// One line kind of the grid style's line set. Natural.
struct GridLineRecord
{
    std::uint16_t size = sizeof(GridLineRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint16_t kind = 0; ///< 0-19
    std::uint16_t padding10 = 0;
    std::uint32_t width = 0; ///< twips
    std::uint16_t style = 0; ///< line style code
    std::uint16_t padding18 = 0;
    std::uint32_t colour = 0; ///< 0x00BBGGRR
    std::int32_t drawn = 0;   ///< 1 when the line is drawn
};

/// The kind record of a cross-tab or OLAP grid object. Not padded: several 32-bit fields stand at offsets that are
/// not multiples of 4.
struct GridObjectRecord
{
    std::uint16_t size = sizeof(GridObjectRecord);
    std::uint32_t reserved = 0;
    std::uint16_t rowHeadingCount = 0; ///< the row groups + 1
    /// Entry 0 the grand total, entry i (from 1) row group i-1, outermost first.
    HeadingRecord** rowHeadings = nullptr;
    std::uint16_t columnHeadingCount = 0; ///< the column groups + 1
    HeadingRecord** columnHeadings = nullptr;
    /// The first of `summaries` once more (each pointer holds a reference of its own); null without summaries.
    FieldRecord* firstSummary = nullptr;
    std::uint16_t summaryCount = 0;
    FieldRecord** summaries = nullptr; ///< in summary order
    std::uint32_t showsGridLines = 0;  ///< either of the style's two grid switches is on
    std::uint16_t lineCount = gridLineRecordCount;
    GridLineRecord** lines = nullptr; ///< in line-kind order
    /// An OLAP grid's section heading is shown and has an element; `sectionHeading` means something only then.
    std::uint32_t showsSectionHeading = 0;
    ObjectRecord* sectionHeading = nullptr;
    std::uint32_t isOlapGrid = 0;
    std::int32_t columnTotalsOnTop = 0;
    std::int32_t rowTotalsOnLeft = 0;
    std::int32_t suppressEmptyRows = 0;
    std::int32_t suppressEmptyColumns = 0;
    std::uint16_t summaryLayout = 0;     ///< ExportSummaryLayout
    std::int32_t showsSummaryLabels = 0; ///< a cross-tab shows the labels of its summarized fields
};

/// The kind record of an OLAP grid's section heading object. Natural.
struct OlapHeadingRecord
{
    std::uint16_t size = sizeof(OlapHeadingRecord);
    std::uint16_t padding = 0;
    std::uint32_t reserved = 0;
    std::uint32_t oneLine = 0;   ///< the elements stand in one line, else stacked
    std::uint32_t spacing = 100; ///< between elements, twips
};

/// One cell of a cell table, in twips from the grid object's corner.
struct GridCellRecord
{
    std::uint16_t size = sizeof(GridCellRecord);
    std::uint32_t reserved = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    ObjectRecord* object = nullptr; ///< the report object that the cell shows, or null
    /// A data cell's value, in its field's value type; a heading or label cell's text (wchar_t); or null.
    const void* value = nullptr;
    std::int32_t left32 = 0; ///< `left` once more, unclamped
    std::uint32_t suppressed = 0;
    std::uint16_t level = 0;  ///< the heading level of the cell's column node; 0 in corner and row-heading cells
    std::uint16_t reason = 0; ///< ExportSuppression
};

/// One row of a cell table.
struct GridRowRecord
{
    std::uint16_t size = sizeof(GridRowRecord);
    std::uint32_t reserved = 0;
    std::uint16_t height = 0; ///< twips
    /// `slotCount` slots; a slot without a cell is null. A data row holds summary k of table column c at c × S + k.
    GridCellRecord** cells = nullptr;
    std::uint32_t suppressed = 0;
    /// A data row: its row node's level; heading row i: i + 1; the summary-label row: the heading rows - 1.
    std::uint16_t level = 0;
    std::uint16_t reason = 0; ///< ExportSuppression
    std::uint32_t slotCount = 0;
};

/// One element of an OLAP grid's section heading: an object record per part.
struct OlapHeadingElementRecord
{
    std::uint16_t size = sizeof(OlapHeadingElementRecord);
    std::uint32_t reserved = 0;
    std::uint16_t partCount = 0;
    ObjectRecord** parts = nullptr;
};

/// A grid laid out as a table: the column-heading rows, the summary-label row of a horizontal layout when labels are
/// asked for, then one data row per row of the grid.
struct GridTableRecord
{
    std::uint16_t size = sizeof(GridTableRecord);
    std::uint32_t reserved = 0;
    std::uint16_t rowCount = 0;
    std::uint16_t columnCount = 0;
    GridRowRecord** rows = nullptr;
    std::uint16_t headingElementCount = 0; ///< of an OLAP grid's section heading
    OlapHeadingElementRecord** headingElements = nullptr;
    std::uint16_t suppressedRows = 0; ///< data rows whose flag is set
    std::int32_t suppressRowGrandTotals = 0;
    std::int32_t suppressColumnGrandTotals = 0;
    std::uint16_t rowDimensionCount = 0;            ///< OLAP grids; 0 for cross-tabs
    std::uint16_t columnDimensionCount = 0;         ///< OLAP grids; 0 for cross-tabs
    std::uint16_t* rowDimensionLevels = nullptr;    ///< the levels each row dimension shows
    std::uint16_t* columnDimensionLevels = nullptr; ///< the levels each column dimension shows
    std::uint32_t one = 1;
};

#pragma pack(pop)

static_assert(sizeof(HeadingRecord) == interfaceBytes(28, 32) &&
              offsetof(HeadingRecord, condition) == interfaceBytes(10, 14) &&
              offsetof(HeadingRecord, backgroundColour) == interfaceBytes(16, 20));
static_assert(sizeof(GridLineRecord) == 28 && offsetof(GridLineRecord, kind) == 8 &&
              offsetof(GridLineRecord, width) == 12 && offsetof(GridLineRecord, style) == 16 &&
              offsetof(GridLineRecord, colour) == 20 && offsetof(GridLineRecord, drawn) == 24);
static_assert(sizeof(GridObjectRecord) == interfaceBytes(72, 96));
static_assert(offsetof(GridObjectRecord, rowHeadings) == 8 &&
              offsetof(GridObjectRecord, columnHeadingCount) == interfaceBytes(12, 16) &&
              offsetof(GridObjectRecord, columnHeadings) == interfaceBytes(14, 18) &&
              offsetof(GridObjectRecord, firstSummary) == interfaceBytes(18, 26) &&
              offsetof(GridObjectRecord, summaryCount) == interfaceBytes(22, 34) &&
              offsetof(GridObjectRecord, summaries) == interfaceBytes(24, 36) &&
              offsetof(GridObjectRecord, showsGridLines) == interfaceBytes(28, 44) &&
              offsetof(GridObjectRecord, lineCount) == interfaceBytes(32, 48) &&
              offsetof(GridObjectRecord, lines) == interfaceBytes(34, 50) &&
              offsetof(GridObjectRecord, showsSectionHeading) == interfaceBytes(38, 58) &&
              offsetof(GridObjectRecord, sectionHeading) == interfaceBytes(42, 62) &&
              offsetof(GridObjectRecord, isOlapGrid) == interfaceBytes(46, 70) &&
              offsetof(GridObjectRecord, columnTotalsOnTop) == interfaceBytes(50, 74) &&
              offsetof(GridObjectRecord, rowTotalsOnLeft) == interfaceBytes(54, 78) &&
              offsetof(GridObjectRecord, suppressEmptyRows) == interfaceBytes(58, 82) &&
              offsetof(GridObjectRecord, suppressEmptyColumns) == interfaceBytes(62, 86) &&
              offsetof(GridObjectRecord, summaryLayout) == interfaceBytes(66, 90) &&
              offsetof(GridObjectRecord, showsSummaryLabels) == interfaceBytes(68, 92));
static_assert(sizeof(OlapHeadingRecord) == 16 && offsetof(OlapHeadingRecord, oneLine) == 8 &&
              offsetof(OlapHeadingRecord, spacing) == 12);
static_assert(sizeof(GridCellRecord) == interfaceBytes(34, 42) && offsetof(GridCellRecord, height) == 12 &&
              offsetof(GridCellRecord, object) == 14 && offsetof(GridCellRecord, value) == interfaceBytes(18, 22) &&
              offsetof(GridCellRecord, left32) == interfaceBytes(22, 30) &&
              offsetof(GridCellRecord, suppressed) == interfaceBytes(26, 34) &&
              offsetof(GridCellRecord, level) == interfaceBytes(30, 38) &&
              offsetof(GridCellRecord, reason) == interfaceBytes(32, 40));
static_assert(sizeof(GridRowRecord) == interfaceBytes(24, 28) && offsetof(GridRowRecord, cells) == 8 &&
              offsetof(GridRowRecord, suppressed) == interfaceBytes(12, 16) &&
              offsetof(GridRowRecord, level) == interfaceBytes(16, 20) &&
              offsetof(GridRowRecord, reason) == interfaceBytes(18, 22) &&
              offsetof(GridRowRecord, slotCount) == interfaceBytes(20, 24));
static_assert(sizeof(OlapHeadingElementRecord) == interfaceBytes(12, 16) &&
              offsetof(OlapHeadingElementRecord, parts) == 8);
static_assert(sizeof(GridTableRecord) == interfaceBytes(46, 62) && offsetof(GridTableRecord, rows) == 10 &&
              offsetof(GridTableRecord, headingElementCount) == interfaceBytes(14, 18) &&
              offsetof(GridTableRecord, headingElements) == interfaceBytes(16, 20) &&
              offsetof(GridTableRecord, suppressedRows) == interfaceBytes(20, 28) &&
              offsetof(GridTableRecord, suppressRowGrandTotals) == interfaceBytes(22, 30) &&
              offsetof(GridTableRecord, suppressColumnGrandTotals) == interfaceBytes(26, 34) &&
              offsetof(GridTableRecord, rowDimensionCount) == interfaceBytes(30, 38) &&
              offsetof(GridTableRecord, rowDimensionLevels) == interfaceBytes(34, 42) &&
              offsetof(GridTableRecord, columnDimensionLevels) == interfaceBytes(38, 50) &&
              offsetof(GridTableRecord, one) == interfaceBytes(42, 58));

} // namespace zentyr
