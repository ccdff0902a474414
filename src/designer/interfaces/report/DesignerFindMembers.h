// The members of the report's designer interface that find and mark text in the designer.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerFindMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT findTextInDesigner(IReportObject* object, UINT window);
    HRESULT canFindTextInDesigner(VARIANT_BOOL* can);
    HRESULT findTextInDesignerInVS(IReportObject* start, IReportObject* current, VARIANT_BOOL skipEndOfDocument,
                                   BSTR text, LONG options, LONG* results);
    HRESULT MarkAll(BSTR text, LONG options, LONG* results);
};

} // namespace zentyr
