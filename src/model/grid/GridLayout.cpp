// How the sizes of a grid's label areas and of the whole grid follow from its groups and cells, and where the groups
// and their objects stand: the layout members of RDGridObject.
#include "model/grid/RDGridObject.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"

#include <algorithm>

namespace zentyr {
namespace {

using enum GridLineKind;

/// An object inside a grid is not made this small or smaller by the designer.
constexpr Twips smallestContainedLength = 60;

/// The vertical (or horizontal) extents of an object's border beyond its rectangle, on the near and far side.
struct BorderExtent
{
    Twips nearSide = 0;
    Twips farSide = 0;

    // The larger value wins on each side, so one extent gathers several objects. Both sides start
    // at 0, so a border that does not reach beyond the rectangle adds nothing.
    void add(const RDReportObject& object, bool vertical)
    {
        const TwipsRect inner = object.getRect();
        const TwipsRect outer = object.getOuterRect();
        nearSide = std::max(nearSide, vertical ? inner.top - outer.top : inner.left - outer.left);
        farSide = std::max(farSide, vertical ? outer.bottom - inner.bottom : outer.right - inner.right);
    }
    // One inset serves both sides, so the two are averaged: 20 on the near side and 41 on the far
    // side give 30, the odd twip being dropped.
    Twips inset() const { return (nearSide + farSide) / 2; }
};

// Label, total label and the field objects of the group's cells feed one extent; a group with none
// of them gets an inset of 0.
BorderExtent headingAndCellExtent(const RDGridGroup& group, bool vertical)
{
    BorderExtent extent;
    if (const RDReportObject* label = group.getLabel())
        extent.add(*label, vertical);
    if (const RDReportObject* total = group.getTotalLabel())
        extent.add(*total, vertical);
    for (const RDGridCell* cell : group.cells()) {
        for (std::size_t i = 0; i < cell->getFieldObjectCount(); ++i)
            extent.add(*cell->getFieldObject(i), vertical);
    }
    return extent;
}

} // namespace

bool RDGridObject::keepsStoredLayout() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report && report->gridObjects().keepsStoredLayout();
}

