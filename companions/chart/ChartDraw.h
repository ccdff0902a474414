// Lays out a graph in a rectangle and draws it with cairo; the same pass records what was drawn where.
#pragma once
#include "ChartGraph.h"
#include "framework/MetafileTexts.h"
#include <cairo/cairo.h>
#include <string>
#include <vector>

namespace chart {

// What the chart draws: the family, from the graph type (major, minor) of attribute 585.
enum class Family {
    Bars,
    Lines,
    Areas,
    Pie,
    Doughnut,
    Scatter,
    Bubble,
    Radar,
    Stock,
    Riser3D,
    Surface3D,
    Gantt,
    Gauge,
    Funnel
};
enum class Stacking { None, Stacked, Percent };

struct ChartType
{
    Family family = Family::Bars;
    Stacking stacking = Stacking::None;
    bool horizontal = false;
    // Bars, lines and areas whose groups come in pairs, a place on a numeric (or a date) axis and a value.
    bool numericAxis = false;
    bool dateAxis = false;
    // Several pies or rings, each as large as its series' sum is against the largest.
    bool proportional = false;
    // Upright bars with a depth: a top and a side behind each front (attribute 21).
    bool threeDLook = false;
    // The shape of a 3D chart's risers; a surface's look: plain, with sides down to the floor, or with its cells'
    // mesh drawn over it.
    enum class Riser { Box, Pyramid, Octagon, CutCorner } riser = Riser::Box;
    enum class Surface { Plain, WithSides, Honeycomb } surface = Surface::Plain;
};
ChartType chartTypeOf(const Graph& graph);

// Axis steps that a reader takes in at a glance: 1, 2, 2.5 or 5 times a power of ten.
struct Scale
{
    double minimum = 0, maximum = 1, step = 1;
};
Scale niceScale(double low, double high, bool fromZero);

// The categories of an advanced number format; 0 and 1 are general numbers.
enum FormatCategory : int16_t { kNumberCategory = 2, kPercentCategory = 4, kCurrencyCategory = 6, kDateCategory = 7 };
// A date category shows a day number, days since 30 December 1899, in its pattern (MM/dd/yyyy when it has none).
std::string formatNumber(double value, const TDGAdvFormat& format);
TDGAdvFormat numberFormatOf(const Graph& graph, int16_t attribute);

// While `texts` is set on `cr`, the chart's texts go there, in device units, instead of being drawn with cairo; null
// ends it.
void collectTextsInto(cairo_t* cr, std::vector<zentyr::MetafileText>* texts);

// Draws `graph` into `box` (device units) on `cr`, or only lays it out when `cr` is null. `nodes` receives an entry
// for each item, topmost last. Texts take their sizes in points at the device's `pixelsPerInch`.
void drawGraph(cairo_t* cr, const Graph& graph, const RECT& box, std::vector<TDGDetNode>& nodes,
               double pixelsPerInch = 96);

} // namespace chart
