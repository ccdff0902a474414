/*
 * Answers a host's reads and writes of a chart: its type, titles, axes, legend, fonts and the data
 * it charts. Reads go to the style's ChartLook or to the chart's conditions. Writes are split into
 * steps (validate, compare, apply, announce) that setProperty runs under a rule about permission,
 * the host's sinks and the history. Writes to the look mostly share changeStyle, which also brings
 * the graph up to date, while most writes to the data share changeData, which only tells the
 * views. Validation has to come first, because later steps use pointers and values that it fills
 * in.
 */
#include "automation/chart/RDChartObjectProxy.h"

#include "automation/AutomationMessages.h"
#include "automation/chart/ChartAutomationMessages.h"
#include "automation/chart/ChartDataEditing.h"
#include "automation/chart/CMFieldDefinitions.h"
#include "automation/crosstab/CMObjectSummaryFieldDefinitions.h"
#include "automation/arguments/SpecifiedGroupsArgument.h"
#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "model/chart/ChartConditions.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupOptions.h"
#include "pages/fonts/FontManager.h"
#include "support/com/CSProxy.h"
#include "support/com/ReturnValue.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/RDChartStyle.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/com/ComErrors.h"

namespace zentyr {
namespace {

/// The section must be in design before the host's sinks are asked; the change enters the history once it is made,
/// so that a change that is refused leaves the history as it was.
SetterRule ruleOf(DISPID member)
{
    // Shared by the setters that go through changeStyle; only the member's id differs between
    // them.
    return {member, EditPermission::design, EditGate::afterChecks, HistoryEntry::afterChange};
}

/// Values of the type library that stand for another subtype, and the subtypes that it shows as another value.
struct GraphTypeAlias
{
    // The number that a host passes or reads.
    std::int32_t value;
    // The number that the style's look keeps; its tens are the chart's kind.
    std::int32_t subtype;
};

// Searched by subtype, for reading: 20 goes out as 21 and 101 as 104. A subtype that is not listed
// goes out as its own number.
constexpr GraphTypeAlias shownAs[] = {{21, 20}, {22, 21}, {24, 22}, {25, 23}, {104, 101}};
// Searched by value, for writing. Several values may share one subtype, so a host can read back
// another value than it set: 23 is stored as 22, which reads as 24. Each value in shownAs must
// lead back to its own subtype here, or reading a type and setting it again would change the
// chart.
constexpr GraphTypeAlias takenAs[] = {{20, 20},   {21, 20},   {22, 21},   {23, 22},   {24, 22},  {25, 23},
                                      {71, 70},   {72, 70},   {73, 70},   {82, 80},   {91, 90},  {100, 100},
                                      {101, 100}, {102, 100}, {103, 100}, {104, 101}, {105, 101}};
/// Subtypes from here on are kinds that the type library does not offer.
constexpr std::int32_t firstUnofferedSubtype = 110;
// Lies above firstUnofferedSubtype on purpose of the round trip: a chart of subtype 120 reads as
// 1000, and setting 1000 again finds no subtype and counts as no change.
constexpr std::int32_t unknownGraphType = 1000;

} // namespace

std::int32_t RDChartObjectProxy::graphTypeOfSubtype(std::int32_t subtype)
{
    // Tested before the table, so the whole range from 110 up gives the one unknown value.
    if (subtype >= firstUnofferedSubtype)
        return unknownGraphType;
    const auto found = std::ranges::find(shownAs, subtype, &GraphTypeAlias::subtype);
    return found == std::end(shownAs) ? subtype : found->value;
}

std::optional<std::int32_t> RDChartObjectProxy::subtypeOfGraphType(std::int32_t value)
{
    // No subtype is an answer of its own here, not an error; put_GraphType decides by the chart's
    // present kind whether it is a change.
    if (value >= firstUnofferedSubtype)
        return std::nullopt;
    const auto found = std::ranges::find(takenAs, value, &GraphTypeAlias::value);
    // A value that is not listed is its own subtype, so 50 stays 50, while 72 becomes 70.
    return found == std::end(takenAs) ? value : found->subtype;
}

// The common path for changes to the look. `valid` is worked out by the caller beforehand,
// `isUnchanged` compares the style with the new value, and `apply` only has to store it, since the
// graph, the layout and the views are seen to here. A non-zero `layOut` names the parts of the
// chart to lay out again.
template <class IsUnchanged, class Apply>
HRESULT RDChartObjectProxy::changeStyle(DISPID member, IsUnchanged&& isUnchanged, Apply&& apply, bool valid,
                                        std::uint32_t layOut) const noexcept
{
    return setProperty(ruleOf(member),
                       {
                           // An out-of-range value is refused without error information.
                           .validate = [valid]() -> AutomationResult { return valid ? S_OK : E_INVALIDARG; },
                           .isUnchanged = [&] { return isUnchanged(*target()->getChartStyle()); },
                           .apply = [&]() -> AutomationResult {
                               RDChartStyle& style = *target()->getChartStyle();
                               // Kept instead of returned at once, so that the steps below also
                               // run after a refusal; an `apply` that fails must therefore have
                               // restored the look itself.
                               const AutomationResult result = apply(style);
                               // The graph draws what the style now says, which a refused change left as it was.
                               style.refreshGraph();
                               // Comes after the refresh and uses the style as it now stands. A
                               // chart without a value grid has no shape to apply.
                               if (const RDValueGridDefinitionBase* valueGrid = target()->getValueGridDefinition())
                                   style.applyValueGridShape(*valueGrid);
                               if (layOut != 0)
                                   target()->updateLayout(layOut);
                               return result;
                           },
                           .announce =
                               [&] {
                                   RDChartObject& chart = *target();
                                   // The record is a local, so the views can use it only while
                                   // updateViews runs.
                                   CSSnapshotChangeData record(chart);
                                   chart.getReportDefinition()->updateViews(ViewHint::objectContent, &record);
                               },
                       });
}

IUnknown* RDChartObjectProxy::findInterface(REFIID interfaceId)
{
    // The designing object is asked first, so it would win for an interface that the hyperlink
    // members also answer.
    if (IUnknown* found = m_designing.findInterface(interfaceId))
        return found;
    return RDHyperlinkMembers::findInterface(interfaceId);
}

HRESULT RDChartObjectProxy::get_DataType(ZTGraphDataType* type)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        if (!type)
            return E_POINTER;
        // A chart without a value grid kind is switched on as -1, which matches no case: the
        // out-parameter keeps the caller's value and the answer is S_OK.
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
    // The subtype is translated on the way out, so this can differ from the number the style
    // keeps.
    return getLook(type,
                   [](const ChartLook& look) { return static_cast<ZTGraphType>(graphTypeOfSubtype(look.subtype)); });
}

