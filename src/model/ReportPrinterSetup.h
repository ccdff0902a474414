// The printer setup dialog of a report, as the report's automation object and the designer's interface both open it:
// the user chooses a printer for the main report, and the main report takes it, old printer gone, with notification.
//
//     const Status status = runReportPrinterSetup(owner, *mainReport);
//     cancelled = status == Status::userCancelled;
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr {

class RDReportDefinition;

/// Status::ok whether or not a printer was chosen (a dialog that failed chooses none), Status::userCancelled, or
/// Status::notSupported when no dialogs are installed. The report keeps its printer unless one was chosen.
Status runReportPrinterSetup(HWND owner, RDReportDefinition& mainReport);

} // namespace zentyr
