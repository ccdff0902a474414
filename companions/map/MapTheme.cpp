#include "companions/map/MapTheme.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace zentyr::map {
namespace {

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double share)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * share)) << shift;
    }
    return result;
}

std::wstring numberText(double value)
{
    wchar_t digits[64];
    std::swprintf(digits, 64, L"%.2f", value);
    std::wstring text = digits;
    while (text.back() == L'0')
        text.pop_back();
    if (text.back() == L'.')
        text.pop_back();
    if (text == L"-0")
        text = L"0";
    // Thousands apart, as a reader expects of a legend.
    const std::size_t point = std::min(text.find(L'.'), text.size());
    const std::size_t first = text[0] == L'-' ? 1 : 0;
    for (std::size_t at = point; at > first + 3; at -= 3)
        text.insert(at - 3, 1, L',');
    return text;
}

} // namespace

std::vector<MapRange> equalRanges(const std::vector<double>& values, int count, std::uint32_t lowColour,
                                  std::uint32_t highColour)
{
    std::vector<MapRange> ranges;
    if (values.empty() || count < 1)
        return ranges;
    const auto [least, greatest] = std::minmax_element(values.begin(), values.end());
    const double low = *least;
    const double high = *greatest;
    // All values alike: one range holds them all.
    if (high == low)
        count = 1;
    const double width = (high - low) / count;
    for (int i = 0; i < count; ++i) {
        MapRange range;
        range.low = low + width * i;
        range.high = i == count - 1 ? high : low + width * (i + 1);
        range.colour = count == 1 ? highColour : mix(lowColour, highColour, static_cast<double>(i) / (count - 1));
        ranges.push_back(range);
    }
    for (double value : values)
        ++ranges[static_cast<std::size_t>(rangeOf(ranges, value))].count;
    return ranges;
}

int rangeOf(const std::vector<MapRange>& ranges, double value)
{
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const bool last = i + 1 == ranges.size();
        if (value >= ranges[i].low && (value < ranges[i].high || (last && value <= ranges[i].high)))
            return static_cast<int>(i);
    }
    return -1;
}

std::wstring rangeText(const MapRange& range)
{
    return numberText(range.low) + L" to " + numberText(range.high);
}

} // namespace zentyr::map
