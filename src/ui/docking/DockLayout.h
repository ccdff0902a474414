// Where a frame's docked bars go: the bars of each side in rows (top and bottom) or columns (left and right), the
// bars of one row sharing its length in proportion to their sizes, and what is left in the middle for the frame's
// own view. Floating and hidden bars take no room.
//
//     const DockedBar bars[] = {
//         {DockSide::top, 0, 1, 26},                                    // the toolbar
//         {DockSide::left, 0, 1, 220}, {DockSide::left, 0, 1, 220}, {DockSide::left, 0, 1, 220}, // three trees
//     };
//     const DockLayout layout = layOutDockedBars(client, bars);
//
// Rows of the top side come first from the top edge down, then the bottom side's from the bottom edge up, both across
// the whole width; the left and right columns take the height between them. Each row is as thick as its thickest bar.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace zentyr::ui {

enum class DockSide : std::uint8_t { top, bottom, left, right };

struct DockedBar
{
    DockSide side = DockSide::top;
    /// Rows count from the frame's edge inwards.
    std::int32_t row = 0;
    /// The bar's share of its row's length.
    std::int32_t length = 1;
    /// Across the row: a height on the top and bottom, a width on the left and right.
    std::int32_t thickness = 0;
    bool visible = true;
    bool floating = false;
};

struct DockLayout
{
    std::vector<RECT> bars; ///< one a bar, empty for a bar that takes no room
    RECT inner{};
};

DockLayout layOutDockedBars(RECT client, std::span<const DockedBar> bars);

} // namespace zentyr::ui
