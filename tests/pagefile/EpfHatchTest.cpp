/*
 * Checks the page files' hatch patterns against the platform's own brushes, and the choice of a
 * fill from a style and a background. The first test paints each brush into a bitmap in memory and
 * compares every pixel with what epfHatchInks says for its place in the tile. The second needs no
 * drawing and asks epfFillOf directly.
 */
#include "companions/export/pagefile/EpfBorderGeometry.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zentyr::test {
namespace {

// Three tiles each way, so the comparison also covers how the pattern repeats across tile edges.
constexpr int side = 3 * epfHatchTilePixels;

// The printed page's hatches are the platform's hatched brushes: each is drawn here on a bitmap of a page's corner,
// and the tiles of the page files' drawers must put their lines on the same pixels.
TEST(EpfHatch, EachHatchInksThePixelsThatThePrintedPagesBrushInks)
{
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding between
    // rows, so pixel (x, y) lies at y * side + x.
    info.bmiHeader = {sizeof info.bmiHeader, side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap && bits);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    constexpr COLORREF red = RGB(200, 0, 0);
    const std::pair<int, EpfFill> hatches[] = {
        {HS_HORIZONTAL, EpfFill::horizontal}, {HS_VERTICAL, EpfFill::vertical}, {HS_CROSS, EpfFill::cross},
        {HS_BDIAGONAL, EpfFill::rising},      {HS_FDIAGONAL, EpfFill::falling}, {HS_DIAGCROSS, EpfFill::diagonalCross}};
    for (const auto& [style, fill] : hatches) {
        const HBRUSH brush = CreateHatchBrush(style, red);
        const RECT all{0, 0, side, side};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        // GDI may batch its drawing, so it is flushed before the bits are read directly.
        GdiFlush();
        int differing = 0, inked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // A COLORREF keeps red in its lowest byte but the bitmap keeps blue there, so
                // RGB(200, 0, 0) reads as 0xC80000. The gaps are white, the context's default
                // background.
                const std::uint32_t pixel = static_cast<const std::uint32_t*>(bits)[y * side + x] & 0xFFFFFF;
                EXPECT_TRUE(pixel == 0xC80000 || pixel == 0xFFFFFF) << std::hex << pixel << " between the lines";
                const bool byBrush = pixel == 0xC80000;
                inked += byBrush ? 1 : 0;
                differing += byBrush != epfHatchInks(fill, x % epfHatchTilePixels, y % epfHatchTilePixels) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << "hatch " << style;
        // Guards against a blank match: one line a tile already inks 3 * side pixels.
        EXPECT_GT(inked, side) << "hatch " << style;
    }
    // A bitmap cannot be deleted properly while it is selected into a context.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST(EpfHatch, AFillStyleNamesNoneSolidOrAHatchAndNeedsABackgroundColour)
{
    const auto fillOf = [](std::int16_t style, std::uint32_t background = 0x00FF00) {
        return epfFillOf({.background = background, .fillStyle = style});
    };
    EXPECT_EQ(fillOf(0), EpfFill::none);
    EXPECT_EQ(fillOf(1), EpfFill::solid);
    EXPECT_EQ(fillOf(2), EpfFill::horizontal);
    EXPECT_EQ(fillOf(7), EpfFill::diagonalCross);
    EXPECT_EQ(fillOf(8), EpfFill::none) << "a style that names no fill paints nothing";
    EXPECT_EQ(fillOf(-1), EpfFill::none);
    EXPECT_EQ(fillOf(1, epfNoColour), EpfFill::none);
}

} // namespace
} // namespace zentyr::test
