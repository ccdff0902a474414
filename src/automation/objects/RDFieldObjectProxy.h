// The automation object of a field object. It answers the members of any report object through RDReportObjectProxy,
// and adds the field that the object shows, its value while a report runs, the object's font, colour and alignment,
// the options of its field format (FieldFormatProperties.h) and their condition formulas.
//
// The font is handed out as an OLE font object, which the proxy keeps until another is given to it. A host that
// changes that font object changes the field object's font.
#pragma once

#include "support/com/EnumArgument.h"
#include "automation/objects/FieldFormatProperties.h"
#include "automation/objects/ProxyFontHolder.h"
#include "automation/objects/RDTextualObjectProxy.h"
#include "interfaces/DesignerLayout.h"
#include "formats/ConditionFormulaTypes.h"
#include "formula/FLFormulaInterface.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

class RDFieldObjectProxy final : public RDTextualObjectProxy<RDFieldObject, IFieldObject, IDFieldObject>
{
    DECLARE_CLASS(RDFieldObjectProxy, RDReportObjectProxy)

public:
    explicit RDFieldObjectProxy(RDFieldObject& object);

    STDMETHODIMP get_EnableTightHorizontal(VARIANT_BOOL* tight) override
    {
        return RDReportObjectProxy::get_EnableTightHorizontal(tight);
    }
    STDMETHODIMP put_EnableTightHorizontal(VARIANT_BOOL tight) override
    {
        return RDReportObjectProxy::put_EnableTightHorizontal(tight);
    }
    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override;

    STDMETHODIMP get_TextColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_TextColor(OLE_COLOR colour) override;
    STDMETHODIMP get_Font(IFontDisp** font) override;
    STDMETHODIMP putref_Font(IFontDisp* font) override;
    STDMETHODIMP get_Field(IDispatch** field) override;
    STDMETHODIMP get_HorAlignment(ZTAlignment* alignment) override;
    STDMETHODIMP put_HorAlignment(ZTAlignment alignment) override;
    STDMETHODIMP get_Value(VARIANT* value) override { return valueAt(RecordPosition::current, value); }
    STDMETHODIMP get_PreviousValue(VARIANT* value) override { return valueAt(RecordPosition::previous, value); }
    STDMETHODIMP get_NextValue(VARIANT* value) override { return valueAt(RecordPosition::next, value); }
    STDMETHODIMP SetUnboundFieldSource(BSTR formulaText) override;

    /// The font object that a designer gave the object's font is the one this proxy listens to from now on.
    HRESULT keepFontObject(IDispatch& font) override { return m_font.attach(font); }

#define ZENTYR_FORMAT_MEMBERS(Name, Type, member)                                                                      \
    STDMETHODIMP get_##Name(Type* value) override { return getFormatProperty(member, value); }                         \
    STDMETHODIMP put_##Name(Type value) override { return putFormatProperty(member, value); }
    ZENTYR_FIELD_FORMAT_PROPERTIES(ZENTYR_FORMAT_MEMBERS)
#undef ZENTYR_FORMAT_MEMBERS

    STDMETHODIMP get_UseSystemDefaults(VARIANT_BOOL* use) override;
    STDMETHODIMP put_UseSystemDefaults(VARIANT_BOOL use) override;
    STDMETHODIMP get_DateWindowsDefaultType(ZTDateWindowsDefaultType* type) override;
    STDMETHODIMP put_DateWindowsDefaultType(ZTDateWindowsDefaultType type) override;
    STDMETHODIMP get_LineSpacing(double* spacing) override;
    STDMETHODIMP get_LineSpacingType(ZTLineSpacingType* type) override;
    STDMETHODIMP SetLineSpacing(double spacing, ZTLineSpacingType type) override;

    // IDFieldObject

    STDMETHODIMP canBeSummarized(BOOL* can) override;
    STDMETHODIMP canBeSubtotalled(BOOL* can) override;
    STDMETHODIMP canBeGrandTotalled(BOOL* can) override;
    STDMETHODIMP getFieldFormattedName(BSTR* name) override;
    STDMETHODIMP isSummaryField(BOOL* is) override;
    STDMETHODIMP editSummaryField() override;
    STDMETHODIMP canHighlight(BOOL* can) override;
    STDMETHODIMP changeHighlight() override;
    STDMETHODIMP isFieldObjectInCrossTab(BOOL* is) override;
    STDMETHODIMP getFieldObjectInCrossTabParent(ICrossTabObject** parent) override;

private:
    /// A designer's question about the field: asked with the id of the designer interface.
    HRESULT askDesigner(BOOL* answer, const std::function<bool(const RDFieldObject&)>& question) const noexcept;

    // The format properties. Flags go out as VARIANT_BOOL, which is a short, as are the 16-bit options.
    HRESULT getFormatProperty(DISPID member, short* value) const noexcept;
    HRESULT getFormatProperty(DISPID member, LONG* value) const noexcept;
    HRESULT getFormatProperty(DISPID member, BSTR* value) const noexcept;
    template <class Choice>
        requires std::is_enum_v<Choice>
    HRESULT getFormatProperty(DISPID member, Choice* value) const noexcept
    {
        static_assert(sizeof(Choice) == sizeof(LONG));
        return getFormatProperty(member, reinterpret_cast<LONG*>(value));
    }
    HRESULT putFormatProperty(DISPID member, OptionValue value) const noexcept;
    HRESULT putFormatProperty(DISPID member, short value) const noexcept
    {
        return putFormatProperty(member, OptionValue{.number = double(value)});
    }
    HRESULT putFormatProperty(DISPID member, LONG value) const noexcept
    {
        return putFormatProperty(member, OptionValue{.number = double(value)});
    }
    HRESULT putFormatProperty(DISPID member, BSTR value) const noexcept
    {
        return putFormatProperty(member, OptionValue{.text = value ? std::wstring_view(value) : std::wstring_view()});
    }
    template <class Choice>
        requires std::is_enum_v<Choice>
    HRESULT putFormatProperty(DISPID member, Choice value) const noexcept
    {
        return putFormatProperty(member, OptionValue{.number = double(enumArgument(value))});
    }
    /// Gives the object the changed copy of its field format, once the change is in the history. A customised format
    /// no longer follows the regional settings.
    AutomationResult applyFieldFormat(RDFieldFormat& format, bool customised) const;

    HRESULT valueAt(RecordPosition position, VARIANT* value) const noexcept;
    /// A host changed the font object: the field object takes its font.
    HRESULT fontObjectChanged() const;

    mutable ProxyFontHolder m_font{[this] { return fontObjectChanged(); }};
};

} // namespace zentyr
