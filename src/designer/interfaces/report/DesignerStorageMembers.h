// The members of the report's designer interface for its file and storage: saving, the storage that the host lends,
// and the report's summary information.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

namespace zentyr {

class DesignerStorageMembers final : public DesignerMembers
{
public:
    /// `outer` is the report's automation object, whose own persistence saves copies.
    DesignerStorageMembers(IUnknown& outer, RDReportDocument& document, WorkingEnvironmentAccess& environment)
        : DesignerMembers(document, environment), m_outer(outer)
    {}

    HRESULT SaveAs();
    HRESULT getStorage(UINT_PTR* storage);
    HRESULT Save(IUnknown* storage);
    HRESULT doSaveCopyAs(IUnknown* storage);
    HRESULT handsOffStorage();
    HRESULT doFullSave();
    HRESULT IsFileVersionCompatible(VARIANT_BOOL* compatible);
    HRESULT getReportInfoStream(IUnknown** stream);
    HRESULT changeSummaryInfo(UINT window);

private:
    IUnknown& outer() const { return m_outer; }

    IUnknown& m_outer;
};

} // namespace zentyr
