// The thematic side of a map: the values of a data set by region, split into ranges with a colour each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::map {

struct MapRange
{
    double low = 0;
    double high = 0;
    std::uint32_t colour = 0; // 0x00BBGGRR
    int count = 0;            // regions whose value falls in the range
};

/// Equal ranges over the values from their least to their greatest, the last one closed above. The colours run from
/// `lowColour` (first range) to `highColour` (last range). No values give no ranges.
std::vector<MapRange> equalRanges(const std::vector<double>& values, int count, std::uint32_t lowColour,
                                  std::uint32_t highColour);

/// The index of the range that holds the value, or -1.
int rangeOf(const std::vector<MapRange>& ranges, double value);

/// "1,234.5 to 2,000" as the legend shows a range.
std::wstring rangeText(const MapRange& range);

} // namespace zentyr::map
