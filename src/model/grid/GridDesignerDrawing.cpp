// How the designer draws a grid: its bands, cells, headings, the lines between them and the ten border lines. The
// designer-drawing members of RDGridObject.
#include "model/grid/GridPainter.h"
#include "model/grid/RDGridObject.h"

namespace zentyr {
namespace {

using enum GridLineKind;

/// The lengths from which a border line is laid out.
struct BorderFrame
{
    // The grid's origin with the drawing offset already added, so that the table's functions need
    // not know the offset.
    TwipsPoint origin;
    TwipsSize grid;
    // Includes the left and right borders of the row labels, which is why the table subtracts both
    // to get the length between them.
    Twips rowLabelWidth;
    // Includes the top and bottom borders of the column labels in the same way.
    Twips columnLabelHeight;
};

/// Where one border kind lies: a band of its width above a horizontal coordinate or left of a vertical one,
/// lengthened at its ends by the widths of the kinds that cross it.
struct BorderRow
{
    GridLineKind kind;
    bool horizontal;
    // The table's lambdas capture nothing and so convert to plain function pointers, which lets
    // the table be constexpr while the line widths are still read from the grid at each drawing.
    Twips (*coordinate)(const BorderFrame&, const RDGridObject&);
    // Start and length describe the line before it is lengthened; drawGridBorderLine adds the
    // crossing widths at both ends.
    Twips (*start)(const BorderFrame&, const RDGridObject&);
    Twips (*length)(const BorderFrame&, const RDGridObject&);
    GridLineKind lengthenedAtStart;
    GridLineKind lengthenedAtEnd;
};

Twips lw(const RDGridObject& grid, GridLineKind kind)
{
    return grid.getLineWidth(kind);
}

// clang-format off
constexpr BorderRow borderRows[] = {
    {rowLabelTop, true,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.columnLabelHeight; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.x + lw(g, rowLabelLeft); },
        [](const BorderFrame& f, const RDGridObject& g) { return f.rowLabelWidth - lw(g, rowLabelLeft) - lw(g, rowLabelRight); },
        rowLabelLeft, rowLabelRight},
    {rowLabelBottom, true,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.grid.height; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.x + lw(g, rowLabelLeft); },
        [](const BorderFrame& f, const RDGridObject& g) { return f.rowLabelWidth - lw(g, rowLabelLeft) - lw(g, rowLabelRight); },
        rowLabelLeft, rowLabelRight},
    {rowLabelLeft, false,
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.x + lw(g, rowLabelLeft); },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.columnLabelHeight; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.height - f.columnLabelHeight - lw(g, rowLabelBottom); },
        rowLabelTop, rowLabelBottom},
    {rowLabelRight, false,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.rowLabelWidth; },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.columnLabelHeight; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.height - f.columnLabelHeight - lw(g, rowLabelBottom); },
        rowLabelTop, rowLabelBottom},
    {columnLabelTop, true,
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.y + lw(g, columnLabelTop); },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.rowLabelWidth; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.width - f.rowLabelWidth - lw(g, columnLabelRight); },
        columnLabelLeft, columnLabelRight},
    {columnLabelBottom, true,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.columnLabelHeight; },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.rowLabelWidth; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.width - f.rowLabelWidth - lw(g, columnLabelRight); },
        columnLabelLeft, columnLabelRight},
    {columnLabelLeft, false,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.rowLabelWidth; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.y + lw(g, columnLabelTop); },
        [](const BorderFrame& f, const RDGridObject& g) { return f.columnLabelHeight - lw(g, columnLabelTop) - lw(g, columnLabelBottom); },
        columnLabelTop, columnLabelBottom},
    {columnLabelRight, false,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.grid.width; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.origin.y + lw(g, columnLabelTop); },
        [](const BorderFrame& f, const RDGridObject& g) { return f.columnLabelHeight - lw(g, columnLabelTop) - lw(g, columnLabelBottom); },
        columnLabelTop, columnLabelBottom},
    {cellBottom, true,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.grid.height; },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.rowLabelWidth; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.width - f.rowLabelWidth - lw(g, columnLabelRight); },
        columnLabelLeft, columnLabelRight},
    {cellRight, false,
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.x + f.grid.width; },
        [](const BorderFrame& f, const RDGridObject&) { return f.origin.y + f.columnLabelHeight; },
        [](const BorderFrame& f, const RDGridObject& g) { return f.grid.height - f.columnLabelHeight - lw(g, cellBottom); },
        rowLabelTop, cellBottom},
};
// clang-format on

TwipsPoint moved(TwipsPoint point, TwipsSize offset)
{
    return {point.x + offset.width, point.y + offset.height};
}

} // namespace

COLORREF RDGridObject::lineColour(GridLineKind kind, int mode) const
{
    // A line that is switched off still gets a colour, the hint colour, and so does each line in a
    // mode other than normalDrawing.
    return mode == normalDrawing && isLineShown(kind) ? lines().getLineColour(kind) : gridHintColour();
}

Status RDGridObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    // Only the presence of a colour counts here: it selects mode 0, and its value is not passed
    // on.
    drawGrid(context, offset, colour ? 0 : normalDrawing);
    return Status::ok;
}

