// The button face painter drawn on a bitmap section and read back pixel by pixel: the rings of a frame and where they
// fall, edge lines, one cell of a strip, and the mapped and embossed copies of a glyph.

#include "support/drawing/CSFacePainter.h"
#include "tests/support/drawing/TestCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::test {
namespace {

constexpr COLORREF magenta = RGB(255, 0, 255), green = RGB(10, 200, 30), odd = RGB(12, 34, 56);

/// A table in which every entry can be told apart from the others and from white.
CSFacePainter::Colours distinctColours()
{
    CSFacePainter::Colours colours{};
    for (int i = 0; i < CSFacePainter::colourCount; ++i)
        colours[i] = RGB(20 + 10 * i, 40, 200 - 10 * i);
    return colours;
}

/// A 32-bit bitmap of the given size, each pixel the colour `paint` gives it.
BitmapHandle makeBitmap(int width, int height, const std::function<COLORREF(int, int)>& paint)
{
    void* bits = nullptr;
    BitmapHandle bitmap = makeSection(width, -height, 32, bits);
    const DcHandle dc(CreateCompatibleDC(nullptr));
    const DcSelection selection(dc.get(), bitmap.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc.get(), x, y, paint(x, y));
    return bitmap;
}

void fillCanvas(const TestCanvas& canvas, COLORREF colour)
{
    const RECT all{0, 0, TestCanvas::side, TestCanvas::side};
    CSFacePainter(canvas.dc(), nullptr).fillRect(all, colour);
}

TEST(FacePainter, WithoutADeviceContextDrawsNothing)
{
    const BitmapHandle glyph = makeBitmap(4, 4, [](int, int) { return RGB(0, 0, 0); });
    CSFacePainter painter(nullptr, nullptr);
    EXPECT_FALSE(painter.drawContent({0, 0, 4, 4}, glyph.get(), CSFacePainter::mappedContent));
    EXPECT_EQ(painter.instance(), GetModuleHandleW(nullptr));
}

TEST(FacePainter, RaisedRingsFallOneAndTwoPixelsInsideAndTheRectangleShrinks)
{
    const TestCanvas canvas;
    const CSFacePainter::Colours colours = distinctColours();
    CSFacePainter painter(canvas.dc(), colours.data());
    RECT rect{0, 0, 20, 20};
    EXPECT_TRUE(
        painter.drawFrame(rect, CSFacePainter::raisedOuter | CSFacePainter::raisedInner, CSFacePainter::allEdges));
    EXPECT_EQ(rect, (RECT{2, 2, 18, 18}));
    const struct
    {
        int x, y;
        COLORREF colour;
    } pixels[] = {
        {0, 0, TestCanvas::white},   {0, 10, TestCanvas::white}, {1, 1, colours[2]},
        {1, 18, colours[2]},                               // outer left
        {10, 1, colours[2]},                               // outer top
        {19, 1, colours[5]},         {19, 19, colours[5]}, // outer right covers the top's end
        {10, 19, colours[5]},                              // outer bottom
        {2, 2, colours[3]},          {2, 17, colours[3]},        {10, 2, colours[3]}, // inner left and top
        {18, 2, colours[4]},         {18, 18, colours[4]},       {10, 18, colours[4]},
        {10, 10, TestCanvas::white}, // no fill asked for
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST(FacePainter, SunkenRingsSwapTheirColoursAndTheFrameLineAndFillComeFirst)
{
    const TestCanvas canvas;
    const CSFacePainter::Colours colours = distinctColours();
    CSFacePainter painter(canvas.dc(), colours.data());
    RECT rect{0, 0, 20, 20};
    painter.drawFrame(rect, CSFacePainter::sunkenOuter | CSFacePainter::sunkenInner,
                      CSFacePainter::allEdges | CSFacePainter::frameLine | CSFacePainter::fillFirst);
    EXPECT_EQ(rect, (RECT{3, 3, 17, 17}));
    EXPECT_EQ(canvas.pixel(1, 1), colours[7]); // the frame line on the first shrunk rectangle
    EXPECT_EQ(canvas.pixel(19, 19), colours[7]);
    EXPECT_EQ(canvas.pixel(2, 2), colours[5]);   // sunken outer: dark at the left and top
    EXPECT_EQ(canvas.pixel(18, 10), colours[2]); // and light at the right
    EXPECT_EQ(canvas.pixel(3, 10), colours[4]);  // sunken inner
    EXPECT_EQ(canvas.pixel(17, 10), colours[3]);
    EXPECT_EQ(canvas.pixel(10, 10), colours[0]); // the fill of the rectangle shrunk once
    EXPECT_EQ(canvas.pixel(0, 0), TestCanvas::white);
}

TEST(FacePainter, EdgeLinesFollowTheirFlags)
{
    const RECT rect{10, 10, 20, 20};
    const struct
    {
        std::uint32_t flags;
        POINT painted[2];
        POINT clear[2];
    } cases[] = {
        {CSFacePainter::leftEdge, {{10, 10}, {10, 20}}, {{10, 21}, {11, 10}}},
        {CSFacePainter::leftEdge | CSFacePainter::shortEdges, {{10, 11}, {10, 19}}, {{10, 10}, {10, 20}}},
        {CSFacePainter::topEdge | CSFacePainter::shortEdges, {{11, 10}, {19, 10}}, {{10, 10}, {20, 10}}},
        {CSFacePainter::bottomEdge, {{10, 20}, {20, 20}}, {{21, 20}, {10, 19}}},
        {CSFacePainter::rightEdge | CSFacePainter::diagonalEdges | CSFacePainter::shortEdges,
         {{20, 10}, {20, 10}},
         {{20, 15}, {10, 10}}},
    };
    for (const auto& c : cases) {
        const TestCanvas canvas;
        CSFacePainter(canvas.dc(), nullptr).drawEdges(rect, odd, c.flags);
        for (const POINT& p : c.painted)
            EXPECT_EQ(canvas.pixel(p.x, p.y), odd) << std::hex << c.flags << std::dec << " at " << p.x << ", " << p.y;
        for (const POINT& p : c.clear)
            EXPECT_EQ(canvas.pixel(p.x, p.y), TestCanvas::white)
                << std::hex << c.flags << std::dec << " at " << p.x << ", " << p.y;
    }

    const TestCanvas wide;
    CSFacePainter(wide.dc(), nullptr).drawEdges(rect, odd, CSFacePainter::leftEdge | CSFacePainter::wideEdges);
    const RECT ink = wide.inkBounds();
    EXPECT_EQ(ink.right - ink.left, 2);
}

TEST(FacePainter, DrawsOneCellOfAStrip)
{
    // A strip of four cells of 16 x 15 in each of three rows; each cell has a colour of its own.
    constexpr std::uint16_t cellWidth = 16, cellHeight = 15;
    const auto cellColour = [](int x, int y) { return RGB(40 * (x / cellWidth), 60 * (y / cellHeight), 100); };
    const BitmapHandle strip = makeBitmap(4 * cellWidth, 3 * cellHeight, cellColour);

    const TestCanvas canvas;
    CSFacePainter painter(canvas.dc(), nullptr);
    painter.setImageLayout(CSFacePainter::cellIndexSet, cellWidth, cellHeight, 5, 0);
    RECT cell{};
    EXPECT_EQ(painter.getImageRect(strip.get(), cell, CSFacePainter::cellInBitmap), int{sizeof(BITMAP)});
    EXPECT_EQ(cell, (RECT{16, 15, 32, 30}));
    EXPECT_EQ(painter.layoutState(), CSFacePainter::cellPixelPosition);
    EXPECT_EQ(painter.getImageRect(strip.get(), cell, CSFacePainter::cellSize), 0);
    EXPECT_EQ(cell, (RECT{0, 0, 16, 15}));

    EXPECT_TRUE(painter.drawContent({50, 60, 0, 0}, strip.get(), CSFacePainter::plainContent));
    const COLORREF fifth = cellColour(16, 15);
    EXPECT_EQ(canvas.pixel(50, 60), fifth);
    EXPECT_EQ(canvas.pixel(65, 74), fifth);
    EXPECT_EQ(canvas.inkBounds(), (RECT{50, 60, 66, 75}));

    // With no cells the whole bitmap is drawn, whatever is asked for.
    CSFacePainter whole(canvas.dc(), nullptr);
    EXPECT_EQ(whole.getImageRect(strip.get(), cell, CSFacePainter::cellSize), int{sizeof(BITMAP)});
    EXPECT_EQ(cell, (RECT{0, 0, 64, 45}));
}

TEST(FacePainter, MappedCopiesTakeTheSystemButtonColoursAndLeaveTheBackground)
{
    // Magenta background; a row of black, dark grey, light grey, white and another colour.
    const COLORREF row[] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), odd};
    const BitmapHandle glyph = makeBitmap(6, 2, [&](int x, int y) { return y == 1 && x < 5 ? row[x] : magenta; });
    const TestCanvas canvas;
    fillCanvas(canvas, green);
    SetBkColor(canvas.dc(), odd);
    CSFacePainter painter(canvas.dc(), nullptr);
    EXPECT_TRUE(painter.drawContent({30, 40, 0, 0}, glyph.get(), CSFacePainter::mappedContent));
    EXPECT_EQ(GetBkColor(canvas.dc()), odd);
    const COLORREF expected[] = {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE),
                                 GetSysColor(COLOR_BTNHIGHLIGHT), odd};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.pixel(30 + x, 41), expected[x]) << x;
    EXPECT_EQ(canvas.pixel(30, 40), green);
    EXPECT_EQ(canvas.pixel(35, 41), green);
}

