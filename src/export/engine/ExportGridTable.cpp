/*
 * Builds the cell table of a grid from its value grid: heading rows, an optional row or column of
 * summary labels, and a data row for each row node. Data rows come first because they record the
 * column and row geometry in the layout, from which the headings that span several nodes take
 * their boxes. Suppressed rows and cells stay in the table with a flag and a reason. Group
 * headings own their texts, while label cells point into the layout and data cells at bytes got
 * from the value grid, so both must outlast the table.
 */
#include "export/engine/ExportGridTable.h"

#include "export/engine/ExportAreaRecords.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportGridKinds.h"
#include "export/engine/ExportModelRecords.h"
#include "export/engine/ExportRecordHeap.h"
#include "export/engine/ExportValueAnswers.h"
#include "fields/RDFieldDefinition.h"
#include "fields/values/DSFieldDataValue.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/valuetext/FormattedValueText.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/grid/RDGridObject.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapLevelRange.h"
#include "model/objects/text/RDTextObject.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

// Dropping the texts ends the life of the strings that label cells point to, so the layout may be
// cleared only when no table built with it is read any more.
void DSGridExportLayout::clear()
{
    columns.clear();
    rows.clear();
    runningLeft.clear();
    runningTop.clear();
    currentSummary = 0;
    firstColumn = false;
    firstDataRow = false;
    cellWidth = 0;
    cellHeight = 0;
    texts.clear();
}

namespace {

// The 16-bit fields hold the nearest value that fits instead of wrapping: 40000 becomes 32767.
std::int16_t twips16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

/// A suppression flag and its reason.
struct Suppression
{
    // A number rather than a bool, as it is copied straight into the records' suppressed fields.
    std::uint32_t flag = 0;
    ExportSuppression reason = ExportSuppression::none;
};

// The reason is dropped when the test does not apply, so a shown row or cell carries the reason
// none.
Suppression because(bool applies, ExportSuppression reason)
{
    return applies ? Suppression{1, reason} : Suppression{};
}

// A cell owns its object record, but its value only if `ownsText` is set. Other values belong to
// the layout or were got from the value grid, and freeing them here would free them twice.
void freeCell(GridCellRecord* record)
{
    if (!record)
        return;
    auto* cell = static_cast<GridCellRecordData*>(record);
    freeObjectRecord(cell->object);
    if (cell->ownsText)
        exportHeap::freeText(static_cast<const wchar_t*>(cell->value));
    exportHeap::destroy(cell);
}

/// Frees each record of an array and then the array.
template <class Record, class Count, class FreeOne>
void freeArray(Record** array, Count count, FreeOne freeOne)
{
    // A build that fails before the array exists leaves it null while the count is already set, so
    // the pointer is tested and not the count. Entries may be null too, which both freeing
    // functions accept.
    if (!array)
        return;
    for (Count index = 0; index < count; ++index)
        freeOne(array[index]);
    exportHeap::destroyArray(array);
}

void freeRow(GridRowRecord* record)
{
    if (!record)
        return;
    // The cells go by the slot count, which buildDataRow and the other row builders set before
    // they make the array.
    auto* row = static_cast<GridRowRecordData*>(record);
    freeArray(row->cells, row->slotCount, freeCell);
    exportHeap::destroy(row);
}

// Fills one table in a single call of build(). It keeps references to what it is given and writes
// into the layout as it goes, so grid, source and layout must live as long as the builder, and one
// layout cannot serve two builders at once.
class TableBuilder
{
public:
    // Members are initialised in the order of their declaration, and several are worked out from
    // earlier ones: the heading counts from the group counts, the stride from the summaries, the
    // first level from `m_olap`. Moving a declaration can therefore make one read a value not yet
    // set. `source.values` is dereferenced here and must not be null.
    TableBuilder(GridTableRecordData& table, const RDGridObject& grid, const ExportGridHooks& hooks,
                 DSGridExportLayout& layout, const GridTableSource& source, bool labelled)
        : m_table(table),
          m_grid(grid),
          m_hooks(hooks),
          m_layout(layout),
          m_source(source),
          m_values(*source.values),
          m_rowGroups(hooks.userGroupCount(grid, true)),
          m_columnGroups(hooks.userGroupCount(grid, false)),
          m_headingRows(std::max<std::uint16_t>(m_columnGroups, 1)),
          m_headingColumns(std::max<std::uint16_t>(m_rowGroups, 1)),
          m_summaries(static_cast<std::uint16_t>(grid.getSummaryCount())),
          m_stride(std::max<std::uint16_t>(m_summaries, 1)),
          m_olap(grid.isOlapGridObject()),
          m_firstGroupLevel(m_olap ? 0 : 1)
    {
        m_rowTotalsOnLeft = grid.getRowTotalsOnLeft();
        m_columnTotalsOnTop = grid.getColumnTotalsOnTop();
        m_suppressRowGrandTotals = grid.getSuppressRowGrandTotals();
        m_suppressColumnGrandTotals = grid.getSuppressColumnGrandTotals();
        m_suppressEmptyRows = grid.getSuppressEmptyRows();
        m_suppressEmptyColumns = grid.getSuppressEmptyColumns();
        // If the switches differ from those that the value grid's layout was made under, no layout
        // decision is taken over and the switches read above decide instead.
        m_layoutCurrent = m_values.getLayoutSwitches() == grid.getSuppressionSwitches();
        // Labels need the caller's wish, the grid's setting and at least one summary. The layout
        // is one value, so at most one of the label column and the label row exists.
        const bool labels = labelled && hooks.showsSummaryLabels(grid) && m_summaries > 0;
        const ExportSummaryLayout layoutOfSummaries = hooks.summaryLayout(grid);
        m_labelColumn = labels && layoutOfSummaries == ExportSummaryLayout::vertical;
        m_labelRow = labels && layoutOfSummaries == ExportSummaryLayout::horizontal;
        // The nodes are kept by address, in the value grid's order; their index is also the row or
        // column index used to fetch a cell's values.
        for (std::uint32_t index = 0; index < m_values.getRowCount(); ++index)
            m_rowNodes.push_back(&m_values.getRow(index, true));
        for (std::uint32_t index = 0; index < m_values.getColumnCount(); ++index)
            m_columnNodes.push_back(&m_values.getColumn(index, true));
    }