void RDGridObject::drawGridBorderLine(CSDrawContext& context, GridLineKind kind, TwipsSize offset, int mode) const
{
    // Each kind has one row in the table, so the search ends at its first match. A kind without a
    // row draws nothing.
    for (const BorderRow& row : borderRows) {
        if (row.kind != kind)
            continue;
        const BorderFrame frame{moved(getGridOrigin(), offset), getGridSize(), m_rowLabelWidth, m_columnLabelHeight};
        const Twips at = row.coordinate(frame, *this);
        // Take rowLabelTop with an origin at 100, a label width of 1000 and side borders of 20. It
        // starts at 120 and is 960 long; lengthened, it runs from 100 to 1100, over both corners.
        const Twips from = row.start(frame, *this) - getLineWidth(row.lengthenedAtStart);
        const Twips to = row.start(frame, *this) + row.length(frame, *this) + getLineWidth(row.lengthenedAtEnd);
        const Twips width = getLineWidth(kind);
        // The coordinate is the far side of the band, so a thicker line grows upwards or to the
        // left and leaves the outer bounds where they are.
        const TwipsRect band =
            row.horizontal ? TwipsRect{from, at - width, to, at} : TwipsRect{at - width, from, at, to};
        drawGridLineBand(context, band, lines().getLineStyle(kind), lineColour(kind, mode));
        return;
    }
}

// Paints from back to front: bands, cells, headings, the lines between the headings and last the
// borders. What comes later covers what it overlaps, so the order of the steps decides what stays
// visible.
void RDGridObject::drawGrid(CSDrawContext& context, TwipsSize offset, int mode)
{
    if (!m_definition)
        return;
    // The groups were placed for an earlier position of the grid. This has to come before any
    // drawing, as the steps below read the groups' rectangles.
    if (getPosition() != m_placedOrigin)
        placeGroups();
    const TwipsPoint origin{offset.width, offset.height};
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();
    const bool noFill = mode != normalDrawing;

    // Counting down lets a group with a lower index paint over one with a higher index. The test
    // comes before the decrement, so an empty list is left at once and the unsigned index does not
    // wrap within the loop.
    for (std::size_t i = rows.size(); i-- > 0;)
        rows[i]->drawBand(context, origin, noFill);
    for (std::size_t j = columns.size(); j-- > 0;)
        columns[j]->drawBand(context, origin, noFill);
    // The column bands have just been painted over the row bands. A leading grand total is painted
    // once more, so that its row is not left covered by the columns.
    if (leadsWithGrandTotal() && !rows.empty() && !columns.empty()) {
        rows.front()->drawBand(context, origin, noFill);
        columns.front()->drawBand(context, origin, noFill);
    }
    // A cell that fails to draw does not keep the others from being drawn.
    for (RDGridCell* cell : m_definition->cells())
        ignoreStatus(cell->draw(context, origin, mode));

    const std::size_t lastRows = m_definition->getRowDimensionCount();
    // The count is unsigned, so with no dimensions 0 is passed instead of 0 - 1, which would wrap
    // to a huge index.
    const std::size_t firstOfLastRows = m_definition->getFirstRowOfRowDimension(lastRows == 0 ? 0 : lastRows - 1);
    const bool totalsOnTop = getColumnTotalsOnTop();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Rows are drawn from the totals' side: with five rows, from 0 to 4 when totals are on
        // top, otherwise from 4 to 0.
        const std::size_t i = totalsOnTop ? n : rows.size() - 1 - n;
        RDGridRow& row = *rows[i];
        // isFirstProperGroup reads this position when the heading lines are drawn below. It is the
        // index in the list, not the turn in which the row is drawn.
        row.setDrawingPosition(static_cast<std::uint16_t>(i));
        // With totals on top, the line is drawn only after the first row of the last dimension: if
        // that is row 1, from row 2 on. Otherwise the last row alone goes without, since the
        // grid's bottom border follows it.
        if (row.showsTotal() && (totalsOnTop ? n > firstOfLastRows : i + 1 != rows.size()))
            row.drawCellBandLine(context, origin, mode);
        row.drawHeading(context, origin, mode);
    }
    const std::size_t lastColumns = m_definition->getColumnDimensionCount();
    const std::size_t firstOfLastColumns =
        m_definition->getFirstColumnOfColumnDimension(lastColumns == 0 ? 0 : lastColumns - 1);
    const bool totalsOnLeft = getRowTotalsOnLeft();
    for (std::size_t n = 0; n < columns.size(); ++n) {
        // The columns mirror the rows, with totals on the left in place of totals on top.
        const std::size_t j = totalsOnLeft ? n : columns.size() - 1 - n;
        RDGridColumn& column = *columns[j];
        column.setDrawingPosition(static_cast<std::uint16_t>(j));
        if (column.showsTotal() && (totalsOnLeft ? n > firstOfLastColumns : j + 1 != columns.size()))
            column.drawCellBandLine(context, origin, mode);
        column.drawHeading(context, origin, mode);
    }
    // The lines wait until the headings of both axes are painted, so that no heading drawn later
    // covers a line of its neighbour.
    for (RDGridRow* row : rows)
        row->drawHeadingLines(context, origin, mode);
    for (RDGridColumn* column : columns)
        column->drawHeadingLines(context, origin, mode);
    // The borders come last and cover the ends of the inner lines that run up to them.
    for (GridLineKind kind : {rowLabelTop, rowLabelBottom, rowLabelLeft, rowLabelRight, columnLabelTop,
                              columnLabelBottom, columnLabelLeft, columnLabelRight, cellBottom, cellRight})
        drawGridBorderLine(context, kind, offset, mode);
}

} // namespace zentyr
