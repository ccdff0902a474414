// The subtotals that a viewpoint shows, copied onto another: an instance of an OLAP grid that has a viewpoint of its
// own shows the totals of the grid's viewpoint. Each axis of the target gets the totals of its own again, chosen by
// the filters and sorts of the other axis: with filters, the total of the members shown, of those left out and of all
// of them; otherwise one total of the members shown.
//
//     RETURN_IF_ERROR(copySubtotals(*gridViewpoint, *instanceViewpoint));
//
// Failures are "Calculating subtotals failed.", those of the axes "Reading OLAP meta data failed.". Totals added
// before a failure stay.
#pragma once

#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

namespace zentyr {

Status copySubtotals(IOlapObject& source, IOlapObject& target);

} // namespace zentyr
