// The automation object of a report object, and the base of those of its kinds. Its setters follow the protocol of
// PropertySetter.h: a host's property sinks are asked first, and the object's section says whether it may change. While
// the section's Format event runs, positions, borders and formats change for that formatting only.
#pragma once

#include "automation/proxies/EditableProxy.h"
#include "designer/interfaces/DesignerReportObject.h"
#include "interfaces/DesignerLayout.h"
#include "interfaces/ZentyrReports.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/CSPictureCropping.h"

namespace zentyr {

class RDAdornmentType;
class RDGraphicObject;
class RDFieldDefinition;
class RDFontColour;
class RDFormatOptionsBase;
class RDReportObjectFormat;
enum class ConditionFormulaType : std::int32_t;

class RDReportObjectProxy : public EditableProxy<RDReportObject, IReportObject, CSProxy, ICategorizeProperties>
{
    DECLARE_CLASS(RDReportObjectProxy, CSProxy)

public:
    explicit RDReportObjectProxy(RDReportObject& object);

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_Kind(ZTObjectKind* kind) override;
    STDMETHODIMP get_Left(LONG* left) override;
    STDMETHODIMP put_Left(LONG left) override;
    STDMETHODIMP get_Top(LONG* top) override;
    STDMETHODIMP put_Top(LONG top) override;
    STDMETHODIMP get_Width(LONG* width) override;
    STDMETHODIMP put_Width(LONG width) override;
    STDMETHODIMP get_Height(LONG* height) override;
    STDMETHODIMP put_Height(LONG height) override;
    STDMETHODIMP get_LeftLineStyle(ZTLineStyle* style) override;
    STDMETHODIMP put_LeftLineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_RightLineStyle(ZTLineStyle* style) override;
    STDMETHODIMP put_RightLineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_TopLineStyle(ZTLineStyle* style) override;
    STDMETHODIMP put_TopLineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_BottomLineStyle(ZTLineStyle* style) override;
    STDMETHODIMP put_BottomLineStyle(ZTLineStyle style) override;
    STDMETHODIMP get_EnableTightHorizontal(VARIANT_BOOL* tight) override;
    STDMETHODIMP put_EnableTightHorizontal(VARIANT_BOOL tight) override;
    STDMETHODIMP get_HasDropShadow(VARIANT_BOOL* shadow) override;
    STDMETHODIMP put_HasDropShadow(VARIANT_BOOL shadow) override;
    STDMETHODIMP get_BackColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_BackColor(OLE_COLOR colour) override;
    STDMETHODIMP get_BorderColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_BorderColor(OLE_COLOR colour) override;
    STDMETHODIMP get_Parent(ISection** section) override;
    STDMETHODIMP get_Suppress(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_CloseAtPageBreak(VARIANT_BOOL* close) override;
    STDMETHODIMP put_CloseAtPageBreak(VARIANT_BOOL close) override;
    STDMETHODIMP get_KeepTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_KeepTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override;
    STDMETHODIMP get_CssClass(BSTR* cssClass) override;
    STDMETHODIMP put_CssClass(BSTR cssClass) override;
    STDMETHODIMP get_HyperlinkType(ZTHyperlinkType* type) override;
    STDMETHODIMP put_HyperlinkType(ZTHyperlinkType type) override;
    STDMETHODIMP get_HyperlinkText(BSTR* text) override;
    STDMETHODIMP put_HyperlinkText(BSTR text) override;

    STDMETHODIMP MapPropertyToCategory(DISPID member, LONG* category) override;
    STDMETHODIMP GetCategoryName(LONG category, LCID locale, BSTR* name) override;

    /// A condition formula's id as a host gives it: a number, or the name of one; DISP_E_TYPEMISMATCH for anything
    /// else. Whether the kind of object has the formula is the caller's to check.
    static HRESULT readConditionTypeArgument(const VARIANT& given, std::int32_t& type);

protected:
    EditState editState() const override;
    /// IDReportObject's, then the object's own.
    IUnknown* findInterface(REFIID interfaceId) override;
    /// Whether the kind's ConditionFormula takes a formula of that type, one that the base knows; all do but OLE
    /// objects.
    virtual bool acceptsConditionType(std::int32_t /*type*/) const { return true; }

    // Cropping and scaling of pictures (ReportObjectCropping.cpp). Only pictures have them: E_NOINTERFACE for others.

    HRESULT getCropping(std::int32_t CSPictureCropping::* side, LONG* value) const noexcept;
    HRESULT putCropping(DISPID member, std::int32_t CSPictureCropping::* side, LONG value) const noexcept;
    /// As a multiple of the natural size: 1 is 100 %.
    HRESULT getScaling(std::int32_t CSPictureCropping::* axis, double* value) const noexcept;
    HRESULT putScaling(DISPID member, std::int32_t CSPictureCropping::* axis, double value) const noexcept;
    /// E_NOINTERFACE when the object is no picture.
    HRESULT readPicture(const std::function<void(const RDGraphicObject&)>& read) const noexcept;

    // Members that the interfaces of several kinds of object share, under their dispatch ids there.

    HRESULT getCanGrow(VARIANT_BOOL* canGrow) const noexcept;
    HRESULT putCanGrow(VARIANT_BOOL canGrow) const noexcept;
    /// 0, 1 and 2 for 0, 90 and 270 degrees; another stored angle leaves the answer as it was.
    HRESULT getTextRotationAngle(ZTRotationAngle* angle) const noexcept;
    HRESULT putTextRotationAngle(ZTRotationAngle angle) const noexcept;
    /// The object's font and colour: recorded and announced unless the section is being formatted.
    HRESULT applyFontColour(DISPID member, const RDFontColour& fontColour) const noexcept;

    /// The border path: the changed copy goes to the object, which moves off the section's edges if the border
    /// would pass them, and the section grows to hold it.
    HRESULT putBorder(DISPID member, const std::function<bool(const RDAdornmentType&)>& isUnchanged,
                      const std::function<void(RDAdornmentType&)>& change, bool checksPermissionFirst = true,
                      const std::function<AutomationResult()>& validate = {}) const noexcept;
    /// The object-format path.
    HRESULT putObjectFormat(DISPID member, const std::function<bool(const RDReportObjectFormat&)>& isUnchanged,
                            const std::function<void(RDReportObjectFormat&)>& change,
                            const std::function<AutomationResult()>& validate = {}) const noexcept;
    /// The last steps of the object-format path, for a member that has asked the host's sinks and checked its value
    /// itself: the section is asked whether the object may change, and the change is recorded and announced.
    HRESULT applyObjectFormat(DISPID member, const RDReportObjectFormat& format) const noexcept;
    /// Gives the copy's condition formula of that type the text, read in the host's syntax, and compiles it as the
    /// object's, showing `field` where a formula names the object's own field. A text that does not compile is the
    /// compiler's error under the proxy's interface, and a formula that took the text in place gets its old one back.
    HRESULT setCompiledCondition(RDFormatOptionsBase& copy, ConditionFormulaType type, const std::wstring& text,
                                 RDFieldDefinition* field = nullptr) const;
    /// Left, Top, Width and Height: the rectangle that the value gives, from the object's own; none is E_INVALIDARG.
    HRESULT putRect(DISPID member, const std::function<AutomationResult()>& validate,
                    const std::function<std::optional<TwipsRect>(const RDReportObject&)>& rect) const noexcept;

private:
    DesignerReportObject m_designer{static_cast<IReportObject&>(*this), *this};
};

} // namespace zentyr
