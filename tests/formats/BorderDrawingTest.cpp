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

} // namespace
} // namespace zentyr
