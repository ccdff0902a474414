// The headings of an OLAP grid's axis, read from the positions of the cube's result: a heading for each member that
// starts a new span at its dimension's place on the axis, from the outermost dimension whose label changed in, and
// before a member the headings of its ancestors between the top generation that the grid shows of the dimension and
// the member's own, each once. The reading goes on across batches of rows, from what the grid keeps of the axis.
//
//     RETURN_IF_ERROR(readOlapAxis(object, true, preferCaption, *dimensions, *rowPositions, *grid, &range));
#pragma once

#include "support/Status.h"

namespace zentyr {

class DSOlapGrid;
class RDOlapGridObject;
struct DSGridCellRange;
struct IOlapDimensions;
struct IOlapPositions;

/// An axis holds at most this many positions: the grid counts its headings in 16 bits.
inline constexpr long olapAxisPositionLimit = 65535;

/// Reads the positions of one axis into the grid's row (column) headings. The column axis is read whole; the row
/// axis from position `firstRow` (counted from 1) to `lastRow` of the range, and not at all without a range or where
/// the grid holds those rows already; a range that reaches the last position marks every row read.
/// GridError::tooManyHeadings, shown at once, for an axis of more positions than the limit.
Status readOlapAxis(RDOlapGridObject& object, bool isRows, bool preferCaption, IOlapDimensions& dimensions,
                    IOlapPositions& positions, DSOlapGrid& grid, const DSGridCellRange* range);

} // namespace zentyr
