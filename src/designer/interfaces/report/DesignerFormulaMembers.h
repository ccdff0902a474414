// The members of the report's designer interface for formulas: selection formulas, named formulas, parameters, SQL
// expressions, running totals, stored procedures' parameters and alerts.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerFormulaMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT newRunningTotalField(UINT window);
    HRESULT editRecordSelectionFormula(UINT window);
    HRESULT editGroupSelectionFormula(UINT window);
    HRESULT newFormula(UINT window);
    HRESULT newSQLExpressionField(UINT window);
    HRESULT newParameterField(UINT window);
    HRESULT selectExpert(UINT window, IFieldObject* object);
    HRESULT setReportAlerts(UINT window);
    HRESULT formulaWorkshop(UINT window);
    HRESULT needSQLExpressions(VARIANT_BOOL* need);
    HRESULT storeProcParam(UINT window);
    HRESULT canStoreProcParam(VARIANT_BOOL* can);
};

} // namespace zentyr
