#include "automation/report/CMReport.h"

#include "support/NotBuiltYet.h"

// The members whose work is told elsewhere: running and exporting, options and groups, summary
// information, and the report's lists of fields, sorts and alerts.

namespace zentyr {

HRESULT CMReport::PrintOut(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_PageEngine(IPageEngine**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::Export(VARIANT)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_ExportOptions(IExportOptions**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_EnableParameterPrompting(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_EnableParameterPrompting(VARIANT_BOOL)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_DisplayProgressDialog(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_DisplayProgressDialog(VARIANT_BOOL)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::CancelPrinting()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_HasSavedData(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::DiscardSavedData()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_PrintingStatus(IPrintingStatus**)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::ReadRecords()
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::GetNextRows(LONG, LONG*, VARIANT*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_SQLQueryString(BSTR*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::put_SQLQueryString(BSTR)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::SetDialogParentWindow(LONG)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::get_NeedUpdatePages(VARIANT_BOOL*)
{
    return unbuilt("running, printing and exporting a report");
}

HRESULT CMReport::PrintOutEx(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT, BSTR)
{
    return unbuilt("running, printing and exporting a report");
}

} // namespace zentyr