// Measures the groups, then walks rows and columns from last to first, because a heading spans the
// groups after its own and needs their sums. Objects are not placed here; placeGroups does that
// with the sizes left behind.
void RDGridObject::recalcLayout()
{
    if (keepsStoredLayout())
        return;
    RDGridObjectDefinition* definition = m_definition;
    if (!definition || definition->getRowCount() == 0 || definition->getColumnCount() == 0)
        return;
    const auto& rows = definition->rows();
    const auto& columns = definition->columns();

    // The insets of the cells come from the borders of the objects on each group.
    for (RDGridRow* row : rows)
        row->setCellsVerticalInset(headingAndCellExtent(*row, true).inset());
    for (RDGridColumn* column : columns)
        column->setCellsHorizontalInset(headingAndCellExtent(*column, false).inset());
    // Measuring comes after both inset loops, so that no group is measured while the other
    // direction still has its former insets.
    for (RDGridRow* row : rows)
        row->measure();
    for (RDGridColumn* column : columns)
        column->measure();

    TwipsSize size{rows.back()->getSize().width + getLineWidth(cellRight),
                   columns.back()->getSize().height + getLineWidth(cellBottom)};
    const std::size_t rowDimensions = definition->getRowDimensionCount();
    const std::size_t columnDimensions = definition->getColumnDimensionCount();
    if (rowDimensions == 0 || columnDimensions == 0)
        return;
    const std::size_t lastRows = definition->getRowCountOfRowDimension(rowDimensions - 1);
    const std::size_t lastColumns = definition->getColumnCountOfColumnDimension(columnDimensions - 1);

    Twips rowLabels = 0;
    if (!getIndentRowLabels()) {
        const Twips between = getLineWidth(cellHorizontal);
        const Twips beside = getLineWidth(rowLabelVertical);
        Twips span = 0;
        Twips total = 0;
        std::size_t counted = 0;
        for (std::size_t i = rows.size(); i-- > 0;) {
            RDGridRow& row = *rows[i];
            // A label is as high as its own row and the rows after it, with the lines between.
            // Three rows of 200 in the last dimension with lines of 20 get 200, 420 and 640: the
            // line is added after the height is set, and at most lastRows - 1 times.
            span += row.getSize().height;
            row.setLabelHeight(span);
            if (counted + 1 < lastRows) {
                ++counted;
                span += between;
            }
            // A total label covers the labels of the rows after it, up to and including the
            // nearest row without a total. If the last row has a label of 1000 and no total, and
            // the row before it a label of 800 and a total, then with lines of 20 that total gets
            // 1000, and a total one row further up the list gets 1000 + 800 + 20 = 1820.
            const bool hasTotal = row.hasTotalLabelAt(i);
            if (!hasTotal) {
                total = 0;
                row.setTotalWidth(0);
                row.setOuterWidth(rowLabels);
            } else if (rows.size() > 1) {
                row.setTotalWidth(total);
                row.setOuterWidth(rowLabels);
            }
            rowLabels += row.getLabelOuterWidth();
            total += row.getLabelOuterWidth();
            if (hasTotal)
                total += beside;
            if (i + 1 != rows.size() && !(leadsWithGrandTotal() && i == 0))
                rowLabels += beside;
        }
        // When no label has a width, the first row's total label sets the area, with inset and
        // margin on both sides. A missing total label counts as 0.
        if (rowLabels == 0) {
            RDGridRow& first = *rows.front();
            const RDReportObject* totalLabel = first.getTotalLabel();
            rowLabels = (totalLabel ? totalLabel->getWidth() : 0) +
                        2 * (first.getHorizontalInset() + first.getHorizontalMargin());
            first.setOuterWidth(rowLabels);
        }
    } else {
        // Indented labels share one column, each row of the last dimension starting one indent
        // further in. With an indent of 200 and labels of 1000, 900 and 1200, the widths needed
        // are 1000, 1100 and 1600, so the rows get outer widths of 1600, 1400 and 1200.
        const Twips indent = getIndentWidth();
        const std::size_t first = definition->getFirstRowOfRowDimension(rowDimensions - 1);
        Twips widest = 0;
        for (std::size_t i = first; i < rows.size(); ++i) {
            RDGridRow& row = *rows[i];
            Twips width = row.getLabelOuterWidth();
            if (width == 0) {
                RDGridStyle& style = *getStyle();
                // A row without label width is measured by its total label, whose width is kept in
                // the style because the next loop sets the label's own width to 0. While the style
                // holds none, one inch is used and stored, so later rows and passes take the first
                // branch.
                if (style.getCrossTabOption() > 0) {
                    width = style.getCrossTabOption() + 2 * (row.getVerticalMargin() + row.getVerticalInset());
                    row.setTotalWidth(width);
                } else {
                    if (RDReportObject* total = row.getTotalLabel())
                        total->setWidth(twipsPerInch);
                    width = row.getTotalOuterWidth();
                    style.setCrossTabOption(twipsPerInch);
                }
            }
            widest = std::max(widest, static_cast<Twips>(i - first) * indent + width);
        }
        Twips height = 0;
        for (std::size_t i = first; i < rows.size(); ++i) {
            RDGridRow& row = *rows[i];
            height += row.getSize().height;
            row.setLabelHeight(row.getSize().height);
            row.setOuterWidth(widest - static_cast<Twips>(i - first) * indent);
            if (RDReportObject* total = row.getTotalLabel(); total && !(leadsWithGrandTotal() && i == 0))
                total->setWidth(0);
        }
        height += getLineWidth(cellHorizontal) * static_cast<Twips>(rows.size() - first - 1);
        // The outer dimensions are added from the inside outwards, and their labels cover the full
        // height of the last one. The test precedes the decrement, so first == 0 skips the loop
        // and the unsigned index does not wrap.
        for (std::size_t i = first; i-- > 0;) {
            RDGridRow& row = *rows[i];
            widest += row.getLabelOuterWidth() + getLineWidth(rowLabelVertical);
            row.setOuterWidth(widest);
            row.setLabelHeight(height);
            if (RDReportObject* total = row.getTotalLabel())
                total->setWidth(0);
        }
        rowLabels = widest;
    }
    // Both left lines are part of the stored width; placeGroups takes columnLabelLeft off again to
    // find the right edge of the row labels.
    m_rowLabelWidth = rowLabels + getLineWidth(rowLabelLeft) + getLineWidth(columnLabelLeft);
    size.width += m_rowLabelWidth;

    // The columns follow the unindented scheme of the rows with the directions swapped: span
    // collects widths and total collects heights. This runs for indented row labels as well.
    Twips columnLabels = 0;
    {
        const Twips between = getLineWidth(cellVertical);
        const Twips beside = getLineWidth(columnLabelHorizontal);
        Twips span = 0;
        Twips total = 0;
        std::size_t counted = 0;
        for (std::size_t i = columns.size(); i-- > 0;) {
            RDGridColumn& column = *columns[i];
            span += column.getSize().width;
            column.setLabelWidth(span);
            if (counted + 1 < lastColumns) {
                ++counted;
                span += between;
            }
            const bool hasTotal = column.hasTotalLabelAt(i);
            if (!hasTotal) {
                total = 0;
                column.setTotalHeight(0);
                column.setOuterHeight(columnLabels);
            } else if (columns.size() > 1) {
                column.setTotalHeight(total);
                column.setOuterHeight(columnLabels);
            }
            columnLabels += column.getLabelOuterHeight();
            total += column.getLabelOuterHeight();
            if (hasTotal)
                total += beside;
            if (i + 1 != columns.size() && !(leadsWithGrandTotal() && i == 0))
                columnLabels += beside;
        }
        if (columnLabels == 0) {
            RDGridColumn& first = *columns.front();
            const RDReportObject* totalLabel = first.getTotalLabel();
            columnLabels =
                (totalLabel ? totalLabel->getHeight() : 0) + 2 * (first.getVerticalInset() + first.getVerticalMargin());
            first.setOuterHeight(columnLabels);
        }
    }
    m_columnLabelHeight = columnLabels + getLineWidth(columnLabelTop) + getLineWidth(columnLabelBottom);
    size.height += m_columnLabelHeight;
    setWidth(size.width);
    setHeight(size.height);
    // The cells stand where the new sizes put them: the objects' places within their cells are what the pages and
    // the report file take.
    placeCells();
}

