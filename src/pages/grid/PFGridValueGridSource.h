// Where a formatted grid finds the run-time grid that it shows: the grid of its object at the current record of the
// page's record window, for the group of the object's section that holds the record (the whole report outside a group
// section). By default the window's data source answers; a test installs a source of its own.
//
//     RefPtr<DSValueGrid> grid;
//     RETURN_IF_ERROR(gridValueGridSource().getValueGrid(window, crossTab, grid));
#pragma once

#include "grids/DSValueGrid.h"
#include "support/Status.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

class DSRecordWindow;
class RDGridObject;

class PFGridValueGridSource
{
public:
    /// `grid` stays null when the object has no grid at this record.
    virtual Status getValueGrid(DSRecordWindow* window, const RDGridObject& object, RefPtr<DSValueGrid>& grid) = 0;

protected:
    ~PFGridValueGridSource() = default;
};

/// The installed source, or the record window's data source while none is installed.
PFGridValueGridSource& gridValueGridSource();
/// Null puts the data source back. The caller keeps the source alive while it is installed.
void installGridValueGridSource(PFGridValueGridSource* source);

} // namespace zentyr