    ExportBuildResult build()
    {
        // Row and column counts are 16 bits wide. The last 1 keeps room for the label row or
        // column: with one heading row 65533 nodes still fit, as 65533 + 1 + 1 is 65535.
        if (m_rowNodes.size() > UINT16_MAX - m_headingRows - 1 ||
            m_columnNodes.size() > UINT16_MAX - m_headingColumns - 1)
            return ExportBuildResult::memoryFull;
        m_table.suppressRowGrandTotals = m_suppressRowGrandTotals ? 1 : 0;
        m_table.suppressColumnGrandTotals = m_suppressColumnGrandTotals ? 1 : 0;
        // Heading rows come first, then the label row if there is one, then the data rows. Two
        // heading rows, a label row and 10 nodes give 13 rows.
        m_table.rowCount = static_cast<std::uint16_t>(m_rowNodes.size() + m_headingRows + (m_labelRow ? 1 : 0));
        m_table.columnCount =
            static_cast<std::uint16_t>(m_columnNodes.size() + m_headingColumns + (m_labelColumn ? 1 : 0));
        m_table.one = 1;
        // Both geometry lists start afresh for this table. An entry stays zero where the first
        // summary has no object to measure.
        m_layout.columns.assign(m_columnNodes.size(), {});
        m_layout.rows.assign(m_rowNodes.size(), {});
        // One running position for each slot of a column, so that summaries that lie side by side
        // or below one another keep their own offsets.
        m_layout.runningLeft.assign(m_stride, 0);
        m_layout.runningTop.assign(m_stride, 0);
        // Rows are put in place one by one and not in table order. If the build stops early, the
        // freeing depends on the places not yet filled being null.
        m_table.rows = exportHeap::makeArray<GridRowRecord*>(m_table.rowCount);
        if (!m_table.rows)
            return ExportBuildResult::memoryFull;

        // The data rows record the geometry that the heading rows use, and each row's data cells that of its row
        // headings; the row headings of all rows come once every row's geometry is known, since a heading may span
        // rows that follow it.
        for (std::size_t row = 0; row < m_rowNodes.size(); ++row) {
            m_layout.firstDataRow = row == 0;
            RETURN_IF_BUILD_FAILED(buildDataRow(row));
        }
        // These return nothing: a row heading depends only on geometry and nodes that the loop
        // above has settled.
        for (std::size_t row = 0; row < m_rowNodes.size(); ++row)
            buildRowHeadings(row);
        // The emptiness test reads the data cells, so it has to follow them. The count covers data
        // rows only, not heading rows suppressed for their label.
        std::uint16_t flagged = 0;
        for (std::size_t row = 0; row < m_rowNodes.size(); ++row)
            if (suppressDataRow(row))
                ++flagged;
        m_table.suppressedRows = flagged;
        for (std::uint16_t heading = 0; heading < m_headingRows; ++heading)
            RETURN_IF_BUILD_FAILED(buildHeadingRow(heading));
        if (m_labelRow)
            RETURN_IF_BUILD_FAILED(buildLabelRow());
        // Must be the last step on the cells, since it also marks heading and label cells and
        // expects each row of the table to exist.
        if (m_suppressEmptyColumns && !m_olap)
            markEmptyColumns();
        if (m_olap)
            return countDimensionLevels();
        return ExportBuildResult::ok;
    }

private:
    // Where things are

    std::uint16_t firstDataColumn() const
    {
        // With 2 heading columns and a label column the data starts at table column 3.
        return static_cast<std::uint16_t>(m_headingColumns + (m_labelColumn ? 1 : 0));
    }
    std::uint16_t dataRowPosition(std::size_t row) const
    {
        return static_cast<std::uint16_t>(m_headingRows + (m_labelRow ? 1 : 0) + row);
    }
    GridRowRecord* dataRow(std::size_t row) const { return m_table.rows[dataRowPosition(row)]; }

    // Finds the designed cell where two nodes cross, using their levels as indexes into the grid's
    // rows and columns. Cells of one level pair share one definition, however many nodes the data
    // has. A level that the grid does not have gives null.
    const RDGridCell* definitionOf(const DSGridHeading& row, const DSGridHeading& column) const
    {
        return row.getLevel() < m_grid.getRowCount() && column.getLevel() < m_grid.getColumnCount()
                   ? m_grid.findCellFor(row.getLevel(), column.getLevel())
                   : nullptr;
    }
    // Takes the column at the end away from the totals. The list must not be empty, so callers
    // test it first.
    const DSGridHeading& referenceColumn() const
    {
        return m_rowTotalsOnLeft ? *m_columnNodes.back() : *m_columnNodes.front();
    }
    // The same for rows: the one at the end away from the totals, from a list that must not be
    // empty.
    const DSGridHeading& referenceRow() const { return m_columnTotalsOnTop ? *m_rowNodes.back() : *m_rowNodes.front(); }
    /// The group of the grid's rows (columns) at a level: 0 the grand total, n the n-th user group.
    const RDGridGroup* rowGroupAt(std::size_t level) const
    {
        return level < m_grid.getRowCount() ? m_grid.getRow(level) : nullptr;
    }
    const RDGridGroup* columnGroupAt(std::size_t level) const
    {
        return level < m_grid.getColumnCount() ? m_grid.getColumn(level) : nullptr;
    }

    /// The heading that a node shows at a level: its ancestor there, whose heading spans the run of nodes under it.
    /// Every member of an OLAP grid is a row or column of its own, which alone shows its caption.
    const DSGridHeading* headingAt(const DSGridHeading& node, std::uint16_t level) const
    {
        // Only the member's own level matches, so a member is never shown again as the heading of
        // those below it.
        if (m_olap)
            return node.getLevel() == level ? &node : nullptr;
        return node.getLevel() >= level ? ancestorAt(node, level) : nullptr;
    }

    // The search starts at the node itself, so a node is its own ancestor at its own level.
    // Callers compare the results by address, which keeps equal values under different parents
    // apart.
    static const DSGridHeading* ancestorAt(const DSGridHeading& node, std::uint16_t level)
    {
        for (const DSGridHeading* heading = &node; heading; heading = heading->getParent())
            if (heading->getLevel() == level)
                return heading;
        return nullptr;
    }

    // Suppression

