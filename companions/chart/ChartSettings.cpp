/*
 * Turns the raw attribute values of a graph into the small structs that the drawing works with.
 * Each reader asks the Graph for one attribute or a few by number, object, series and group, picks
 * words or bits out of the answer and falls back to a default where the graph holds none. The
 * readers share no state and leave the graph unchanged, so they can be called in any order.
 */
#include "ChartSettings.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace chart {

namespace {

// Stands in for a series or group id, and for the object id where a setting belongs to the whole
// graph.
constexpr int16_t kAny = -3;
constexpr int16_t kThreeDDivisionAttribute = 263;
// The label bits of attributes 113 and 205.
constexpr int16_t kShowsValue = 1, kShowsLabel = 2, kShowsSize = 16, kShowsShare = 32;

std::string utf8Of(const wchar_t* text, size_t capacity)
{
    // The text may fill its array with no ending null, so the scan stops at the capacity too.
    size_t length = 0;
    while (length < capacity && text[length])
        ++length;
    if (length == 0)
        return {};
    // The first call only measures: one wide character can take several bytes, as é takes two, so
    // the string is sized before the second call fills it.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

// Each property falls back on its own: a graph that holds only a style keeps the fallback size and
// FontSpec's face. A stored style replaces both flags, so fallbackBold counts only where there is
// none.
FontSpec fontOf(const Graph& graph, int16_t objectId, double fallbackPoints, bool fallbackBold)
{
    FontSpec font;
    font.points = fallbackPoints;
    font.bold = fallbackBold;
    TDGAttrValue v;
    if (graph.get(kFontFaceAttribute, objectId, kAny, kAny, v)) {
        TDGFontFaceRecord record;
        std::memcpy(&record, v.bytes, sizeof record);
        if (std::string face = utf8Of(record.face, std::size(record.face)); !face.empty())
            font.face = face;
    }
    // Zero counts as unset and the sign is dropped: 353 or -353 over 35.28 gives about 10 points.
    if (graph.get(kFontSizeAttribute, objectId, kAny, kAny, v) && v.l[0] != 0)
        font.points = std::abs(v.l[0]) / kSizeUnitsPerPoint;
    if (graph.get(kFontStyleAttribute, objectId, kAny, kAny, v)) {
        font.bold = (v.s[0] & TDGFontBold) != 0;
        font.italic = (v.s[0] & TDGFontItalic) != 0;
    }
    return font;
}

Gridlines gridlinesOf(const Graph& graph, int16_t attribute, bool majorWhenUnset)
{
    TDGAttrValue v;
    if (!graph.get(attribute, kAny, kAny, kAny, v))
        return {majorWhenUnset, false};
    return {v.s[0] != 0, v.s[1] != 0};
}

Gridlines threeDGridlinesOf(const Graph& graph, int axis)
{
    // Each of the three attributes (the floor and the two walls) holds a switch for each axis.
    static constexpr int16_t attributes[] = {277, 278, 280};
    // Three stored zeros mean no lines, while no attribute at all means lines for axis 1, so
    // presence is tracked apart from the switches. An axis outside 0 to 2 reads nothing and gets
    // no lines.
    bool any = false, on = false;
    for (int16_t attribute : attributes) {
        TDGAttrValue v;
        if (axis >= 0 && axis <= 2 && graph.get(attribute, kAny, kAny, kAny, v)) {
            any = true;
            on = on || v.s[axis] != 0;
        }
    }
    return {any ? on : axis == 1, false};
}

AxisSetting valueAxisOf(const Graph& graph, bool second, bool threeD)
{
    AxisSetting axis;
    TDGAttrValue v;
    const int16_t range = threeD ? kThreeDRangeAttribute : second ? kSecondRangeAttribute : kFirstRangeAttribute;
    if (graph.get(range, kAny, kAny, kAny, v)) {
        TDGAxisRangeRecord record;
        std::memcpy(&record, v.bytes, sizeof record);
        // A range whose ends are not apart cannot be drawn: the scale then follows the data.
        axis.manualRange = record.manual != 0 && std::isfinite(record.minimum) && std::isfinite(record.maximum) &&
                           record.maximum > record.minimum;
        // The ends are copied even when the range is refused, so manualRange must be looked at
        // before they are used.
        axis.minimum = record.minimum;
        axis.maximum = record.maximum;
    }
    const int16_t division = threeD   ? kThreeDDivisionAttribute
                             : second ? kSecondValueAxisAttribute
                                      : kFirstValueAxisAttribute;
    // Attributes 40 and 41 hold their gridline switches in words 0 and 1, so method and number
    // follow in words 2 and 3; the 3D attribute begins with them. Words 1, 0, 1, 5 give major
    // lines and five divisions.
    const int methodAt = threeD ? 0 : 2;
    if (graph.get(division, kAny, kAny, kAny, v) && v.s[methodAt] == 1 && v.s[methodAt + 1] >= 1)
        axis.divisions = std::min<int>(v.s[methodAt + 1], 100);
    return axis;
}

LabelParts dataLabelOf(const Graph& graph, int series)
{
    const int16_t bits = graph.itemGet16(kDataLabelAttribute, kRiser, int16_t(series), 0, 0);
    return {(bits & (kShowsValue | kShowsSize)) != 0, (bits & kShowsLabel) != 0, false};
}

LabelParts pieLabelOf(const Graph& graph)
{
    const int16_t bits = graph.itemGet16(kPieLabelAttribute, kPieGroupLabelsText, kAny, 1, 0);
    // The share takes the value's place: bits 33 (32 and 1) show the share alone.
    return {(bits & kShowsValue) != 0 && (bits & kShowsShare) == 0, (bits & kShowsLabel) != 0,
            (bits & kShowsShare) != 0};
}

PieLegend pieLegendOf(const Graph& graph)
{
    switch (graph.get16(kPieLegendAttribute, 0, 0)) {
    case 5: return PieLegend::Share;
    case 4: return PieLegend::Amount;
    case 3: return PieLegend::Both;
    default: return PieLegend::NameOnly;
    }
}

Marker markerOf(const Graph& graph, int series, bool line)
{
    // Sizes run from 250 to 1250 in steps of 250: one point from the centre to the edge for each step.
    constexpr double kSizeUnitsPerPoint = 250;
    constexpr int16_t kMiddleSize = 750, kWithoutMarkers = 2;
    Marker marker;
    marker.shown = !line || graph.get16(kLineLookAttribute, 1, 0) != kWithoutMarkers;
    const int16_t shape =
        graph.itemGet16(kMarkerShapeAttribute, kMarkerObject, int16_t(series), 0, int16_t(MarkerShape::Circle));
    // A stored number that is none of these four shapes leaves the circle that Marker starts with.
    switch (MarkerShape(shape)) {
    case MarkerShape::Rectangle:
    case MarkerShape::Circle:
    case MarkerShape::Diamond:
    case MarkerShape::Triangle: marker.shape = MarkerShape(shape); break;
    default: break;
    }
    const int16_t size = graph.get16(kMarkerSizeAttribute, 0, kMiddleSize);
    // The local constant hides the one for fonts here: 750 gives 3 points, and 2000, held to 1250,
    // gives 5.
    marker.points = std::clamp<int16_t>(size, 250, 1250) / kSizeUnitsPerPoint;
    return marker;
}

SliceDetachment sliceDetachmentOf(const Graph& graph)
{
    switch (graph.get16(kSliceDetachmentAttribute, 0, 0)) {
    case 1: return SliceDetachment::Smallest;
    case 2: return SliceDetachment::Largest;
    default: return SliceDetachment::None;
    }
}

} // namespace chart
