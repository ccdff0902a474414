// Showing a designer the query that a report runs: the parameter values that the query needs are asked for first, the
// report's data sources catch up with the report, and the Show SQL Query dialog shows the text of the data source's
// query. Nothing of it is an edit: the report saves afterwards as it saved before, and its history stays.
//
//     RETURN_IF_ERROR(showQueryOfReport(document, owner));
#pragma once

#include "support/Status.h"

#include <windows.h>

namespace zentyr {

class RDReportDocument;

/// Status::ok also when the user cancels the prompt for parameter values or closes the dialog, for a report whose
/// records come from no data source, and for a query whose text cannot be built, which shows no dialog. A data source
/// that cannot catch up with the report gives its failure and shows no dialog.
Status showQueryOfReport(RDReportDocument& document, HWND owner);

} // namespace zentyr
