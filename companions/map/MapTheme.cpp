#include "companions/map/MapTheme.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <limits>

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

/// The bounds of `count` ranges of one width from `low` to `high`.
std::vector<double> evenBounds(double low, double high, int count)
{
    std::vector<double> bounds;
    const double width = (high - low) / count;
    for (int i = 0; i < count; ++i)
        bounds.push_back(low + width * i);
    bounds.push_back(high);
    return bounds;
}

/// The least step of 1, 2, 2.5 or 5 times a power of ten that is at least `raw`.
double roundStep(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * power >= raw * (1 - 1e-12))
            return factor * power;
    return 10 * power;
}

std::vector<double> roundedBounds(double low, double high, int count)
{
    double step = roundStep((high - low) / count);
    for (;;) {
        const double first = std::floor(low / step + 1e-9) * step;
        const double last = std::ceil(high / step - 1e-9) * step;
        const int steps = std::max(1, static_cast<int>(std::lround((last - first) / step)));
        if (steps <= count)
            return evenBounds(first, first + step * steps, steps);
        step = roundStep(step * 1.0001);
    }
}

/// The values in order, cut into `count` runs whose lengths differ by one at most, the longer ones first; each bound is
/// the first value of its run.
std::vector<double> equalCountBounds(const std::vector<double>& sorted, int count)
{
    std::vector<double> bounds;
    const std::size_t runs = std::min(sorted.size(), static_cast<std::size_t>(count));
    const std::size_t length = sorted.size() / runs;
    const std::size_t longer = sorted.size() % runs;
    for (std::size_t i = 0; i < runs; ++i)
        bounds.push_back(sorted[i * length + std::min(i, longer)]);
    bounds.push_back(sorted.back());
    return bounds;
}

/// Fisher's exact split of sorted values into `count` runs, least sum of squared distances from the runs' means, by
/// dynamic programming over prefix sums: quadratic in the values, which are the regions of one map.
std::vector<double> naturalBreakBounds(const std::vector<double>& sorted, int count)
{
    const std::size_t n = sorted.size();
    const auto k = static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(count), n));
    std::vector<double> sum(n + 1, 0.0), squares(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        sum[i + 1] = sum[i] + sorted[i];
        squares[i + 1] = squares[i] + sorted[i] * sorted[i];
    }
    // The spread of the values from i up to (not including) j about their mean.
    const auto spread = [&](std::size_t i, std::size_t j) {
        const double s = sum[j] - sum[i];
        return squares[j] - squares[i] - s * s / static_cast<double>(j - i);
    };
    const double none = std::numeric_limits<double>::infinity();
    // best[c][j]: the least spread of the first j values in c runs; start[c][j] where the last of those runs starts.
    std::vector<std::vector<double>> best(k + 1, std::vector<double>(n + 1, none));
    std::vector<std::vector<std::size_t>> start(k + 1, std::vector<std::size_t>(n + 1, 0));
    best[0][0] = 0;
    for (std::size_t c = 1; c <= k; ++c)
        for (std::size_t j = c; j <= n; ++j)
            for (std::size_t i = c - 1; i < j; ++i)
                if (best[c - 1][i] < none && best[c - 1][i] + spread(i, j) < best[c][j]) {
                    best[c][j] = best[c - 1][i] + spread(i, j);
                    start[c][j] = i;
                }
    std::vector<double> bounds(k + 1);
    bounds[k] = sorted.back();
    for (std::size_t c = k, j = n; c >= 1; --c) {
        j = start[c][j];
        bounds[c - 1] = sorted[j];
    }
    return bounds;
}

std::vector<double> standardDeviationBounds(const std::vector<double>& sorted, int count)
{
    double mean = 0;
    for (const double value : sorted)
        mean += value;
    mean /= static_cast<double>(sorted.size());
    double squares = 0;
    for (const double value : sorted)
        squares += (value - mean) * (value - mean);
    const double deviation = std::sqrt(squares / static_cast<double>(sorted.size()));
    std::vector<double> bounds{sorted.front()};
    for (int i = 1; i < count; ++i) {
        const double bound = mean + (i - count / 2.0) * deviation;
        if (bound > bounds.back() && bound < sorted.back())
            bounds.push_back(bound);
    }
    bounds.push_back(sorted.back());
    return bounds;
}

