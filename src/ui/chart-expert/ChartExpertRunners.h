// The chart expert as the designer opens it: on a new chart, whose definition the Insert Chart command then places,
// and on an existing chart, whose change it gives as one "Format Chart" command.
#pragma once

#include "support/Status.h"

namespace zentyr {
struct ChartExpertRequest;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// The new chart's definition, with the request's style, and the areas it goes into; Status::userCancelled when the
/// user closed the expert.
Status runChartExpert(ChartExpertRequest& request);
/// The expert on the request's chart: OK gives the request one command of the new style, data and section, or none
/// when nothing changed.
Status runChartFormat(DesignerDialogRequest& request);

} // namespace zentyr::ui