TEST(FacePainter, AnEmbossedGlyphIsShadowWithAHighlightBelowRight)
{
    // A black diagonal of two pixels and a white one on grey: the second shadow covers the first highlight, and the
    // white pixel, like the grey, leaves the target as it was.
    const BitmapHandle glyph = makeBitmap(8, 8, [](int x, int y) {
        if ((x == 2 && y == 2) || (x == 3 && y == 3))
            return RGB(0, 0, 0);
        return x == 6 && y == 1 ? RGB(255, 255, 255) : RGB(128, 128, 128);
    });
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const TestCanvas canvas;
    fillCanvas(canvas, green);
    SetBkColor(canvas.dc(), odd);
    CSFacePainter painter(canvas.dc(), nullptr);
    EXPECT_TRUE(painter.drawContent({100, 100, 0, 0}, glyph.get(),
                                    CSFacePainter::mappedContent | CSFacePainter::embossedContent));
    EXPECT_EQ(GetBkColor(canvas.dc()), odd);
    EXPECT_EQ(canvas.pixel(102, 102), shadow);
    EXPECT_EQ(canvas.pixel(103, 103), shadow);
    EXPECT_EQ(canvas.pixel(104, 104), highlight);
    EXPECT_EQ(canvas.pixel(100, 100), green);
    EXPECT_EQ(canvas.pixel(106, 101), green);
    EXPECT_EQ(canvas.pixel(107, 102), green);

    // Unmapped, the embossed look draws nothing.
    const TestCanvas plain;
    fillCanvas(plain, green);
    CSFacePainter(plain.dc(), nullptr)
        .drawContent({100, 100, 0, 0}, glyph.get(), CSFacePainter::plainContent | CSFacePainter::embossedContent);
    EXPECT_EQ(plain.pixel(102, 102), green);
}

} // namespace
} // namespace zentyr::test
