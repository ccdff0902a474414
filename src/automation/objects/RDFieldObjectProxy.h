// The automation object of a field object. It answers the members of any report object through RDReportObjectProxy,
// and adds the field that the object shows, its value while a report runs, the object's font, colour and alignment,
// and the condition formulas of its field format.
//
// The font is handed out as an OLE font object, which the proxy keeps until another is given to it. A host that
// changes that font object changes the field object's font.
#pragma once

#include "automation/objects/ProxyFontHolder.h"
#include "automation/objects/RDTextualObjectProxy.h"
#include "formula/FLFormulaInterface.h"
#include "model/objects/field/RDFieldObject.h"

namespace zentyr {

class RDFieldObjectProxy final : public RDTextualObjectProxy<RDFieldObject, IFieldObject>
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

private:
    HRESULT valueAt(RecordPosition position, VARIANT* value) const noexcept;
    /// A host changed the font object: the field object takes its font.
    HRESULT fontObjectChanged() const;

    mutable ProxyFontHolder m_font{[this] { return fontObjectChanged(); }};
};

} // namespace zentyr
