/*
 * Supplies what is special to a cross-tab in the layout of a grid on a page: its value grid and
 * cells, which empty rows, columns and subtotals are left out, the labels of the summaries, and
 * the lines that set off the grand totals. Summary labels are added after the headings of their
 * direction, since adding them pushes those headings outward to make room. Their cells collect in
 * one list for rows and columns together, which fetching the value grid empties. The separator
 * lines are worked out from the finished strips, so they need the rows and columns in place.
 */
#include "pages/grid/PFFormattedCrossTabObject.h"

#include "grids/DSGridCell.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "pages/grid/PFGridEmptyCells.h"
#include "pages/grid/PFGridValueGridSource.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

using enum GridLineKind;

// Null for a group that is neither a row nor a column of a cross-tab; callers take that as having
// no options.
const RDGroupOptions* optionsOf(const RDGridGroup& group)
{
    if (const auto* row = dynamic_cast<const RDCrossTabRow*>(&group))
        return &row->getGroupOptions();
    if (const auto* column = dynamic_cast<const RDCrossTabColumn*>(&group))
        return &column->getGroupOptions();
    return nullptr;
}

// Accepts null and answers null, as a dynamic cast of a null pointer gives null.
const SummaryLabels* summaryLabelsOf(const RDGridGroup* group)
{
    if (const auto* row = dynamic_cast<const RDCrossTabRow*>(group))
        return &row->labels();
    if (const auto* column = dynamic_cast<const RDCrossTabColumn*>(group))
        return &column->labels();
    return nullptr;
}

} // namespace

PFFormattedCrossTabObject::PFFormattedCrossTabObject(const RDCrossTabObject& crossTab, PFFormattedSection* section)
    : PFFormattedGridObject(crossTab, section), m_crossTab(crossTab)
{}

bool PFFormattedCrossTabObject::suppressesLabel(const RDGridGroup& group) const
{
    const RDGroupOptions* options = optionsOf(group);
    return options && options->suppressesLabelInGrid();
}

Status PFFormattedCrossTabObject::getValueGrid(DSRecordWindow* window, RefPtr<DSValueGrid>& grid)
{
    // addSummaryLabels only appends, so the cells of an earlier layout have to go before a new one
    // starts.
    m_summaryCells.clear();
    grid = nullptr;
    return gridValueGridSource().getValueGrid(window, m_crossTab, grid);
}

std::unique_ptr<PFFormattedGridObject> PFFormattedCrossTabObject::makeContinuation() const
{
    // Made from the same cross-tab and section, without the summary cells collected here.
    return std::make_unique<PFFormattedCrossTabObject>(m_crossTab, getSection());
}

std::unique_ptr<PFGridValueCell> PFFormattedCrossTabObject::createValueCell(std::uint32_t gridRow,
                                                                            std::uint32_t gridColumn) const
{
    return std::make_unique<PFCrossTabValueCell>(gridRow, gridColumn);
}

bool PFFormattedCrossTabObject::isRowEmptySuppressed(std::uint32_t row) const
{
    const DSValueGrid* grid = getValueGridField();
    if (!m_crossTab.getSuppressEmptyRows() || !grid)
        return false;
    // The first cell with a value settles it. A grid without columns has no such cell, so its rows
    // count as empty.
    for (std::uint32_t column = 0; column < grid->getColumnCount(); ++column)
        if (!isCellEmpty(*grid, grid->getCell(row, column, true)))
            return false;
    return true;
}

bool PFFormattedCrossTabObject::isColumnEmptySuppressed(std::uint32_t column) const
{
    const DSValueGrid* grid = getValueGridField();
    if (!m_crossTab.getSuppressEmptyColumns() || !grid)
        return false;
    // The same test down a column; a grid without rows makes the column count as empty.
    for (std::uint32_t row = 0; row < grid->getRowCount(); ++row)
        if (!isCellEmpty(*grid, grid->getCell(row, column, true)))
            return false;
    return true;
}

bool PFFormattedCrossTabObject::isRowLevelSuppressed(std::uint16_t level) const
{
    // A total row of a group level is left out when that group hides its subtotals; the innermost has none.
    if (level == 0 || level >= m_crossTab.getRowGroupCount())
        return false;
    // Levels count from 1 and groups from 0. With three row groups, levels 1 and 2 ask groups 0
    // and 1, while level 0 and levels from 3 up were answered above, so the index stays in range.
    const RDCrossTabRow* group = m_crossTab.getRowGroup(level - 1u);
    return group && group->getGroupOptions().suppressesSubtotalInGrid();
}

