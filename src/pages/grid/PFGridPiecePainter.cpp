#include "pages/grid/PFGridPiecePainter.h"

#include "model/grid/GridPainter.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "pages/grid/PFFormattedGridObject.h"
#include "support/drawing/CSDrawContext.h"

#include <limits>

namespace zentyr {
namespace {

using enum GridLineKind;

// Under a hairline that stands for a grand total, so that a dashed or dotted one is not read as the cell line below.
constexpr COLORREF separatorUnderlay = RGB(255, 255, 255);

Twips saturatingAdd(Twips value, Twips by)
{
    const std::int64_t sum = std::int64_t{value} + by;
    return static_cast<Twips>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<Twips>::min(), std::numeric_limits<Twips>::max()));
}

bool isGrandTotalSeparator(std::uint16_t kind)
{
    return kind >= indexOf(grandTotalCellVertical) && kind <= indexOf(grandTotalRowLabelHorizontal);
}

} // namespace

TwipsRect widenedClip(const TwipsRect& box, Twips by)
{
    return {saturatingAdd(box.left, -by), saturatingAdd(box.top, -by), saturatingAdd(box.right, by),
            saturatingAdd(box.bottom, by)};
}

PFGridPiecePainter::PFGridPiecePainter(const PFFormattedGridObject& grid, CSDrawContext& context, TwipsPoint origin)
    : m_grid(grid), m_context(context), m_origin(origin)
{
    if (TwipsRect box; context.getClipBox(box))
        m_clip = widenedClip(box, widestGridLine);
}

bool PFGridPiecePainter::meets(const TwipsRect& inside) const
{
    if (!m_clip)
        return true;
    const TwipsRect placed = inside.movedBy({m_origin.x, m_origin.y});
    // A line of no width still meets the box that it runs through.
    return placed.left <= m_clip->right && placed.right >= m_clip->left && placed.top <= m_clip->bottom &&
           placed.bottom >= m_clip->top;
}

void PFGridPiecePainter::fillStrip(const PFGridStrip& strip, bool last)
{
    // A fill reaches over the line after its strip, so that it meets the next one without a gap.
    const RDGridGroup* group = strip.getGroup();
    if (!group || group->getBackgroundColour() == noGroupColour)
        return;
    const bool row = strip.isRow();
    const Twips right =
        strip.x + strip.width + (row ? m_grid.lineWidth(cellRight) : m_grid.lineWidth(last ? cellRight : cellVertical));
    const Twips bottom = strip.y + strip.height +
                         (row ? m_grid.lineWidth(last ? cellBottom : cellHorizontal) : m_grid.lineWidth(cellBottom));
    const TwipsRect fill{strip.x, strip.y, right, bottom};
    if (meets(fill))
        fillSolid(m_context, fill.movedBy({m_origin.x, m_origin.y}), group->getBackgroundColour());
}

void PFGridPiecePainter::fillStrips(bool rows)
{
    const auto& strips = rows ? m_grid.rows() : m_grid.columns();
    for (std::size_t index = 0; index < strips.size(); ++index)
        fillStrip(*strips[index], index + 1 == strips.size());
}

void PFGridPiecePainter::fillGrandTotalAgain(bool rows)
{
    // A cross-tab's grand totals stand out over the strips that cross them: the grand total row's colour shows
    // across every column, then the grand total column's across every row. The grand total stands first when the
    // style puts totals first, else last; a piece that does not hold it (a later page, or a total that is hidden)
    // has nothing to fill again.
    const auto& strips = rows ? m_grid.rows() : m_grid.columns();
    if (!m_grid.fillsGrandTotalsOver() || strips.empty())
        return;
    const RDGridObject& object = m_grid.getGridObject();
    const bool totalsFirst = rows ? object.getColumnTotalsOnTop() : object.getRowTotalsOnLeft();
    const PFGridStrip& strip = totalsFirst ? *strips.front() : *strips.back();
    const RDGridGroup* grandTotal = nullptr;
    if (rows && object.getRowCount() > 0)
        grandTotal = object.getRow(0);
    else if (!rows && object.getColumnCount() > 0)
        grandTotal = object.getColumn(0);
    if (grandTotal && strip.getGroup() == grandTotal)
        fillStrip(strip, &strip == strips.back().get());
}

