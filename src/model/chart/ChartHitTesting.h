// What lies under a point of a drawn chart: the chart item there, the value-grid cell that the item shows, its label,
// its tooltip, and whether it can be drilled into. The hit tester lays graphs out in the chart interface's draw
// environment and selection list, or in its own, which it makes and frees; the graph, the grid and the drawing
// rectangle are the caller's, given for each question.
//
// Points are in the device units of the rectangle that the chart was drawn into. An item is addressed as the library
// addresses it: object id, series and group, -3 standing for any.
//
//     ChartHitTesting hits(charts);
//     const ChartItemQuestion question{graph, grid, range, kind};
//     std::optional<ChartCell> cell = hits.hitTestForDrillDown(question, dc, rect, point, canDrill);
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/DSChartInterface.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zentyr {

class DSGridValueBase;

/// A cell of a value grid: its row (a chart's series) and its column (a chart's group).
struct ChartCell
{
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool operator==(const ChartCell&) const = default;
};

/// What a question about a drawn chart needs to know of it.
struct ChartItemQuestion
{
    ChartGraph graph = nullptr;
    /// Null when the chart has no data.
    const DSGridValueBase* grid = nullptr;
    /// The part of the grid that the chart draws; only its first series and group count.
    ChartDataRange range;
    /// The chart style's kind code.
    std::int32_t kind = 0;
};

/// Whether a switch of the whole graph, kept in the first word of its attribute, is on.
bool isGraphSwitchOn(ChartGraph graph, std::int16_t attribute);

/// Whether the object id is one of a table's.
template <std::size_t N>
bool isOneOf(std::int16_t objectId, const std::array<std::int16_t, N>& objects)
{
    return std::ranges::find(objects, objectId) != objects.end();
}

class ChartHitTesting
{
public:
    /// The item address of "nothing there": the chart as a whole.
    static constexpr TDGItemAddress nothing{1, -3, -3};

    /// Made once the chart library is loaded (DSChartInterface::instance), as the library makes the list and the
    /// environment.
    ChartHitTesting();
    /// Lays out in the chart interface's environment and list, which it keeps.
    explicit ChartHitTesting(DSChartInterface& charts);
    ~ChartHitTesting();
    ChartHitTesting(const ChartHitTesting&) = delete;
    ChartHitTesting& operator=(const ChartHitTesting&) = delete;

    /// Lays the graph out for the rectangle of the context, as drawing it there would; false without the library or
    /// for an empty rectangle. The attributes that laying out changes are kept.
    bool dryRun(ChartGraph graph, HDC dc, const RECT& rect);
    /// Lays the graph out again for the context and rectangle of the last layout.
    bool layOut(ChartGraph graph);
    /// The item under the point of the last layout: a selection handle first, then the item drawn there.
    TDGItemAddress hitTest(POINT point) const;
    /// The grid cell that an item shows, with the graph's reversed and swapped orders undone and the drawn range's
    /// origin added. For a numeric-axis chart an item's group is a pair of groups for one of the grid's columns
    /// whose category has a value.
    ChartCell hitToCell(const ChartItemQuestion& question, TDGItemAddress item) const;
    /// The series or group label of a label-bearing item; nothing for any other item or outside the grid.
    std::optional<std::wstring> getHitLabel(const ChartItemQuestion& question, TDGItemAddress item) const;
    /// The grid's tip for the value under the point, and true; "Chart" and false anywhere else, and false with no
    /// text without a grid, for an empty rectangle or for a custom chart.
    bool getToolTip(const ChartItemQuestion& question, HDC dc, const RECT& rect, POINT point, std::wstring& text);
    /// The cell under the point when it is a value, a series or a group that `canDrill` accepts.
    std::optional<ChartCell> hitTestForDrillDown(const ChartItemQuestion& question, HDC dc, const RECT& rect,
                                                 POINT point, const std::function<bool(ChartCell)>& canDrill);

    TDGList selectionList() const { return m_selection; }
    TDGDrawEnv drawEnvironment() const { return m_environment; }

private:
    TDGList m_selection = nullptr;
    TDGDrawEnv m_environment = nullptr;
    /// Whether the list and the environment are this tester's own.
    bool m_owned = true;
};

} // namespace zentyr
