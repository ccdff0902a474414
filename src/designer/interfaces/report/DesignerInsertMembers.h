// The members of the report's designer interface that give new objects their default sizes, and the insertions that
// take more than a command: pictures and OLE objects, charts of a cross-tab and running totals.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerInsertMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT getFieldDefaultSize(IFieldDefinition* field, LONG* width, LONG* height);
    HRESULT getTextObjectDefaultSize(LONG* width, LONG* height);
    HRESULT getSpecialVarDefaultSize(const ZTSpecialVarType& type, LONG* width, LONG* height);
    HRESULT getUnboundFieldDefaultSize(const ZTFieldValueType& type, LONG* width, LONG* height);
    HRESULT getCrossTabDefaultSize(LONG* width, LONG* height);
    HRESULT getSubreportDefaultSize(LONG* width, LONG* height);
    HRESULT getPictureSize(UINT window, LONG* width, LONG* height, VARIANT_BOOL* cancel);
    HRESULT getOleSize(LONG* width, LONG* height, VARIANT_BOOL* cancel);
    HRESULT cancelInsertOleObject();
    HRESULT insertChart(UINT window, ICrossTabObject* crossTab);
    HRESULT insertRunningTotal(IFieldObject* object);
};

} // namespace zentyr
