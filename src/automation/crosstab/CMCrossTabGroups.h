// The row groups or the column groups of a cross-tab as automation shows them, and one group of them. Neither holds
// group data: both keep the cross-tab's automation object (and a group its position from 1 and which list it is in)
// and find the group again on every call, so a group object follows its position, not its group. Once the cross-tab
// has gone, every member answers E_POINTER.
//
// Adding a group appends it, and the grand-total group first when the list was empty; the section grows when the
// cross-tab would pass its bottom. A group's setters work on a copy of its options and give it back.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"
#include "support/com/CSDualWrapperObject.h"

namespace zentyr {

class RDCrossTabObject;
class RDCrossTabRow;
class RDGridGroup;
class RDGroupOptions;

class CMCrossTabGroups final : public Collection<CMCrossTabGroups, ICrossTabGroups>
{
    DECLARE_CLASS(CMCrossTabGroups, CSCollection)

public:
    CMCrossTabGroups(ObjectDocument* document, ICrossTabObject& owner, bool rows);
    CMCrossTabGroups(const CMCrossTabGroups& other) = default;

    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Parent(ICrossTabObject** parent) override;
    STDMETHODIMP get_Item(LONG index, ICrossTabGroup** group) override;
    STDMETHODIMP Add(VARIANT field, ICrossTabGroup** group) override;
    STDMETHODIMP Delete(LONG index) override;

private:
    /// Null once it has gone.
    RDCrossTabObject* owner() const;

    ComPtr<ICrossTabObject> m_owner;
    bool m_rows;
};

class CMCrossTabGroup final : public Dual<CSDualWrapperObject, ICrossTabGroup>
{
    DECLARE_CLASS(CMCrossTabGroup, CSDualWrapperObject)

public:
    CMCrossTabGroup(ObjectDocument* document, ICrossTabObject& owner, std::uint16_t position, bool rows);

    STDMETHODIMP get_Parent(ICrossTabObject** parent) override;
    STDMETHODIMP get_Field(IFieldDefinition** field) override;
    STDMETHODIMP put_Field(VARIANT field) override;
    STDMETHODIMP get_Condition(ZTGroupCondition* condition) override;
    STDMETHODIMP put_Condition(ZTGroupCondition condition) override;
    STDMETHODIMP get_SortDirection(ZTSortDirection* direction) override;
    STDMETHODIMP put_SortDirection(ZTSortDirection direction) override;
    STDMETHODIMP get_BackColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_BackColor(OLE_COLOR colour) override;
    STDMETHODIMP get_EnableSuppressSubtotal(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressSubtotal(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableSuppressLabel(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressLabel(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_SpecifiedGroups(VARIANT* groups) override;
    STDMETHODIMP put_SpecifiedGroups(VARIANT* groups) override;

private:
    RDCrossTabObject* owner() const;
    /// The group at the position, or null when the cross-tab has gone or the position names no group any more.
    RDGridGroup* group() const;
    /// The body of a getter: E_POINTER without the group.
    HRESULT readGroup(const std::function<HRESULT(RDGridGroup&, const RDGroupOptions&)>& read) const noexcept;
    /// The body of a setter: the checks, then `change` on a copy of the options, which it may leave alone (S_FALSE:
    /// nothing changed); then the copy goes back to the group, and the change is recorded and announced.
    HRESULT changeGroup(const std::function<AutomationResult(RDGridGroup&, RDGroupOptions&)>& change) noexcept;

    ComPtr<ICrossTabObject> m_owner;
    std::uint16_t m_position;
    bool m_rows;
};

} // namespace zentyr
