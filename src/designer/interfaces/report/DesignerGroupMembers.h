// The members of the report's designer interface for groups, summaries and sorting.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerGroupMembers final : public DesignerMembers
{
public:
    using DesignerMembers::DesignerMembers;

    HRESULT insertGroup();
    HRESULT insertGrandTotal(IFieldObject* object);
    HRESULT insertSubtotal(IFieldObject* object);
    HRESULT insertSummary(IFieldObject* object);
    HRESULT editReportRecordSortOrder(UINT window);
    HRESULT editGroupSortOrder(UINT window, IReportObject* object);
    HRESULT DeleteGroup(UINT window);
    HRESULT changeGroupExpert(UINT window);
    HRESULT deleteGroupByGroupSection(ISection* section);
    HRESULT getNSummaryFieldsInGroup(LONG* count);
    HRESULT enableInsertSummary(VARIANT_BOOL* enable);
    HRESULT changeReportHierarchicalOptions(UINT window);
};

} // namespace zentyr