namespace {

/// What the chart shows, as the kind's rule counts it: a chart of the details or of the groups by its own conditions
/// and summaries, a chart of a cross-tab or a cube as one field over one summary.
ChartDataLayout dataLayoutOf(RDChartObject& chart)
{
    // Looks through definition, value grid and conditions in turn, and a null at one step makes
    // the later ones null too, so that a single test below is enough.
    RDAnalysisObjectDefinition* definition = chart.getAnalysisDefinition();
    RDValueGridDefinitionBase* valueGrid = definition ? definition->getValueGridDefinition() : nullptr;
    ChartConditions* conditions = valueGrid ? valueGrid->getChartConditions() : nullptr;
    // One condition over one value is the layout assumed when the grid keeps no conditions of its
    // own.
    if (!conditions)
        return {.conditions = 1, .values = 1};
    // A chart with two conditions and three summaries gives {2, 3}. The per-record flag counts
    // only for a detail chart, whatever the conditions hold for another kind.
    return {.conditions = static_cast<std::int32_t>(conditions->getConditionCount()),
            .values = static_cast<std::int32_t>(conditions->getSummaryCount()),
            .perRecord = valueGrid->getKind() == ValueGridKind::detail && conditions->getForEachRecord()};
}

} // namespace

HRESULT RDChartObjectProxy::put_GraphType(ZTGraphType value)
{
    // Empty for values from 110 up. Both steps below test it before they use it.
    const std::optional<std::int32_t> subtype = subtypeOfGraphType(value);
    return changeStyle(
        graphTypeId,
        [&](const RDChartStyle& style) {
            // A kind that the type library does not offer stays until an offered one is set.
            return subtype ? style.look().subtype == *subtype : style.look().subtype >= firstUnofferedSubtype;
        },
        [&](RDChartStyle& style) -> AutomationResult {
            // Reached when the chart now has an offered type and the host asks for one that is not
            // offered.
            if (!subtype)
                return E_NOTIMPL;
            ChartLook& look = style.look();
            // checkDataLayout reads the kind from the look, so the new one is written first and
            // the old one is kept for putting back.
            const std::int32_t oldKind = look.kind;
            const std::int32_t oldSubtype = look.subtype;
            look.subtype = *subtype;
            // The tens of the subtype are the kind: subtype 23 is of kind 2, and 101 of kind 10.
            look.kind = *subtype / 10;
            const ChartDataLayout layout = dataLayoutOf(*target());
            ChartLayoutAdvice advice;
            if (!ChartStyleRules::checkDataLayout(look, layout, advice)) {
                // Both numbers go back before returning, because changeStyle refreshes the graph
                // even after a refusal and would otherwise draw the refused kind.
                look.kind = oldKind;
                look.subtype = oldSubtype;
                return comErrorFromStringId(__uuidof(IGraphObject), ChartAutomationText::summaryCountNotAppropriate);
            }
            // Chosen only once the data fits the new kind. The template also depends on the colour
            // setting, so that is passed along with kind and subtype.
            if (ChartGraphs* graphs = ChartGraphs::of(target()->getReportDefinition()))
                graphs->chooseTemplate(style.getGraph(), look.kind, look.subtype, look.graphColor != 0);
            // The titles made from the data depend on the kind too (a bubble chart's footnote names its third
            // summary): those still made so follow it, and those that were set stay.
            if (RDChartDefinition* definition = target()->getChartDefinition())
                refreshDefaultTitles(*definition);
            return S_OK;
        });
}

