// The automation object of an area: its options, the grouping of a group area, the copies of the details. Setters
// change the live definition at once, and tell the views. A group-only member of another area fails with "Not group
// area.", a detail-only one with "Not detail area.".
#pragma once

#include "automation/proxies/PropertySetter.h"
#include "interfaces/DesignerLayout.h"
#include "interfaces/ZentyrReports.h"
#include "model/areas/RDArea.h"
#include "support/com/Proxy.h"

namespace zentyr {

// Declares the wrapper through which automation clients read and change one RDArea. The public
// members are the flat list of IArea's properties, and the private part holds the shared routes
// behind them. readFor and setFor are told which kind of area a member serves, while the put
// helpers take the member's dispatch id. No data member is named here, so what a getter reports
// has to come from the model or from what the Proxy base holds. The private routes that return an
// HRESULT are all noexcept, so a failure can leave them only as a result code.
class RDDetailArea;
class RDGroupAreaPair;
class RDGroupOptions;
class RDReportDocument;
class RDSortField;
class RDSummaryFieldDefinition;

// The constructors are inherited from Proxy, so no set-up is added. The private helpers are const
// even where they change the report, because the change falls on the area behind the proxy and not
// on the proxy.
class RDAreaProxy final : public Proxy<RDArea, IArea, CSProxy, IDArea>
{
    DECLARE_CLASS(RDAreaProxy, CSProxy)

public:
    using Proxy::Proxy;

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_Kind(ZTAreaKind* kind) override;
    STDMETHODIMP get_Sections(ISections** sections) override;
    STDMETHODIMP get_Parent(IReport** report) override;
    STDMETHODIMP get_Suppress(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_HideForDrillDown(VARIANT_BOOL* hide) override;
    STDMETHODIMP put_HideForDrillDown(VARIANT_BOOL hide) override;
    STDMETHODIMP get_GroupNumber(short* number) override;
    STDMETHODIMP get_CopiesToPrint(short* copies) override;
    STDMETHODIMP put_CopiesToPrint(short copies) override;
    STDMETHODIMP get_KeepTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_KeepTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_NewPageAfter(VARIANT_BOOL* newPage) override;
    STDMETHODIMP put_NewPageAfter(VARIANT_BOOL newPage) override;
    STDMETHODIMP get_NewPageBefore(VARIANT_BOOL* newPage) override;
    STDMETHODIMP put_NewPageBefore(VARIANT_BOOL newPage) override;
    STDMETHODIMP get_PrintAtBottomOfPage(VARIANT_BOOL* atBottom) override;
    STDMETHODIMP put_PrintAtBottomOfPage(VARIANT_BOOL atBottom) override;
    STDMETHODIMP get_ResetPageNumberAfter(VARIANT_BOOL* reset) override;
    STDMETHODIMP put_ResetPageNumberAfter(VARIANT_BOOL reset) override;
    STDMETHODIMP get_SortDirection(ZTSortDirection* direction) override;
    STDMETHODIMP put_SortDirection(ZTSortDirection direction) override;
    STDMETHODIMP get_RepeatGroupHeader(VARIANT_BOOL* repeat) override;
    STDMETHODIMP put_RepeatGroupHeader(VARIANT_BOOL repeat) override;
    STDMETHODIMP get_KeepGroupTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_KeepGroupTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_GroupCondition(ZTGroupCondition* condition) override;
    STDMETHODIMP put_GroupCondition(ZTGroupCondition condition) override;
    STDMETHODIMP get_GroupConditionField(IDispatch** field) override;
    STDMETHODIMP put_GroupConditionField(IDispatch* field) override;
    // This size, the height and the gap below have no put_ member, so a host can read the layout
    // of the detail copies here but not set it.
    STDMETHODIMP get_DetailWidth(LONG* width) override;
    STDMETHODIMP get_DetailHeight(LONG* height) override;
    STDMETHODIMP get_HorizontalGap(LONG* gap) override;
    STDMETHODIMP get_TopOrBottomNGroupSortOrder(ZTTopBottomNGroupSortOrder* order) override;
    STDMETHODIMP put_TopOrBottomNGroupSortOrder(ZTTopBottomNGroupSortOrder order) override;
    STDMETHODIMP get_NumberOfTopOrBottomNGroups(short* number) override;
    STDMETHODIMP put_NumberOfTopOrBottomNGroups(short number) override;
    STDMETHODIMP get_DiscardOtherGroups(VARIANT_BOOL* discard) override;
    STDMETHODIMP put_DiscardOtherGroups(VARIANT_BOOL discard) override;
    STDMETHODIMP get_TopOrBottomNSortField(ISummaryFieldDefinition** field) override;
    STDMETHODIMP put_TopOrBottomNSortField(ISummaryFieldDefinition* field) override;
    STDMETHODIMP get_EnableHierarchicalGroupSorting(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableHierarchicalGroupSorting(VARIANT_BOOL enable) override;
    STDMETHODIMP get_ParentIDField(IFieldDefinition** field) override;
    // The argument is a VARIANT although the getter returns an IFieldDefinition, so its type is
    // known only at run time. setIdField takes the same VARIANT for both id fields, and its
    // isParent tells them apart.
    STDMETHODIMP SetParentIDField(VARIANT field) override;
    STDMETHODIMP get_InstanceIDField(IFieldDefinition** field) override;
    STDMETHODIMP SetInstanceIDField(VARIANT field) override;
    STDMETHODIMP get_GroupIndent(LONG* indent) override;
    STDMETHODIMP put_GroupIndent(LONG indent) override;
    STDMETHODIMP get_SpecifiedGroups(VARIANT* groups) override;
    STDMETHODIMP put_SpecifiedGroups(VARIANT groups) override;
    STDMETHODIMP get_ConditionFormula(VARIANT formulaName, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaName, BSTR text) override;

    STDMETHODIMP showHideArea() override;

private:
    /// Which areas a member serves.
    enum class Serves { anyArea, groupArea, detailArea };

    /// The top-or-bottom-N sorting of a group, as the four properties see it.
    struct TopNSettings
    {
        // The defaults describe a group without such sorting: all groups unsorted, a count of 0,
        // nothing discarded and no sort field.
        std::int32_t order = ztAllGroupsUnsorted;
        // This is unsigned and 16 bits wide, while count is signed and 32 bits wide. A count of -1
        // would turn into 65535 here, so a range test has to be made on count before the value is
        // narrowed.
        std::uint16_t storedCount = 0;
        std::int32_t count = 0;
        bool discardsOthers = false;
        // The struct does not own the field, and null means that there is none.
        RDFieldDefinition* sortField = nullptr;
    };

    RDReportDocument* document() const;
    /// The refusal of an area that the member does not serve, or S_OK.
    AutomationResult checkServes(Serves serves) const;
    // A reference cannot stand for "no pair", so the kind of area has to be settled before this is
    // called.
    RDGroupAreaPair& groupPair() const;
    RDDetailArea& detailPair() const;

    /// A getter: the target, the kind of area, and then the value.
    template <class Out, class Getter>
    HRESULT readFor(Serves serves, Out* result, Getter&& getter) const noexcept;
    /// A setter through the protocol of PropertySetter.h, after the kind of area is checked.
    HRESULT setFor(Serves serves, const SetterRule& rule, SetterSteps steps) const noexcept;

    HRESULT putSectionOption(DISPID member, bool value) const noexcept;
    // The option is given as two member pointers, one to read it and one to write it. Both must
    // belong to the same option, which the compiler cannot check because all such pairs have the
    // same types.
    HRESULT putGroupPairFlag(DISPID member, bool (RDGroupAreaPair::*get)() const, void (RDGroupAreaPair::*set)(bool),
                             bool value) const noexcept;
    HRESULT applyGroupOptions(DISPID member,
                              const std::function<AutomationResult(RDGroupOptions&)>& change) const noexcept;

    TopNSettings getTopNSettings() const;
    AutomationResult applyTopNSettings(const TopNSettings& settings) const;
    // The callback edits the settings in memory and can refuse the change through its result.
    HRESULT putTopNSettings(DISPID member,
                            const std::function<AutomationResult(TopNSettings&, bool&)>& change) const noexcept;
    HRESULT setIdField(DISPID member, const VARIANT& field, bool isParent) const noexcept;

    void announce(ViewHint hint, CSChangeData* change = nullptr) const;
};

} // namespace zentyr
