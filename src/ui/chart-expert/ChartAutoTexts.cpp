/*
 * Makes the wording of a chart's six automatic titles from the Data page's choice and the chart's
 * look, keeping no state between calls. makeAutoText picks the title asked for; the small
 * predicates decide whether that title may exist, and the builders then choose between a fixed
 * string, a field name and a formatted pair. An empty result means that no title can be made.
 */
#include "ui/chart-expert/ChartAutoTexts.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartMessages.h"
#include "support/strings/StringTable.h"
#include "ui/chart-expert/ChartKinds.h"

namespace zentyr::ui {
namespace {

using namespace ChartText;

// Codes of advancedMode; its 0, on change of, needs no name here, being what remains when neither
// matches.
constexpr int allRecords = 2, eachRecord = 1;

bool isPointChart(std::int32_t kind)
{
    return kind == ChartKind::scatter || kind == ChartKind::bubble;
}

std::wstring nameAt(const std::vector<std::wstring>& names, std::size_t at)
{
    // shownValueCount and the lists of names are separate fields, so a count does not vouch for an
    // index; one past the end gives an empty name.
    return at < names.size() ? names[at] : std::wstring();
}

/// What the main title and the axis titles need: one value or a chart that places its points by the values.
bool showsOneValueOrPoints(const ChartTextData& data, const ChartLook& look)
{
    return data.shownValueCount == 1 || isPointChart(look.kind) || look.kind == ChartKind::stock;
}

std::wstring title(const ChartTextData& data, const ChartLook& look)
{
    if (!(showsOneValueOrPoints(data, look) || data.advancedMode == allRecords) || !data.okEnabled)
        return {};
    // Tested before the layout and the kind, so the all-records title wins for a stock or bubble
    // chart too.
    if (data.advancedMode == allRecords)
        return loadString(data.placementLevel != 0 ? showingSubTotals : showingGrandTotals);
    if (data.layout == ValueGridKind::olap)
        return loadString(olapChart);
    switch (look.kind) {
    case ChartKind::scatter: return loadString(scatterChart);
    case ChartKind::bubble: return loadString(bubbleChart);
    case ChartKind::stock: return loadString(stockChart);
    default: break;
    }
    const std::wstring value = data.shownValueCount != 0 ? data.valueTitle : std::wstring();
    std::wstring group = nameAt(data.onChangeOf, 0);
    // Two fields of which one has no name give no group, and so no title, rather than half a pair.
    if (data.onChangeOf.size() == 2)
        group = data.onChangeOf[0].empty() || data.onChangeOf[1].empty()
                    ? std::wstring()
                    : formatMessageText(joinedWithAnd, data.onChangeOf[0], data.onChangeOf[1]);
    if (data.advancedMode == eachRecord)
        group = loadString(records);
    if (value.empty() || group.empty())
        return {};
    return formatMessageText(joinedWithSlash, value, group);
}

/// The condition of the axis titles: one value or points, of data that is not a cube's nor every record's at once.
bool axisTitlesShown(const ChartTextData& data, const ChartLook& look)
{
    // A stock chart of three values passes showsOneValueOrPoints but fails here: it gets a main
    // title and no group or data title.
    return (data.shownValueCount == 1 || isPointChart(look.kind)) && data.layout != ValueGridKind::olap &&
           data.advancedMode != allRecords && data.okEnabled;
}

std::wstring groupTitle(const ChartTextData& data, const ChartLook& look)
{
    if (!axisTitlesShown(data, look))
        return {};
    if (isPointChart(look.kind))
        return data.valueTitle;
    if (data.onChangeOf.empty())
        return loadString(records);
    // Without a series axis both fields share this axis and its title. The empty list has to be
    // dealt with first, since element 0 is read below.
    if (data.onChangeOf.size() == 2 && !hasSeriesAxis(look))
        return formatMessageText(joinedWithAnd, data.onChangeOf[0], data.onChangeOf[1]);
    return data.onChangeOf[0];
}

std::wstring dataTitle(const ChartTextData& data, const ChartLook& look)
{
    if (!axisTitlesShown(data, look))
        return {};
    // With the values Price, Units and Margin, a bubble chart's data title is Units, and its
    // footnote names Margin.
    if (isPointChart(look.kind))
        return data.shownValueCount >= 2 ? nameAt(data.shownValues, 1) : std::wstring();
    return data.valueTitle;
}

std::wstring seriesTitle(const ChartTextData& data, const ChartLook& look)
{
    if (!hasSeriesAxis(look))
        return {};
    if (look.isThreeDChart())
        return data.onChangeOf.size() == 2 ? data.onChangeOf[1] : std::wstring();
    // Unlike axisTitlesShown, this lets a stock chart through with any number of values.
    const bool shown = (data.shownValueCount == 1 || isPointChart(look.kind) || look.kind == ChartKind::stock) &&
                       data.layout != ValueGridKind::olap && data.advancedMode != allRecords && data.okEnabled;
    return shown ? data.valueTitle : std::wstring();
}

} // namespace

std::wstring makeAutoText(ChartTitle which, const ChartTextData& data, const ChartLook& look)
{
    switch (which) {
    case ChartTitle::title: return title(data, look);
    case ChartTitle::subtitle:
        if ((showsOneValueOrPoints(data, look) || data.advancedMode == allRecords) && data.okEnabled &&
            data.placementLevel != 0 && !data.placementGroupField.empty())
            return loadString(forGroup) + data.placementGroupField;
        return {};
    case ChartTitle::footnote:
        if (look.kind == ChartKind::bubble && data.shownValueCount > 2)
            return loadString(bubbleSizeBasedOn) + nameAt(data.shownValues, 2);
        return {};
    case ChartTitle::group: return groupTitle(data, look);
    case ChartTitle::data: return dataTitle(data, look);
    case ChartTitle::series: return seriesTitle(data, look);
    }
    return {};
}

} // namespace zentyr::ui