HRESULT RDChartObjectProxy::getTitle(ChartTitle which, BSTR* text) const noexcept
{
    // A chart without a style reads as an empty title, where getLook would answer E_POINTER.
    return read(text, [which](RDChartObject& chart) {
        const RDChartStyle* style = chart.getChartStyle();
        return style ? style->look().title(which) : std::wstring();
    });
}

HRESULT RDChartObjectProxy::putTitle(DISPID member, ChartTitle which, BSTR text) const noexcept
{
    // COM treats a null BSTR as an empty string, so a null clears the title.
    const std::wstring given = text ? text : L"";
    // Only the text is compared. Giving a title the text that it already has counts as no change,
    // so a title made by default stays marked as such.
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().title(which) == given; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().title(which) = given;
            // From now on the text is the host's own, and the mark must go or the next refresh of
            // the default titles would replace it.
            style.look().titleByDefault[static_cast<std::size_t>(which)] = false;
            return S_OK;
        },
        // The value axis' new title is placed beside its axis again, wherever the old one had been moved.
        true, member == yAxisTitleId ? ChartLayout::axisTitle : 0);
}

// Reads one value from the look. `get` runs only after the out-parameter and the style have been
// tested, so it may use both; get_LegendPosition relies on this when it reads the caller's value.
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
    // Captures by value, and picks the limit by `maximum` just as putLimit does for writing.
    return getLook(value, [=](const ChartLook& look) {
        const AxisRange& range = look.axis(axis);
        return maximum ? range.maximum : range.minimum;
    });
}

HRESULT RDChartObjectProxy::getAxisFlag(VARIANT_BOOL* value, ValueAxis axis, bool AxisRange::* flag) const noexcept
{
    // The member pointer selects the flag, so one method serves the different flags of an axis.
    return getLook(value, [=](const ChartLook& look) { return look.axis(axis).*flag ? VARIANT_TRUE : VARIANT_FALSE; });
}

// For a number that is simply stored in the look. The caller works out `valid`, since the
// permitted values differ from member to member; an invalid one is refused and the field stays as
// it was.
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

