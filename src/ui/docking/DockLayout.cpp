/*
 * Splits a frame's client rectangle among its docked bars by shrinking one working rectangle, side
 * after side. A row cuts its band off the current edge, and what remains after the last side
 * becomes the inner rectangle. Results are stored under the bar's index in the caller's list, so
 * the answer lines up with that list whatever rows the bars are in.
 */
#include "ui/docking/DockLayout.h"

#include <algorithm>
#include <map>

namespace zentyr::ui {
namespace {

bool takesRoom(const DockedBar& bar)
{
    return bar.visible && !bar.floating;
}

bool isHorizontal(DockSide side)
{
    return side == DockSide::top || side == DockSide::bottom;
}

/// Lays out one side's rows from its edge of `space` inwards, and takes their room out of `space`.
void layOutSide(DockSide side, std::span<const DockedBar> bars, RECT& space, std::vector<RECT>& placed)
{
    // The map sorts by row number, so the lowest number gets the outermost band. Gaps in the
    // numbering cost no room: rows 0 and 5 lie next to each other.
    std::map<std::int32_t, std::vector<std::size_t>> rows;
    for (std::size_t index = 0; index < bars.size(); ++index) {
        if (bars[index].side == side && takesRoom(bars[index]))
            rows[bars[index].row].push_back(index);
    }
    for (const auto& [row, members] : rows) {
        std::int32_t thickness = 0;
        std::int64_t shares = 0;
        for (const std::size_t index : members) {
            thickness = std::max(thickness, bars[index].thickness);
            // A length below 1 counts as 1, which keeps the divisor below positive. The 64-bit sum
            // also makes the product with the row's length a 64-bit one.
            shares += std::max(bars[index].length, 1);
        }
        const bool horizontal = isHorizontal(side);
        const LONG start = horizontal ? space.left : space.top;
        const LONG rowLength = horizontal ? space.right - space.left : space.bottom - space.top;
        RECT band = space;
        switch (side) {
        case DockSide::top:
            // The band stops at the far edge of what is left, so a bar thicker than the remaining
            // room is cut down to it.
            band.bottom = std::min(space.bottom, space.top + thickness);
            space.top = band.bottom;
            break;
        case DockSide::bottom:
            band.top = std::max(space.top, space.bottom - thickness);
            space.bottom = band.top;
            break;
        case DockSide::left:
            band.right = std::min(space.right, space.left + thickness);
            space.left = band.right;
            break;
        case DockSide::right:
            band.left = std::max(space.left, space.right - thickness);
            space.right = band.left;
            break;
        }
        // Each bar takes its share of the row; the last takes what rounding leaves.
        std::int64_t sharesBefore = 0;
        for (std::size_t member = 0; member < members.size(); ++member) {
            const std::size_t index = members[member];
            // The same formula gave the end of the bar before, so neighbours meet without a gap:
            // three equal shares of a length of 500 end at 166, 333 and 500.
            const LONG from = start + static_cast<LONG>(rowLength * sharesBefore / shares);
            sharesBefore += std::max(bars[index].length, 1);
            const LONG to = member + 1 == members.size() ? start + rowLength
                                                         : start + static_cast<LONG>(rowLength * sharesBefore / shares);
            RECT& rect = placed[index];
            rect = band;
            if (horizontal) {
                rect.left = from;
                rect.right = to;
            } else {
                rect.top = from;
                rect.bottom = to;
            }
        }
    }
}

} // namespace

DockLayout layOutDockedBars(RECT client, std::span<const DockedBar> bars)
{
    DockLayout layout;
    layout.bars.assign(bars.size(), RECT{});
    RECT space = client;
    for (const DockSide side : {DockSide::top, DockSide::bottom, DockSide::left, DockSide::right})
        layOutSide(side, bars, space, layout.bars);
    layout.inner = space;
    return layout;
}

} // namespace zentyr::ui
