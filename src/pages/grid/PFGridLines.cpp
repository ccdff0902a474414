/*
 * Turns the strips and heading cells of one grid piece into a flat list of line rectangles, each
 * tagged with its line kind. A LineCollector appends the results of its passes to one shared
 * vector, so the order of the calls is the order of the list. Places are measured from the first
 * and last strips, which is why both strip lists must hold something before a pass runs. The two
 * collect functions share the heading rules, and the line set they read is taken from the grid
 * object beforehand.
 */
#include "pages/grid/PFGridLines.h"

#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridStyle.h"
#include "pages/pagefile/EpfPageWriter.h"

namespace zentyr {
namespace {

using enum GridLineKind;

bool has(std::uint16_t flags, PFGridLineFlag flag)
{
    return (flags & static_cast<std::uint16_t>(flag)) != 0;
}

// The first position past the box: x 100 and width 400 give 500, where a border or separator on
// its right starts.
Twips rightOf(const PFGridBox& box)
{
    return box.x + box.width;
}

Twips bottomOf(const PFGridBox& box)
{
    return box.y + box.height;
}

// Holds references only, so the mesh and the line set must outlive it.
class LineCollector
{
public:
    LineCollector(const PFGridMesh& mesh, const PFGridLineSet& lines) : m_mesh(mesh), m_lines(lines) {}

    void betweenRows();
    void betweenColumns();
    void heading(const PFGridHeadingLines& cell, PFEmptyHeadings emptyHeadings);
    void borders();
    void labelColumnSeparators();

    std::vector<PFGridLineSegment> segments;

private:
    // A kind that is not drawn can still have a width here, so neighbouring lines go on reaching
    // over the room that the layout gave it.
    Twips w(GridLineKind kind) const { return m_lines.width(kind); }
    // Does not ask whether the kind is drawn; the callers have decided that.
    void add(GridLineKind kind, Twips x1, Twips y1, Twips x2, Twips y2)
    {
        segments.push_back({x1, y1, x2, y2, static_cast<std::uint16_t>(kind)});
    }
    void border(GridLineKind kind, Twips x1, Twips y1, Twips x2, Twips y2)
    {
        if (m_lines.isDrawn(kind))
            add(kind, x1, y1, x2, y2);
    }
    void leftLine(const PFGridHeadingLines& cell);
    void topLine(const PFGridHeadingLines& cell);

    // The value area and where the grid starts.
    Twips left() const { return m_mesh.columns.front().x; }
    Twips top() const { return m_mesh.rows.front().y; }
    Twips right() const { return rightOf(m_mesh.columns.back()); }
    Twips bottom() const { return bottomOf(m_mesh.rows.back()); }

