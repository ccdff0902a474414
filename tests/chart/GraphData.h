// Fills a graph through the library's entries as the server does: its data size first, then the labels and each
// value by address. A row of the values is a series, and holds a value for each group.
#pragma once

#include "interfaces/ChartLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zentyr::test {

using GraphValues = std::vector<std::vector<double>>;

/// Sizes the graph's data for the values, series in rows.
// A value axis' range as the user sets it: manual, from `minimum` to `maximum`.
inline TDGAttrValue manualRange(double minimum, double maximum)
{
    TDGAxisRangeRecord range{};
    range.manual = 1;
    range.minimum = minimum;
    range.maximum = maximum;
    TDGAttrValue value{};
    std::memcpy(value.bytes, &range, sizeof range);
    return value;
}

inline void setGraphSize(TDGGraph graph, const GraphValues& values)
{
    TDGDataInfo info{};
    GetGraphDataInfo(graph, &info);
    info.layout = 1;
    info.series = std::int16_t(values.size());
    info.groups = std::int16_t(values[0].size());
    info.flag = 1;
    ASSERT_EQ(SetGraphDataInfo(graph, &info), 0);
}

/// Sets the labels of the series and groups, and every value.
inline void setGraphValues(TDGGraph graph, const GraphValues& values, const std::vector<const char*>& seriesLabels,
                           const std::vector<const char*>& groupLabels)
{
    const std::size_t groups = values[0].size();
    for (std::size_t s = 0; s < values.size(); ++s) {
        SetGraphSeriesLabel(graph, std::int16_t(s), seriesLabels[s]);
        for (std::size_t g = 0; g < groups; ++g)
            ASSERT_EQ(_SetGraphRowColData(graph, std::int16_t(s), std::int16_t(g), &values[s][g]), 0);
    }
    for (std::size_t g = 0; g < groups; ++g)
        SetGraphGroupsLabel(graph, std::int16_t(g), groupLabels[g]);
}

/// Swaps the graph's series and groups (attribute 560), as the server lays out a single pie, whose one series the
/// library reads as its slices, and points whose series are their coordinates.
inline void swapSeriesAndGroups(TDGGraph graph)
{
    TDGAttrValue swapped{};
    swapped.s[0] = 1;
    SetGraphAttrSI(graph, 0, 560, &swapped);
}

} // namespace zentyr::test
