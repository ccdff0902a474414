#include "automation/chart/RDChartObjectProxy.h"

#include "automation/chart/ChartAutomationMessages.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/RDChartStyle.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/com/ComErrors.h"

namespace zentyr {
namespace {

/// The host's sinks first; then the section must be in design; the change enters the history before it is made.
SetterRule ruleOf(DISPID member)
{
    return {member, EditPermission::design, EditGate::atEntry, HistoryEntry::beforeChange};
}

/// Values of the type library that stand for another subtype, and the subtypes that it shows as another value.
struct GraphTypeAlias
{
    std::int32_t value;
    std::int32_t subtype;
};

constexpr GraphTypeAlias shownAs[] = {{21, 20}, {22, 21}, {24, 22}, {25, 23}, {104, 101}};
constexpr GraphTypeAlias takenAs[] = {{20, 20},   {21, 20},   {22, 21},   {23, 22},   {24, 22},  {25, 23},
                                      {71, 70},   {72, 70},   {73, 70},   {82, 80},   {91, 90},  {100, 100},
                                      {101, 100}, {102, 100}, {103, 100}, {104, 101}, {105, 101}};
/// Subtypes from here on are kinds that the type library does not offer.
constexpr std::int32_t firstUnofferedSubtype = 110;
constexpr std::int32_t unknownGraphType = 1000;

} // namespace

std::int32_t RDChartObjectProxy::graphTypeOfSubtype(std::int32_t subtype)
{
    if (subtype >= firstUnofferedSubtype)
        return unknownGraphType;
    const auto found = std::ranges::find(shownAs, subtype, &GraphTypeAlias::subtype);
    return found == std::end(shownAs) ? subtype : found->value;
}

std::optional<std::int32_t> RDChartObjectProxy::subtypeOfGraphType(std::int32_t value)
{
    if (value >= firstUnofferedSubtype)
        return std::nullopt;
    const auto found = std::ranges::find(takenAs, value, &GraphTypeAlias::value);
    return found == std::end(takenAs) ? value : found->subtype;
}

template <class IsUnchanged, class Apply>
HRESULT RDChartObjectProxy::changeStyle(DISPID member, IsUnchanged&& isUnchanged, Apply&& apply,
                                        bool valid) const noexcept
{
    return setProperty(ruleOf(member),
                       {
                           // An out-of-range value is refused without error information.
                           .validate = [valid]() -> AutomationResult { return valid ? S_OK : E_INVALIDARG; },
                           .isUnchanged = [&] { return isUnchanged(*target()->getChartStyle()); },
                           .apply = [&]() -> AutomationResult { return apply(*target()->getChartStyle()); },
                           .announce =
                               [&] {
                                   RDChartObject& chart = *target();
                                   CSSnapshotChangeData record(chart);
                                   chart.getReportDefinition()->updateViews(ViewHint::objectContent, &record);
                               },
                       });
}

HRESULT RDChartObjectProxy::get_DataType(ZTGraphDataType* type)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        if (!type)
            return E_POINTER;
        switch (chart.getAnalysisValueGridKind().value_or(static_cast<ValueGridKind>(-1))) {
        case ValueGridKind::detail: *type = ztDetailGraph; break;
        case ValueGridKind::group: *type = ztGroupGraph; break;
        case ValueGridKind::crossTab: *type = ztCrossTabGraph; break;
        case ValueGridKind::olap: *type = ztOlapGraph; break;
        }
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::get_GraphType(ZTGraphType* type)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        if (!type)
            return E_POINTER;
        const RDChartStyle* style = chart.getChartStyle();
        if (!style)
            return E_POINTER;
        *type = static_cast<ZTGraphType>(graphTypeOfSubtype(style->look().subtype));
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::put_GraphType(ZTGraphType value)
{
    const std::optional<std::int32_t> subtype = subtypeOfGraphType(value);
    return changeStyle(
        graphTypeId,
        [&](const RDChartStyle& style) {
            // A kind that the type library does not offer stays until an offered one is set.
            return subtype ? style.look().subtype == *subtype : style.look().subtype >= firstUnofferedSubtype;
        },
        [&](RDChartStyle& style) -> AutomationResult {
            if (!subtype)
                return E_NOTIMPL;
            ChartLook& look = style.look();
            const std::int32_t oldKind = look.kind;
            const std::int32_t oldSubtype = look.subtype;
            look.subtype = *subtype;
            look.kind = *subtype / 10;
            // A cross-tab's chart shows one field over one summary.
            ChartDataLayout layout{.conditions = 1, .values = 1};
            ChartLayoutAdvice advice;
            if (!ChartStyleRules::checkDataLayout(look, layout, advice)) {
                look.kind = oldKind;
                look.subtype = oldSubtype;
                return comErrorFromStringId(__uuidof(IGraphObject), ChartAutomationText::summaryCountNotAppropriate);
            }
            if (ChartGraphs* graphs = ChartGraphs::of(target()->getReportDefinition()))
                graphs->chooseTemplate(style.getGraph(), look.kind, look.subtype, look.graphColor != 0);
            return S_OK;
        });
}

HRESULT RDChartObjectProxy::getTitle(ChartTitle which, BSTR* text) const noexcept
{
    return read(text, [which](RDChartObject& chart) {
        const RDChartStyle* style = chart.getChartStyle();
        return style ? style->look().title(which) : std::wstring();
    });
}

HRESULT RDChartObjectProxy::putTitle(DISPID member, ChartTitle which, BSTR text) const noexcept
{
    const std::wstring given = text ? text : L"";
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().title(which) == given; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().title(which) = given;
            style.look().titleByDefault[static_cast<std::size_t>(which)] = false;
            return S_OK;
        });
}

