// The record of a change to one report object, its owner, which must outlive it.
#pragma once

#include "support/changes/CSChangeData.h"
#include "support/com/CSObjectWithProxy.h"

struct IReportObject;

namespace zentyr {

struct IOwnedChange : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getReportObject(IReportObject** object) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IOwnedChange, 0xAF376838, 0x6120, 0x4E28, 0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A)

namespace zentyr {

class CSOwnedChangeData : public ChangeRecord<CSChangeData, IOwnedChange>
{
    DECLARE_CLASS(CSOwnedChangeData, CSChangeData)

public:
    explicit CSOwnedChangeData(CSObjectWithProxy& owner) : m_owner(owner) {}

    CSObjectWithProxy& getOwner() const { return m_owner; }
    ObjectDocument* getDocument() const override { return m_owner.getDocument(); }

    HRESULT STDMETHODCALLTYPE getReportObject(IReportObject** object) override;

private:
    CSObjectWithProxy& m_owner;
};

} // namespace zentyr
