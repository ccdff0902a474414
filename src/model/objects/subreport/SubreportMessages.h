// The texts of subreport objects.
#pragma once

#include "support/Status.h"

namespace zentyr::SubreportText {

DEFINE_STRING(subreport, 21464, "Subreport");
DEFINE_STRING(onDemandSubreport, 18026, "On-Demand Subreport");

} // namespace zentyr::SubreportText
