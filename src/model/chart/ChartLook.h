// Everything about a chart's look that is not its data, as plain values: the kind and subtype, the six titles, the
// ten fonts, legend, axes, sizes, colours, label aliases and series colours. RDChartStyle owns one with the chart
// library's graph; the record and archive forms read and write it item by item.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentyr {

/// The chart kinds, as report files and the type library store them.
namespace ChartKind {
inline constexpr std::int32_t bar = 0;
inline constexpr std::int32_t line = 1;
inline constexpr std::int32_t area = 2;
inline constexpr std::int32_t pie = 3;
inline constexpr std::int32_t doughnut = 4;
inline constexpr std::int32_t threeDRiser = 5;
inline constexpr std::int32_t threeDSurface = 6;
inline constexpr std::int32_t scatter = 7;
inline constexpr std::int32_t radar = 8;
inline constexpr std::int32_t bubble = 9;
inline constexpr std::int32_t stock = 10;
inline constexpr std::int32_t numericAxis = 11;
inline constexpr std::int32_t gauge = 12;
inline constexpr std::int32_t gantt = 13;
inline constexpr std::int32_t funnel = 14;
inline constexpr std::int32_t custom = 50;
inline constexpr std::int32_t none = 100;
} // namespace ChartKind

/// A subtype is its kind times ten and the place of the choice on the chart expert's type page.
inline constexpr std::int32_t noChartSubtype = 1000;

/// What a chart's next refresh lays out again, as flags: a pie's legend for its values, the series as the chart's
/// data puts them, the value axis' title, the elements that a change of kind moves (titles and legend), and every
/// element placed by default.
namespace ChartLayout {
inline constexpr std::uint32_t legend = 1;
inline constexpr std::uint32_t series = 2;
inline constexpr std::uint32_t axisTitle = 4;
inline constexpr std::uint32_t changedElements = 8;
inline constexpr std::uint32_t defaultElements = 0x1000;
} // namespace ChartLayout

/// The six titles, in the order in which the style keeps them.
enum class ChartTitle : std::uint8_t { title, subtitle, footnote, group, data, series };
inline constexpr std::size_t chartTitleCount = 6;

/// The ten fonts, in the order in which the style keeps them.
enum class ChartFont : std::uint8_t {
    title,
    subtitle,
    footnote,
    groupTitle,
    dataTitle,
    seriesTitle,
    legend,
    groupLabels,
    dataLabels,
    seriesLabels,
};
inline constexpr std::size_t chartFontCount = 10;

/// The three axes that have a range of values.
enum class ValueAxis : std::uint8_t { data, data2, series };

struct AxisRange
{
    double minimum = 0.0;
    double maximum = 0.0;
    std::int32_t numberFormat = 0;
    bool autoRange = true;
    bool autoScale = false;
    std::int32_t divisionMethod = 0; ///< 0 automatic, 1 manual
    std::int32_t divisionNumber = 1; ///< never below 1
};

struct ChartLook
{
    std::int32_t kind = ChartKind::none;
    std::int32_t subtype = noChartSubtype;
    std::array<std::wstring, chartTitleCount> titles;
    std::array<bool, chartTitleCount> titleByDefault{true, true, true, true, true, true};
    std::array<LOGFONTW, chartFontCount> fonts{};
    std::int32_t legendShown = 1;
    std::int32_t legendPosition = 0; ///< 0 right, 1 left, 2 bottom, 3 custom
    static constexpr std::int32_t customLegend = 3;
    std::int32_t graphDirection = 1; ///< 0 horizontal, 1 vertical
    std::int32_t barSize = 3;
    std::int32_t pieSize = 16;
    std::int32_t sliceDetachment = 0;
    std::int32_t legendLayout = 0; ///< pies: 0 percentage, 1 amount, 2 both, 3 none
    std::int32_t markerSize = 2;
    std::int32_t markerShape = 1;
    std::int32_t groupAxisGridline = 0;
    std::int32_t seriesAxisGridline = 0;
    std::int32_t dataAxisGridline = 0;
    std::int32_t data2AxisGridline = 0;
    /// Data, second data and series axis.
    std::array<AxisRange, 3> axes;
    std::int32_t graphColor = 0; ///< 0 colour, 1 black and white
    std::int32_t dataPoint = 0;  ///< 0 none, 1 label, 2 value, 4 label and value
    std::int32_t dataValueNumberFormat = 0;
    std::int32_t viewingAngle = 1;
    std::int16_t pieSizeValue = 16;
    std::int16_t barSizeValue = 81;
    std::int16_t markerSizeValue = 750;
    std::uint16_t graphOption = 0;
    std::uint16_t autoChartOptions = 0;
    /// Replacement texts of group and series labels, by the label that the data gives.
    std::map<std::wstring, std::wstring> labelAliases;
    std::vector<COLORREF> seriesColours;

    AxisRange& axis(ValueAxis which) { return axes[static_cast<std::size_t>(which)]; }
    const AxisRange& axis(ValueAxis which) const { return axes[static_cast<std::size_t>(which)]; }
    std::wstring& title(ChartTitle which) { return titles[static_cast<std::size_t>(which)]; }
    const std::wstring& title(ChartTitle which) const { return titles[static_cast<std::size_t>(which)]; }
    LOGFONTW& font(ChartFont which) { return fonts[static_cast<std::size_t>(which)]; }
    const LOGFONTW& font(ChartFont which) const { return fonts[static_cast<std::size_t>(which)]; }

    bool isPieChart() const { return kind == ChartKind::pie || kind == ChartKind::doughnut; }
    /// A pie, or the funnel, which the chart library draws as its ring: the kinds whose labels, legend texts and
    /// fonts are a pie's.
    bool isPieOrRing() const { return isPieChart() || kind == ChartKind::funnel; }
    bool isThreeDChart() const { return kind == ChartKind::threeDRiser || kind == ChartKind::threeDSurface; }
    bool isMultiplePieChart() const
    {
        return isPieChart() && (subtype == 32 || subtype == 33 || subtype == 41 || subtype == 42);
    }
    bool isSinglePieChart() const { return isPieChart() && !isMultiplePieChart(); }
    bool hasAxes() const
    {
        switch (kind) {
        case ChartKind::bar:
        case ChartKind::line:
        case ChartKind::area:
        case ChartKind::scatter:
        case ChartKind::radar:
        case ChartKind::bubble:
        case ChartKind::stock:
        case ChartKind::numericAxis:
        case ChartKind::gantt: return true;
        default: return false;
        }
    }
};

} // namespace zentyr
