// The tracking painter, the drag inverter and the rectangle tracker, drawn into a white picture of the test's and read
// back pixel by pixel.

#include "framework/Handles.h"
#include "ui/tracking/CSRectTracker.h"
#include "ui/tracking/CSTrackerPainter.h"
#include "ui/tracking/CSTrackerPainterFactory.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

constexpr COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);

/// A 32-bit picture of 80 by 80 white pixels selected into a memory device context.
struct Canvas
{
    static constexpr int size = 80;
    Canvas() : dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{{sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB}};
        void* bits = nullptr;
        picture.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        previous = SelectObject(dc.get(), picture.get());
        PatBlt(dc.get(), 0, 0, size, size, WHITENESS);
    }
    ~Canvas() { SelectObject(dc.get(), previous); }
    COLORREF at(int x, int y) const { return GetPixel(dc.get(), x, y); }
    /// The colours met inside a rectangle.
    std::vector<COLORREF> coloursIn(const RECT& rect) const
    {
        std::vector<COLORREF> found;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (std::find(found.begin(), found.end(), at(x, y)) == found.end())
                    found.push_back(at(x, y));
        std::sort(found.begin(), found.end());
        return found;
    }

    DcHandle dc;
    BitmapHandle picture;
    HGDIOBJ previous = nullptr;
};

TEST(TrackerPainter, HatchesTheInteriorFromOnePixelInWithTheDefaultColours)
{
    Canvas canvas;
    CSTrackerPainter painter(canvas.dc.get(), defaultTrackerColour, defaultTrackerColour);
    painter.fillHatched({10, 10, 20, 20});
    // The hatch's lines (the set bits of its pattern) mask the white with the inverse of 0x888888; its gaps, black,
    // keep what lies under them.
    const COLORREF masked = RGB(0x77, 0x77, 0x77);
    EXPECT_EQ(canvas.coloursIn({11, 11, 19, 19}), (std::vector<COLORREF>{masked, white}));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(canvas.at(10, i), white) << "left column, " << i;
        EXPECT_EQ(canvas.at(i, 10), white) << "top row, " << i;
        EXPECT_EQ(canvas.at(20, i), white) << "past the right, " << i;
    }
    // Every fourth pixel of a row is a line of the hatch.
    int lines = 0;
    for (int x = 11; x < 19; ++x)
        lines += canvas.at(x, 14) == masked;
    EXPECT_EQ(lines, 2);
}

TEST(TrackerPainter, ChosenColoursFillTheGapsOfTheHatch)
{
    Canvas canvas;
    CSTrackerPainter painter(canvas.dc.get(), RGB(0, 0xFF, 0), RGB(0, 0, 0));
    painter.fillHatched({0, 0, 20, 20});
    // White masked by the inverse of green leaves magenta.
    EXPECT_EQ(canvas.coloursIn({1, 1, 19, 19}), (std::vector<COLORREF>{RGB(0xFF, 0, 0xFF), white}));
}