// The same as putField, for a number that belongs to one axis.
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
    // Takes the look as const for the comparison and as writable for the change, so both steps
    // address the same limit. The `auto&` return type matters: without it the assignment in the
    // second step would go to a copy.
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
    // Any non-zero value counts as true, so a host that passes 1 instead of VARIANT_TRUE (-1) gets
    // what it means.
    const bool given = value != VARIANT_FALSE;
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().axis(axis).*flag == given; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().axis(axis).*flag = given;
            return S_OK;
        });
}

// For members of the series axis that store nothing. With `changes` set, the call still passes
// through changeStyle as a change, so graph, views and history are treated as for a real one,
// though no field is written.
HRESULT RDChartObjectProxy::touchSeriesAxis(DISPID member, bool valid, bool changes) const noexcept
{
    return changeStyle(
        member, [&](const RDChartStyle&) { return !changes; }, [](RDChartStyle&) -> AutomationResult { return S_OK; },
        valid);
}

// Works in one direction only: false counts as no change and leaves the flag alone, while true
// counts as a change even if the flag is already on.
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
    // Brought to 1 or 0 first, because the style keeps a number and VARIANT_TRUE is -1, which
    // would never equal a stored 1.
    const std::int32_t shown = value != VARIANT_FALSE ? 1 : 0;
    return changeStyle(
        showLegendId, [&](const RDChartStyle& style) { return style.look().legendShown == shown; },
        [&](RDChartStyle& style) -> AutomationResult {
            style.look().legendShown = shown;
            // The graph is told about the legend directly, besides the look that keeps the
            // setting.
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
    // The caller's pointer is captured for the fallback below; getLook has tested it for null
    // before this runs.
    return getLook(value, [value](const ChartLook& look) {
        const std::int32_t stored = look.legendPosition;
        // A place that the style does not know leaves the out-parameter as it was.
        return stored >= 0 && stored < std::ssize(legendPlaces) ? legendPlaces[stored] : *value;
    });
}

HRESULT RDChartObjectProxy::put_LegendPosition(ZTLegendPosition value)
{
    // The older values 0 (right) and 1 (bottom) are still taken; 2 and the custom place cannot be set from here.
    std::optional<std::int32_t> place;
    // Together with `place` this makes three outcomes: a place to store, a known value that
    // changes nothing, and an unknown one that is refused. So 1 stores place 2, the value 2 is
    // accepted without effect, and a number outside the cases gives E_INVALIDARG.
    bool valid = true;
    switch (static_cast<std::int32_t>(value)) {
    // The old numbers stand beside the enumerators as case labels, which compiles only as long as
    // no enumerator here has the value 0, 1 or 2.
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
            // The optional holds a place here, because an empty one has already counted as no
            // change.
            style.look().legendPosition = *place;
            return S_OK;
        },
        valid);
}

// Compares through `field` but writes through the style's own setter instead of a plain store, so
// the two arguments must belong to the same size. With a mismatched pair, the comparison would
// look at one size and the change go to another.
HRESULT RDChartObjectProxy::putPairedSize(DISPID member, std::int32_t size, bool valid, std::int32_t ChartLook::* field,
                                          void (RDChartStyle::*set)(std::int32_t)) const noexcept
{
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().*field == size; },
        [&](RDChartStyle& style) -> AutomationResult {
            (style.*set)(size);
            return S_OK;
        },
        valid);
}

HRESULT RDChartObjectProxy::put_PieSize(ZTPieSize value)
{
    const std::int32_t size = value;
    // Only these five sizes are taken, with no rounding to the nearest: 40 is refused.
    const bool valid = size == 64 || size == 48 || size == 32 || size == 16 || size == 0;
    return putPairedSize(pieSizeId, size, valid, &ChartLook::pieSize, &RDChartStyle::setPieSize);
}

HRESULT RDChartObjectProxy::put_BarSize(ZTBarSize value)
{
    // Both ends are included, so five sizes are valid.
    return putPairedSize(barSizeId, value, value >= 0 && value <= 4, &ChartLook::barSize, &RDChartStyle::setBarSize);
}

HRESULT RDChartObjectProxy::put_MarkerSize(ZTMarkerSize value)
{
    return putPairedSize(markerSizeId, value, value >= 0 && value <= 4, &ChartLook::markerSize,
                         &RDChartStyle::setMarkerSize);
}

