#include "automation/report/CMReport.h"

#include "support/NotBuiltYet.h"

// The members whose work is told elsewhere: running and exporting, options and groups, summary
// information, and the report's lists of fields, sorts and alerts.

namespace zentyr {

HRESULT CMReport::get_PageEngine(IPageEngine**)
{
    return unbuilt("running, printing and exporting a report");
}

} // namespace zentyr
