// The report expert's texts: the filter of the dialog that opens an existing report, or imports a data report's
// designer file, and the caption of the box that says why a report could not be opened or built.
#pragma once

#include "support/Status.h"

namespace zentyr::ReportExpertText {

DEFINE_STRING(reportFiles, 16741, "Zentyr Reports (*.rpt)");
DEFINE_STRING(otherFiles, 16746, "|*.rpt|MS Data Report (*.dsr)|*.dsr||");
DEFINE_STRING(errorCaption, 21209, "Error In Report Expert");

} // namespace zentyr::ReportExpertText
