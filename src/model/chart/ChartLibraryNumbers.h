// The numbers that the chart library's entries (interfaces/ChartLibrary.h) answer and take: the answer of an entry
// that did what was asked, the layers and indexes of item addresses, the ports of draw environments and the
// attributes that the server reads and writes by number. The library's binding and everything that calls its entries
// share them.
#pragma once

#include <cstdint>

namespace zentyr {

/// An entry's answer when it did what was asked.
inline constexpr std::int16_t libraryOk = 0;
/// Attributes are read and written for the whole graph, or for one item of it.
inline constexpr std::int16_t wholeGraphLayer = 0;
inline constexpr std::int16_t itemLayer = 1;
/// An item address's series or group that stands for any, or for none.
inline constexpr std::int16_t anyIndex = -3;
/// How a draw environment draws on its context: as on a screen, or as a picture that is kept.
inline constexpr std::int16_t screenPort = 1;
inline constexpr std::int16_t printingPort = 3;

/// How a graph lays its data out. The layout of its series, in the first word: 1 colours and names its series, 2
/// draws each group of a single series as a series of its own, colouring and naming the groups; the switch of attribute
/// 12 goes with it, off for layout 2.
inline constexpr std::int16_t seriesLayoutAttribute = 549;
inline constexpr std::int16_t seriesLayoutSwitchAttribute = 12;
inline constexpr std::int16_t bySeriesLayout = 1;
inline constexpr std::int16_t byGroupsLayout = 2;
/// A pie legend's layout, in its first word, which the legend's texts ask for (1 when it shows the slices' values).
inline constexpr std::int16_t legendLayoutAttribute = 554;
/// The legend's rectangle, as it was laid out: left, top, right and bottom in the first four 32-bit words.
inline constexpr std::int16_t legendRectangleAttribute = 593;
/// Switches of the whole graph, each in its first word: its series and groups swapped, each drawn in reverse order.
inline constexpr std::int16_t seriesAndGroupsSwappedAttribute = 560;
inline constexpr std::int16_t seriesReversedAttribute = 559;
inline constexpr std::int16_t groupsReversedAttribute = 558;

} // namespace zentyr