    const PFGridMesh& m_mesh;
    const PFGridLineSet& m_lines;
};

void LineCollector::betweenRows()
{
    // Above every row but the first, reaching over the right border's corner.
    if (!m_lines.isDrawn(cellHorizontal))
        return;
    // Each line fills the gap just above its strip: with a width of 20 and a strip at y 520 it
    // runs from y 500 to 520, and with a width of 0 both ends lie at 520.
    for (std::size_t row = 1; row < m_mesh.rows.size(); ++row) {
        const PFGridBox& strip = m_mesh.rows[row];
        add(cellHorizontal, strip.x, strip.y - w(cellHorizontal), rightOf(strip) + w(cellRight), strip.y);
    }
}

// Works as betweenRows does, turned by a quarter: the line fills the gap left of each column but
// the first and reaches down through the bottom border.
void LineCollector::betweenColumns()
{
    if (!m_lines.isDrawn(cellVertical))
        return;
    for (std::size_t column = 1; column < m_mesh.columns.size(); ++column) {
        const PFGridBox& strip = m_mesh.columns[column];
        add(cellVertical, strip.x - w(cellVertical), strip.y, strip.x, bottomOf(strip) + w(cellBottom));
    }
}

// Fills the gap left of the cell, unless the cell stands at the outer edge where a border runs.
// The edge tests compare for equality, so the boxes must come from the same offsets and widths as
// the mesh; one twip of difference would draw a separator beside the border.
void LineCollector::leftLine(const PFGridHeadingLines& cell)
{
    const PFGridBox& box = cell.box;
    if (cell.rowHeading) {
        if (box.x == m_mesh.offsetX + w(rowLabelLeft))
            return; // the left border draws there
        // In the last row the line runs on through the bottom border, elsewhere through the
        // separator below. A cell ending at y 900 with a bottom border of 30 gives a line down to
        // 930.
        const bool lastRow = bottomOf(box) == bottom();
        add(rowLabelVertical, box.x - w(rowLabelVertical), box.y, box.x,
            bottomOf(box) + (lastRow ? w(rowLabelBottom) : w(rowLabelHorizontal)));
        return;
    }
    if (box.x == left())
        return;
    // Below the topmost label row the line starts one separator higher, to close the corner with
    // the row above.
    const bool atTop = box.y == m_mesh.offsetY + w(columnLabelTop);
    const bool atBottom = bottomOf(box) + w(columnLabelBottom) == top();
    add(columnLabelVertical, box.x - w(columnLabelVertical), box.y - (atTop ? 0 : w(columnLabelHorizontal)), box.x,
        bottomOf(box) + (atBottom ? w(rowLabelTop) : w(columnLabelHorizontal)));
}

void LineCollector::topLine(const PFGridHeadingLines& cell)
{
    const PFGridBox& box = cell.box;
    if (cell.rowHeading) {
        if (box.y == top())
            return; // the top of the value area has its border
        // At an outer edge the line stops with the cell; elsewhere it crosses the vertical
        // separator. For a cell from x 200 to 600 and a separator of 20, an inner line runs from
        // 180 to 620, one in the leftmost label column from 200 to 620.
        const bool atLeft = box.x == m_mesh.offsetX + w(rowLabelLeft);
        const bool atRight = rightOf(box) == left() - w(rowLabelRight);
        add(rowLabelHorizontal, box.x - (atLeft ? 0 : w(rowLabelVertical)), box.y - w(rowLabelHorizontal),
            rightOf(box) + (atRight ? 0 : w(rowLabelVertical)), box.y);
        return;
    }
    if (box.y == m_mesh.offsetY + w(columnLabelTop))
        return;
    // The sideways reach is the width of the separator between value columns, not that of
    // columnLabelVertical.
    const bool atFirst = box.x == left();
    const bool atLast = rightOf(box) == right();
    add(columnLabelHorizontal, box.x - (atFirst ? 0 : w(cellVertical)), box.y - w(columnLabelHorizontal),
        rightOf(box) + (atLast ? 0 : w(cellVertical)), box.y);
}

void LineCollector::heading(const PFGridHeadingLines& cell, PFEmptyHeadings emptyHeadings)
{
    // Row headings draw with kind 0, column headings with kind 7; each is switched together with its partner.
    if (!m_lines.isDrawn(cell.rowHeading ? rowLabelVertical : columnLabelHorizontal))
        return;
    const std::uint16_t flags = cell.lineFlags;
    // A cell without objects counts as empty only for unframed headings; framed ones go through
    // the rules below like filled cells. The indented branch asks hasObjects itself.
    const bool empty = !cell.hasObjects && emptyHeadings == PFEmptyHeadings::unframed;
    if (m_mesh.indentedRowLabels && cell.rowHeading && !has(flags, PFGridLineFlag::noMargins)) {
        // An indented label draws no lines of its own; an empty place beside it only its top line.
        if (!cell.hasObjects)
            topLine(cell);
        return;
    }
    // A row heading with noMargins and sideLine (0x05) draws its left line but skips the top one.
    // A column heading with noMargins and topLine (0x09) does the reverse.
    const bool drawsLeft = ((!cell.rowHeading || !empty) && !has(flags, PFGridLineFlag::noMargins)) ||
                           has(flags, PFGridLineFlag::leftLine) ||
                           (cell.rowHeading && has(flags, PFGridLineFlag::sideLine));
    const bool skipsTop = ((!cell.rowHeading && empty) || has(flags, PFGridLineFlag::noMargins)) &&
                          !has(flags, PFGridLineFlag::leftLine) &&
                          (cell.rowHeading || !has(flags, PFGridLineFlag::topLine));
    if (drawsLeft)
        leftLine(cell);
    if (!skipsTop)
        topLine(cell);
}

void LineCollector::borders()
{
    // Each border lies outside the edge of its area and reaches over the borders that it meets at its ends.
    const Twips gridLeft = m_mesh.offsetX, gridTop = m_mesh.offsetY;
    if (m_mesh.rowLabelsDrawn) {
        border(rowLabelTop, gridLeft, top() - w(rowLabelTop), left(), top());
        border(rowLabelBottom, gridLeft, bottom(), left(), bottom() + w(rowLabelBottom));
        border(rowLabelLeft, gridLeft, top() - w(rowLabelTop), gridLeft + w(rowLabelLeft),
               bottom() + w(rowLabelBottom));
    }
    // Stands outside the condition above, so the value area keeps its left border on a piece
    // without row labels.
    border(rowLabelRight, left() - w(rowLabelRight), top() - w(rowLabelTop), left(), bottom() + w(rowLabelBottom));
    border(columnLabelTop, left() - w(columnLabelLeft), gridTop, right() + w(columnLabelRight),
           gridTop + w(columnLabelTop));
    border(columnLabelLeft, left() - w(columnLabelLeft), gridTop, left(), top());
    border(columnLabelRight, right(), gridTop, right() + w(columnLabelRight), top());
    border(columnLabelBottom, left() - w(columnLabelLeft), top() - w(columnLabelBottom), right() + w(columnLabelRight),
           top());
    border(cellBottom, left() - w(columnLabelLeft), bottom(), right() + w(columnLabelRight), bottom() + w(cellBottom));
    border(cellRight, right(), top() - w(columnLabelBottom), right() + w(cellRight), bottom() + w(cellBottom));
}

// Supplies the vertical lines that heading() withholds from indented labels. The lines span the
// value rows exactly and reach over no border.
void LineCollector::labelColumnSeparators()
{
    if (!m_lines.isDrawn(rowLabelVertical) || !m_mesh.indentedRowLabels || !m_mesh.rowLabelsDrawn ||
        m_mesh.labelColumnLefts.size() < 2)
        return;
    for (std::size_t column = 1; column < m_mesh.labelColumnLefts.size(); ++column) {
        const Twips x = m_mesh.labelColumnLefts[column];
        add(rowLabelVertical, x - w(rowLabelVertical), top(), x, bottom());
    }
}

} // namespace

std::vector<PFGridLineSegment> collectGridLines(const PFGridMesh& mesh, const std::vector<PFGridHeadingLines>& headings,
                                                const PFGridLineSet& lines, bool showGrid,
                                                PFEmptyHeadings emptyHeadings)
{
    LineCollector collector(mesh, lines);
    // The edge functions call front() and back(), which are undefined on an empty vector, so this
    // test must come before the first pass.
    if (mesh.rows.empty() || mesh.columns.empty())
        return {};
    collector.betweenRows();
    collector.betweenColumns();
    if (showGrid)
        for (const PFGridHeadingLines& cell : headings)
            collector.heading(cell, emptyHeadings);
    collector.borders();
    collector.labelColumnSeparators();
    // The vector is a member of the collector, so a plain return would copy it.
    return std::move(collector.segments);
}

// Cells passed both here and to collectGridLines would have their lines listed twice.
std::vector<PFGridLineSegment> collectHeadingCellLines(const PFGridMesh& mesh,
                                                       const std::vector<PFGridHeadingLines>& headings,
                                                       const PFGridLineSet& lines, bool showGrid,
                                                       PFEmptyHeadings emptyHeadings)
{
    LineCollector collector(mesh, lines);
    if (mesh.rows.empty() || mesh.columns.empty() || !showGrid)
        return {};
    for (const PFGridHeadingLines& cell : headings)
        collector.heading(cell, emptyHeadings);
    return std::move(collector.segments);
}

// Without a style gridLinesOn stays false, and then width() gives 0 and isDrawn() gives false for
// each kind, whatever the arrays hold.
PFGridLineSet gridLineSetOf(const RDGridObject& grid)
{
    PFGridLineSet lines;
    const RDGridStyle* style = grid.getStyle();
    lines.gridLinesOn = style && style->getShowGridLines();
    for (std::size_t index = 0; index < gridLineKindCount; ++index) {
        const GridLineKind kind = gridLineKindAt(index);
        lines.widths[index] = grid.getLineWidth(kind);
        lines.drawn[index] = grid.isLineShown(kind);
    }
    return lines;
}

void registerGridLineStyles(EpfPageWriter& writer, const RDGridObject& grid)
{
    const RDGridStyle* style = grid.getStyle();
    if (!style || !style->getShowGridLines())
        return;
    style->lines().collectDrawn(writer.gridLineFormats());
}

} // namespace zentyr
