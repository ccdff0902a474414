// The grid record of an OLAP grid, as the spill store of OLAP grids writes it (CrossTabGridRecord.h): the record of
// every value grid, whose headings also carry the member's unique name, filter text and sort text and whether the
// heading is an outer member's, and whose cells are the cube's values as the grid keeps them, a double each. A
// heading's value is the member's caption, as a value of the level field of the grid's group at the heading's level.
// The key before the record is the id of the grid's object; the record ends with a grid word, written 0 and not read.
//
//     RETURN_IF_ERROR(writeOlapGridRecord(*grid, object, file));
//     RETURN_IF_ERROR(readOlapGridRecord(file, format, wideStrings, object, grid));
#pragma once

#include "grids/DSOlapGrid.h"

#include <cstdint>

namespace zentyr {

class CSFileBase;
class RDOlapGridObject;

/// On failure SpillStoreError::gridWrite around the cause.
Status writeOlapGridRecord(const DSOlapGrid& grid, RDOlapGridObject& object, CSFileBase& file);
/// Reads a record of the store's format; a grid is handed out only when the whole record could be read. On failure
/// SpillStoreError::gridRead around the cause.
Status readOlapGridRecord(CSFileBase& file, std::uint16_t format, bool wideStrings, RDOlapGridObject& object,
                          RefPtr<DSOlapGrid>& grid);

} // namespace zentyr