// Gives rows and columns the same positions as placeGroups but leaves their objects alone. It
// reads m_rowLabelWidth and m_columnLabelHeight, so both must be set before the call.
void RDGridObject::placeCells()
{
    if (!m_definition)
        return;
    const TwipsPoint at = getGridOrigin();
    const TwipsPoint cells{at.x + m_rowLabelWidth, at.y + m_columnLabelHeight};
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();
    Twips y = cells.y;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Without totals on top the rows are walked backwards: of three rows, row 2 stands first
        // and row 0 at the bottom. The columns do the same from left to right.
        RDGridRow& row = *rows[getColumnTotalsOnTop() ? n : rows.size() - 1 - n];
        row.setY(y);
        row.setX(cells.x);
        y += row.getSize().height;
        // A row of height 0 takes no line either, so it leaves no gap.
        if (row.getSize().height != 0)
            y += getLineWidth(cellHorizontal);
    }
    Twips x = cells.x;
    for (std::size_t n = 0; n < columns.size(); ++n) {
        RDGridColumn& column = *columns[getRowTotalsOnLeft() ? n : columns.size() - 1 - n];
        column.setX(x);
        column.setY(cells.y);
        x += column.getSize().width;
        if (column.getSize().width != 0)
            x += getLineWidth(cellVertical);
    }
}

void RDGridObject::placeGroups()
{
    if (!m_definition)
        return;
    const TwipsPoint at = getGridOrigin();
    const TwipsPoint cells{at.x + m_rowLabelWidth, at.y + m_columnLabelHeight};
    const Twips labelsRight = cells.x - getLineWidth(columnLabelLeft);
    const bool totalsOnTop = getColumnTotalsOnTop();
    const bool totalsOnLeft = getRowTotalsOnLeft();
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();

    Twips y = cells.y;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::size_t i = totalsOnTop ? n : rows.size() - 1 - n;
        RDGridRow& row = *rows[i];
        row.setY(y);
        row.setX(cells.x);
        // A row's label spans the rows after it. With totals on top those stand below, so the
        // label starts at the row's own top; otherwise they stand above, and it starts at the top
        // of the cells. Indented labels of the last dimension are only as high as their row and
        // start there in both cases.
        const bool ownTop = totalsOnTop || (getIndentRowLabels() && m_definition->getRowDimensionOfRow(i) + 1 ==
                                                                        m_definition->getRowDimensionCount());
        row.placeObjects(labelsRight, ownTop ? y : cells.y);
        y += row.getSize().height;
        if (row.getSize().height != 0)
            y += getLineWidth(cellHorizontal);
    }
    Twips x = cells.x;
    for (std::size_t n = 0; n < columns.size(); ++n) {
        const std::size_t j = totalsOnLeft ? n : columns.size() - 1 - n;
        RDGridColumn& column = *columns[j];
        column.setX(x);
        column.setY(cells.y);
        // The same rule sideways: with totals on the right, the columns that a label spans stand
        // to its left, as far as cells.x.
        column.placeObjects(totalsOnLeft ? x : cells.x, cells.y - getLineWidth(columnLabelBottom));
        x += column.getSize().width;
        if (column.getSize().width != 0)
            x += getLineWidth(cellVertical);
    }
    m_placedOrigin = getPosition();
}

