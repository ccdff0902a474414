// A page with one piece of a formatted grid, encoded by hand from the record format apart from the server's writer,
// for the page reader and the modules that draw pages: a cross-tab of two value columns by two value rows, with its
// row and column headings, a pale yellow total row, a thick line between the rows, a dashed hairline between the
// columns and a thick border below the cells.
//
// The printable area starts at (720, 360); the section stands at its top, and the grid in it at (1000, 500). In the
// section, twips:
//
//                  x 1000      2500        3700        4900
//     y  500                   | East      | West      |
//     y  800       | Apples    |   12      |   30      |
//     y 1100       | Total     |   12      |   30      |        (the total row: pale yellow)
//     y 1400       +-----------+-----------+-----------+        (the border: 40 twips thick)
#pragma once

#include "tests/harness/EpfTestPages.h"

#include <string_view>
#include <vector>

namespace zentyr::test {

inline constexpr std::uint32_t paleBlueGrid = 0xFFE0C0;
inline constexpr std::uint32_t gridTotalRow = paleYellow;
inline constexpr std::int32_t gridRowLine = 1100, gridRowLineWidth = 20;
inline constexpr std::int32_t gridColumnLine = 3700;
inline constexpr std::int32_t gridBorderTop = 1400, gridBorderWidth = 40;

/// A field of the grid (record 58), placed in the section: shown, in the page's one format, border and font, at its
/// row and column in the grid.
inline Fields gridField(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::string_view line,
                        std::uint16_t gridRow, std::uint16_t gridColumn)
{
    constexpr std::uint8_t shownAndPlaced = 0x08 | 0x04;
    return {P::byte(shownAndPlaced), P::cW(0),    P::cW(0),   P::cW(1),   P::cL(x),   P::cL(y),      P::cL(width),
            P::cL(height),           P::cW(0),    P::cW(0),   P::word(1), P::byte(0), P::text(line), P::cW(gridRow),
            P::cW(gridColumn),       P::text(""), P::text("")};
}

/// Record 56: a heading cell, its flags a row heading's (1) or a column heading's (2) with its own lines (8).
inline Fields gridHeading(std::int32_t x, std::int32_t y, std::uint32_t colour, bool row, std::uint16_t gridRow,
                          std::uint16_t gridColumn)
{
    const std::int32_t width = row ? 1500 : 1200;
    return {P::cL(x),          P::cL(y),
            P::cL(width),      P::cL(300),
            P::dword(colour),  P::cW(gridRow),
            P::cW(gridColumn), P::cW(gridRow),
            P::cW(gridColumn), P::byte(static_cast<std::uint8_t>((row ? 1 : 2) | 8))};
}

/// With `totalColumn`, the second value column ("West") is the grid's grand total column, of that colour.
inline std::vector<std::uint8_t> gridPage(std::uint8_t gridFlags = 0x08 | 0x04, std::uint32_t totalColumn = none)
{
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, border(0, black, none))
        .record(EpfTag::gridLineStyle, {P::cW(1), P::dword(black)}, 1)
        .record(EpfTag::gridLineStyle, {P::cW(3), P::dword(navy)}, 1)
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::gridDefinitionObject, {P::cL(1000), P::cL(500), P::cL(3900), P::cL(940)})
        .record(EpfTag::fieldDefinitionObject,
                {P::cL(0), P::cL(0), P::cL(1000), P::cL(300), P::cL(0), P::cL(0), P::cL(0), P::cL(0)})
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(3000), P::dword(none), P::byte(4)})
        .record(EpfTag::gridBegin,
                {P::byte(gridFlags), P::cW(0), P::cW(0), P::cW(0), P::cL(1000), P::cL(500), P::cL(3900), P::cL(940),
                 P::text(""), P::text(""), P::cL(1000), P::cL(500), P::cL(3900), P::cL(940)},
                4)
        .record(EpfTag::gridRowStrip,
                {P::cL(2500), P::cL(800), P::cL(2400), P::cL(300), P::dword(none), P::cW(1), P::byte(0)}, 1)
        .record(EpfTag::gridRowStrip,
                {P::cL(2500), P::cL(1100), P::cL(2400), P::cL(300), P::dword(gridTotalRow), P::cW(2), P::byte(1)}, 1)
        .record(EpfTag::gridColumnStrip,
                {P::cL(2500), P::cL(800), P::cL(1200), P::cL(600), P::dword(none), P::cW(1), P::byte(0)}, 1)
        .record(EpfTag::gridColumnStrip,
                {P::cL(3700), P::cL(800), P::cL(1200), P::cL(600), P::dword(totalColumn), P::cW(2),
                 P::byte(totalColumn == none ? 0 : 1)},
                1);
    const struct
    {
        std::int32_t x, y;
        bool row;
        std::uint32_t colour;
        std::string_view text;
        std::uint16_t gridRow, gridColumn;
    } headings[] = {
        {2500, 500, false, paleBlueGrid, "East", 0, 1},
        {3700, 500, false, paleBlueGrid, "West", 0, 2},
        {1000, 800, true, none, "Apples", 1, 0},
        {1000, 1100, true, gridTotalRow, "Total", 2, 0},
    };
    for (const auto& heading : headings)
        page.record(EpfTag::gridHeadingCell,
                    gridHeading(heading.x, heading.y, heading.colour, heading.row, heading.gridRow, heading.gridColumn))
            .record(EpfTag::gridCellField, gridField(heading.x + 100, heading.y, heading.row ? 1300 : 1000, 300,
                                                     heading.text, heading.gridRow, heading.gridColumn))
            .marker(EpfTag::gridHeadingCellEnd);
    for (const std::uint16_t row : {1, 2}) {
        const std::int32_t y = row == 1 ? 800 : 1100;
        page.record(EpfTag::gridCellField, gridField(2600, y, 1000, 300, "12", row, 1));
        page.record(EpfTag::gridCellField, gridField(3800, y, 1000, 300, "30", row, 2));
    }
    page.record(EpfTag::gridLine,
                {P::cL(2500), P::cL(gridRowLine - gridRowLineWidth), P::cL(4900), P::cL(gridRowLine), P::cW(0)}, 1)
        .record(EpfTag::gridLine, {P::cL(gridColumnLine), P::cL(800), P::cL(gridColumnLine), P::cL(1400), P::cW(1)}, 1)
        .record(EpfTag::gridLine,
                {P::cL(1000), P::cL(gridBorderTop), P::cL(4900), P::cL(gridBorderTop + gridBorderWidth), P::cW(0)}, 1)
        .record(EpfTag::gridEnd, {}, 4)
        .endSectionAndPage();
    return page.bytes;
}

} // namespace zentyr::test
