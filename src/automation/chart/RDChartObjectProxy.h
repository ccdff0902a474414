// The automation object of a chart. It answers the members of any report object through RDReportObjectProxy, and adds
// what the chart's definition and style hold: where its data comes from, its kind, and its titles. Setting a title
// stops its being made from the data.
//
// Its setters follow the protocol of PropertySetter.h: a host's sinks are asked first, the chart's section must be in
// design, an unchanged value changes nothing, and a change enters the document's history before it is made.
#pragma once

#include "automation/objects/RDReportObjectMembers.h"
#include "model/chart/ChartLook.h"
#include "model/chart/RDChartObject.h"

namespace zentyr {

class RDChartObjectProxy final : public RDReportObjectMembers<Proxy<RDChartObject, IGraphObject, RDReportObjectProxy>>
{
    DECLARE_CLASS(RDChartObjectProxy, RDReportObjectProxy)

public:
    explicit RDChartObjectProxy(RDChartObject& chart) : RDReportObjectMembers(chart) {}

    STDMETHODIMP get_DataType(ZTGraphDataType* type) override;
    STDMETHODIMP get_GraphType(ZTGraphType* type) override;
    STDMETHODIMP put_GraphType(ZTGraphType type) override;
    STDMETHODIMP get_Title(BSTR* text) override { return getTitle(ChartTitle::title, text); }
    STDMETHODIMP put_Title(BSTR text) override { return putTitle(titleId, ChartTitle::title, text); }
    STDMETHODIMP get_SubTitle(BSTR* text) override { return getTitle(ChartTitle::subtitle, text); }
    STDMETHODIMP put_SubTitle(BSTR text) override { return putTitle(subtitleId, ChartTitle::subtitle, text); }
    STDMETHODIMP get_FootNote(BSTR* text) override { return getTitle(ChartTitle::footnote, text); }
    STDMETHODIMP put_FootNote(BSTR text) override { return putTitle(footnoteId, ChartTitle::footnote, text); }
    STDMETHODIMP get_GroupsTitle(BSTR* text) override { return getTitle(ChartTitle::group, text); }
    STDMETHODIMP put_GroupsTitle(BSTR text) override { return putTitle(groupsTitleId, ChartTitle::group, text); }
    STDMETHODIMP get_SeriesTitle(BSTR* text) override { return getTitle(ChartTitle::series, text); }
    STDMETHODIMP put_SeriesTitle(BSTR text) override { return putTitle(seriesTitleId, ChartTitle::series, text); }
    STDMETHODIMP get_XAxisTitle(BSTR* text) override { return getTitle(ChartTitle::group, text); }
    STDMETHODIMP put_XAxisTitle(BSTR text) override { return putTitle(xAxisTitleId, ChartTitle::group, text); }
    STDMETHODIMP get_YAxisTitle(BSTR* text) override { return getTitle(ChartTitle::data, text); }
    STDMETHODIMP put_YAxisTitle(BSTR text) override { return putTitle(yAxisTitleId, ChartTitle::data, text); }
    STDMETHODIMP get_Y2AxisTitle(BSTR* text) override { return getTitle(ChartTitle::series, text); }
    STDMETHODIMP put_Y2AxisTitle(BSTR text) override { return putTitle(y2AxisTitleId, ChartTitle::series, text); }

    /// The type library's value of a subtype, and the subtype of a value; null for a value of no subtype.
    static std::int32_t graphTypeOfSubtype(std::int32_t subtype);
    static std::optional<std::int32_t> subtypeOfGraphType(std::int32_t value);

private:
    enum : DISPID {
        graphTypeId = 353,
        titleId = 354,
        subtitleId = 355,
        footnoteId = 356,
        groupsTitleId = 357,
        seriesTitleId = 358,
        xAxisTitleId = 359,
        yAxisTitleId = 360,
        y2AxisTitleId = 361,
    };

    HRESULT getTitle(ChartTitle which, BSTR* text) const noexcept;
    HRESULT putTitle(DISPID member, ChartTitle which, BSTR text) const noexcept;
    /// The setter protocol around a change of the style, which the graph then follows.
    template <class IsUnchanged, class Apply>
    HRESULT changeStyle(DISPID member, IsUnchanged&& isUnchanged, Apply&& apply) const noexcept;
};

} // namespace zentyr
