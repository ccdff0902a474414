// The automation object of a section: its height, its options and condition formulas, its objects. Its setters
// follow the protocol of PropertySetter.h; those of options change only the run-time copy while the section's Format
// event runs. A host that connects to its ISectionEvent point hears that event.
#pragma once

#include "automation/proxies/EditableProxy.h"
#include "designer/interfaces/DesignerSection.h"
#include "interfaces/DesignerLayout.h"
#include "interfaces/ZentyrReports.h"
#include "model/areas/RDSection.h"

namespace zentyr {

class RDReportDocument;

class RDSectionProxy final : public EditableProxy<RDSection, ISection, CSProxy, ICategorizeProperties>
{
    DECLARE_CLASS(RDSectionProxy, CSProxy)

public:
    explicit RDSectionProxy(RDSection& section);

    /// The section's state as its setters see it.
    static EditState editStateOf(const RDSection& section);

    /// The section that a host names: its automation object, its position in the report from 1, its name, or its
    /// code ("GH2b"). E_INVALIDARG for another object, DISP_E_BADINDEX for no section, DISP_E_TYPEMISMATCH for a value
    /// of another type.
    static HRESULT resolveSectionVariant(const RDReportDefinition& report, const VARIANT& given, RDSection*& section);

    /// Runs the Format event: the section is formatting while the sinks are told, and locked afterwards. True when a
    /// sink was told, which may have changed the section or its objects for this formatting.
    bool fireFormatEvent(IDispatch* formattingInfo);
    /// Whether a host listens to the section's Format event.
    bool hasFormatHandlers() const { return m_formatSinks.hasSinks(); }

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP put_Name(BSTR name) override;
    STDMETHODIMP get_Height(LONG* height) override;
    STDMETHODIMP put_Height(LONG height) override;
    STDMETHODIMP get_ReportObjects(IReportObjects** objects) override;
    STDMETHODIMP get_Width(LONG* width) override;
    STDMETHODIMP get_BackColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_BackColor(OLE_COLOR colour) override;
    STDMETHODIMP get_Suppress(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_Suppress(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_Parent(IArea** area) override;
    STDMETHODIMP get_Number(short* number) override;
    STDMETHODIMP get_NewPageBefore(VARIANT_BOOL* newPage) override;
    STDMETHODIMP put_NewPageBefore(VARIANT_BOOL newPage) override;
    STDMETHODIMP get_NewPageAfter(VARIANT_BOOL* newPage) override;
    STDMETHODIMP put_NewPageAfter(VARIANT_BOOL newPage) override;
    STDMETHODIMP get_KeepTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_KeepTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_ResetPageNumberAfter(VARIANT_BOOL* reset) override;
    STDMETHODIMP put_ResetPageNumberAfter(VARIANT_BOOL reset) override;
    STDMETHODIMP get_PrintAtBottomOfPage(VARIANT_BOOL* atBottom) override;
    STDMETHODIMP put_PrintAtBottomOfPage(VARIANT_BOOL atBottom) override;
    STDMETHODIMP get_UnderlaySection(VARIANT_BOOL* underlay) override;
    STDMETHODIMP put_UnderlaySection(VARIANT_BOOL underlay) override;
    STDMETHODIMP get_SuppressIfBlank(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_SuppressIfBlank(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_MinimumHeight(LONG* height) override;
    STDMETHODIMP AddFieldObject(VARIANT field, LONG left, LONG top, IFieldObject** object) override;
    STDMETHODIMP AddTextObject(BSTR pText, LONG left, LONG top, VARIANT formatText, ITextObject** object) override;
    STDMETHODIMP AddBlobFieldObject(VARIANT field, LONG left, LONG top, IBlobFieldObject** object) override;
    STDMETHODIMP AddSpecialVarFieldObject(ZTSpecialVarType specialVarType, LONG left, LONG top,
                                          IFieldObject** object) override;
    STDMETHODIMP AddSubreportObject(BSTR pSubreportName, LONG left, LONG top, ISubreportObject** object) override;
    STDMETHODIMP ImportSubreport(BSTR subreportFileName, LONG left, LONG top, ISubreportObject** object) override;
    STDMETHODIMP DeleteObject(VARIANT reportObject) override;
    STDMETHODIMP AddLineObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT pEndSection,
                               ILineObject** object) override;
    STDMETHODIMP AddBoxObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT pEndSection,
                              IBoxObject** object) override;
    STDMETHODIMP AddCrossTabObject(LONG left, LONG top, ICrossTabObject** object) override;
    STDMETHODIMP AddPictureObject(BSTR pImageFilePath, LONG left, LONG top, IZTOleObject** object) override;
    STDMETHODIMP AddGraphObject(ZTGraphDataType graphDataType, LONG left, LONG top, VARIANT pCrossTabObject,
                                IGraphObject** object) override;
    STDMETHODIMP AddSummaryFieldObject(VARIANT field, ZTSummaryType summaryType, LONG left, LONG top,
                                       VARIANT secondSummaryFieldOrFactor, IFieldObject** object) override;
    STDMETHODIMP AddUnboundFieldObject(ZTFieldValueType valueType, LONG left, LONG top, IFieldObject** object) override;
    STDMETHODIMP get_ConditionFormula(VARIANT formulaName, BSTR* text) override;
    STDMETHODIMP put_ConditionFormula(VARIANT formulaName, BSTR text) override;
    STDMETHODIMP get_CssClass(BSTR* cssClass) override;
    STDMETHODIMP put_CssClass(BSTR cssClass) override;

    STDMETHODIMP MapPropertyToCategory(DISPID member, LONG* category) override;
    STDMETHODIMP GetCategoryName(LONG category, LCID locale, BSTR* name) override;

private:
    /// The Format event's sinks: those without ISectionEvent are called through their IDispatch.
    class FormatEventPoint final : public ConnectionPoint
    {
    public:
        explicit FormatEventPoint(CSCOMObject& owner);

    private:
        ComPtr<IUnknown> querySinkInterface(IUnknown& sink) override;
        void onAdvise(bool connected) override;
    };

    EditState editState() const override { return editStateOf(*target()); }
    /// Runs a member of the family of an object kind (SectionFields, SectionTexts, ...), over the section, once the
    /// section is found to take objects.
    template <class Family, class Out, class Add>
    HRESULT addTo(Out** object, Add&& add) const noexcept;
    RDReportDocument* document() const;

    HRESULT putOption(DISPID member, bool value) const noexcept;
    /// Puts the options into the section, and tells the views with the record's value.
    void announceOptions(bool isSuppress) const;

    /// IDSection's, then the section's own.
    IUnknown* findInterface(REFIID interfaceId) override;

    FormatEventPoint m_formatSinks{*this};
    DesignerSection m_designer{static_cast<ISection&>(*this), *this};
};

} // namespace zentyr
