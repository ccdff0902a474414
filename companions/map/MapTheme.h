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

/// How a ranged theme draws up its ranges, as the control's range method (theme property 1) numbers them.
enum class RangeMethod {
    /// Ranges of one width whose bounds are round numbers (1, 2, 2.5 or 5 times a power of ten), from a bound at or
    /// below the least value to one at or above the greatest; never more ranges than asked, and fewer where round
    /// bounds cover the values in fewer.
    rounded = 0,
    /// Ranges of one width from the least value to the greatest.
    equalRanges = 1,
    /// As many regions in each range as can be: the values in order, split into runs whose lengths differ by one at
    /// most, the longer first. Alike values stay in one range, so that ranges may be fewer than asked.
    equalCount = 2,
    /// Natural breaks: the split of the values in order that makes the sum of the squared distances of the values
    /// from the means of their ranges least.
    naturalBreaks = 3,
    /// Ranges one standard deviation wide, placed evenly about the mean, the first reaching down to the least value
    /// and the last up to the greatest.
    standardDeviation = 4,
};

/// The ranges of the method over the values, the last closed above and each with its count; the colours run from
/// `lowColour` (first range) to `highColour` (last range). No values give no ranges, values all alike one range. A
/// method that the control does not know draws up equal ranges.
std::vector<MapRange> drawUpRanges(RangeMethod method, const std::vector<double>& values, int count,
                                   std::uint32_t lowColour, std::uint32_t highColour);

/// Equal ranges over the values from their least to their greatest, the last one closed above. The colours run from
/// `lowColour` (first range) to `highColour` (last range). No values give no ranges.
std::vector<MapRange> equalRanges(const std::vector<double>& values, int count, std::uint32_t lowColour,
                                  std::uint32_t highColour);

/// The index of the range that holds the value, or -1.
int rangeOf(const std::vector<MapRange>& ranges, double value);

/// The decimals, none to two, that a legend shows all its numbers with: as many as the finest of them needs to be
/// shown to the hundredth, so that one legend never mixes "134.71" with "231.8".
int legendDecimals(const std::vector<double>& values);
/// A number as a legend shows it: rounded to `decimals`, thousands apart ("1,234.50").
std::wstring numberText(double value, int decimals);
/// The texts of a legend's ranges, "1,234.50 to 2,000.00", each bound with the decimals that the legend's finest
/// needs.
std::vector<std::wstring> rangeTexts(const std::vector<MapRange>& ranges);

} // namespace zentyr::map