    /// Whether a page layout decided the node under the switches that stand now; a switch changed since leaves the
    /// decision to the table.
    bool isLayoutDecided(const DSGridHeading& node) const { return m_layoutCurrent && node.isLayoutDecided(); }
    /// Whether the node decides for itself: the value grid hid it, or a page layout decided it.
    bool hasOwnDecision(const DSGridHeading& node) const { return node.isHidden() || isLayoutDecided(node); }
    /// The node's own decision, passed on unchanged with the reason that the layout gave it.
    Suppression ownDecision(const DSGridHeading& node) const
    {
        // Without a layout decision, a node hidden by the value grid is suppressed with no reason
        // to give.
        if (!isLayoutDecided(node))
            return node.isHidden() ? Suppression{1, ExportSuppression::none} : Suppression{};
        // The value grid's hiding counts even where the page layout would show the node.
        const std::uint32_t flag = node.isHidden() || node.isLayoutHidden() ? 1 : 0;
        switch (node.getLayoutReason()) {
        case GridHeadingReason::grandTotal: return {flag, ExportSuppression::grandTotal};
        case GridHeadingReason::subtotal: return {flag, ExportSuppression::subtotal};
        case GridHeadingReason::empty: return {flag, ExportSuppression::empty};
        case GridHeadingReason::shown: break;
        }
        return {flag, ExportSuppression::none};
    }
    // Gives the suppression that a column's cells share in data, heading and label rows. Empty
    // columns are not covered here: they are known only when all rows exist, and markEmptyColumns
    // adds them.
    Suppression columnSuppression(const DSGridHeading& column) const
    {
        // An OLAP grid's columns are all there is: its style neither totals nor leaves out what the cube gives.
        if (m_olap)
            return {};
        if (hasOwnDecision(column))
            return ownDecision(column);
        // The totals of the rows stand in the column of level 0, so the switch for row grand
        // totals governs a column. suppressDataRow has the matching cross-over.
        const std::uint16_t level = column.getLevel();
        if (level == 0)
            return because(m_suppressRowGrandTotals, ExportSuppression::grandTotal);
        // Levels count from 1 and the hooks from 0. With 3 groups, levels 1 and 2 ask about groups
        // 0 and 1, while level 3 is the innermost, holds the values themselves and has no subtotal
        // to hide.
        if (level < m_columnGroups)
            return because(m_hooks.suppressesSubtotal(m_grid, false, level - 1), ExportSuppression::subtotal);
        return {};
    }
    bool rowGroupSuppressesLabel(std::size_t group) const
    {
        // The bound is needed because there is always at least one heading column, even when the
        // grid has no row group to ask about.
        return group < m_rowGroups && m_hooks.suppressesLabel(m_grid, true, group);
    }
    bool columnGroupSuppressesLabel(std::size_t group) const
    {
        return group < m_columnGroups && m_hooks.suppressesLabel(m_grid, false, group);
    }

    // Cells

    GridCellRecordData* newCell(GridRowRecord& row, std::size_t slot)
    {
        // Null means either a slot outside the row or no memory, and callers treat both alike. The
        // cell belongs to the row at once, so a later failure frees it with the row. A slot may be
        // filled only once, or its earlier cell would be lost.
        if (slot >= row.slotCount)
            return nullptr;
        auto* cell = exportHeap::make<GridCellRecordData>();
        row.cells[slot] = cell;
        return cell;
    }

    /// The cell's own object record; a failure leaves the cell without one.
    void attachObject(GridCellRecord& cell, const RDReportObject* object)
    {
        // Without a context the cell gets no object record, and the colour and format helpers
        // below then have nothing to work on.
        if (!object || !m_source.context)
            return;
        ObjectRecordData* record = nullptr;
        if (!failed(buildObjectRecord(record, const_cast<RDReportObject&>(*object), *m_source.context)))
            cell.object = record;
    }
    static bool isHiddenByFormat(const GridCellRecord& cell)
    {
        // A cell with no object or no format counts as visible.
        return cell.object && cell.object->objectFormat && !cell.object->objectFormat->visible;
    }
    static bool hasBackground(const GridCellRecord& cell)
    {
        return cell.object && cell.object->border && cell.object->border->backgroundColour != noGroupColour;
    }
    static void giveColour(GridCellRecord& cell, COLORREF colour)
    {
        // Replaces any colour already there, so callers first ask hasBackground to let the
        // object's own colour win. The value noGroupColour means that there is nothing to give and
        // leaves the cell as it is.
        if (cell.object && cell.object->border && colour != noGroupColour)
            cell.object->border->backgroundColour = colour;
    }
    // Only the left edge is also kept in 32 bits. Code that places something by another cell's box
    // reads `left32`, as `left` may have been cut to the 16-bit range.
    static void setBox(GridCellRecord& cell, std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height)
    {
        cell.left = twips16(left);
        cell.left32 = left;
        cell.top = twips16(top);
        cell.width = twips16(width);
        cell.height = twips16(height);
    }
    /// A label text held by the layout until it is cleared.
    const wchar_t* keepText(std::wstring text) { return m_layout.texts.emplace_back(std::move(text)).c_str(); }
    static void giveOwnText(GridCellRecordData& cell, std::wstring_view text)
    {
        // The flag follows the copy: if no text could be made, the cell owns nothing and freeCell
        // leaves the value alone.
        cell.value = exportHeap::copyText(text);
        cell.ownsText = cell.value ? 1 : 0;
    }

    /// The text that a label object shows: its paragraphs' texts and fields, as the record gives them.
    std::wstring labelText(const RDReportObject& label) const
    {
        // Stays empty for a label that is no text object or when the source has no window. A
        // failed status is ignored, so one label's text cannot stop the table.
        std::wstring text;
        if (label.isText() && m_source.window)
            ignoreStatus(textObjectPlainText(*m_source.window, static_cast<const RDTextObject&>(label), text));
        return text;
    }

    /// The text of a group's value, formatted as the group's label field formats it.
    std::wstring valueText(const RDGridGroup& group, const DSGridHeading& heading) const
    {
        // An OLAP heading holds its member's caption.
        if (m_olap) {
            const auto* caption = static_cast<const wchar_t*>(heading.getValue().get());
            return caption ? std::wstring(caption) : std::wstring();
        }
        // The groups that a top selection leaves out are one, under the name that the group gives them.
        if (heading.isOthers()) {
            const std::wstring name = m_hooks.othersName(group);
            return name.empty() ? std::wstring(L"Others") : name;
        }
        // The value is the one that the printed heading shows (a period's first day, a named group's name), in the
        // type of the field that the group is on; the label field gives the format.
        const ValueBytes value = group.makeGroupValue(heading.getValue(), false, heading.getValue(1));
        const RDReportObject* label = group.getLabel();
        RDFieldDefinition* field = group.getCondition() ? group.getCondition()->getConditionField() : nullptr;
        // A group's name field shows the name as a text, whatever the type of the field that the group is on.
        if (RDFieldDefinition* shown = label ? label->getFieldDefinition() : nullptr;
            !field || (shown && shown->isGroupNameField()))
            field = shown;
        // No field or a null value gives an empty text, which makes the heading count as empty in
        // isGridCellEmpty.
        if (!field || value.isNull())
            return {};
        const ValueType type = field->getValueType();
        // Holds the format that the conditions chose; while it is null the plain one below is
        // used. Conditions that fail to evaluate give an empty heading instead of stopping the
        // build.
        RefPtr<const RDFieldFormatInstance> format;
        RDFieldFormat plain;
        if (const RDFieldFormat* design = label ? label->getFieldFormatOptions() : nullptr)
            if (failed(design->evaluateConditions(m_source.window, type, format)))
                return {};
        // Reads the bytes of `value`, so that local has to stay alive until the text is built.
        const DSFieldDataValue data(field, value.get());
        FormattedValueText formatted;
        if (failed(formatted.formatWithFieldFormat(type, data, format ? *format : plain)))
            return {};
        return formatted.buildFullText();
    }

