/*
 * Makes a chart's titles from the fields of its value grid and writes them into the chart's look.
 * Both public functions go through madeTitles, which picks the maker by the grid's kind and fills
 * one array indexed by ChartTitle; they differ only in which entries they copy. Nothing is kept
 * between calls, so a change of fields, kind of chart or grouping shows in the titles only after
 * another call.
 */
#include "model/chart/ChartDefaultTitles.h"

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/GroupAxis.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/strings/StringTable.h"

#include <array>
#include <optional>

namespace zentyr {
namespace {

// A missing field gives an empty text, so the makers below can pass on a lookup's result without
// testing it for null.
std::wstring nameOf(const RDFieldDefinition* field)
{
    return field ? field->getDisplayName() : std::wstring();
}

std::wstring joined(StringId pattern, const std::wstring& first, const std::wstring& second)
{
    return formatMessageText(pattern, first, second);
}

/// The texts that a chart makes from its data beside its subtitle.
struct DataTitles
{
    // A text left empty still counts as a result: refreshDefaultTitles writes it over a by-default
    // title, which clears the old text.
    std::wstring title;
    std::wstring footnote;
    std::wstring groupTitle;
    std::wstring dataTitle;
    std::wstring seriesTitle;
};

DataTitles crossTabTitles(const RDCrossTabValueGridDefinition& grid, const ChartLook& look)
{
    DataTitles titles;
    const std::wstring summary = nameOf(grid.getSummary());
    if (look.hasAxes() || look.isThreeDChart())
        titles.dataTitle = summary;
    // Without a cross-tab, or with one that has no groups, only the data title can be made; the
    // main title stays empty.
    const RDCrossTabObject* crossTab = grid.getGridObject();
    if (!crossTab)
        return titles;
    const GroupAxis& rowAxis = crossTab->getRowAxis();
    const GroupAxis& columnAxis = crossTab->getColumnAxis();
    const std::size_t rows = rowAxis.getGroupCount();
    const std::size_t columns = columnAxis.getGroupCount();
    if (rows + columns == 0)
        return titles;
    const auto row = [&](std::size_t i) { return nameOf(rowAxis.getGroupField(i)); };
    const auto column = [&](std::size_t i) { return nameOf(columnAxis.getGroupField(i)); };
    const bool multi = grid.getMultiGroupSetting();

    // The first field that the layout shows, and the second, which it joins when the cross-tab has it.
    std::wstring first;
    std::wstring second;
    bool hasSecond = false;
    std::wstring series;
    // Layouts 0 and 1 take both fields from one axis, so a second exists only from two groups on;
    // 2 and 3 take one from each axis, so one group on the other axis is enough. With one row
    // group and two column groups, layout 0 has no second field, 1 joins both column fields and 2
    // joins the row's with the first column's.
    switch (grid.getLayout()) {
    case 0: first = row(0), second = row(1), hasSecond = rows > 1, series = rows > 1 ? row(1) : L""; break;
    case 1:
        first = column(0), second = column(1), hasSecond = columns > 1, series = columns > 1 ? column(1) : L"";
        break;
    case 2:
        first = row(0), second = column(0), hasSecond = columns >= 1, series = columns >= 1 ? column(0) : L"";
        break;
    case 3: first = column(0), second = row(0), hasSecond = rows >= 1, series = rows >= 1 ? row(0) : L""; break;
    default: return titles;
    }
    const bool joins = multi && hasSecond;
    const std::wstring byGroups = joins ? joined(ChartText::joinedWithAnd, first, second) : first;
    titles.title = joined(ChartText::joinedWithSlash, summary, byGroups);
    // A 3D chart names the second field in its series title, so its group title keeps to the
    // first. For row field A and column field B in layout 2 with the multi-group setting, a flat
    // chart's group title joins A and B, while a 3D chart gets A as group title and B as series
    // title.
    titles.groupTitle = joins && !look.isThreeDChart() ? byGroups : first;
    if (look.isThreeDChart() && multi)
        titles.seriesTitle = series;
    return titles;
}

/// The texts that a chart of the report's groups or of the details makes from its conditions and summaries. A
/// summary's name names its operation ("Sum of ..."); a condition's is its field's.
DataTitles standardTitles(const RDStandardValueGridDefinition& grid, const ChartLook& look)
{
    DataTitles titles;
    const std::size_t conditions = grid.getConditionCount();
    const std::size_t summaries = grid.getSummaryCount();
    const auto condition = [&](std::size_t i) { return nameOf(grid.getConditionField(i)); };
    const auto summary = [&](std::size_t i) { return nameOf(grid.getSummaryField(i)); };
    const bool axes = look.hasAxes() || look.isThreeDChart();
    // The groups that the values are shown by: the first condition's, with the second's where there are two.
    const std::wstring byConditions =
        conditions >= 2 ? joined(ChartText::joinedWithAnd, condition(0), condition(1)) : condition(0);
    // Only the first two conditions reach the titles. As for a cross-tab, a 3D chart has the
    // second in its series title instead of joined here.
    const std::wstring groups = conditions >= 2 && !look.isThreeDChart() ? byConditions : condition(0);
    const std::wstring seriesOfTheSecond = axes && look.isThreeDChart() && conditions >= 2 ? condition(1) : L"";
    // A group chart names its first summary only and returns before the options for details below
    // are read.
    if (grid.getKind() == ValueGridKind::group) {
        titles.title = joined(ChartText::joinedWithSlash, summaries > 0 ? summary(0) : L"", byConditions);
        titles.groupTitle = groups;
        if (axes)
            titles.dataTitle = summaries > 0 ? summary(0) : L"";
        titles.seriesTitle = seriesOfTheSecond;
        return titles;
    }
    const bool perRecord = grid.getForEachRecord();
    const bool totals = grid.getSummariesAsGroups();
    const bool points = look.kind == ChartKind::scatter || look.kind == ChartKind::bubble;
    const bool named = points || look.kind == ChartKind::stock;
    // The order decides: totals win over the chart's kind, and the kind over the fields. A scatter
    // chart of totals at level 2 thus reads as sub totals. An ordinary kind with several summaries
    // matches no branch and gets no title.
    if (totals)
        titles.title = loadString(grid.getLevel() == 0 ? ChartText::showingGrandTotals : ChartText::showingSubTotals);
    else if (named)
        titles.title = loadString(look.kind == ChartKind::scatter  ? ChartText::scatterChart
                                  : look.kind == ChartKind::bubble ? ChartText::bubbleChart
                                                                   : ChartText::stockChart);
    else if (perRecord && summaries == 1)
        titles.title = joined(ChartText::joinedWithSlash, summary(0), loadString(ChartText::records));
    else if (summaries == 1)
        titles.title = joined(ChartText::joinedWithSlash, summary(0), byConditions);
    // Chosen apart from the main title, so a chart may have one without the other. Scatter and
    // bubble charts name their first summary here in place of the groups or the records.
    if (perRecord && summaries == 1)
        titles.groupTitle = points ? summary(0) : loadString(ChartText::records);
    else if (!perRecord && !totals && summaries == 1)
        titles.groupTitle = points ? summary(0) : groups;
    else if (!perRecord && !totals && points && summaries > 0)
        titles.groupTitle = summary(0);
    if (axes) {
        if (named)
            titles.dataTitle = points && !perRecord && !totals && summaries > 1 ? summary(1) : L"";
        else if (summaries == 1 && (perRecord || !totals))
            titles.dataTitle = summary(0);
        if (!perRecord && !totals && summaries == 1)
            titles.seriesTitle = seriesOfTheSecond;
    }
    // A bubble's size is its third value, which no axis names.
    constexpr std::size_t bubbleSize = 2;
    // With three summaries in a bubble chart that has axes, summary 0 is the group title, 1 the
    // data title and 2 the footnote. The name is appended directly, so any space between must come
    // with the loaded text.
    if (look.kind == ChartKind::bubble && !perRecord && !totals && summaries > bubbleSize)
        titles.footnote = loadString(ChartText::bubbleSizeBasedOn) + summary(bubbleSize);
    return titles;
}

/// "For @" and the name of the group's field, in a group's header or footer.
std::wstring subtitleFor(const RDReportDefinition* report, std::int16_t level)
{
    // Tested before the cast below, where a level of 0 or less would wrap to a huge index. Levels
    // count from 1 and the pairs from 0: level 1 is pair 0.
    if (level <= 0 || !report)
        return {};
    const RDGroupAreaPair* group = report->getGroupAreaPair(static_cast<std::size_t>(level - 1));
    const RDFieldDefinition* field = group ? group->getGroupOptions().getConditionField() : nullptr;
    return loadString(ChartText::forGroup) + L"@" + nameOf(field);
}

} // namespace

namespace {

using MadeTitles = std::array<std::wstring, chartTitleCount>;

/// Every title as the data makes it; nothing while the value grid lacks a field.
std::optional<MadeTitles> madeTitles(const RDChartDefinition& definition)
{
    const RDChartStyle* style = definition.getStyle();
    const RDValueGridDefinitionBase* valueGrid = definition.getValueGridDefinition();
    if (!style || !valueGrid || !valueGrid->isComplete())
        return std::nullopt;
    const ChartLook& look = style->look();
    MadeTitles made;
    const auto at = [&](ChartTitle which) -> std::wstring& { return made[static_cast<std::size_t>(which)]; };
    // Set for every kind of grid, since it depends on the chart's placement and not on its data.
    at(ChartTitle::subtitle) = subtitleFor(definition.getReportDefinition(), valueGrid->getLevel());
    const auto take = [&](const DataTitles& titles) {
        at(ChartTitle::title) = titles.title;
        at(ChartTitle::footnote) = titles.footnote;
        at(ChartTitle::group) = titles.groupTitle;
        at(ChartTitle::data) = titles.dataTitle;
        at(ChartTitle::series) = titles.seriesTitle;
    };
    // The kind alone vouches for the unchecked cast and the dereference below, so a grid must
    // report the kind that matches its class. An OLAP chart gets a title and the subtitle; its
    // other texts stay empty.
    switch (valueGrid->getKind()) {
    case ValueGridKind::crossTab: take(crossTabTitles(*valueGrid->asCrossTabValues(), look)); break;
    case ValueGridKind::olap: at(ChartTitle::title) = loadString(ChartText::olapChart); break;
    case ValueGridKind::detail:
    case ValueGridKind::group:
        take(standardTitles(static_cast<const RDStandardValueGridDefinition&>(*valueGrid), look));
        break;
    }
    return made;
}

} // namespace

void refreshDefaultTitles(RDChartDefinition& definition)
{
    const std::optional<MadeTitles> made = madeTitles(definition);
    if (!made)
        return;
    // The style needs no test here, because madeTitles gives nothing without one.
    ChartLook& look = definition.getStyle()->look();
    for (std::size_t index = 0; index < chartTitleCount; ++index)
        if (look.titleByDefault[index])
            look.titles[index] = (*made)[index];
}

// An empty text is written as well, but when madeTitles gives nothing the present title stays.
void makeDefaultTitle(RDChartDefinition& definition, ChartTitle which)
{
    if (const std::optional<MadeTitles> made = madeTitles(definition))
        definition.getStyle()->look().title(which) = (*made)[static_cast<std::size_t>(which)];
}

} // namespace zentyr
