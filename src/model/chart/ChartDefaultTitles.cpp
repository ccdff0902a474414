#include "model/chart/ChartDefaultTitles.h"

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/GroupAxis.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/strings/StringTable.h"

#include <array>
#include <optional>

namespace zentyr {
namespace {

std::wstring nameOf(const RDFieldDefinition* field)
{
    return field ? field->getDisplayName() : std::wstring();
}

std::wstring joined(StringId pattern, const std::wstring& first, const std::wstring& second)
{
    return formatMessageText(pattern, first, second);
}

/// The texts that a chart of a cross-tab makes, by the groups that its layout takes.
struct CrossTabTitles
{
    std::wstring title;
    std::wstring groupTitle;
    std::wstring dataTitle;
    std::wstring seriesTitle;
};

CrossTabTitles crossTabTitles(const RDCrossTabValueGridDefinition& grid, const ChartLook& look)
{
    CrossTabTitles titles;
    const std::wstring summary = nameOf(grid.getSummary());
    if (look.hasAxes() || look.isThreeD())
        titles.dataTitle = summary;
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
    titles.groupTitle = joins && !look.isThreeD() ? byGroups : first;
    if (look.isThreeD() && multi)
        titles.seriesTitle = series;
    return titles;
}

/// "For @" and the name of the group's field, in a group's header or footer.
std::wstring subtitleFor(const RDReportDefinition* report, std::int16_t level)
{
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
    at(ChartTitle::subtitle) = subtitleFor(definition.getReportDefinition(), valueGrid->getLevel());
    switch (valueGrid->getKind()) {
    case ValueGridKind::crossTab: {
        const CrossTabTitles titles =
            crossTabTitles(static_cast<const RDCrossTabValueGridDefinition&>(*valueGrid), look);
        at(ChartTitle::title) = titles.title;
        at(ChartTitle::group) = titles.groupTitle;
        at(ChartTitle::data) = titles.dataTitle;
        at(ChartTitle::series) = titles.seriesTitle;
        break;
    }
    case ValueGridKind::olap: at(ChartTitle::title) = loadString(ChartText::olapChart); break;
    case ValueGridKind::detail:
    case ValueGridKind::group:
        // Their value grids are not built yet, and so no chart of theirs exists.
        return std::nullopt;
    }
    return made;
}

} // namespace

void refreshDefaultTitles(RDChartDefinition& definition)
{
    const std::optional<MadeTitles> made = madeTitles(definition);
    if (!made)
        return;
    ChartLook& look = definition.getStyle()->look();
    for (std::size_t index = 0; index < chartTitleCount; ++index)
        if (look.titleByDefault[index])
            look.titles[index] = (*made)[index];
}

void makeDefaultTitle(RDChartDefinition& definition, ChartTitle which)
{
    if (const std::optional<MadeTitles> made = madeTitles(definition))
        definition.getStyle()->look().title(which) = (*made)[static_cast<std::size_t>(which)];
}

} // namespace zentyr