    // For labels whose text comes from the design. The text is kept in the layout and the cell
    // only points to it, unlike a group heading, which owns a copy.
    void labelCell(GridCellRecordData& cell, const RDReportObject& label)
    {
        attachObject(cell, &label);
        cell.value = keepText(labelText(label));
    }

    // Data rows

    ExportBuildResult buildDataRow(std::size_t index)
    {
        // Builds one data row from left to right. It relies on `firstDataRow` being set by the
        // caller and on rows being built in order, since the running tops carry on from the row
        // before.
        const DSGridHeading& node = *m_rowNodes[index];
        auto* row = exportHeap::make<GridRowRecordData>();
        if (!row)
            return ExportBuildResult::memoryFull;
        // The table takes the row before its cells exist, so that each failure below leaves it to
        // be freed with the table.
        m_table.rows[dataRowPosition(index)] = row;
        fillPrivate(*row, static_cast<std::uint16_t>(m_headingRows + index));
        // Each table column has a full stride of slots, heading columns too, though those use only
        // the first of theirs. With 2 summaries, 1 heading column and no label column, summary 1
        // of data column 3 is in slot (1 + 3) * 2 + 1 = 9.
        row->slotCount = static_cast<std::uint32_t>(m_stride) * m_table.columnCount;
        row->cells = exportHeap::makeArray<GridCellRecord*>(row->slotCount);
        if (!row->cells && row->slotCount)
            return ExportBuildResult::memoryFull;
        row->level = node.getLevel();
        // One designed cell gives the height of the whole row. Without columns or without a
        // definition the height is 0, and the rows that follow do not move down.
        const RDGridCell* reference = m_columnNodes.empty() ? nullptr : definitionOf(node, referenceColumn());
        row->height = reference ? static_cast<std::uint16_t>(twips16(reference->getSize().height)) : 0;

        m_layout.firstColumn = true;
        // Left positions start again in each row, while the tops are kept from row to row.
        std::fill(m_layout.runningLeft.begin(), m_layout.runningLeft.end(), 0);
        for (std::size_t column = 0; column < m_columnNodes.size(); ++column) {
            const DSGridHeading& columnNode = *m_columnNodes[column];
            const Suppression suppression = columnSuppression(columnNode);
            for (std::uint16_t summary = 0; summary < m_summaries; ++summary) {
                // dataCell takes the summary from the layout, not as an argument, so this must be
                // set before the call.
                m_layout.currentSummary = summary;
                const std::size_t slot = (firstDataColumn() + column) * m_stride + summary;
                GridCellRecordData* cell = newCell(*row, slot);
                if (!cell)
                    return ExportBuildResult::memoryFull;
                dataCell(*cell, index, column);
                cell->suppressed = suppression.flag;
                cell->reason = static_cast<std::uint16_t>(suppression.reason);
                // An OLAP grid's columns are never suppressed as such, so a cell whose object is
                // formatted as hidden is flagged by itself.
                if (m_olap && !cell->suppressed && isHiddenByFormat(*cell)) {
                    cell->suppressed = 1;
                    cell->reason = static_cast<std::uint16_t>(ExportSuppression::hidden);
                }
                cell->level = columnNode.getLevel();
                // Uses the width that dataCell has just left in the layout. Suppressed columns
                // move the position on as well, so the boxes describe the grid with nothing taken
                // out.
                m_layout.runningLeft[summary] += m_layout.cellWidth;
            }
            m_layout.firstColumn = false;
        }
        // Comes after the data cells, because each label takes its top and height from the first
        // data cell beside it.
        if (m_labelColumn)
            RETURN_IF_BUILD_FAILED(labelColumnCells(*row, node));
        for (std::uint16_t summary = 0; summary < m_stride; ++summary)
            m_layout.runningTop[summary] += row->height;
        return ExportBuildResult::ok;
    }

    void fillPrivate(GridRowRecordData& row, std::uint16_t tableIndex) const
    {
        // Copies the builder's counts into the row, so that a row can be read without the table.
        row.leafColumns = static_cast<std::uint16_t>(m_columnNodes.size());
        row.rowGroups = m_rowGroups;
        row.columnGroups = m_columnGroups;
        row.tableIndex = tableIndex;
        row.summaries = m_summaries;
    }

    // Places one cell, gives it its object, colour and value, and leaves the cell's width and
    // height in the layout for the caller to step on by. The first row and the first column also
    // leave the geometry that the headings are built from.
    void dataCell(GridCellRecordData& cell, std::size_t rowIndex, std::size_t columnIndex)
    {
        const DSGridHeading& rowNode = *m_rowNodes[rowIndex];
        const DSGridHeading& columnNode = *m_columnNodes[columnIndex];
        const std::uint16_t summary = m_layout.currentSummary;
        const RDGridCell* definition = definitionOf(rowNode, columnNode);
        const RDReportObject* object =
            definition && summary < definition->getFieldObjectCount() ? definition->getFieldObject(summary) : nullptr;
        // A crossing without an object stays a bare cell, which counts as empty. It still passes
        // on its designed width, so that the columns after it keep their places; without a
        // definition the width is 0.
        if (!definition || !object) {
            m_layout.cellWidth = definition ? twips16(definition->getSize().width) : 0;
            m_layout.cellHeight = definition ? twips16(definition->getSize().height) : 0;
            return;
        }
        const TwipsPoint position = object->getPosition();
        const TwipsSize size = object->getSize();
        // The first column starts at the object's designed position and later ones add cell
        // widths: an object at 100 in cells 1500 wide stands at 100, 1600 and 3100.
        if (m_layout.firstColumn)
            m_layout.runningLeft[summary] = position.x;
        if (m_layout.firstDataRow)
            m_layout.runningTop[summary] = position.y;
        setBox(cell, m_layout.runningLeft[summary], m_layout.runningTop[summary], size.width, size.height);
        m_layout.cellWidth = twips16(definition->getSize().width);
        m_layout.cellHeight = twips16(definition->getSize().height);
        // The first summary measures for the whole cell. Columns are measured in the first data
        // row and rows in the first column, so each geometry entry is written once.
        if (summary == 0) {
            if (m_layout.firstDataRow) {
                auto& geometry = m_layout.columns[columnIndex];
                // Subtracting the margin leads from the object back to the cell's edge. An object
                // at 100 with a margin of 40 in a cell 1500 wide gives a right edge of 1560, and
                // columnLeft then finds the left edge at 60.
                geometry.right = m_layout.runningLeft[0] - definition->getHorizontalMargin() + m_layout.cellWidth;
                geometry.width = m_layout.cellWidth;
                geometry.level = columnNode.getLevel();
                geometry.known = true;
            }
            if (m_layout.firstColumn) {
                auto& geometry = m_layout.rows[rowIndex];
                geometry.bottom = m_layout.runningTop[0] - definition->getVerticalMargin() + m_layout.cellHeight;
                geometry.height = m_layout.cellHeight;
                geometry.level = rowNode.getLevel();
                geometry.known = true;
            }
        }
        attachObject(cell, object);
        // Each call replaces the one before, so the last real colour wins: column group over row
        // group, grand total over both, and the grand total column over the grand total row where
        // they cross. An object with its own background keeps it.
        if (!hasBackground(cell)) {
            giveColour(cell, definition->getRow() ? definition->getRow()->getBackgroundColour() : noGroupColour);
            giveColour(cell, definition->getColumn() ? definition->getColumn()->getBackgroundColour() : noGroupColour);
            if (rowNode.getLevel() == 0)
                giveColour(cell, m_hooks.grandTotalColour(m_grid, true));
            if (columnNode.getLevel() == 0)
                giveColour(cell, m_hooks.grandTotalColour(m_grid, false));
        }
        // A crossing without records has the grid's missing cell, which gives zero for a numeric summary and nothing
        // for any other, as the printed grid shows it.
        const RDFieldDefinition* field = m_hooks.summaryField(m_grid, summary);
        const DSGridCell& values =
            m_values.getCell(static_cast<std::uint32_t>(rowIndex), static_cast<std::uint32_t>(columnIndex), true);
        // The cell points at these bytes without owning them. With no field or a failed read the
        // value stays null, and a field cell without a value counts as empty.
        const void* bytes = nullptr;
        if (field && !failed(values.getValue(*field, bytes)))
            cell.value = bytes;
    }

