// The value grid of a chart or a map drawn from a cross-tab of the same report: one summary copied out of the
// cross-tab's run-time grid of one group instance. The definition's layout says which headings become the categories
// and which the series:
//   0  the outermost row groups as categories, their grand totals as one series (with nesting: the second row groups'
//      names as series);
//   1  the same on the column side;
//   2  rows as categories, columns as series (the grand total column, or with nesting each outermost column group);
//   3  columns as categories, rows as series;
//   4  nothing.
//
// The target is expected to be fresh or cleared: categories are appended to what it holds.
//
//     RETURN_IF_ERROR(fillFromCrossTabGrid(crossTabGrid, definition, names, chartGrid));
#pragma once

#include "support/Status.h"

namespace zentyr {

class DSCrossTabGrid;
class DSGridValueBase;
class RDCrossTabValueGridDefinition;
class TotallerDataSource;

/// `names` gives the groups their names; without it the headings are left empty. A layout outside 0 to 4 is
/// TotallerError::valueGrid on top of Status::notSupported, as is any failure of a fill, which keeps what
/// was filled before it.
Status fillFromCrossTabGrid(const DSCrossTabGrid& grid, const RDCrossTabValueGridDefinition& definition,
                            TotallerDataSource* names, DSGridValueBase& target);

} // namespace zentyr
