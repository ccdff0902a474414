#include "model/chart/ChartSampleData.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartMessages.h"

namespace zentyr {

ChartSampleData ChartSampleData::make(bool severalGroups)
{
    constexpr std::size_t sampleSeries = 3;
    constexpr double step = 100.0;
    ChartSampleData sample;
    const std::size_t groups = severalGroups ? std::size(ChartText::sampleGroups) : 1;
    for (std::size_t group = 0; group < groups; ++group)
        sample.groupLabels.push_back(loadString(ChartText::sampleGroups[group]));
    for (std::size_t series = 0; series < sampleSeries; ++series)
        sample.seriesLabels.push_back(loadString(ChartText::sampleSeries[series]));
    for (std::size_t group = 0; group < groups; ++group) {
        std::vector<double>& row = sample.values.emplace_back();
        for (std::size_t series = 0; series < sampleSeries; ++series)
            row.push_back(static_cast<double>(group + 1 + series) * step);
    }
    return sample;
}

} // namespace zentyr