    ExportBuildResult labelColumnCells(GridRowRecord& row, const DSGridHeading& node)
    {
        // Adds the labels that stand between the row headings and the data, one slot for each
        // summary. Every summary gets a cell with its level even if it has no label, so only the
        // label's object and box may be missing.
        const RDGridCell* reference = m_columnNodes.empty() ? nullptr : definitionOf(node, referenceColumn());
        const RDGridGroup* group = reference ? reference->getRow() : nullptr;
        for (std::uint16_t summary = 0; summary < m_summaries; ++summary) {
            GridCellRecordData* cell = newCell(row, m_headingColumns * m_stride + summary);
            if (!cell)
                return ExportBuildResult::memoryFull;
            cell->level = node.getLevel();
            const SummaryLabels::Label* label = m_hooks.summaryLabel(group, true, summary);
            if (!label)
                continue;
            labelCell(*cell, *label);
            // The designed label has one position, but the row may stand anywhere in the table, so
            // top and height come from the data cell of the same summary.
            const GridCellRecord* beside =
                m_columnNodes.empty() ? nullptr : row.cells[firstDataColumn() * m_stride + summary];
            setBox(*cell, label->getPosition().x, beside ? beside->top : 0, label->getSize().width,
                   beside ? beside->height : 0);
        }
        return ExportBuildResult::ok;
    }

    // Row headings

    std::int32_t rowTop(std::size_t row) const
    {
        // Holds only after the data rows are built. The result is the cell's edge, outside the
        // margin.
        const auto& geometry = m_layout.rows[row];
        return geometry.bottom - geometry.height;
    }

    /// The first and last rows of the run that shares `node`'s ancestor at `level` around `row`.
    std::pair<std::size_t, std::size_t> rowRun(std::size_t row, const DSGridHeading& ancestor,
                                               std::uint16_t level) const
    {
        // Walks both ways while the neighbours have the very same ancestor node. Rows under the
        // ancestors A, A, A, B give rows 0 to 2 when asked from row 1. In an OLAP grid each row is
        // a run of its own.
        std::size_t first = row;
        std::size_t last = row;
        if (m_olap)
            return {row, row};
        while (first > 0 && ancestorAt(*m_rowNodes[first - 1], level) == &ancestor)
            --first;
        while (last + 1 < m_rowNodes.size() && ancestorAt(*m_rowNodes[last + 1], level) == &ancestor)
            ++last;
        return {first, last};
    }

    // Fills the heading columns of one row. In each column the row either belongs to a group's
    // heading, which only one row of the run carries, or is a total row that shows its total
    // label.
    void buildRowHeadings(std::size_t index)
    {
        GridRowRecord& row = *dataRow(index);
        const DSGridHeading& node = *m_rowNodes[index];
        const RDGridCell* reference = m_columnNodes.empty() ? nullptr : definitionOf(node, referenceColumn());
        const Twips margin = reference ? reference->getVerticalMargin() : defaultGridCellMargin;
        for (std::uint16_t column = 0; column < m_headingColumns; ++column) {
            // Heading column 0 shows level 1 in an ordinary grid, where level 0 is the grand
            // total, but level 0 in an OLAP grid.
            const std::uint16_t groupLevel = static_cast<std::uint16_t>(column + m_firstGroupLevel);
            const RDGridGroup* group = column < m_rowGroups ? rowGroupAt(groupLevel) : nullptr;
            const DSGridHeading* ancestor = group ? headingAt(node, groupLevel) : nullptr;
            if (ancestor) {
                const auto [first, last] = rowRun(index, *ancestor, groupLevel);
                // The heading stands at the end of its run in the order of the scan.
                if (index != (m_columnTotalsOnTop ? first : last) || !group->getLabel())
                    continue;
                // Headings use the first slot of their table column; the other slots of the stride
                // stay null.
                GridCellRecordData* cell = newCell(row, column * m_stride);
                if (!cell)
                    return;
                const RDReportObject& label = *group->getLabel();
                attachObject(*cell, &label);
                giveOwnText(*cell, valueText(*group, *ancestor));
                // The box covers the whole run less a margin at each end. Three rows of 300 that
                // start at 10, with a margin of 10, give a top of 20 and a height of 910 - 10 - 20
                // = 880.
                const std::int32_t top = rowTop(first) + margin;
                setBox(*cell, label.getPosition().x, top, label.getSize().width,
                       m_layout.rows[last].bottom - margin - top);
                // The grid's own switch to hide the label goes before the object's format, and
                // only one reason is recorded.
                const Suppression suppression = rowGroupSuppressesLabel(column)
                                                    ? Suppression{1, ExportSuppression::label}
                                                    : because(isHiddenByFormat(*cell), ExportSuppression::hidden);
                cell->suppressed = suppression.flag;
                cell->reason = static_cast<std::uint16_t>(suppression.reason);
                if (!hasBackground(*cell))
                    giveColour(*cell, group->getBackgroundColour());
                continue;
            }
            // A total row shows its total label in the heading column of its own level; an OLAP grid has none.
            if (m_olap || node.getLevel() != column)
                continue;
            const RDGridGroup* totalGroup = rowGroupAt(node.getLevel());
            const RDReportObject* total = totalGroup ? totalGroup->getTotalLabel() : nullptr;
            if (!total)
                continue;
            GridCellRecordData* cell = newCell(row, column * m_stride);
            if (!cell)
                return;
            labelCell(*cell, *total);
            setBox(*cell, total->getPosition().x, rowTop(index) + margin, total->getSize().width,
                   total->getSize().height);
            if (!hasBackground(*cell))
                giveColour(*cell, totalGroup->getBackgroundColour());
        }
    }