bool PFFormattedCrossTabObject::isColumnLevelSuppressed(std::uint16_t level) const
{
    // Same rule as for rows. Testing for 0 first also keeps the subtraction below from going under
    // zero.
    if (level == 0 || level >= m_crossTab.getColumnGroupCount())
        return false;
    const RDCrossTabColumn* group = m_crossTab.getColumnGroup(level - 1u);
    return group && group->getGroupOptions().suppressesSubtotalInGrid();
}

Status PFFormattedCrossTabObject::afterRowHeadings(DSRecordWindow* window)
{
    // The row headings must exist by now, because they are shifted left to make room for the
    // labels.
    return addSummaryLabels(window, true);
}

Status PFFormattedCrossTabObject::afterColumnHeadings(DSRecordWindow* window)
{
    return addSummaryLabels(window, false);
}

// Handles both directions: for rows the labels stack downward beside each strip, for columns they
// run to the right above it. The strips must have their positions already, as the cells are placed
// from them.
Status PFFormattedCrossTabObject::addSummaryLabels(DSRecordWindow* window, bool rows)
{
    const auto& strips = rows ? this->rows() : columns();
    const RDGridGroup* first = nullptr;
    if (rows)
        first = m_crossTab.summaryLabelRow();
    else
        first = m_crossTab.summaryLabelColumn();
    const SummaryLabels* labels = summaryLabelsOf(first);
    // A missing group also ends here, because it has no labels; the code below may therefore use
    // `first` without a test.
    if (strips.empty() || !labels || labels->isEmpty())
        return Status::ok;
    // The space on each side of a label: a margin of 40 and an inset of 10 give 60.
    const Twips across = first->getHorizontalMargin() + 2 * first->getHorizontalInset();
    const Twips down = first->getVerticalMargin() + 2 * first->getVerticalInset();
    // The summary labels stand in one column (row) between the labels and the value area, as wide (high) as the
    // widest (highest) of them; each cell is as wide (high) as its own label and its margins.
    Twips room = 0;
    // The space counts on both sides, so with 60 a side, labels 500 and 700 wide give a room of
    // 820.
    for (const auto& label : labels->all())
        room = std::max(room, rows ? label->getWidth() + 2 * across : label->getHeight() + 2 * down);
    // There is at least one label after the test above, so this does not wrap around.
    const auto lastLabel = labels->getLabelCount() - 1;
    const std::size_t before = m_summaryCells.size();
    // The strips are walked from the last to the first, which is the order in which the cells are kept, written out
    // and searched.
    for (const auto& strip : strips | std::views::reverse) {
        Twips offset = 0;
        // The walk runs backward, so the strip's place is taken from its address in the list. The
        // third strip with a first value row of 2 gets slot 4.
        const auto index =
            static_cast<std::uint16_t>((&strip - strips.data()) + (rows ? firstValueRow() : firstValueColumn()));
        // The slot just before the value area. It is held at 0 because a negative number would
        // wrap in the unsigned type.
        const auto labelSlot =
            static_cast<std::uint16_t>(std::max(0, (rows ? firstValueColumn() : firstValueRow()) - 1));
        for (std::size_t k = 0; k < labels->getLabelCount(); ++k) {
            const RDReportObject& label = *labels->getLabel(k);
            std::unique_ptr<PFFormattedReportObject> text;
            RETURN_IF_ERROR(formatLabel(window, label, nullptr, text));
            // Every label draws the line along its side; the first also the line before it.
            const auto bit = [](PFGridLineFlag flag) { return static_cast<std::uint16_t>(flag); };
            const PFGridLineFlag along = rows ? PFGridLineFlag::sideLine : PFGridLineFlag::leftLine;
            const PFGridLineFlag before = rows ? PFGridLineFlag::leftLine : PFGridLineFlag::sideLine;
            // Only the first label of a strip adds the line before it; otherwise neighbouring
            // labels would both claim the line between them.
            const auto flags = static_cast<std::uint16_t>(bit(along) | (k == 0 ? bit(before) : 0));
            auto cell =
                text ? PFGridHeadingCell::withObject(std::move(text), nullptr, first, PFGridHeadingKind::summary, flags)
                     : PFGridHeadingCell::withSize(label.getSize(), nullptr, first, PFGridHeadingKind::summary, flags);
            cell->setRowHeading(rows);
            const TwipsSize content = label.getSize();
            // Labels 200 high with 30 down give two cells of 230 at offsets 0 and 230. A single
            // label is both first and last, so it gets both margins and is 260 high.
            if (rows) {
                // The outer margins only above the first label and below the last.
                cell->topMargin = k == 0 ? down : 0;
                cell->bottomMargin = k == lastLabel ? down : 0;
                cell->leftMargin = cell->rightMargin = across;
                cell->height = content.height + cell->topMargin + cell->bottomMargin;
                cell->width = content.width + cell->leftMargin + cell->rightMargin;
                // Goes by the common room, not the cell's own width, so that the labels of all
                // rows start at the same left edge.
                cell->x = strip->x - (lineWidth(rowLabelRight) + room);
                cell->y = strip->y + offset;
                offset += cell->height;
                // The labels of one strip share the same slot; only their offsets tell them apart.
                cell->setSpan(index, index, labelSlot, labelSlot);
            } else {
                // The mirror of the row case: the outer margins stand left of the first label and
                // right of the last, and the offset runs to the right.
                cell->leftMargin = k == 0 ? across : 0;
                cell->rightMargin = k == lastLabel ? across : 0;
                cell->topMargin = cell->bottomMargin = down;
                cell->width = content.width + cell->leftMargin + cell->rightMargin;
                cell->height = content.height + cell->topMargin + cell->bottomMargin;
                cell->x = strip->x + offset;
                // Measured up from the strip by the height of the highest label, so that the tops
                // line up.
                cell->y = strip->y - (lineWidth(columnLabelBottom) + room);
                offset += cell->width;
                cell->setSpan(labelSlot, labelSlot, index, index);
            }
            m_summaryCells.push_back(std::move(cell));
        }
    }
    if (m_summaryCells.size() == before)
        return Status::ok;
    // The labels of the groups make room for the summary labels' column (row).
    for (const auto& cell : headingCells()) {
        // Only headings of the direction being handled move; those of the other direction are left
        // for their own call.
        if (cell->isRowHeading() != rows)
            continue;
        if (rows)
            cell->x -= lineWidth(rowLabelVertical) + room;
        else
            cell->y -= lineWidth(columnLabelHorizontal) + room;
    }
    return Status::ok;
}

