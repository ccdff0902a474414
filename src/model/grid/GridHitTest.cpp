// What lies under a point of a grid in the designer: the hit-testing members of RDGridObject.
#include "model/grid/RDGridObject.h"

namespace zentyr {
namespace {

/// Left and top edges are inside, right and bottom edges outside.
bool holds(const TwipsRect& rect, TwipsPoint point)
{
    // Of two rectangles that touch at x = 100, only the right one holds a point there, so a shared
    // edge never gives two hits.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

RDReportObject* RDGridObject::hitTestGroup(const RDGridGroup* group, TwipsPoint point) const
{
    if (!group)
        return nullptr;
    // The label is tried before the total label and wins where the two overlap.
    if (group->getLabel() && holds(group->getLabelRect(), point))
        return group->getLabel();
    if (group->canShowTotal() && group->getTotalLabel() && holds(group->getTotalRect(), point))
        return group->getTotalLabel();
    return nullptr;
}

GridHit RDGridObject::hitTest(TwipsPoint point) const
{
    GridHit hit;
    if (!m_definition || !holds(getRect(), point))
        return hit;
    // A hit on one of the grid's own parts goes before rows, columns and cells.
    if (const std::optional<GridHit> own = hitTestOwnParts(point))
        return *own;
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();

    // A band or an edge is only remembered, because the columns may refine it to a cell or a
    // corner. A heading object is final and returns at once.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TwipsRect band = rows[i]->getRect();
        // The top edge does not count as inside. With rows from 0 to 300 and 300 to 600, y = 300
        // is the bottom edge of row 0.
        if (holds(band, point) && point.y != band.top) {
            hit = {GridHitCode::inRowBand, static_cast<int>(i)};
            break;
        }
        if (point.y == band.bottom && band.left < point.x && point.x < band.right) {
            hit = {GridHitCode::rowBottomEdge, static_cast<int>(i)};
            break;
        }
        if (RDReportObject* object = hitTestGroup(rows[i], point))
            return {GridHitCode::onRowHeadingObject, static_cast<int>(i), -1, object};
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const TwipsRect band = columns[j]->getRect();
        if (holds(band, point) && point.x != band.left) {
            hit.column = static_cast<int>(j);
            // A cell needs a row band as well. A point on a row's bottom edge that lies inside a
            // column band therefore counts as inColumnBand.
            if (hit.code != GridHitCode::inRowBand) {
                hit.code = GridHitCode::inColumnBand;
                return hit;
            }
            hit.code = GridHitCode::inCell;
            // Where the grid has no cell at this crossing, the answer stays inCell without an
            // object.
            if (const RDGridCell* cell = m_definition->cellAt(static_cast<std::size_t>(hit.row), j)) {
                // The loop runs to the end, so the last of several overlapping objects is the one
                // reported.
                for (std::size_t k = 0; k < cell->getFieldObjectCount(); ++k) {
                    RDReportObject* object = cell->getFieldObject(k);
                    if (holds(object->getRect(), point)) {
                        hit.code = GridHitCode::onCellObject;
                        hit.object = object;
                    }
                }
            }
            return hit;
        }
        if (point.x == band.right && band.top < point.y && point.y < band.bottom) {
            hit.column = static_cast<int>(j);
            // Only a row's bottom edge and a column's right edge together make a corner; inside a
            // row band the column's edge takes over.
            hit.code =
                hit.code == GridHitCode::rowBottomEdge ? GridHitCode::rowAndColumnEdges : GridHitCode::columnRightEdge;
            return hit;
        }
        if (RDReportObject* object = hitTestGroup(columns[j], point)) {
            hit.code = GridHitCode::onColumnHeadingObject;
            hit.column = static_cast<int>(j);
            hit.object = object;
            return hit;
        }
    }
    // No column was met, so what the row loop found stands, or the untouched initial hit.
    return hit;
}

} // namespace zentyr