    /// Whether every data cell of the row is empty; a total's label does not count, so that a total row of nothing
    /// but empty cells goes as the page's layout lets it go.
    bool isRowEmpty(const GridRowRecord& row) const
    {
        // Starts behind the heading and label columns. A null slot counts as empty, so a grid
        // without summaries has only empty rows.
        const std::size_t from = static_cast<std::size_t>(firstDataColumn()) * m_stride;
        for (std::size_t slot = from; slot < row.slotCount; ++slot)
            if (!isGridCellEmpty(row.cells[slot]))
                return false;
        return true;
    }

    // Decides on one data row and writes flag and reason into it; the cells stay as they are. The
    // first rule that applies wins, so an empty grand total row under its switch is reported as a
    // grand total and not as empty.
    bool suppressDataRow(std::size_t index)
    {
        GridRowRecord& row = *dataRow(index);
        const DSGridHeading& node = *m_rowNodes[index];
        const std::uint16_t level = node.getLevel();
        Suppression suppression;
        // The page's layout decides in the same order, so that the lines are the same whether pages were made first.
        if (m_olap)
            suppression = {};
        else if (hasOwnDecision(node))
            suppression = ownDecision(node);
        else if (level == 0 && m_suppressColumnGrandTotals)
            suppression = because(true, ExportSuppression::grandTotal);
        else if (level > 0 && level < m_rowGroups && m_hooks.suppressesSubtotal(m_grid, true, level - 1))
            suppression = because(true, ExportSuppression::subtotal);
        else
            suppression = because(m_suppressEmptyRows && isRowEmpty(row), ExportSuppression::empty);
        row.suppressed = suppression.flag;
        row.reason = static_cast<std::uint16_t>(suppression.reason);
        return suppression.flag != 0;
    }

    // Column headings

    std::int32_t columnLeft(std::size_t column) const
    {
        // The left edge of the cell, with the same geometry and the same conditions as rowTop.
        const auto& geometry = m_layout.columns[column];
        return geometry.right - geometry.width;
    }

    ExportBuildResult buildHeadingRow(std::uint16_t heading)
    {
        // Builds one heading row for a level of column groups, or the single row of a grid without
        // column groups, which has room for the grand total's label only.
        auto* row = exportHeap::make<GridRowRecordData>();
        if (!row)
            return ExportBuildResult::memoryFull;
        m_table.rows[heading] = row;
        fillPrivate(*row, heading);
        // A heading row has one slot for each table column, without the stride of the data rows.
        // Code that looks at the same column in both must work out two different slots.
        row->slotCount = static_cast<std::uint32_t>(firstDataColumn() + m_columnNodes.size());
        row->cells = exportHeap::makeArray<GridCellRecord*>(row->slotCount);
        if (!row->cells && row->slotCount)
            return ExportBuildResult::memoryFull;
        row->level = static_cast<std::uint16_t>(heading + 1);
        const std::uint16_t groupLevel = static_cast<std::uint16_t>(heading + m_firstGroupLevel);
        // Without user groups the grand total's group stands in, so that the row still gets a
        // height.
        const RDGridGroup* group = heading < m_columnGroups ? columnGroupAt(groupLevel) : columnGroupAt(0);
        const RDReportObject* label = heading < m_columnGroups && group ? group->getLabel() : nullptr;
        // A group without a heading height gets one from its label and both margins: a label of
        // 220 with margins of 10 makes 240.
        Twips height = group ? group->getHeadingSize().height : 0;
        if (height <= 0 && group)
            height = (label ? label->getSize().height : 0) + 2 * group->getVerticalMargin();
        row->height = static_cast<std::uint16_t>(twips16(height));
        if (columnGroupSuppressesLabel(heading)) {
            row->suppressed = 1;
            row->reason = static_cast<std::uint16_t>(ExportSuppression::label);
        }
        // The corner above a heading column normally stays null. A cell is made there only to
        // carry the flag that this column's labels are suppressed.
        for (std::uint16_t corner = 0; corner < m_headingColumns; ++corner)
            if (rowGroupSuppressesLabel(corner)) {
                GridCellRecordData* cell = newCell(*row, corner);
                if (!cell)
                    return ExportBuildResult::memoryFull;
                cell->suppressed = 1;
                cell->reason = static_cast<std::uint16_t>(ExportSuppression::label);
            }
        // Supplies the designed cells for the horizontal margins; without rows the default margin
        // is used.
        const DSGridHeading* referenceNode = m_rowNodes.empty() ? nullptr : &referenceRow();
        for (std::size_t column = 0; column < m_columnNodes.size(); ++column) {
            const DSGridHeading& node = *m_columnNodes[column];
            const RDGridCell* definition = referenceNode ? definitionOf(*referenceNode, node) : nullptr;
            const Twips margin = definition ? definition->getHorizontalMargin() : defaultGridCellMargin;
            const DSGridHeading* ancestor = heading < m_columnGroups ? headingAt(node, groupLevel) : nullptr;
            GridCellRecordData* cell = nullptr;
            if (ancestor && label) {
                // The same search as rowRun, over the columns. A group with two values and a
                // subtotal column under one parent makes one run of three columns.
                std::size_t first = column;
                std::size_t last = column;
                while (!m_olap && first > 0 && ancestorAt(*m_columnNodes[first - 1], groupLevel) == ancestor)
                    --first;
                while (!m_olap && last + 1 < m_columnNodes.size() &&
                       ancestorAt(*m_columnNodes[last + 1], groupLevel) == ancestor)
                    ++last;
                // Only one column of the run carries the heading: the first when row totals stand
                // on the left, otherwise the last. The other slots stay null.
                if (column != (m_rowTotalsOnLeft ? first : last))
                    continue;
                cell = newCell(*row, firstDataColumn() + column);
                if (!cell)
                    return ExportBuildResult::memoryFull;
                attachObject(*cell, label);
                giveOwnText(*cell, valueText(*group, *ancestor));
                // Two columns that reach from 60 to 3060, with a margin of 40, give a left of 100
                // and a width of 3060 - 40 - 100 = 2920.
                const std::int32_t left = columnLeft(first) + margin;
                setBox(*cell, left, label->getPosition().y, m_layout.columns[last].right - margin - left,
                       label->getSize().height);
                if (!hasBackground(*cell))
                    giveColour(*cell, group->getBackgroundColour());
            } else if (!m_olap && node.getLevel() == heading) {
                // A total column shows its total label in the heading row of its own level.
                const RDGridGroup* totalGroup = columnGroupAt(node.getLevel());
                const RDReportObject* total = totalGroup ? totalGroup->getTotalLabel() : nullptr;
                if (!total)
                    continue;
                cell = newCell(*row, firstDataColumn() + column);
                if (!cell)
                    return ExportBuildResult::memoryFull;
                labelCell(*cell, *total);
                const std::int32_t left = columnLeft(column) + margin;
                // A total label spans just its own column, so the column's width less both margins
                // is enough.
                setBox(*cell, left, total->getPosition().y, m_layout.columns[column].width - 2 * margin,
                       total->getSize().height);
                if (!hasBackground(*cell))
                    giveColour(*cell, totalGroup->getBackgroundColour());
            } else {
                continue;
            }
            // The suppression and the level are those of the column that the cell stands in, not
            // of the group whose heading it shows.
            const Suppression suppression = columnSuppression(node);
            cell->suppressed = suppression.flag;
            cell->reason = static_cast<std::uint16_t>(suppression.reason);
            cell->level = node.getLevel();
        }
        return ExportBuildResult::ok;
    }