template <class Out, class Get>
HRESULT RDChartObjectProxy::getLook(Out* value, Get&& get) const noexcept
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        if (!value)
            return E_POINTER;
        const RDChartStyle* style = chart.getChartStyle();
        if (!style)
            return E_POINTER;
        *value = get(style->look());
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::getLimit(ValueAxis axis, bool maximum, double* value) const noexcept
{
    return getLook(value, [=](const ChartLook& look) {
        const AxisRange& range = look.axis(axis);
        return maximum ? range.maximum : range.minimum;
    });
}

HRESULT RDChartObjectProxy::getAxisFlag(VARIANT_BOOL* value, ValueAxis axis, bool AxisRange::* flag) const noexcept
{
    return getLook(value, [=](const ChartLook& look) { return look.axis(axis).*flag ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT RDChartObjectProxy::putField(DISPID member, std::int32_t value, bool valid,
                                     std::int32_t ChartLook::* field) const noexcept
{
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().*field == value; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().*field = value;
            return S_OK;
        },
        valid);
}

HRESULT RDChartObjectProxy::putAxis(DISPID member, ValueAxis axis, std::int32_t AxisRange::* field, std::int32_t value,
                                    bool valid) const noexcept
{
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().axis(axis).*field == value; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().axis(axis).*field = value;
            return S_OK;
        },
        valid);
}

HRESULT RDChartObjectProxy::putLimit(DISPID member, ValueAxis axis, bool maximum, double value) const noexcept
{
    const auto limit = [=](auto& look) -> auto& {
        auto& range = look.axis(axis);
        return maximum ? range.maximum : range.minimum;
    };
    // Exactly the stored double, or a change; the other limit and the auto-range flag are left alone.
    return changeStyle(
        member, [&](const RDChartStyle& style) { return limit(style.look()) == value; },
        [&](RDChartStyle& style) -> AutomationResult {
            limit(style.look()) = value;
            return S_OK;
        });
}

HRESULT RDChartObjectProxy::putAxisFlag(DISPID member, ValueAxis axis, bool AxisRange::* flag,
                                        VARIANT_BOOL value) const noexcept
{
    const bool given = value != VARIANT_FALSE;
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().axis(axis).*flag == given; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().axis(axis).*flag = given;
            return S_OK;
        });
}

HRESULT RDChartObjectProxy::touchSeriesAxis(DISPID member, bool valid, bool changes) const noexcept
{
    return changeStyle(
        member, [&](const RDChartStyle&) { return !changes; }, [](RDChartStyle&) -> AutomationResult { return S_OK; },
        valid);
}

HRESULT RDChartObjectProxy::switchOnSeriesFlag(DISPID member, bool AxisRange::* flag, VARIANT_BOOL value) const noexcept
{
    const bool on = value != VARIANT_FALSE;
    return changeStyle(
        member, [&](const RDChartStyle&) { return !on; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().axis(ValueAxis::series).*flag = true;
            return S_OK;
        });
}

