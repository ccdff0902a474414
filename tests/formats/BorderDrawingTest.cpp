// Painting borders into a bitmap, one twip in fifteen to a pixel, and reading the pixels back.
#include "formats/object/RDAdornmentType.h"
#include "framework/Handles.h"
#include "support/drawing/CSDrawContext.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

constexpr Twips perPixel = 15;
constexpr LONG side = 200;

/// A white bitmap of side by side pixels with a 1:1 draw context over it.
class Canvas
{
public:
    Canvas()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap = BitmapHandle(CreateDIBSection(m_dc.get(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
        m_selection.emplace(m_dc.get(), m_bitmap.get());
        SetMapMode(m_dc.get(), MM_TEXT);
        const RECT all{0, 0, side, side};
        FillRect(m_dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_context.attach(DeviceContext(m_dc.get()));
    }
    ~Canvas() { m_context.detach(); }

    CSDrawContext& context() { return m_context; }
    HDC dc() const { return m_dc.get(); }
    /// The colour of the pixel under the twips point.
    COLORREF colour(Twips x, Twips y) const
    {
        GdiFlush();
        const std::uint32_t pixel = static_cast<const std::uint32_t*>(m_bits)[(y / perPixel) * side + x / perPixel];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    /// Whether the pixel under the twips point is painted.
    bool painted(Twips x, Twips y) const
    {
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(m_bits);
        return (pixels[(y / perPixel) * side + x / perPixel] & 0xFFFFFF) != 0xFFFFFF;
    }

private:
    DcHandle m_dc{CreateCompatibleDC(nullptr)};
    BitmapHandle m_bitmap;
    void* m_bits = nullptr;
    std::optional<DcSelection> m_selection;
    CSDrawContext m_context;
};

const TwipsRect box{600, 600, 2100, 1500};

TEST(BorderDrawing, ADefaultBorderPaintsNothingAndCoversOnlyItsObject)
{
    Canvas canvas;
    const RDAdornmentTypeInstance border;
    EXPECT_EQ(border.getOuterRect(box), box);
    border.draw(box, canvas.context());
    for (Twips y = 0; y < side * perPixel; y += perPixel * 4)
        for (Twips x = 0; x < side * perPixel; x += perPixel * 4)
            ASSERT_FALSE(canvas.painted(x, y)) << x << ", " << y;
}

TEST(BorderDrawing, SingleLinesLieOutsideTheGapAndAShadowBesideAndBelow)
{
    Canvas canvas;
    RDAdornmentTypeInstance border;
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::singleLine;
    border.lineWidth = 30;
    border.dropShadow = true;
    // The gap of 30 and the line of 30 on each side, and the shadow of 60 to the right and below.
    EXPECT_EQ(border.getOuterRect(box), (TwipsRect{540, 540, 2220, 1620}));
    border.draw(box, canvas.context());
    EXPECT_TRUE(canvas.painted(box.left - 45, 1000)) << "the left line";
    EXPECT_FALSE(canvas.painted(box.left + 150, 1000)) << "inside the box";
    EXPECT_TRUE(canvas.painted(1300, box.top - 45)) << "the top line";
    EXPECT_TRUE(canvas.painted(box.right + 75, 1100)) << "the shadow at the right";
    EXPECT_TRUE(canvas.painted(1300, box.bottom + 75)) << "the shadow below";
    EXPECT_FALSE(canvas.painted(box.right + 300, 1100));
}

TEST(BorderDrawing, ABackColourFillsTheFrameAndAnOpenEdgeHasNoLineNorShadowBelow)
{
    Canvas canvas;
    RDAdornmentTypeInstance border;
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = LineStyle::singleLine;
    border.bottomLineStyle = LineStyle::openEdge;
    border.dropShadow = true;
    border.backColour = RGB(200, 0, 0);
    border.draw(box, canvas.context());
    EXPECT_TRUE(canvas.painted(1300, 1000)) << "the background";
    EXPECT_FALSE(canvas.painted(1300, box.bottom + 75)) << "no shadow below an open edge";
}

TEST(BorderDrawing, ADoubleLineIsTwoLinesWithTheGapBetweenThem)
{
    // Lines and gaps of 30 twips, two pixels each. x runs along the left edge, y along the top edge; "before" is
    // the stretch between the lines and the object that stays white.
    struct Case
    {
        BorderPlacement placement;
        Twips outerLine, between, innerLine, before;
    };
    const Case cases[] = {
        // Outside, after the gap: outer line 480..510, gap 510..540, inner line 540..570, gap 570..600.
        {BorderPlacement::outside, 495, 525, 555, 585},
        // Inside, after the gap 600..630: a line along the frame 630..660, gap 660..690, the other line 690..720.
        {BorderPlacement::inside, 705, 675, 645, 615},
        // Mirrored, without a gap: outer line 510..540, gap 540..570, inner line 570..600.
        {BorderPlacement::outsideMirrored, 525, 555, 585, 615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        Canvas canvas;
        RDAdornmentTypeInstance border;
        border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle =
            LineStyle::doubleLine;
        border.lineWidth = 30;
        border.placement = c.placement;
        border.draw(box, canvas.context());
        for (const Twips at : {c.outerLine - 7, c.outerLine + 7, c.innerLine - 7, c.innerLine + 7}) {
            EXPECT_TRUE(canvas.painted(at, 1000)) << "the left edge's line at " << at;
            EXPECT_TRUE(canvas.painted(1300, at)) << "the top edge's line at " << at;
        }
        for (const Twips at : {c.between - 7, c.between + 7, c.before}) {
            EXPECT_FALSE(canvas.painted(at, 1000)) << "the left edge at " << at;
            EXPECT_FALSE(canvas.painted(1300, at)) << "the top edge at " << at;
        }
        // The right and bottom edges mirror the left and top ones.
        const Twips rightOuter = box.left + box.right - c.outerLine, rightInner = box.left + box.right - c.innerLine;
        const Twips bottomOuter = box.top + box.bottom - c.outerLine, bottomInner = box.top + box.bottom - c.innerLine;
        EXPECT_TRUE(canvas.painted(rightOuter, 1000) && canvas.painted(rightInner, 1000)) << "the right edge";
        EXPECT_FALSE(canvas.painted(box.left + box.right - c.between, 1000)) << "the right edge's gap";
        EXPECT_TRUE(canvas.painted(1300, bottomOuter) && canvas.painted(1300, bottomInner)) << "the bottom edge";
        EXPECT_FALSE(canvas.painted(1300, box.top + box.bottom - c.between)) << "the bottom edge's gap";
    }
}

TEST(BorderDrawing, APatternedEdgeLeavesTheGapsOfLaterHatchedFillsInTheBackgroundColour)
{
    // A hatched fill drawn after a dashed or dotted border, over red, shows its hatch colour and the device's
    // background colour (white), and no red between its lines.
    constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    for (const LineStyle style : {LineStyle::dashedLine, LineStyle::dottedLine}) {
        SCOPED_TRACE(static_cast<int>(style));
        Canvas canvas;
        const TwipsRect hatched{1800, 300, 2700, 2700};
        const RECT beneath = canvas.context().mapRect(hatched);
        const BrushHandle redBrush(CreateSolidBrush(red));
        FillRect(canvas.dc(), &beneath, redBrush.get());

        RDAdornmentTypeInstance patterned;
        patterned.leftLineStyle = patterned.rightLineStyle = patterned.topLineStyle = patterned.bottomLineStyle = style;
        patterned.draw({300, 300, 1200, 1200}, canvas.context());
        bool lined = false;
        for (Twips y = 200; y < 300; y += perPixel)
            for (Twips x = 450; x < 1050; x += perPixel)
                lined = lined || canvas.painted(x, y);
        ASSERT_TRUE(lined) << "the top edge's line";

        RDAdornmentTypeInstance fill;
        fill.backColour = blue;
        fill.fillStyle = FillStyle::horizontalHatch;
        fill.draw(hatched, canvas.context());
        int lines = 0, gaps = 0;
        for (Twips y = hatched.top; y < hatched.bottom; y += perPixel) {
            const COLORREF shown = canvas.colour(2250, y);
            ASSERT_TRUE(shown == blue || shown == white) << "at " << y << ": " << std::hex << shown;
            (shown == blue ? lines : gaps) += 1;
        }
        EXPECT_GT(lines, 0);
        EXPECT_GT(gaps, lines);
    }
}

} // namespace
} // namespace zentyr
