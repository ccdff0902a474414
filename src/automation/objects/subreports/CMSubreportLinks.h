// The links of one subreport object, as automation shows them. Neither the collection nor its items hold link data:
// they keep the subreport object's automation object (and an item its position from 1), and find the links again on
// each call. Once the subreport object has gone, every member answers E_POINTER.
//
// Adding a link makes its parameter in the subreport, named "Pm-" after the main report's field, and writes the
// comparison of the subreport's field with it into the subreport's selection formula; deleting a link whose parameter
// was made for it takes both away again.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

namespace zentyr {

class RDSubreportObject;

class CMSubreportLinks final : public Collection<CMSubreportLinks, ISubreportLinks>
{
    DECLARE_CLASS(CMSubreportLinks, CSCollection)

public:
    CMSubreportLinks(ObjectDocument* document, ISubreportObject& owner);
    CMSubreportLinks(const CMSubreportLinks& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, ISubreportLink** link) override;
    STDMETHODIMP get_Parent(ISubreportObject** parent) override;
    STDMETHODIMP Add(VARIANT mainReportField, VARIANT subreportField, ISubreportLink** link) override;
    STDMETHODIMP Delete(LONG index) override;

private:
    /// Null once it has gone.
    RDSubreportObject* owner() const;

    ComPtr<ISubreportObject> m_owner;
};

class CMSubreportLink final : public Dual<CSDualWrapperObject, ISubreportLink>
{
    DECLARE_CLASS(CMSubreportLink, CSDualWrapperObject)

public:
    CMSubreportLink(ObjectDocument* document, ISubreportObject& owner, std::uint16_t position);

    STDMETHODIMP get_Parent(ISubreportObject** parent) override;
    STDMETHODIMP get_MainReportField(IFieldDefinition** field) override;
    STDMETHODIMP get_SubreportField(IFieldDefinition** field) override;

private:
    /// The main field, or else the subreport's field, of the link at the item's position.
    HRESULT linkField(bool main, IFieldDefinition** field) const;

    ComPtr<ISubreportObject> m_owner;
    std::uint16_t m_position;
};

} // namespace zentyr