HRESULT RDChartObjectProxy::put_MarkerShape(ZTMarkerShape value)
{
    const std::int32_t shape = value;
    // The valid shapes are not a continuous range: 4 and 5 are taken, while 2, 3, 6 and 7 are
    // refused.
    return putField(markerShapeId, shape, shape == 1 || shape == 4 || shape == 5 || shape == 8,
                    &ChartLook::markerShape);
}

HRESULT RDChartObjectProxy::put_GraphColor(ZTGraphColor value)
{
    const std::int32_t colour = value;
    return changeStyle(
        graphColorId, [&](const RDChartStyle& style) { return style.look().graphColor == colour; },
        [&](RDChartStyle& style) -> AutomationResult {
            // Kind and subtype are read from the look unchanged, so only the colouring of the
            // template differs afterwards.
            ChartLook& look = style.look();
            look.graphColor = colour;
            // The kind's template again, in colour or in black and white.
            if (ChartGraphs* graphs = ChartGraphs::of(target()->getReportDefinition()))
                graphs->chooseTemplate(style.getGraph(), look.kind, look.subtype, colour != 0);
            return S_OK;
        },
        colour == 0 || colour == 1);
}

namespace {

// First of a continuous range whose two ends both count, 40 to 47.
constexpr std::int32_t firstBorderConditionType = 40;
constexpr std::int32_t lastBorderConditionType = 47;
/// Those of the object format that a chart has: suppress, keep together, close at a page break, tool tip, hyperlink.
constexpr std::int32_t objectFormatConditionTypes[] = {60, 61, 62, 65, 67};

/// The font members' ids follow the elements' order from the title's.
constexpr DISPID firstFontId = 508;

} // namespace

bool RDChartObjectProxy::acceptsConditionType(std::int32_t type) const
{
    if (type >= firstBorderConditionType && type <= lastBorderConditionType)
        return true;
    // The list has gaps, so it is searched instead of compared as a range: 62 is accepted, while
    // 63, 64 and 66 are not.
    return std::ranges::find(objectFormatConditionTypes, type) != std::end(objectFormatConditionTypes);
}

// Tells the views that the chart's content has changed, for the setters that do not go through
// changeStyle. It neither asks the host nor enters anything in the history.
void RDChartObjectProxy::announceContent() const
{
    RDChartObject& chart = *target();
    CSSnapshotChangeData record(chart);
    chart.getReportDefinition()->updateViews(ViewHint::objectContent, &record);
}

// Fonts

HRESULT RDChartObjectProxy::getFont(ChartFont which, IFontDisp** font) const noexcept
{
    return call(font, [&]() -> HRESULT {
        RDChartObject* chart = target();
        if (!chart)
            return E_POINTER;
        const RDChartStyle* style = chart->getChartStyle();
        FontManager* fonts = chart->getReportDefinition()->getFontManager();
        if (!style || !fonts)
            return E_POINTER;
        // The style keeps only a LOGFONTW, so m_fonts gets it together with the font manager to
        // provide the font object that the host asked for.
        return m_fonts.provide(which, style->look().font(which), *fonts, font);
    });
}

HRESULT RDChartObjectProxy::putFont(ChartFont which, IUnknown* font) const noexcept
{
    // This and `given` are filled while validating and used while applying, which is why they live
    // outside the steps.
    LOGFONTW stored{};
    ComPtr<IFontDisp> given;
    // The member's id is worked out from the element: the title, element 0, has 508, and element 2
    // has 510. ChartFont's order must therefore match the order of the ids. Unlike the rule for
    // the look's setters, this one has its gate at entry.
    const SetterRule rule{firstFontId + static_cast<DISPID>(which), EditPermission::design, EditGate::atEntry,
                          HistoryEntry::afterChange};
    // Every font given is a change: fonts are not compared.
    return setProperty(rule, {
                                 .validate = [&]() -> AutomationResult {
                                     if (!font)
                                         return E_POINTER;
                                     FontManager* fonts = target()->getReportDefinition()->getFontManager();
                                     if (!fonts)
                                         return E_OUTOFMEMORY;
                                     // Everything that can be wrong with the given font object is
                                     // found out here, before the style has been touched.
                                     RETURN_IF_FAILED(ChartFonts::storedFontOf(*font, *fonts, stored));
                                     return font->QueryInterface(IID_IFontDisp, given.putVoid());
                                 },
                                 .apply = [&]() -> AutomationResult {
                                     RDChartStyle* style = target()->getChartStyle();
                                     if (!style)
                                         return E_POINTER;
                                     // The style gets the font's values and is redrawn before the
                                     // object itself is attached to the element.
                                     style->look().font(which) = stored;
                                     style->refreshGraph();
                                     return m_fonts.attach(which, given.get());
                                 },
                                 .announce = [&] { announceContent(); },
                             });
}

