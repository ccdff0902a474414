// The proxy of a parameter: its prompt, its options and its pick list. Every change tells the views and marks the
// report as modified. A refused value leaves the parameter as it was, its type and its pick list included.
#pragma once

#include "automation/fields/KindProxies.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/ViewHint.h"

namespace zentyr {

class DSPromptingVarValue;

class RDPromptingVarFieldDefinitionProxy final
    : public KindProxy<RDPromptingVarFieldDefinition, IParameterFieldDefinition, ztParameterField>
{
    DECLARE_CLASS(RDPromptingVarFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_ParameterFieldName(BSTR* name) override;
    STDMETHODIMP get_Prompt(BSTR* prompt) override;
    STDMETHODIMP put_Prompt(BSTR prompt) override;
    STDMETHODIMP get_IsDefaultValueSet(VARIANT_BOOL* isSet) override;
    STDMETHODIMP get_ReportName(BSTR* name) override;
    STDMETHODIMP get_NeedsCurrentValue(VARIANT_BOOL* needs) override;
    STDMETHODIMP get_IsCurrentValueSet(VARIANT_BOOL* isSet) override;
    STDMETHODIMP get_CurrentValue(VARIANT* value) override;
    STDMETHODIMP get_DefaultValue(VARIANT* value) override;
    STDMETHODIMP SetCurrentValue(VARIANT value, VARIANT valueType) override;
    STDMETHODIMP SetDefaultValue(VARIANT value, VARIANT valueType) override;
    STDMETHODIMP get_EnableRangeLimit(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableRangeLimit(VARIANT_BOOL enable) override;
    STDMETHODIMP get_MinimumValue(VARIANT* value) override;
    STDMETHODIMP put_MinimumValue(VARIANT value) override;
    STDMETHODIMP get_MaximumValue(VARIANT* value) override;
    STDMETHODIMP put_MaximumValue(VARIANT value) override;
    STDMETHODIMP get_EditMask(BSTR* mask) override;
    STDMETHODIMP put_EditMask(BSTR mask) override;
    STDMETHODIMP get_ParameterType(ZTParameterFieldType* type) override;
    STDMETHODIMP get_DisallowEditing(VARIANT_BOOL* disallow) override;
    STDMETHODIMP put_DisallowEditing(VARIANT_BOOL disallow) override;
    STDMETHODIMP get_NumberOfDefaultValues(short* count) override;
    STDMETHODIMP GetNthDefaultValue(short index, VARIANT* value) override;
    STDMETHODIMP SetNthDefaultValue(short index, VARIANT value) override;
    STDMETHODIMP AddDefaultValue(VARIANT value) override;
    STDMETHODIMP DeleteNthDefaultValue(short index) override;
    STDMETHODIMP get_EnableNullValue(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableNullValue(VARIANT_BOOL enable) override;
    STDMETHODIMP get_EnableMultipleValues(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableMultipleValues(VARIANT_BOOL enable) override;
    STDMETHODIMP get_DiscreteOrRangeKind(ZTDiscreteOrRangeKind* kind) override;
    STDMETHODIMP put_DiscreteOrRangeKind(ZTDiscreteOrRangeKind kind) override;
    STDMETHODIMP get_PlaceInGroup(VARIANT_BOOL* place) override;
    STDMETHODIMP put_PlaceInGroup(VARIANT_BOOL place) override;
    STDMETHODIMP get_GroupNumber(short* number) override;
    STDMETHODIMP put_GroupNumber(short number) override;
    STDMETHODIMP get_EnableExclusiveGroup(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableExclusiveGroup(VARIANT_BOOL enable) override;
    STDMETHODIMP get_NumberOfCurrentValues(short* count) override;
    STDMETHODIMP get_NumberOfCurrentRanges(short* count) override;
    STDMETHODIMP GetNthCurrentValue(short index, VARIANT* value) override;
    STDMETHODIMP AddCurrentValue(VARIANT value) override;
    STDMETHODIMP GetNthCurrentRange(short index, VARIANT* start, VARIANT* end, ZTRangeInfo* rangeInfo) override;
    STDMETHODIMP AddCurrentRange(VARIANT start, VARIANT end, ZTRangeInfo rangeInfo) override;
    STDMETHODIMP ClearCurrentValueAndRange() override;
    STDMETHODIMP get_NthValueDescription(short index, BSTR* description) override;
    STDMETHODIMP put_NthValueDescription(short index, BSTR description) override;
    STDMETHODIMP get_EnableShowDescriptionOnly(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableShowDescriptionOnly(VARIANT_BOOL enable) override;
    STDMETHODIMP get_PicklistSortMethod(ZTParameterPicklistSortMethod* method) override;
    STDMETHODIMP put_PicklistSortMethod(ZTParameterPicklistSortMethod method) override;
    STDMETHODIMP get_EnableSortBasedOnDesc(VARIANT_BOOL* enable) override;
    STDMETHODIMP put_EnableSortBasedOnDesc(VARIANT_BOOL enable) override;

private:
    /// A change's body, after the checks of a change; on success the views hear `hint` and the report is marked.
    template <class Body>
    HRESULT change(ViewHint hint, bool checkBusy, Body&& body) const noexcept;
    /// Puts a value into the pick list at `index` (the count appends), in the type that `valueType` names if any.
    HRESULT setDefaultFromVariant(const VARIANT& value, const VARIANT& valueType, std::size_t index) const noexcept;
    HRESULT readLimit(bool minimum, VARIANT* value) const noexcept;
    HRESULT setLimit(const VARIANT& value, bool minimum) const noexcept;
    /// The parameter's current values in the report parameters of the main report; null where there are none. With
    /// `makeUnused`, a parameter that the report does not use yet gets an empty set there, so that a value given to it
    /// now waits for the run that uses it.
    HRESULT findCurrentValues(DSPromptingVarValue*& values, bool makeUnused = false) const;
    /// A reader's answer from the current values, which may be null.
    template <class Out, class Reader>
    HRESULT readCurrentValues(Out* result, Reader&& reader) const noexcept;
    /// Whether there is a first current value: a discrete one, or the start of a range, as the kind says.
    static bool hasFirstCurrentValue(const DSPromptingVarValue* values, DiscreteOrRangeKind kind);
    /// Puts a current value or range at `index` (the count adds one), in the type that `valueType` names if any.
    HRESULT setCurrentFromVariant(const VARIANT& value, const VARIANT& valueType, std::size_t index,
                                  const VARIANT* end = nullptr, std::uint8_t bounds = 0) const noexcept;
    HRESULT clearCurrentValues() const;
};

} // namespace zentyr
