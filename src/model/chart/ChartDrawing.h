// Laying a graph out and drawing it into a device context, for the designer, the viewer, printing and pictures for
// export. The library changes some of a graph's settings while it lays the graph out for a rectangle (its series
// layout and the switch that goes with it, its pie legend's layout, its legend's rectangle): each operation here puts
// them back as it ends, so that drawing a chart at another size, on another device, leaves its stored graph as it
// was. The graph and the draw environment are the caller's (the chart interface's, kept for its life), but for a
// picture for export, which is drawn in a draw environment of its own, made and freed around it.
//
//     ChartDrawing::draw(charts.drawEnvironment(), graph, dc, rect, ChartDrawing::layoutContextOf(report));
//
// Rectangles are in the device units of the context.
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartGraphs.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

namespace zentyr {

class RDReportDefinition;

/// The settings of a graph that laying it out may change, as they were when it was made; `restore` puts back those
/// that the operation keeps.
class KeptLayout
{
public:
    /// What an operation puts back of what it kept.
    enum class Rule {
        /// A drawing: the legend's rectangle when its size changed, the pie legend's layout when it changed, the series
        /// layout and its switch when either changed.
        drawing,
        /// A layout without drawing: the legend's rectangle when its size changed, the series layout and its switch.
        dryRun,
        /// The series layout and its switch when either changed.
        seriesLayout,
    };

    explicit KeptLayout(ChartGraph graph);
    /// Puts back what the rule keeps; true when the series layout and its switch were as kept.
    bool restore(Rule rule) const;

private:
    ChartGraph m_graph;
    std::array<TDGAttrValue, 4> m_kept{};
};

class ChartDrawing
{
public:
    /// The context that a chart of the report is laid out on before it is drawn: its printer's, when the report has
    /// a printer that gives one, so that a chart on the screen falls as it will print; else null, for the drawing's
    /// own context.
    static HDC layoutContextOf(const RDReportDefinition* report);

    /// Lays the legend out on `layoutDc` (on `dc` when it is null), then draws the graph on `dc` as on a screen or a
    /// printer. Nothing for a rectangle empty either way; false when the library cannot draw.
    static bool draw(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc);
    /// The same as a picture that is kept (the library's printing port), for export, in a draw environment of its
    /// own.
    static bool drawInto(ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc);
    /// Lays the graph out for the rectangle without drawing it, with its legend first when asked.
    static bool dryRun(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect, bool recalcLegend);
    /// Puts the titles and the legend back where the layout places them, the legend by its side.
    static bool placeDefaultElements(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect);
    /// Places the value axis' title again for the rectangle, as `dataTitle` reads: for charts with axes (two-axis
    /// and 3D charts, as the graph's type says); nothing for pies.
    static bool fixUpAxisTitleLocation(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect,
                                       const std::wstring& dataTitle);
    /// Places again, for the rectangle, the elements that a change of the chart's kind moves.
    static bool placeChangedElements(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect);

private:
    static bool drawWithPort(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc,
                             std::int16_t port, KeptLayout::Rule rule);
};

} // namespace zentyr
