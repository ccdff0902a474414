// A white bitmap to draw formatted objects into, one twip in fifteen to a pixel, with its pixels read back.
#pragma once

#include "formats/object/RDAdornmentType.h"
#include "framework/Handles.h"
#include "support/drawing/CSDrawContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zentyr {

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

/// Paints the right half of the canvas red, lets `drawFirst` draw in its left half, and fills the red with a blue
/// horizontal hatch: whatever was drawn first, the hatch shows its lines and the device's background colour (white)
/// between them, and no red.
inline void expectLaterHatchGapsInBackgroundColour(Canvas& canvas, const std::function<void()>& drawFirst)
{
    constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    const TwipsRect hatched{1800, 300, 2700, 2700};
    const RECT beneath = canvas.context().mapRect(hatched);
    const BrushHandle redBrush(CreateSolidBrush(red));
    FillRect(canvas.dc(), &beneath, redBrush.get());
    drawFirst();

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

} // namespace zentyr