/// Ranges between neighbouring bounds, coloured evenly and counted. A bound that repeats gives no empty range; only
/// the last range, which is closed above, may start and end at one value (the greatest, in a range of its own).
std::vector<MapRange> rangesBetween(const std::vector<double>& bounds, const std::vector<double>& values,
                                    std::uint32_t lowColour, std::uint32_t highColour)
{
    std::vector<MapRange> ranges;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const bool last = i + 2 == bounds.size();
        if (bounds[i] < bounds[i + 1] || last)
            ranges.push_back(MapRange{bounds[i], bounds[i + 1], 0, 0});
    }
    const std::size_t count = ranges.size();
    for (std::size_t i = 0; i < count; ++i)
        ranges[i].colour = count == 1
                               ? highColour
                               : mix(lowColour, highColour, static_cast<double>(i) / static_cast<double>(count - 1));
    for (const double value : values)
        if (const int range = rangeOf(ranges, value); range >= 0)
            ++ranges[static_cast<std::size_t>(range)].count;
    return ranges;
}

} // namespace

std::vector<MapRange> drawUpRanges(RangeMethod method, const std::vector<double>& values, int count,
                                   std::uint32_t lowColour, std::uint32_t highColour)
{
    if (values.empty() || count < 1)
        return {};
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    const double low = sorted.front();
    const double high = sorted.back();
    // All values alike: one range holds them all.
    if (high == low)
        return rangesBetween({low, high}, values, lowColour, highColour);
    switch (method) {
    case RangeMethod::rounded: return rangesBetween(roundedBounds(low, high, count), values, lowColour, highColour);
    case RangeMethod::equalCount: return rangesBetween(equalCountBounds(sorted, count), values, lowColour, highColour);
    case RangeMethod::naturalBreaks:
        return rangesBetween(naturalBreakBounds(sorted, count), values, lowColour, highColour);
    case RangeMethod::standardDeviation:
        return rangesBetween(standardDeviationBounds(sorted, count), values, lowColour, highColour);
    case RangeMethod::equalRanges: break;
    }
    return rangesBetween(evenBounds(low, high, count), values, lowColour, highColour);
}

std::vector<MapRange> equalRanges(const std::vector<double>& values, int count, std::uint32_t lowColour,
                                  std::uint32_t highColour)
{
    return drawUpRanges(RangeMethod::equalRanges, values, count, lowColour, highColour);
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

int legendDecimals(const std::vector<double>& values)
{
    // Hundredths are the finest that a legend shows; beyond what a double holds exactly in them, none are shown.
    constexpr double finest = 100, exactMost = 1e13;
    int decimals = 0;
    for (const double value : values) {
        if (!std::isfinite(value) || std::fabs(value) >= exactMost)
            continue;
        const long long hundredths = std::llround(std::fabs(value) * finest);
        if (hundredths % 10 != 0)
            return 2;
        if (hundredths % 100 != 0)
            decimals = 1;
    }
    return decimals;
}

std::wstring numberText(double value, int decimals)
{
    wchar_t digits[400];
    std::swprintf(digits, std::size(digits), L"%.*f", std::clamp(decimals, 0, 2), value);
    std::wstring text = digits;
    // A value that rounds to nothing is shown without a sign.
    if (text.find_first_not_of(L"-0.") == std::wstring::npos && text[0] == L'-')
        text.erase(0, 1);
    // Thousands apart, as a reader expects of a legend.
    const std::size_t point = std::min(text.find(L'.'), text.size());
    const std::size_t first = text[0] == L'-' ? 1 : 0;
    for (std::size_t at = point; at > first + 3; at -= 3)
        text.insert(at - 3, 1, L',');
    return text;
}

std::vector<std::wstring> rangeTexts(const std::vector<MapRange>& ranges)
{
    std::vector<double> bounds;
    for (const MapRange& range : ranges)
        bounds.insert(bounds.end(), {range.low, range.high});
    const int decimals = legendDecimals(bounds);
    std::vector<std::wstring> texts;
    for (const MapRange& range : ranges)
        texts.push_back(numberText(range.low, decimals) + L" to " + numberText(range.high, decimals));
    return texts;
}

} // namespace zentyr::map
