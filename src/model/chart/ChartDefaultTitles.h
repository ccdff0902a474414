// The titles that a chart makes from its data: each title whose by-default flag is set is made again from the value
// grid's fields (the summary that it shows, the groups that it shows them by) and the group of its placement; the
// others are left as the user set them. Nothing changes while the value grid lacks a field.
#pragma once

#include "model/chart/ChartLook.h"

namespace zentyr {

class RDChartDefinition;

/// For the definition's own style and value grid.
void refreshDefaultTitles(RDChartDefinition& definition);
/// Makes that one title from the data, whatever its by-default flag, and leaves the others alone.
void makeDefaultTitle(RDChartDefinition& definition, ChartTitle which);

} // namespace zentyr
