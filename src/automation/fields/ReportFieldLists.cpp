// The report's lists of field definitions. A new list is made for each read.
#include "automation/fields/FieldCollections.h"
#include "automation/report/CMReport.h"

namespace zentyr {
namespace {

// The caller names only the list class; the interface is deduced from the out pointer, so each
// getter below is one line that differs from the others in that class alone.
template <class List, class Interface>
HRESULT handOutList(RDReportDocument& document, Interface** list)
{
    // A report that a host creates by itself has a document but no definition until its storage is
    // given. It gets E_POINTER here, before a list is made.
    if (!document.getReportDefinition())
        return E_POINTER;
    return returnValue(makeComObject<List>(document), list);
}

} // namespace

// The work is passed as a lambda, so `document()` is evaluated when `call` runs it and not before.
HRESULT CMReport::get_FormulaFields(IFormulaFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMFormulaFieldDefinitions>(document(), list); });
}

HRESULT CMReport::get_GroupNameFields(IGroupNameFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMGroupNameFieldDefinitions>(document(), list); });
}

HRESULT CMReport::get_ParameterFields(IParameterFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMParameterFieldDefinitions>(document(), list); });
}

HRESULT CMReport::get_RunningTotalFields(IRunningTotalFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMRunningTotalFieldDefinitions>(document(), list); });
}

HRESULT CMReport::get_SummaryFields(ISummaryFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMSummaryFieldDefinitions>(document(), list); });
}

HRESULT CMReport::get_SQLExpressionFields(ISQLExpressionFieldDefinitions** list)
{
    return call(list, [&] { return handOutList<CMSQLExpressionFieldDefinitions>(document(), list); });
}

} // namespace zentyr