TEST(TrackerPainter, FramesOnePixelOutsideAndPaintsOnlyTheBandsOfABorder)
{
    Canvas canvas;
    CSTrackerPainter painter(canvas.dc.get(), defaultTrackerColour, defaultTrackerColour);
    painter.drawFrame({10, 10, 30, 30}, false);
    EXPECT_EQ(canvas.at(9, 9), black);
    EXPECT_EQ(canvas.at(30, 20), black);
    EXPECT_EQ(canvas.at(10, 10), white); // not filled
    EXPECT_EQ(canvas.at(8, 8), white);

    painter.drawHatchedBorder({40, 40, 70, 70}, {45, 45, 65, 65});
    const std::vector<COLORREF> band = canvas.coloursIn({40, 40, 70, 45});
    for (COLORREF colour : band)
        EXPECT_TRUE(colour == GetSysColor(COLOR_WINDOW) || colour == GetSysColor(COLOR_HIGHLIGHT))
            << std::hex << colour;
    EXPECT_EQ(band.size(), 2u);
    EXPECT_EQ(canvas.coloursIn({45, 45, 65, 65}), std::vector<COLORREF>{white});
    EXPECT_EQ(canvas.coloursIn({40, 45, 45, 65}).size(), 2u);

    painter.fillHighlight({0, 70, 5, 75});
    EXPECT_EQ(canvas.at(2, 72), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(RectTracker, ShowsOnlyTheSideHandlesWhereTheCornersLeaveNoRoom)
{
    CSRectTracker narrow({0, 0, 10, 100}, TrackerStyle::resizeInside, defaultTrackerColour, defaultTrackerColour);
    narrow.m_handleSize = 4;
    EXPECT_EQ(narrow.handleMask(), 0xF0u);
    CSRectTracker wide({0, 0, 17, 17}, TrackerStyle::resizeInside, defaultTrackerColour, defaultTrackerColour);
    wide.m_handleSize = 4;
    EXPECT_EQ(wide.handleMask(), 0xFFu);
    wide.m_rect = {17, 17, 0, 0}; // measured without regard to direction
    EXPECT_EQ(wide.handleMask(), 0xFFu);
    wide.m_rect = {0, 0, 16, 17};
    EXPECT_EQ(wide.handleMask(), 0xF0u);
}

TEST(RectTracker, DrawsItsOutlineHatchAndHandlesAsTheStyleAsks)
{
    Canvas canvas;
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    CSRectTracker tracker({20, 20, 60, 60}, TrackerStyle::solidLine | TrackerStyle::resizeOutside, defaultTrackerColour,
                          defaultTrackerColour);
    tracker.draw(canvas.dc.get());
    EXPECT_EQ(canvas.at(17, 17), highlight); // top-left handle, outside
    EXPECT_EQ(canvas.at(40, 17), highlight); // top handle
    EXPECT_EQ(canvas.at(62, 40), highlight); // right handle
    EXPECT_EQ(canvas.at(30, 19), black);     // outline
    EXPECT_EQ(canvas.at(30, 30), white);     // no hatch asked for
    EXPECT_EQ(tracker.trueRect().left, 16);

    // 64 is drawn as the hatch inside; the device context's own origin does not move the drawing.
    Canvas second;
    SetViewportOrgEx(second.dc.get(), 5, 5, nullptr);
    CSRectTracker hatched({20, 20, 60, 60}, TrackerStyle::hatchInsideToo, defaultTrackerColour, defaultTrackerColour);
    hatched.draw(second.dc.get());
    POINT origin{};
    GetViewportOrgEx(second.dc.get(), &origin);
    EXPECT_EQ(origin.x, 5); // restored
    SetViewportOrgEx(second.dc.get(), 0, 0, nullptr);
    EXPECT_EQ(second.coloursIn({21, 21, 59, 59}).size(), 2u);
    EXPECT_EQ(second.coloursIn({0, 0, 20, 20}), std::vector<COLORREF>{white});
}

TEST(RectTracker, DragFeedbackMovesTheFrameAndLeavesNothingBehind)
{
    Canvas canvas;
    CSRectTracker tracker({0, 0, 10, 10}, TrackerStyle::solidLine, defaultTrackerColour, defaultTrackerColour);
    tracker.drawTrackerRect({10, 10, 30, 30}, canvas.dc.get());
    const COLORREF inverted = RGB(0x3F, 0x3F, 0x3F); // white inverted through 0xC0C0C0
    EXPECT_EQ(canvas.at(10, 20), inverted);
    EXPECT_EQ(canvas.at(12, 20), inverted); // 3 pixels wide
    EXPECT_EQ(canvas.at(13, 20), white);
    tracker.drawTrackerRect({10, 10, 30, 30}, canvas.dc.get()); // the same place: nothing changes
    EXPECT_EQ(canvas.at(10, 20), inverted);
    tracker.drawTrackerRect({40, 40, 60, 60}, canvas.dc.get());
    EXPECT_EQ(canvas.at(10, 20), white);
    EXPECT_EQ(canvas.at(40, 50), inverted);
    tracker.endDrag(canvas.dc.get());
    EXPECT_EQ(canvas.coloursIn({0, 0, 80, 80}), std::vector<COLORREF>{white});
}

TEST(DragRectInverter, InvertsOnlyWhatChanged)
{
    const HWND window = CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_POPUP | WS_VISIBLE, 40, 40, 80, 80, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    const auto pixel = [&](int x, int y) {
        const WindowDc dc(window);
        return GetPixel(dc.get(), x, y);
    };
    {
        const WindowDc dc(window);
        PatBlt(dc.get(), 0, 0, 80, 80, WHITENESS);
    }
    const auto inverter = getTrackerPainterFactory().createInverter(window);
    inverter->moveDragRect({10, 10, 30, 30}, {10, 10, 30, 30});
    EXPECT_EQ(pixel(20, 20), white);
    inverter->moveDragRect({10, 10, 30, 30}, {}); // the whole of the first
    EXPECT_EQ(pixel(20, 20), black);
    EXPECT_EQ(pixel(30, 30), white);
    inverter->moveDragRect({10, 10, 30, 30}, {20, 20, 40, 40});
    EXPECT_EQ(pixel(15, 15), white); // inverted back
    EXPECT_EQ(pixel(25, 25), black); // in both: left alone
    EXPECT_EQ(pixel(35, 35), black); // newly covered
    DestroyWindow(window);
}

TEST(TrackerPainterFactory, GivesTheColoursOfTheTrackingStyle)
{
    const auto colours = getTrackerPainterFactory().createColours();
    EXPECT_EQ(colours->first(), 0xC0C0C0u);
    EXPECT_EQ(colours->second(), 0xFFFFFFu);
    EXPECT_EQ(&getTrackerPainterFactory(), &getTrackerPainterFactory());
}

} // namespace
} // namespace zentyr::ui