// Takes over the values of a font object that the chart holds after the object has been edited.
// This path bypasses setProperty, so it makes its own tests, tells the views and marks the
// document itself.
HRESULT RDChartObjectProxy::fontObjectChanged(ChartFont which) const
{
    RDChartObject* chart = target();
    IFontDisp* held = m_fonts.held(which);
    if (!chart || !held || !chart->getChartStyle())
        return E_POINTER;
    FontManager* fonts = chart->getReportDefinition()->getFontManager();
    if (!fonts)
        return E_OUTOFMEMORY;
    LOGFONTW stored{};
    // Read into a local first, so a font that cannot be converted leaves the style's font as it
    // was.
    RETURN_IF_FAILED(ChartFonts::storedFontOf(*held, *fonts, stored));
    chart->getChartStyle()->look().font(which) = stored;
    chart->getChartStyle()->refreshGraph();
    // A host's edit of a font object it holds asks nobody and enters nothing in the history.
    announceContent();
    // With no command or history entry for this change, the document has to be marked as modified
    // explicitly, or the edit would not count as unsaved work.
    if (auto* document = dynamic_cast<RDReportDocument*>(chart->getDocument()))
        document->setModified();
    return S_OK;
}

// Titles made from the data

HRESULT RDChartObjectProxy::getByDefault(ChartTitle which, VARIANT_BOOL* value) const noexcept
{
    return getLook(value, [which](const ChartLook& look) {
        return look.titleByDefault[static_cast<std::size_t>(which)] ? VARIANT_TRUE : VARIANT_FALSE;
    });
}

HRESULT RDChartObjectProxy::putByDefault(DISPID member, ChartTitle which, VARIANT_BOOL value) const noexcept
{
    // Any non-zero value means true. The flag is compared, not the text, so switching on a flag
    // that is already on does not make the title again.
    const bool byDefault = value != VARIANT_FALSE;
    const auto index = static_cast<std::size_t>(which);
    return changeStyle(
        member, [&](const RDChartStyle& style) { return style.look().titleByDefault[index] == byDefault; },
        [&](RDChartStyle& style) -> AutomationResult {
            // The mark and the text are separate: switching on sets the mark and then has the
            // title made from the data straight away, provided the chart has a definition.
            style.look().titleByDefault[index] = byDefault;
            // Switched off, the title keeps the text that it has.
            if (byDefault)
                if (RDChartDefinition* definition = target()->getChartDefinition())
                    makeDefaultTitle(*definition, which);
            return S_OK;
        });
}

// What the chart charts

template <class Made, class Interface>
HRESULT RDChartObjectProxy::answerCollection(Interface** collection, bool (*refuse)(RDChartObject&)) const noexcept
{
    return call(collection, [&]() -> AutomationResult {
        RDChartObject* chart = target();
        if (!chart)
            return E_POINTER;
        // `refuse` may be null, for a collection that suits every kind of chart. It is a plain
        // function pointer, so a lambda passed for it cannot capture anything.
        if (refuse && refuse(*chart))
            return comErrorFromStringId(__uuidof(IGraphObject), ChartAutomationText::invalidGraphDataType);
        // The collection keeps the chart's own automation object, and finds the chart again through it.
        ComPtr<IReportObject> self;
        // QueryInterface is not const while this method is, hence the cast. It gives a counted
        // reference to the chart's automation object, which `self` releases at the end.
        RETURN_IF_FAILED(
            const_cast<RDChartObjectProxy*>(this)->QueryInterface(__uuidof(IReportObject), self.putVoid()));
        const auto made = makeComObject<Made>(getDocument(), *self);
        // Querying for the interface gives the caller a reference of its own, independent of the
        // local one.
        return made->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(collection));
    });
}

