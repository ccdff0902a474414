// A chart object's face for a designer host that shows the chart: it opens the chart library's editor dialogs over
// the host's window, and says whether the chart is drawn in three dimensions. A dialog edits a copy of the chart's
// graph; an edit that the user confirms becomes one "Edit Chart" command of the report's history, and a dialog that
// is closed without confirming, or that cannot be shown, changes nothing. is3DChart answers an automation boolean: -1
// for a 3D riser or 3D surface chart, else 0.
// A custom interface, reached from the chart's automation object, which shares its identity; the type library's IDL
// declares it.
#pragma once

#include "interfaces/ZentyrReports.h"

namespace zentyr {

using ::IDGraphObject;

} // namespace zentyr
