// The settings of a graph that the drawing reads from its attributes beside the data: the fonts of its texts, the
// gridlines and value ranges of its axes, the texts of its data labels and of a pie's legend. Each reader gives
// what the drawing takes when the graph holds no such attribute.
#pragma once
#include "ChartGraph.h"
#include <string>

namespace chart {

// Attribute numbers of the settings, as the server writes them.
enum SettingAttribute : int16_t {
    kBarGapAttribute = 11,
    // The shape of a series' markers, on object kMarkerObject.
    kMarkerShapeAttribute = 60,
    // The size of the markers, 250 (small) to 1250 (large).
    kMarkerSizeAttribute = 61,
    // The lines across the plot at the first value axis' steps (major, minor), then its division method and number.
    kFirstValueAxisAttribute = 40,
    // The same for the second value axis.
    kSecondValueAxisAttribute = 41,
    kDirectionAttribute = 62, // 0 horizontal, 1 vertical
    kFirstRangeAttribute = 93,
    // A line's look: the second value 2 draws it without markers.
    kLineLookAttribute = 96,
    kSecondRangeAttribute = 94,
    kDataLabelAttribute = 113,
    kLegendShownAttribute = 116,
    kPieSizeAttribute = 200,
    kPieLabelAttribute = 205,
    // Which slice of a pie stands out from the others: 0 none, 1 the smallest, 2 the largest.
    kSliceDetachmentAttribute = 207,
    kThreeDGridAttributes = 277, // 277, 278 and 280 hold the gridlines of the three axes of a 3D chart
    kThreeDRangeAttribute = 303,
    kViewingAngleAttribute = 336,
    kPieLegendAttribute = 555,
    kFontFaceAttribute = 576,
    kFontSizeAttribute = 583,
    kFontStyleAttribute = 584,
    kLegendPlaceAttribute = 644,
    // Which of its series or groups a graph colours and names: kBySeriesLayout or kByGroupsLayout, in the first word.
    kSeriesLayoutAttribute = 549,
    // Set when the graph's series are read as its groups and its groups as its series.
    kSeriesAndGroupsSwappedAttribute = 560,
};

// The layouts of kSeriesLayoutAttribute: the series take the colours and the legend, or the groups of a single series
// stand as series of their own and take them.
constexpr int16_t kBySeriesLayout = 1, kByGroupsLayout = 2;

// Object ids of the texts whose fonts the server sets.
enum TextObject : int16_t {
    kGroupLabelsText = 272,
    kGroupTitleText = 276,
    kDataLabelsText = 296,
    kDataTitleText = 299,
    kThreeDGroupLabelsText = 512,
    kThreeDGroupTitleText = 515,
    kThreeDDataLabelsText = 531,
    kThreeDDataTitleText = 534,
    kPieGroupLabelsText = 338,
    kPieGroupTitleText = 339,
};

// The markers of lines and points are attributes of this object, one series each.
constexpr int16_t kMarkerObject = 259;

enum class MarkerShape : int16_t { Rectangle = 1, Circle = 4, Diamond = 5, Triangle = 8 };
struct Marker
{
    bool shown = true;
    MarkerShape shape = MarkerShape::Circle;
    double points = 3; // from the centre to the edge
};
// The markers of a series: a line chart's only where its look has them, a scatter chart's always.
Marker markerOf(const Graph& graph, int series, bool line);

enum class SliceDetachment { None, Smallest, Largest };
SliceDetachment sliceDetachmentOf(const Graph& graph);

// Attribute 583 holds a text's height in hundredths of a millimetre: this many make a point.
constexpr double kSizeUnitsPerPoint = 2540.0 / 72.0;

struct FontSpec
{
    std::string face = "Arial";
    double points = 8;
    bool bold = false;
    bool italic = false;
};
FontSpec fontOf(const Graph& graph, int16_t objectId, double fallbackPoints, bool fallbackBold);

struct Gridlines
{
    bool major = false;
    bool minor = false;
};
// Two-axis charts: attribute 40 or 41. 3D charts: axis 0 (groups), 1 (values) or 2 (series) of attributes 277, 278
// and 280; unset, only the value axis has lines.
Gridlines gridlinesOf(const Graph& graph, int16_t attribute, bool majorWhenUnset);
Gridlines threeDGridlinesOf(const Graph& graph, int axis);

struct AxisSetting
{
    bool manualRange = false;
    double minimum = 0, maximum = 0;
    int divisions = 0; // 0: as the scale's steps fall
};
// The first value axis (93, divisions in 40) or the second (94, divisions in 41); 3D charts read 303 and 263.
AxisSetting valueAxisOf(const Graph& graph, bool second, bool threeD);

// What a riser's data label shows: attribute 113 of its series, bit 0 its value, bit 1 its group's label.
struct LabelParts
{
    bool value = false;
    bool label = false;
    bool share = false; // pies: the slice's share of the whole in place of its value
};
LabelParts dataLabelOf(const Graph& graph, int series);
LabelParts pieLabelOf(const Graph& graph);

// The texts of a pie's legend entries: 0 the name alone, else with the share, the amount or both.
enum class PieLegend { NameOnly, Share, Amount, Both };
PieLegend pieLegendOf(const Graph& graph);

} // namespace chart
