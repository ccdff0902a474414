// The members of the report's designer interface for the report expert and the style expert, with the host's data
// and design context that the expert reads.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

#include <functional>

namespace zentyr {

class DesignerExpertMembers final : public DesignerMembers
{
public:
    /// `addTypeInfoMembers` brings the members of the report's run-time class up to date, when it has one.
    DesignerExpertMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment,
                          std::function<HRESULT()> addTypeInfoMembers);

    HRESULT reportExpert(UINT window, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled);
    HRESULT reenterReportExpert(UINT window, IDispatch* components, VARIANT designers);
    HRESULT styleExpert(UINT window);

private:
    /// Keeps the host's data object or, without one, its list of designers, for the dialogs that follow.
    HRESULT takeHostsDesignContext(IDispatch* data, const VARIANT& designers);

    std::function<HRESULT()> m_addTypeInfoMembers;
};

} // namespace zentyr
