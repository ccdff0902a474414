// The values that a chart shows while it is designed, before any record is read: one group, or four when the data
// has more than one grouping, of three series each, valued (group + 1 + series) * 100.
#pragma once

#include <string>
#include <vector>

namespace zentyr {

struct ChartSampleData
{
    std::vector<std::wstring> groupLabels;
    std::vector<std::wstring> seriesLabels;
    /// By group, then series.
    std::vector<std::vector<double>> values;

    static ChartSampleData make(bool severalGroups);
    std::size_t groupCount() const { return groupLabels.size(); }
    std::size_t seriesCount() const { return seriesLabels.size(); }
};

} // namespace zentyr