    // The summary-label row

    ExportBuildResult buildLabelRow()
    {
        // Builds the row between the headings and the data. Its slots are laid out like a data
        // row's, so each label has the same slot number as the values below it.
        auto* row = exportHeap::make<GridRowRecordData>();
        if (!row)
            return ExportBuildResult::memoryFull;
        m_table.rows[m_headingRows] = row;
        fillPrivate(*row, m_headingRows);
        row->slotCount = static_cast<std::uint32_t>(m_stride) * m_table.columnCount;
        row->cells = exportHeap::makeArray<GridCellRecord*>(row->slotCount);
        if (!row->cells && row->slotCount)
            return ExportBuildResult::memoryFull;
        row->level = static_cast<std::uint16_t>(m_headingRows - 1);
        const RDGridGroup* last = columnGroupAt(m_columnGroups);
        row->height = static_cast<std::uint16_t>(twips16(last ? last->getHeadingSize().height : 0));
        const RDReportObject* lastLabel = last ? last->getLabel() : nullptr;
        // The first data row lends its boxes, which is why the data rows must be built before this
        // one.
        const GridRowRecord* firstData = m_rowNodes.empty() ? nullptr : dataRow(0);
        for (std::size_t column = 0; column < m_columnNodes.size(); ++column) {
            const DSGridHeading& node = *m_columnNodes[column];
            const RDGridGroup* group = columnGroupAt(node.getLevel());
            const Suppression suppression = columnSuppression(node);
            for (std::uint16_t summary = 0; summary < m_summaries; ++summary) {
                const std::size_t slot = (firstDataColumn() + column) * m_stride + summary;
                GridCellRecordData* cell = newCell(*row, slot);
                if (!cell)
                    return ExportBuildResult::memoryFull;
                cell->level = node.getLevel();
                cell->suppressed = suppression.flag;
                cell->reason = static_cast<std::uint16_t>(suppression.reason);
                // The group's colour is read below without a test of its own, so the hook must
                // give no label when the group is null.
                const SummaryLabels::Label* label = m_hooks.summaryLabel(group, false, summary);
                if (!label)
                    continue;
                labelCell(*cell, *label);
                const GridCellRecord* below = firstData ? firstData->cells[slot] : nullptr;
                // The horizontal place comes from the data cell below, in 32 bits, and the
                // vertical one from the innermost group's label. The designed label serves only
                // where one of these does not exist.
                setBox(*cell, below ? below->left32 : label->getPosition().x,
                       lastLabel ? lastLabel->getPosition().y : label->getPosition().y,
                       below ? below->width : label->getSize().width, label->getSize().height);
                if (!hasBackground(*cell))
                    giveColour(*cell, group->getBackgroundColour());
            }
        }
        return ExportBuildResult::ok;
    }

    // The dimensions of an OLAP grid

    /// For each distinct dimension of each axis, the number of levels that it shows: its level range, which opening
    /// the viewpoint took from the cube, else the number of its groups.
    ExportBuildResult countDimensionLevels()
    {
        // The cast holds because build() calls this only for an OLAP grid.
        const auto& definition = static_cast<const RDOlapGridObject&>(m_grid).olapDefinition();
        const auto count = [&](bool rows, std::uint16_t& dimensions, std::uint16_t*& levels) {
            const std::size_t runs = rows ? definition.getRowDimensionCount() : definition.getColumnDimensionCount();
            const OlapSharedParts<RDOlapLevelRange> ranges =
                rows ? definition.listRowLevelRanges() : definition.listColumnLevelRanges();
            dimensions = static_cast<std::uint16_t>(std::min<std::size_t>(runs, UINT16_MAX));
            // An axis without dimensions keeps a null array and still counts as a success; false
            // means only that memory ran out.
            if (dimensions == 0)
                return true;
            levels = exportHeap::makeArray<std::uint16_t>(dimensions);
            if (!levels)
                return false;
            for (std::size_t run = 0; run < dimensions; ++run) {
                const RDOlapLevelRange* range = run < ranges.parts.size() ? ranges.parts[run] : nullptr;
                const std::size_t groups =
                    rows ? definition.getRowCountOfRowDimension(run) : definition.getColumnCountOfColumnDimension(run);
                // The range counts only if its lowest level is set and its highest is not below
                // it. Levels 1 to 3 give 3; otherwise the number of the dimension's groups is
                // used.
                const bool set = range && range->lowestLevel() != RDOlapLevelRange::unset &&
                                 range->highestLevel() >= range->lowestLevel();
                levels[run] = static_cast<std::uint16_t>(set ? range->highestLevel() - range->lowestLevel() + 1
                                                             : static_cast<std::int64_t>(groups));
            }
            return true;
        };
        // The table is packed: its fields are filled from values of their own.
        std::uint16_t dimensions[2] = {};
        std::uint16_t* levels[2] = {};
        const bool counted = count(true, dimensions[0], levels[0]) && count(false, dimensions[1], levels[1]);
        // Both arrays go to the table even if the second could not be made, so that freeing the
        // table also frees the first.
        m_table.rowDimensionCount = dimensions[0];
        m_table.rowDimensionLevels = levels[0];
        m_table.columnDimensionCount = dimensions[1];
        m_table.columnDimensionLevels = levels[1];
        return counted ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
    }

    // Empty columns

