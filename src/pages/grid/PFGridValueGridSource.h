// Where a formatted grid finds the run-time grid that it shows: the grid of its object at the current record of the
// page's record window, for the group that holds the object (1 for the first group, 0 outside a group section). The
// record engine installs its source at start-up; the pages ask for nothing else of it.
//
//     RefPtr<DSValueGrid> grid;
//     RETURN_IF_ERROR(gridValueGridSource().getValueGrid(window, crossTab, crossTab.getPlacementGroupNumber(), grid));
#pragma once

#include "grids/DSValueGrid.h"
#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <cstdint>

namespace zentyr {

class DSRecordWindow;
class RDGridObject;

class PFGridValueGridSource
{
public:
    /// `grid` stays null when the object has no grid at this record.
    virtual Status getValueGrid(DSRecordWindow* window, const RDGridObject& object, std::uint16_t groupNumber,
                                RefPtr<DSValueGrid>& grid) = 0;

protected:
    ~PFGridValueGridSource() = default;
};

/// The installed source, or one that fails while none is installed.
PFGridValueGridSource& gridValueGridSource();
/// Null puts the failing one back. The caller keeps the source alive while it is installed.
void installGridValueGridSource(PFGridValueGridSource* source);

} // namespace zentyr