HRESULT RDChartObjectProxy::get_EnableShowLegend(VARIANT_BOOL* value)
{
    return getLook(value, [](const ChartLook& look) { return look.legendShown != 0 ? VARIANT_TRUE : VARIANT_FALSE; });
}

HRESULT RDChartObjectProxy::put_EnableShowLegend(VARIANT_BOOL value)
{
    const std::int32_t shown = value != VARIANT_FALSE ? 1 : 0;
    return changeStyle(
        showLegendId, [&](const RDChartStyle& style) { return style.look().legendShown == shown; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().legendShown = shown;
            if (ChartGraphs* graphs = ChartGraphs::of(target()->getReportDefinition()))
                graphs->showLegend(style.getGraph(), shown);
            return S_OK;
        });
}

namespace {

/// The legend's places as the style keeps them (0 right, 1 left, 2 bottom, 3 custom) and as the type library names
/// them.
constexpr ZTLegendPosition legendPlaces[] = {ztPlaceRight, ztPlaceLeft, ztPlaceBottom, ztPlaceCustom};

} // namespace

HRESULT RDChartObjectProxy::get_LegendPosition(ZTLegendPosition* value)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        if (!value)
            return E_POINTER;
        const RDChartStyle* style = chart.getChartStyle();
        if (!style)
            return E_POINTER;
        const std::int32_t stored = style->look().legendPosition;
        // A place that the style does not know leaves the out-parameter as it was.
        if (stored >= 0 && stored < std::ssize(legendPlaces))
            *value = legendPlaces[stored];
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::put_LegendPosition(ZTLegendPosition value)
{
    // The older values 0 (right) and 1 (bottom) are still taken; 2 and the custom place cannot be set from here.
    std::optional<std::int32_t> place;
    bool valid = true;
    switch (static_cast<std::int32_t>(value)) {
    case 0:
    case ztPlaceRight: place = 0; break;
    case ztPlaceLeft: place = 1; break;
    case 1:
    case ztPlaceBottom: place = 2; break;
    case 2:
    case ztPlaceCustom: break;
    default: valid = false; break;
    }
    return changeStyle(
        legendPositionId, [&](const RDChartStyle& style) { return !place || style.look().legendPosition == *place; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().legendPosition = *place;
            return S_OK;
        },
        valid);
}

HRESULT RDChartObjectProxy::put_PieSize(ZTPieSize value)
{
    const std::int32_t size = value;
    const bool valid = size == 64 || size == 48 || size == 32 || size == 16 || size == 0;
    return changeStyle(
        pieSizeId, [&](const RDChartStyle& style) { return style.look().pieSize == size; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.setPieSize(size);
            return S_OK;
        },
        valid);
}

HRESULT RDChartObjectProxy::put_BarSize(ZTBarSize value)
{
    const std::int32_t size = value;
    return changeStyle(
        barSizeId, [&](const RDChartStyle& style) { return style.look().barSize == size; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.setBarSize(size);
            return S_OK;
        },
        size >= 0 && size <= 4);
}

HRESULT RDChartObjectProxy::put_MarkerSize(ZTMarkerSize value)
{
    const std::int32_t size = value;
    return changeStyle(
        markerSizeId, [&](const RDChartStyle& style) { return style.look().markerSize == size; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.setMarkerSize(size);
            return S_OK;
        },
        size >= 0 && size <= 4);
}

HRESULT RDChartObjectProxy::put_MarkerShape(ZTMarkerShape value)
{
    const std::int32_t shape = value;
    return putField(markerShapeId, shape, shape == 1 || shape == 4 || shape == 5 || shape == 8,
                    &ChartLook::markerShape);
}

HRESULT RDChartObjectProxy::put_GraphColor(ZTGraphColor value)
{
    const std::int32_t colour = value;
    return changeStyle(
        graphColorId, [&](const RDChartStyle& style) { return style.look().graphColor == colour; },
        [&](RDChartStyle& style) -> AutomationResult {
            ChartLook& look = style.look();
            look.graphColor = colour;
            // The kind's template again, in colour or in black and white.
            if (ChartGraphs* graphs = ChartGraphs::of(target()->getReportDefinition()))
                graphs->chooseTemplate(style.getGraph(), look.kind, look.subtype, colour != 0);
            return S_OK;
        },
        colour == 0 || colour == 1);
}

} // namespace zentyr
