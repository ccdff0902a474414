// The record which says that an object has changed as a whole, so that listeners must look at all of it again.
#pragma once

#include "support/changes/CSOwnedChangeData.h"

namespace zentyr {

struct IReportObjectChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getChangedObject(IReportObject** object) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IReportObjectChange, 0xAF376841, 0x6120, 0x4E28, 0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A)

namespace zentyr {

class CSSnapshotChangeData : public ChangeRecord<CSOwnedChangeData, IReportObjectChange>
{
    DECLARE_CLASS(CSSnapshotChangeData, CSOwnedChangeData)

public:
    using ChangeRecord::ChangeRecord;

    HRESULT STDMETHODCALLTYPE getChangedObject(IReportObject** object) override { return getReportObject(object); }
};

} // namespace zentyr