HRESULT RDChartObjectProxy::get_ConditionFields(IFieldDefinitions** fields)
{
    // A chart of a cube has no condition fields.
    return answerCollection<CMFieldDefinitions>(
        fields, [](RDChartObject& chart) { return chart.getAnalysisValueGridKind() == ValueGridKind::olap; });
}

HRESULT RDChartObjectProxy::get_SummaryFields(IObjectSummaryFieldDefinitions** summaries)
{
    // No refusal is passed, so the kind of the chart is not tested and a chart of a cube gets a
    // collection too.
    return answerCollection<CMObjectSummaryFieldDefinitions>(summaries, nullptr);
}

// For changes to the conditions, not to the look: the graph is not refreshed here, but the views
// are told. The callers supply the other steps and leave out the announcement.
HRESULT RDChartObjectProxy::changeData(DISPID member, const SetterSteps& steps) const noexcept
{
    const SetterRule rule{member, EditPermission::design, EditGate::none, HistoryEntry::afterChange};
    // A copy, because the given steps are const and the announcement has to be added.
    SetterSteps withViews = steps;
    withViews.announce = [this] { announceContent(); };
    return setProperty(rule, withViews);
}

// Reads a flag that only a chart of the details has. An error from detailConditions goes back to
// the host as it is.
HRESULT RDChartObjectProxy::getDetailFlag(VARIANT_BOOL* value, bool (*flag)(const ChartConditions&)) const noexcept
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        ChartConditions* conditions = nullptr;
        RETURN_IF_FAILED(ChartDataEditing::detailConditions(chart, conditions));
        return returnValue(flag(*conditions), value);
    });
}

HRESULT RDChartObjectProxy::get_EnableForEachRecord(VARIANT_BOOL* value)
{
    return getDetailFlag(value, [](const ChartConditions& conditions) { return conditions.getForEachRecord(); });
}

HRESULT RDChartObjectProxy::put_EnableForEachRecord(VARIANT_BOOL value)
{
    const bool forEachRecord = value != VARIANT_FALSE;
    // Filled by the validate step and used by the next two without another test, so a failed
    // validation must end the call. The steps capture it by reference, since a copy made here
    // would stay null.
    ChartConditions* conditions = nullptr;
    return changeData(enableForEachRecordId,
                      {
                          .validate = [&] { return ChartDataEditing::detailConditions(*target(), conditions); },
                          .isUnchanged = [&] { return conditions->getForEachRecord() == forEachRecord; },
                          .apply = [&]() -> AutomationResult {
                              conditions->setForEachRecord(forEachRecord);
                              return S_OK;
                          },
                      });
}

HRESULT RDChartObjectProxy::get_EnableSummarizeValues(VARIANT_BOOL* value)
{
    // The same function tells put_EnableSummarizeValues whether anything would change, so reading
    // and comparing cannot disagree.
    return getDetailFlag(value, &ChartDataEditing::summarizesValues);
}

HRESULT RDChartObjectProxy::put_EnableSummarizeValues(VARIANT_BOOL value)
{
    // The stored flags have the opposite sense: true writes 0 into the flag of each summary, and
    // false writes 1.
    const bool summarize = value != VARIANT_FALSE;
    ChartConditions* conditions = nullptr;
    return changeData(enableSummarizeValuesId,
                      {
                          .validate = [&] { return ChartDataEditing::detailConditions(*target(), conditions); },
                          .isUnchanged = [&] { return ChartDataEditing::summarizesValues(*conditions) == summarize; },
                          .apply = [&]() -> AutomationResult {
                              // Without summaries the change is still one, though no flag changes.
                              for (std::size_t index = 0; index < conditions->getSummaryFlagCount(); ++index)
                                  conditions->setSummaryFlag(index, summarize ? 0 : 1);
                              return S_OK;
                          },
                      });
}

