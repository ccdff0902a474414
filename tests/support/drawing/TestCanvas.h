// A white bitmap section to draw on and read back.
#pragma once

#include "framework/Handles.h"
#include "support/pictures/Dib.h"

#include <span>

namespace zentyr::test {

/// A bitmap section; a negative height makes its rows run from the top down.
inline BitmapHandle makeSection(LONG width, LONG height, WORD bitCount, void*& bits,
                                std::span<const RGBQUAD> colours = {})
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format{makeDIBHeader(width, height, bitCount), {}};
    std::ranges::copy(colours, format.colours);
    return BitmapHandle(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS, &bits, nullptr, 0));
}

class TestCanvas
{
public:
    static constexpr int side = 200;
    static constexpr COLORREF white = RGB(255, 255, 255);

    TestCanvas() { PatBlt(dc(), 0, 0, side, side, WHITENESS); }

    HDC dc() const { return m_dc.get(); }
    COLORREF pixel(int x, int y) const { return GetPixel(dc(), x, y); }

    /// The box around everything that has been drawn.
    RECT inkBounds() const
    {
        GdiFlush();
        RECT bounds{};
        for (int i = 0; i < side * side; ++i) {
            const RECT dot{i % side, i / side, i % side + 1, i / side + 1};
            if ((static_cast<const COLORREF*>(m_bits)[i] & white) != white)
                UnionRect(&bounds, &bounds, &dot);
        }
        return bounds;
    }

private:
    void* m_bits = nullptr;
    BitmapHandle m_bitmap = makeSection(side, -side, 32, m_bits);
    DcHandle m_dc{CreateCompatibleDC(nullptr)};
    DcSelection m_selection{m_dc.get(), m_bitmap.get()};
};

} // namespace zentyr::test

inline bool operator==(const RECT& left, const RECT& right)
{
    return EqualRect(&left, &right);
}