bool RDGridObject::resizeContainedObject(RDReportObject& object, const TwipsRect& rect)
{
    if (!m_definition)
        return false;
    // A rectangle of 60 twips or less in either direction changes nothing, yet counts as handled,
    // before the object is even looked up.
    if (rect.height() <= smallestContainedLength || rect.width() <= smallestContainedLength)
        return true;
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();
    const bool inCells =
        std::ranges::any_of(rows, [&](RDGridRow* row) { return row->resizeObject(object, rect); }) ||
        std::ranges::any_of(columns, [&](RDGridColumn* column) { return column->resizeObject(object, rect); });
    if (inCells) {
        recalcLayout();
        return true;
    }

    // Both differences are taken before the object is changed; after setWidth or setHeight they
    // would come out as 0.
    const Twips dy = rect.height() - object.getHeight();
    const Twips dx = rect.width() - object.getWidth();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RDGridRow& row = *rows[i];
        const bool isLabel = &object == row.getLabel();
        if (!isLabel && &object != row.getTotalLabel())
            continue;
        if (getIndentRowLabels()) {
            object.setWidth(rect.width());
            // The new width of a total label has to go into the style, because recalcLayout clears
            // the label's own width and works from the stored one.
            if (!isLabel)
                getStyle()->setCrossTabOption(rect.width());
            row.setCellsRect(rect);
            recalcLayout();
            return true;
        }
        const bool single = rows.size() == 1;
        if (isLabel) {
            object.setWidth(rect.width());
        } else if (single) {
            object.setWidth(rect.width());
            row.setHeadingSize({row.getHeadingSize().width + dx, row.getHeadingSize().height});
        }
        // A label shares its height change among the rows from its own to the last, a total label
        // only with its own row: of four rows, the label of row 1 passes end 4 and its total label
        // end 2. Among several rows, a total label's dx goes to the labels it covers, from which
        // recalcLayout derives its width.
        spreadRowResize(i, single || isLabel ? rows.size() : i + 1, dy, !isLabel && !single ? dx : 0);
        recalcLayout();
        return true;
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
        RDGridColumn& column = *columns[j];
        const bool isLabel = &object == column.getLabel();
        if (!isLabel && &object != column.getTotalLabel())
            continue;
        const bool single = columns.size() == 1;
        if (isLabel) {
            object.setHeight(rect.height());
        } else if (single) {
            object.setHeight(rect.height());
            column.setHeadingSize({column.getHeadingSize().width, column.getHeadingSize().height + dy});
        }
        spreadColumnResize(j, single || isLabel ? columns.size() : j + 1, dx, !isLabel && !single ? dy : 0);
        recalcLayout();
        return true;
    }
    return false;
}

void RDGridObject::spreadRowResize(std::size_t first, std::size_t end, Twips dy, Twips dx)
{
    const auto& rows = m_definition->rows();
    const RDGridCell* firstCell = rows[first]->cells().empty() ? nullptr : rows[first]->cells().front();
    const std::size_t objects = firstCell ? firstCell->getFieldObjectCount() : 0;
    // A taller heading gives each summary of the rows that it spans its share of the height.
    if (dy != 0 && objects > 0) {
        // The remainder is not handed out: 100 over three rows with two objects gives 16 each, 96
        // in all. The object count of the first row's first cell stands for the other rows too,
        // and end must exceed first or the divisor is 0.
        const Twips share = dy / static_cast<Twips>((end - first) * objects);
        for (std::size_t k = first; k < end; ++k) {
            RDGridRow& spanned = *rows[k];
            if (!spanned.showsTotal() || spanned.cells().empty())
                continue;
            const RDGridCell& cell = *spanned.cells().front();
            for (std::size_t o = 0; o < cell.getFieldObjectCount(); ++o) {
                const RDReportObject& summary = *cell.getFieldObject(o);
                TwipsRect grown = summary.getRect();
                // Only the bottom edge moves. A negative share that would leave 60 twips or less
                // is not applied to that summary.
                grown.bottom += share;
                if (grown.height() > smallestContainedLength)
                    spanned.resizeObject(summary, grown);
            }
        }
    }
    // A wider total label of one of several rows widens the labels of the rows after it.
    if (dx != 0 && first + 1 < rows.size()) {
        // The condition above leaves at least one row to divide by. With a dx of 300 on row 1 of
        // four, the labels of rows 2 and 3 gain 150 each.
        const Twips share = dx / static_cast<Twips>(rows.size() - first - 1);
        for (std::size_t k = first + 1; k < rows.size(); ++k) {
            if (RDReportObject* label = rows[k]->getLabel();
                label && label->getWidth() + share > smallestContainedLength)
                label->setWidth(label->getWidth() + share);
        }
    }
}

