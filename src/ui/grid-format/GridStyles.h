// The eighteen predefined styles of a grid, built in code: each is "Original" and then what differs from it, as calls
// to the page's style target (GridStyleTarget.h) with constant values and three format lists made afresh.
//
//     applyGridStyle(GridStyle::sepia, page);
#pragma once

#include "support/strings/StringTable.h"
#include "ui/grid-format/GridStyleTarget.h"

#include <cstdint>

namespace zentyr::ui {

/// The styles in the order of the style page's list; the last is the grid's own look, which no builder makes.
enum class GridStyle : std::int32_t {
    original,
    basicBlue,
    basicIndigo,
    basicCommunityBlue,
    basicTeal,
    basicGold,
    basicTerraCotta,
    basicGrayScale,
    silverSage1,
    silverSage2,
    oldPhotograph,
    sepia,
    honeyMustard,
    dijon,
    beachBlue,
    grapeGelato,
    blueJeans,
    boarderOrange,
    custom,
};

inline constexpr int gridStyleCount = static_cast<int>(GridStyle::custom) + 1;

/// Makes the target look as the style says; "Custom" changes nothing.
void applyGridStyle(GridStyle style, GridStyleTarget& target);

/// The face's family as the styles' fonts have it: Swiss for "Arial", "Arial Black" and "Verdana", Roman for "Times
/// New Roman" (the names as written, letter case included), and none for any other.
std::uint8_t gridFontFamily(std::wstring_view face);

} // namespace zentyr::ui
