/*
 * Looks up a chart kind by its code in a constant table, whose rows each point to an array of
 * subtype descriptions that lives as long as the program.
 */
#include "ui/chart-expert/ChartTypeTable.h"

#include "ui/chart-expert/ChartExpertMessages.h"

#include <array>

namespace zentyr::ui {
namespace {

using namespace ChartTypeText;

// In these arrays the place is part of the code: pie3D, at place 1 of kind 3, describes subtype
// 31. An entry put in the middle would shift the descriptions after it. None is longer than
// mostChartSubtypes.
constexpr StringId bars[] = {barSideBySide, barStacked, barPercent, barSideBySide3D, barStacked3D, barPercent3D};
constexpr StringId lines[] = {lineSimple,  lineStacked,        linePercent,
                              lineMarkers, lineStackedMarkers, linePercentMarkers};
constexpr StringId areas[] = {areaStacked, areaPercent, areaStacked3D, areaPercent3D};
constexpr StringId pies[] = {pieSingle, pie3D, pieMultiple, pieProportional};
constexpr StringId doughnuts[] = {doughnutSingle, doughnutMultiple, doughnutProportional};
constexpr StringId risers[] = {riserBars, riserPyramids, riserOctagons, riserCutCorners};
constexpr StringId surfaces[] = {surfaceSmooth, surfaceSides, surfaceHoneycomb};
constexpr StringId scatters[] = {scatterPoints};
constexpr StringId radars[] = {radarLines, radarStacked};
constexpr StringId bubbles[] = {bubblePoints};
constexpr StringId stocks[] = {stockHighLow, stockOpenClose};
constexpr StringId numericAxes[] = {numericBars, numericLines, numericAreas, dateBars, dateLines, dateAreas};
constexpr StringId gauges[] = {gaugeDial};
constexpr StringId gantts[] = {ganttBars};
constexpr StringId funnels[] = {funnelStages};

// The row number is the kind's code, so rows cannot be sorted or left out.
constexpr std::array<OfferedChartKind, offeredChartKinds> kinds{{
    {bar, bars},
    {line, lines},
    {area, areas},
    {pie, pies},
    {doughnut, doughnuts},
    {threeDRiser, risers},
    {threeDSurface, surfaces},
    {scatter, scatters},
    {radar, radars},
    {bubble, bubbles},
    {stock, stocks},
    {numericAxis, numericAxes},
    {gauge, gauges},
    {gantt, gantts},
    {funnel, funnels},
}};

} // namespace

const OfferedChartKind* offeredChartKind(std::int32_t kind)
{
    // The range is tested before the cast, which would turn -1 into a huge index.
    return kind >= 0 && kind < offeredChartKinds ? &kinds[static_cast<std::size_t>(kind)] : nullptr;
}

} // namespace zentyr::ui
