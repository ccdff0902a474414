// The automation object of a cross-tab. It answers the members of any report object through RDReportObjectProxy (its
// width and height follow from the groups and summaries, so a host cannot set them), and adds the collections of the
// cross-tab's row groups, column groups and summaries, and the options of its style.
//
// Its setters follow the protocol of PropertySetter.h: a host's sinks are asked first, the cross-tab's section must be
// in design, an unchanged value changes nothing, and a change enters the document's history before it is made.
//
// Hosts see it as the dispatch interface ICrossTabObject, under which it raises its errors; the server's own code
// calls its members through ICrossTabObjectMembers, the interface that the dispatch interface is made of.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "model/crosstab/RDCrossTabObject.h"

namespace zentyr {

class RDCrossTabObjectProxy final
    : public RDHyperlinkMembers<RDSelfSizedObjectMembers<
          Proxy<RDCrossTabObject, ICrossTabObjectMembers, RDReportObjectProxy, IDCrossTabObject>>>
{
    DECLARE_CLASS(RDCrossTabObjectProxy, RDReportObjectProxy)

public:
    explicit RDCrossTabObjectProxy(RDCrossTabObject& crossTab) : RDHyperlinkMembers(crossTab) {}

    const IID& getDispatchIID() const override { return __uuidof(ICrossTabObject); }
    /// Errors are told for the dispatch interface alone.
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID interfaceId) override
    {
        return interfaceId == __uuidof(ICrossTabObject) ? S_OK : S_FALSE;
    }

    STDMETHODIMP get_ConditionFormula(VARIANT formulaType, BSTR* text) override
    {
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    }
    STDMETHODIMP put_ConditionFormula(VARIANT formulaType, BSTR text) override
    {
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    }

    STDMETHODIMP get_SummaryFields(IObjectSummaryFieldDefinitions** summaries) override;
    STDMETHODIMP get_RowGroups(ICrossTabGroups** groups) override;
    STDMETHODIMP get_ColumnGroups(ICrossTabGroups** groups) override;
    STDMETHODIMP get_EnableShowGrid(VARIANT_BOOL* show) override;
    STDMETHODIMP put_EnableShowGrid(VARIANT_BOOL show) override;
    STDMETHODIMP get_EnableShowCellMargins(VARIANT_BOOL* show) override;
    STDMETHODIMP put_EnableShowCellMargins(VARIANT_BOOL show) override;
    STDMETHODIMP get_EnableSuppressEmptyRows(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressEmptyRows(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableSuppressEmptyColumns(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressEmptyColumns(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableKeepColumnsTogether(VARIANT_BOOL* keep) override;
    STDMETHODIMP put_EnableKeepColumnsTogether(VARIANT_BOOL keep) override;
    STDMETHODIMP get_EnableSuppressRowGrandTotals(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressRowGrandTotals(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_EnableSuppressColumnGrandTotals(VARIANT_BOOL* suppress) override;
    STDMETHODIMP put_EnableSuppressColumnGrandTotals(VARIANT_BOOL suppress) override;
    STDMETHODIMP get_RowGrandTotalColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_RowGrandTotalColor(OLE_COLOR colour) override;
    STDMETHODIMP get_ColumnGrandTotalColor(OLE_COLOR* colour) override;
    STDMETHODIMP put_ColumnGrandTotalColor(OLE_COLOR colour) override;
    STDMETHODIMP get_EnableRepeatRowLabels(VARIANT_BOOL* repeat) override;
    STDMETHODIMP put_EnableRepeatRowLabels(VARIANT_BOOL repeat) override;

    // IDCrossTabObject
    STDMETHODIMP getCursorHitInfo(LONG xOffset, LONG yOffset, IReportObject** object,
                                  ZTGridObjectCursorHitType* hit) override;
    /// A cross-tab's groups rank no top N of their own: always false.
    STDMETHODIMP canDoTopN(BOOL* can) override;

protected:
    /// The dispatch interface is the members' interface under another id.
    IUnknown* findInterface(REFIID interfaceId) override
    {
        if (interfaceId == __uuidof(ICrossTabObject))
            return static_cast<ICrossTabObjectMembers*>(this);
        return RDHyperlinkMembers::findInterface(interfaceId);
    }
    /// The border's eight and, of the object format's, suppression, closing at a page break, the tool tip and the
    /// hyperlink: a cross-tab lays itself out, so keeping together, alignment, growing and the style class are its own.
    bool acceptsConditionType(std::int32_t type) const override;

private:
    /// One of the style's options, or another value of the cross-tab, behind the setter protocol.
    template <class Value>
    HRESULT putValue(DISPID member, Value value, Value (*get)(const RDCrossTabObject&),
                     void (*set)(RDCrossTabObject&, Value)) const noexcept;
    HRESULT groups(bool rows, ICrossTabGroups** groups) const noexcept;
};

} // namespace zentyr