HRESULT RDChartObjectProxy::get_CrossTabObject(ICrossTabObject** crossTab)
{
    return call(crossTab, [&]() -> AutomationResult {
        RDChartObject* chart = target();
        if (!chart)
            return E_POINTER;
        // Follows the chart to its cross-tab values step by step. A chart without a definition or
        // grid, or with a grid that is not of cross-tab values, ends at the same null and answers
        // E_INVALIDARG.
        const RDAnalysisObjectDefinition* definition = chart->getAnalysisDefinition();
        const RDValueGridDefinitionBase* valueGrid = definition ? definition->getValueGridDefinition() : nullptr;
        const RDCrossTabValueGridDefinition* values = valueGrid ? valueGrid->asCrossTabValues() : nullptr;
        if (!values)
            return E_INVALIDARG;
        RDCrossTabObject* source = values->getGridObject();
        if (!source)
            return E_INVALIDARG;
        // The cross-tab's own automation object is handed out. The local pointer releases its
        // reference on return, while the query below has given the caller another.
        const ComPtr<IDispatch> proxy = source->getProxyDispatch();
        if (!proxy)
            return E_OUTOFMEMORY;
        return proxy->QueryInterface(__uuidof(ICrossTabObject), reinterpret_cast<void**>(crossTab));
    });
}

HRESULT RDChartObjectProxy::get_ConditionFieldSortOrder(INT index, ZTSortDirection* direction)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        RDGroupOptions* condition = nullptr;
        RETURN_IF_FAILED(ChartDataEditing::detailCondition(chart, index, condition));
        // Converted by number without a table, here and in the setter, so the model's directions
        // and those of the type library must have the same values.
        return returnValue(static_cast<ZTSortDirection>(condition->getSortDirection()), direction);
    });
}

HRESULT RDChartObjectProxy::put_ConditionFieldSortOrder(INT index, ZTSortDirection direction)
{
    // Set even when it is the direction already there; neither the history nor the views hear of it.
    const SetterRule rule{conditionSortOrderId, EditPermission::design, EditGate::none, HistoryEntry::none};
    // Found by the validate step from the index, so an index that detailCondition refuses never
    // reaches the change.
    RDGroupOptions* condition = nullptr;
    return setProperty(rule,
                       {
                           .validate = [&] { return ChartDataEditing::detailCondition(*target(), index, condition); },
                           .apply = [&]() -> AutomationResult {
                               condition->setSortDirection(static_cast<SortDirection>(direction));
                               return S_OK;
                           },
                       });
}

namespace {

/// A condition whose named groups a host reads or writes must be in specified order.
HRESULT specifiedCondition(RDChartObject& chart, int index, RDGroupOptions*& condition)
{
    // The condition is looked up first, so a bad index gives its own error instead of the one
    // about the order.
    RETURN_IF_FAILED(ChartDataEditing::detailCondition(chart, index, condition));
    // A host that wants to set named groups must therefore first set the condition's sort order to
    // the specified one.
    if (condition->getSortDirection() != SortDirection::specified)
        return comErrorFromStringId(__uuidof(IGraphObject), AutomationText::notSpecifiedOrder);
    return S_OK;
}

} // namespace

HRESULT RDChartObjectProxy::get_SpecifiedGroups(INT index, VARIANT* groups)
{
    return withTarget([&](RDChartObject& chart) -> AutomationResult {
        // Tested before the condition is looked up, so a null pointer answers E_POINTER even when
        // the index is bad too.
        if (!groups)
            return E_POINTER;
        RDGroupOptions* condition = nullptr;
        RETURN_IF_FAILED(specifiedCondition(chart, index, condition));
        return returnSpecifiedGroups(*condition, groups);
    });
}

HRESULT RDChartObjectProxy::put_SpecifiedGroups(INT index, VARIANT groups)
{
    // The history hears of it, and the views do not.
    const SetterRule rule{specifiedGroupsId, EditPermission::design, EditGate::none, HistoryEntry::afterChange};
    // Passed from validation to the change like in the sort order's setter, but here the order has
    // been checked as well, so takeSpecifiedGroups gets only a condition in specified order.
    RDGroupOptions* condition = nullptr;
    return setProperty(rule,
                       {
                           .validate = [&] { return specifiedCondition(*target(), index, condition); },
                           .apply = [&]() -> AutomationResult { return takeSpecifiedGroups(&groups, *condition); },
                       });
}

} // namespace zentyr