TwipsRect PFGridPiecePainter::headingFill(const PFGridHeadingCell& cell) const
{
    TwipsRect fill{cell.x, cell.y, cell.right(), cell.bottom()};
    const auto& rows = m_grid.rows();
    const auto& columns = m_grid.columns();
    if (rows.empty() || columns.empty())
        return fill;
    if (cell.isRowHeading()) {
        const bool atLabelsRight = cell.right() == rows.front()->x - m_grid.lineWidth(rowLabelRight);
        const bool atLastRow = cell.bottom() == rows.back()->y + rows.back()->height;
        fill.right += m_grid.lineWidth(atLabelsRight ? rowLabelRight : rowLabelVertical);
        fill.bottom += m_grid.lineWidth(atLastRow ? rowLabelBottom : rowLabelHorizontal);
    } else {
        const bool atLastColumn = cell.right() == columns.back()->x + columns.back()->width;
        const bool atLabelsBottom = cell.bottom() + m_grid.lineWidth(columnLabelBottom) == columns.front()->y;
        fill.right += m_grid.lineWidth(atLastColumn ? columnLabelRight : columnLabelVertical);
        fill.bottom += m_grid.lineWidth(atLabelsBottom ? columnLabelBottom : columnLabelHorizontal);
    }
    return fill;
}

void PFGridPiecePainter::fillHeading(const PFGridHeadingCell& cell)
{
    if (cell.background == gridNoColour)
        return;
    // Indented labels overlap one another: the empty cells beneath them carry the fills.
    if (m_grid.isIndentedLabel(cell))
        return;
    const TwipsRect fill = headingFill(cell);
    if (meets(fill))
        fillSolid(m_context, fill.movedBy({m_origin.x, m_origin.y}), static_cast<COLORREF>(cell.background));
}

void PFGridPiecePainter::drawLines()
{
    const RDGridLines& lines = m_grid.getGridObject().lines();
    for (const PFGridLineSegment& segment : m_grid.drawForExport()) {
        const TwipsRect band{segment.x1, segment.y1, segment.x2, segment.y2};
        if (!meets(band))
            continue;
        const RDGridLineFormat& line = lines.getLine(gridLineKindAt(segment.kind));
        const TwipsRect placed = band.movedBy({m_origin.x, m_origin.y});
        const bool hairline = band.width() == 0 || band.height() == 0;
        if (hairline && isGrandTotalSeparator(segment.kind))
            drawGridLineBand(m_context, placed, GridLineStyle::single, separatorUnderlay);
        drawGridLineBand(m_context, placed, line.getStyle(), line.getColour());
    }
}

Status PFGridPiecePainter::draw(int mode, int flag)
{
    // Fills first, then the objects, then every line over them: a fill that reaches under a separator never covers
    // the separator, whichever cell draws it.
    fillStrips(true);
    fillStrips(false);
    fillGrandTotalAgain(true);
    fillGrandTotalAgain(false);
    m_grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) { fillHeading(cell); });
    for (const auto& cell : m_grid.valueCells()) {
        if (!meets({cell->x, cell->y, cell->x + cell->width, cell->y + cell->height}))
            continue;
        for (const auto& object : cell->objects())
            if (object)
                RETURN_IF_ERROR(object->draw(m_context, mode, m_origin.x, m_origin.y, flag));
    }
    Status status = Status::ok;
    m_grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
        PFFormattedReportObject* object = cell.getObject();
        if (object && succeeded(status) && meets({cell.x, cell.y, cell.right(), cell.bottom()}))
            status = object->draw(m_context, mode, m_origin.x, m_origin.y, flag);
    });
    RETURN_IF_ERROR(status);
    drawLines();
    return Status::ok;
}

} // namespace zentyr
