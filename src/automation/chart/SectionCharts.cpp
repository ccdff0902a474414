/*
 * Builds a chart in memory, gives it data, a style and titles, and only then hands it to the
 * section through SectionPlacement. The data type picks the value grid, and a cross-tab chart
 * needs the cross-tab that the host passes. The order matters: the style needs its graph before a
 * template is chosen, and the titles need the chart's area pair. Value grid, style and chart sit
 * in unique pointers until they are handed on, so an early return frees them.
 */
#include "automation/chart/SectionCharts.h"

#include "model/areas/RDSection.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"

namespace zentyr {
namespace {

/// The cross-tab that a host gave, as its automation object; null for anything else.
RDCrossTabObject* crossTabOf(const VARIANT& given)
{
    // Script hosts often pass a variable by reference, as a variant that points to another; one
    // such level is followed.
    const VARIANT* value = &given;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    IUnknown* object = nullptr;
    if (value->vt == VT_DISPATCH)
        object = value->pdispVal;
    else if (value->vt == VT_UNKNOWN)
        object = value->punkVal;
    return object ? getProxiedObject<RDCrossTabObject>(object) : nullptr;
}

} // namespace

AutomationResult SectionCharts::addChart(ZTGraphDataType dataType, LONG left, LONG top, const VARIANT& crossTab,
                                         IGraphObject** object)
{
    RDSection& section = m_placement.section();
    const AreaPairKind area = section.getAreaPairKind();
    if (area != AreaPairKind::report && area != AreaPairKind::group)
        return E_INVALIDARG;
    RDReportDefinition* report = section.getReportDefinition();

    std::unique_ptr<RDValueGridDefinitionBase> valueGrid;
    switch (dataType) {
    case ztGroupGraph: valueGrid = std::make_unique<RDGroupValueGridDefinition>(report); break;
    case ztDetailGraph: valueGrid = std::make_unique<RDDetailValueGridDefinition>(report); break;
    case ztCrossTabGraph:
        // Anything but a cross-tab's automation object leaves the switch through the error below;
        // the other two types do not look at this argument.
        if (RDCrossTabObject* source = crossTabOf(crossTab)) {
            valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(report, source, 0, 0, false);
            break;
        }
        return E_INVALIDARG;
    default: return E_INVALIDARG;
    }

    auto style = std::make_unique<RDChartStyle>(report);
    // Tested here because the template is chosen through the same object further down, without
    // another test.
    if (!ChartGraphs::of(report))
        return E_OUTOFMEMORY;
    if (const Status status = style->createGraph(); failed(status))
        return status;
    style->look().kind = ChartKind::bar;
    style->look().subtype = 0;
    ChartGraphs::of(report)->chooseTemplate(style->getGraph(), ChartKind::bar, 0, false);
    auto* definition = new RDChartDefinition(report, std::move(valueGrid), style.release());
    auto chart = std::make_unique<RDChartObject>(section, definition);
    chart->setSize(newChartSize);
    // A place that gives no rectangle ends the call before placeAndAnswer, and the chart is freed
    // by its unique pointer.
    const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, newChartSize);
    if (!rect)
        return E_INVALIDARG;
    // Its titles are made from the cross-tab's fields and the group of the section.
    chart->setAreaPair(section.getAreaPair());
    refreshDefaultTitles(*definition);
    // The look that a new style starts with, its fonts and legend among them, reaches the template's graph.
    RDChartStyle& look = *definition->getStyle();
    look.refreshGraph();
    if (const RDValueGridDefinitionBase* shape = chart->getValueGridDefinition())
        look.applyValueGridShape(*shape);
    return m_placement.placeAndAnswer(std::move(chart), *rect, object);
}

} // namespace zentyr