void RDGridObject::spreadColumnResize(std::size_t first, std::size_t end, Twips dx, Twips dy)
{
    const auto& columns = m_definition->columns();
    // A wider heading widens the last summary of each column that it spans.
    if (dx != 0) {
        // The share is per column, not per object: 300 over three columns widens the last summary
        // of each by 100.
        const Twips share = dx / static_cast<Twips>(end - first);
        for (std::size_t k = first; k < end; ++k) {
            RDGridColumn& spanned = *columns[k];
            if (!spanned.showsTotal() || spanned.cells().empty() || spanned.cells().front()->getFieldObjectCount() == 0)
                continue;
            const RDGridCell& cell = *spanned.cells().front();
            const RDReportObject& summary = *cell.getFieldObject(cell.getFieldObjectCount() - 1);
            TwipsRect grown = summary.getRect();
            grown.right += share;
            if (grown.width() > smallestContainedLength)
                spanned.resizeObject(summary, grown);
        }
    }
    // A taller total label of one of several columns makes the labels of the columns after it taller.
    if (dy != 0 && first + 1 < columns.size()) {
        const Twips share = dy / static_cast<Twips>(columns.size() - first - 1);
        for (std::size_t k = first + 1; k < columns.size(); ++k) {
            if (RDReportObject* label = columns[k]->getLabel();
                label && label->getHeight() + share > smallestContainedLength)
                label->setHeight(label->getHeight() + share);
        }
    }
}

// Leaves limit at 0 when no group holds the object. Cells are searched through the rows alone; the
// columns are asked only about objects of their own.
void RDGridObject::getObjectSizeLimit(const RDReportObject& object, std::int32_t& limit) const
{
    limit = 0;
    if (!m_definition)
        return;
    for (const RDGridRow* row : m_definition->rows()) {
        for (const RDGridCell* cell : row->cells()) {
            if (cell->containsObject(object)) {
                // The whole row works on the same limit, not just the cell that holds the object.
                for (const RDGridCell* each : row->cells())
                    each->getObjectSizeLimit(object, limit);
                return;
            }
        }
        if (row->ownsObject(object)) {
            limit = unlimitedObjectSize;
            return;
        }
    }
    for (const RDGridColumn* column : m_definition->columns()) {
        if (column->ownsObject(object)) {
            limit = unlimitedObjectSize;
            return;
        }
    }
}

void RDGridObject::relayoutAndNotify(bool redraws)
{
    // Taken before recalcLayout, so that the views learn which area the grid used to cover.
    const TwipsRect before = getOuterRect();
    recalcLayout();
    RDSection* section = getSection();
    RDReportDefinition* report = getReportDefinition();
    if (!section || !report)
        return;
    const Twips bottom = getOuterRect().bottom;
    // The section grows to hold the grid but is not shrunk here, and only one of the two hints is
    // sent. The change object must be built before setHeight, while the section still has its
    // former height.
    if (bottom > section->getHeight()) {
        RDSectionHeightChange grown(*section, section->getHeight());
        section->setHeight(bottom);
        report->updateViews(ViewHint::sectionHeight, &grown);
    } else {
        RDObjectRectChange moved(*this, *section, before, redraws, isLayoutVariable());
        report->updateViews(ViewHint::objectRect, &moved);
    }
    report->setModified();
}

void RDGridObject::setEnableShowCellMargins(bool shown)
{
    setCellMarginsShown(shown);
    recalcLayout();
    if (const RDReportDefinition* report = getReportDefinition())
        report->updateViews(ViewHint::margins);
}

Twips RDGridObject::getMinimumRowHeight() const
{
    // Rows of height 0 do not count. This value comes back unchanged without a definition or when
    // no row has a height.
    Twips lowest = unlimitedObjectSize;
    if (m_definition) {
        for (const RDGridRow* row : m_definition->rows()) {
            if (row->getSize().height != 0)
                lowest = std::min(lowest, row->getSize().height);
        }
    }
    return lowest;
}

} // namespace zentyr