// Rows are searched before columns. Only the index of the direction found is written, and neither
// when the label belongs to no group, so the caller has to set both beforehand to tell the cases
// apart.
bool PFFormattedCrossTabObject::findLabelGroup(const RDReportObject& label, std::int32_t& rowGroup,
                                               std::int32_t& columnGroup) const
{
    for (std::size_t index = 0; index < m_crossTab.getRowCount(); ++index)
        if (const SummaryLabels* labels = summaryLabelsOf(m_crossTab.getRow(index)); labels && labels->indexOf(label)) {
            rowGroup = static_cast<std::int32_t>(index);
            return true;
        }
    for (std::size_t index = 0; index < m_crossTab.getColumnCount(); ++index)
        if (const SummaryLabels* labels = summaryLabelsOf(m_crossTab.getColumn(index));
            labels && labels->indexOf(label)) {
            columnGroup = static_cast<std::int32_t>(index);
            return true;
        }
    return false;
}

// Appends to `segments` the lines between the grand totals and the other values. Each separator
// has two parts, one through the cells and one through the labels, which have their own kinds and
// widths and can be switched off separately.
void PFFormattedCrossTabObject::collectExtraLines(std::vector<PFGridLineSegment>& segments) const
{
    const RDGridStyle* style = m_crossTab.getStyle();
    if (!style || !style->getShowGridLines() || rows().empty() || columns().empty() || !getValueGridField())
        return;
    const auto& values = m_crossTab.crossTabStyle().values();
    // Both must agree: the line set draws this kind, and the style's flag for this part is on. The
    // flags 0 and 1 belong to the column separator, 2 and 3 to the row separator.
    const auto present = [&](GridLineKind kind, std::size_t which) {
        return lineSet().isDrawn(kind) && values.grandTotalLines[which];
    };
    const auto w = [&](GridLineKind kind) { return lineWidth(kind); };
    const auto add = [&](GridLineKind kind, Twips x1, Twips y1, Twips x2, Twips y2) {
        segments.push_back({x1, y1, x2, y2, static_cast<std::uint16_t>(indexOf(kind))});
    };
    const TwipsPoint offset = getGridOffset();
    const PFGridStrip& firstRow = *rows().front();
    const PFGridStrip& lastRow = *rows().back();
    const PFGridStrip& firstColumn = *columns().front();
    const PFGridStrip& lastColumn = *columns().back();
    const Twips top = firstRow.y, bottom = lastRow.y + lastRow.height;
    const Twips left = firstColumn.x, right = lastColumn.x + lastColumn.width;

    // The list may already hold other lines; the reordering at the end must touch only those added
    // from here on.
    const std::size_t firstSeparator = segments.size();
    // The grand total column: the first when totals come first, else the last; its line faces the other columns. The
    // row totals stand on the left in the total column, the column totals on top in the total row, as the value grid
    // orders its headings.
    const bool columnTotalsFirst = m_crossTab.getRowTotalsOnLeft();
    const PFGridStrip& totalColumn = columnTotalsFirst ? firstColumn : lastColumn;
    // The strip at the edge need not be the total, so its level is checked: only level 0 is a
    // grand total. With a single column there is nothing to separate it from.
    if (columns().size() > 1 && !m_crossTab.getSuppressRowGrandTotals() &&
        getValueGridField()->getColumn(totalColumn.getHeadingIndex(), true).getLevel() == 0) {
        const Twips x = columnTotalsFirst ? totalColumn.x + totalColumn.width : totalColumn.x;
        const Twips x1 = columnTotalsFirst ? x : x - w(grandTotalCellVertical);
        if (present(grandTotalCellVertical, 0))
            add(grandTotalCellVertical, x1, top - w(rowLabelTop), x1 + w(grandTotalCellVertical),
                bottom + w(cellBottom));
        // The part through the labels is placed by its own width, so that both parts touch the
        // total column even when one is thicker. It runs from the grid's top down to where the
        // values begin.
        const Twips x2 = columnTotalsFirst ? x : x - w(grandTotalColumnLabelVertical);
        if (present(grandTotalColumnLabelVertical, 1))
            add(grandTotalColumnLabelVertical, x2, offset.y, x2 + w(grandTotalColumnLabelVertical), top);
    }
    const bool rowTotalsFirst = m_crossTab.getColumnTotalsOnTop();
    const PFGridStrip& totalRow = rowTotalsFirst ? firstRow : lastRow;
    // The same for the total row, turned by a quarter: the line lies below the total row when it
    // comes first and above it when it comes last.
    if (rows().size() > 1 && !m_crossTab.getSuppressColumnGrandTotals() &&
        getValueGridField()->getRow(totalRow.getHeadingIndex(), true).getLevel() == 0) {
        const Twips y = rowTotalsFirst ? totalRow.y + totalRow.height : totalRow.y;
        const Twips y1 = rowTotalsFirst ? y : y - w(grandTotalCellHorizontal);
        if (present(grandTotalCellHorizontal, 2))
            add(grandTotalCellHorizontal, left - w(columnLabelLeft), y1, right + w(columnLabelRight),
                y1 + w(grandTotalCellHorizontal));
        const Twips y2 = rowTotalsFirst ? y : y - w(grandTotalRowLabelHorizontal);
        // Without row labels there is nothing to the left of the values for this part to cross.
        if (drawsRowLabels() && present(grandTotalRowLabelHorizontal, 3))
            add(grandTotalRowLabelHorizontal, offset.x, y2, left, y2 + w(grandTotalRowLabelHorizontal));
    }
    // The row separator's part through the row labels is drawn first, then the others in the order of their kinds.
    if (segments.size() > firstSeparator && segments.back().kind == indexOf(grandTotalRowLabelHorizontal))
        std::rotate(segments.begin() + static_cast<std::ptrdiff_t>(firstSeparator), segments.end() - 1, segments.end());
}

} // namespace zentyr