    void markEmptyColumns()
    {
        // Marks the columns that have no value in any data row. All data rows are looked at,
        // suppressed ones too, and in a table without data rows every column is marked.
        for (std::size_t column = 0; column < m_columnNodes.size(); ++column) {
            const std::size_t tableColumn = firstDataColumn() + column;
            bool empty = true;
            for (std::size_t row = 0; empty && row < m_rowNodes.size(); ++row)
                for (std::uint16_t summary = 0; empty && summary < m_stride; ++summary)
                    empty = isGridCellEmpty(dataRow(row)->cells[tableColumn * m_stride + summary]);
            if (!empty)
                continue;
            const auto mark = [](GridCellRecord* cell) {
                // A cell that is suppressed already keeps its first reason.
                if (cell && !cell->suppressed) {
                    cell->suppressed = 1;
                    cell->reason = static_cast<std::uint16_t>(ExportSuppression::empty);
                }
            };
            for (std::uint16_t heading = 0; heading < m_headingRows; ++heading)
                mark(m_table.rows[heading]->cells[tableColumn]);
            // Starts at the row after the headings, so the label row is included where there is
            // one; its slots are numbered like those of the data rows.
            for (std::size_t row = m_headingRows; row < m_table.rowCount; ++row)
                for (std::uint16_t summary = 0; summary < m_stride; ++summary)
                    mark(m_table.rows[row]->cells[tableColumn * m_stride + summary]);
        }
    }

    GridTableRecordData& m_table;
    const RDGridObject& m_grid;
    const ExportGridHooks& m_hooks;
    DSGridExportLayout& m_layout;
    const GridTableSource& m_source;
    const DSValueGrid& m_values;
    // Borrowed from the value grid, one for each data row and in the same order.
    std::vector<const DSGridHeading*> m_rowNodes;
    std::vector<const DSGridHeading*> m_columnNodes;
    std::uint16_t m_rowGroups;
    std::uint16_t m_columnGroups;
    // At least 1, so that a grid without column groups still has a row for the grand total's
    // label.
    std::uint16_t m_headingRows;
    std::uint16_t m_headingColumns;
    std::uint16_t m_summaries;
    /// The slots of a table column in a data row: one a summarized field, and one without any.
    std::uint16_t m_stride;
    // Set in the constructor, and never together with `m_labelRow`. Each moves the start of the
    // data by one, which firstDataColumn and dataRowPosition allow for.
    bool m_labelColumn = false;
    bool m_labelRow = false;
    bool m_rowTotalsOnLeft = false;
    bool m_columnTotalsOnTop = false;
    bool m_suppressRowGrandTotals = false;
    bool m_suppressColumnGrandTotals = false;
    bool m_suppressEmptyRows = false;
    bool m_suppressEmptyColumns = false;
    bool m_layoutCurrent = false;
    /// An OLAP grid's headings: level 0 is its first group, and there are no totals of the grid's own.
    bool m_olap;
    // The level shown by heading row or column 0: 1 in an ordinary grid and 0 in an OLAP grid.
    std::uint16_t m_firstGroupLevel;
};

// Copies the bytes out, so the address needs no alignment for the type. At least `sizeof(Value)`
// bytes must be readable there.
template <class Value>
Value read(const void* bytes)
{
    Value value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// Decides what the empty-row and empty-column switches may remove. Zero counts as empty for
// numbers, so a row whose sums are all 0 goes like a row without records.
bool isGridCellEmpty(const GridCellRecord* cell)
{
    if (!cell || !cell->object)
        return true;
    // A heading shows its group's value as a text of its own, whatever the kind of its field.
    if (static_cast<const GridCellRecordData*>(cell)->ownsText)
        return static_cast<const wchar_t*>(cell->value)[0] == 0;
    const ObjectRecord& object = *cell->object;
    switch (static_cast<ExportObjectKind>(object.objectKind)) {
    case ExportObjectKind::field: {
        const auto* fieldObject = static_cast<const FieldObjectRecord*>(object.kindRecord);
        const FieldRecord* field = fieldObject ? fieldObject->field : nullptr;
        if (!field || !cell->value)
            return true;
        // The field's value type says how many bytes to read and how: 2 for the short types, 4 for
        // the long ones and for dates and times, 8 for a double, or a text up to its end.
        switch (static_cast<ExportValueType>(field->valueType)) {
        case ExportValueType::uint16:
        case ExportValueType::int16:
        case ExportValueType::boolean: return read<std::uint16_t>(cell->value) == 0;
        case ExportValueType::int32:
        case ExportValueType::uint32:
        case ExportValueType::date:
        case ExportValueType::time:
        case ExportValueType::dateTime: return read<std::uint32_t>(cell->value) == 0;
        case ExportValueType::number:
        case ExportValueType::currency: return read<double>(cell->value) == 0.0;
        case ExportValueType::string:
        case ExportValueType::memo: return static_cast<const wchar_t*>(cell->value)[0] == 0;
        // A type without a rule of its own is taken to have content, so its row or column is kept.
        default: return false;
        }
    }
    case ExportObjectKind::text: return !cell->value || static_cast<const wchar_t*>(cell->value)[0] == 0;
    default: return false;
    }
}

// Checks what it is given, then lets a TableBuilder fill a new record. The layout receives the
// geometry and the label texts and has to be kept with the table. On failure the caller gets null
// and nothing to free.
ExportBuildResult makeGridTableRecord(GridTableRecordData** table, const GridObjectRecordData& grid,
                                      DSGridExportLayout& layout, const GridTableSource& source, bool labelled)
{
    if (!table)
        return ExportBuildResult::badArgument;
    *table = nullptr;
    const ExportGridKind* kind = findExportGridKind(grid);
    // An OLAP grid's value grid comes from the cube: without it, the cube could not be read.
    if (grid.isOlapGrid && !source.values)
        return ExportBuildResult::gridUnavailable;
    if (!kind || !kind->hooks || !source.values)
        return ExportBuildResult::badArgument;
    auto* made = exportHeap::make<GridTableRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    // The engine and the value grid are only noted in the table; freeGridTableRecord does not free
    // them.
    made->engine = source.engine;
    made->values = source.values;
    TableBuilder builder(*made, *grid.object, *kind->hooks, layout, source, labelled);
    if (const ExportBuildResult built = builder.build(); failed(built)) {
        // Works at every stage of the build, as rows, cells and level arrays are hooked into the
        // table as soon as they are made.
        freeGridTableRecord(made);
        return built;
    }
    *table = made;
    return ExportBuildResult::ok;
}

void freeGridTableRecord(GridTableRecord* record)
{
    if (!record)
        return;
    auto* table = static_cast<GridTableRecordData*>(record);
    // Frees the rows with their cells and object records. The label texts stay in the layout until
    // it is cleared.
    freeArray(table->rows, table->rowCount, freeRow);
    exportHeap::destroyArray(table->rowDimensionLevels);
    exportHeap::destroyArray(table->columnDimensionLevels);
    exportHeap::destroy(table);
}

} // namespace zentyr
