// A graph: its attributes, data, labels and titles, and the engine's own graph file.
#pragma once
#include "interfaces/ChartLibrary.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace chart {

// The objects that the engine lays out and draws, by the ids that items carry.
enum ObjectId : int16_t {
    kBackground = 1,
    kFootnote = 3,
    kSubtitle = 4,
    kTitle = 5,
    kPlotArea = 6,
    kRiser = 8,
    // The legend as a whole (series -3) and each of its entries (its series).
    kLegendArea = 9,
    kGroupAxisLabel = 272,
    kValueAxisLabel = 296,
    kGroupAxisTitle = 13,
    kValueAxisTitle = 14,
    kDataLabel = 15,
};

// The extent of the virtual rectangle in which items are placed, whatever the size that they are drawn at.
constexpr int kVirtualExtent = 32000;

enum TitleIndex {
    kTitleText,
    kSubtitleText,
    kFootnoteText,
    kSeriesTitle,
    kGroupsTitle,
    kY1Title,
    kY2Title,
    kTitleCount
};

struct AttributeKey
{
    int16_t attribute, objectId, series, group;
    auto operator<=>(const AttributeKey&) const = default;
};

struct Graph
{
    std::map<AttributeKey, TDGAttrValue> attributes;
    TDGDataInfo dataInfo{};
    std::string titles[kTitleCount];
    std::map<int, std::string> seriesLabels, groupLabels;
    std::map<std::pair<int, int>, double> values; // (series, group); a missing value is drawn as none
    int16_t risers = 0;
    int16_t seriesLimit = 0;               // 0: every series
    std::map<int16_t, RECT> placedObjects; // items moved by the user, in virtual units

    int seriesCount() const;
    int groupCount() const { return dataInfo.groups; }
    std::optional<double> value(int series, int group) const;

    // Reads the attribute for the item: the exact address, then any group, any series, then the whole graph.
    bool get(int16_t attribute, int16_t objectId, int16_t series, int16_t group, TDGAttrValue& value) const;
    void set(int16_t attribute, int16_t objectId, int16_t series, int16_t group, const TDGAttrValue& value);
    int16_t get16(int16_t attribute, int index = 0, int16_t otherwise = 0) const;
    int16_t itemGet16(int16_t attribute, int16_t objectId, int16_t series, int index, int16_t otherwise) const;

    // The graph file. Without its data it holds the graph's settings alone: the values, the series and group labels,
    // the data's size, the risers and the series limit, which filling the data sets afresh before each layout, are
    // written as none, so that a graph drawn since it was last saved is the same file as before.
    std::vector<unsigned char> save(bool withData = true) const;
    bool load(const unsigned char* bytes, size_t length);
};

// The library's series colours, as colour references.
uint32_t defaultSeriesColour(int series);
uint32_t seriesColour(const Graph& graph, int series, int group);

} // namespace chart
