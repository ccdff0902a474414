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
HRESULT RDChartObjectProxy::changeStyle(DISPID member, IsUnchanged&& isUnchanged, Apply&& apply) const noexcept
{
    return setProperty(ruleOf(member),
                       {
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

} // namespace zentyr
