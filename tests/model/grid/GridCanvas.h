// A white bitmap in memory that the grid tests draw on, in the designer and on the page, with its pixels read back.
#pragma once

#include "framework/Handles.h"
#include "support/pictures/Dib.h"

#include <cstdint>
#include <optional>

namespace zentyr::test {

class GridCanvas
{
public:
    GridCanvas(int width, int height) : m_width(width), m_height(height)
    {
        const BITMAPINFOHEADER header = makeDIBHeader(width, -height, 32);
        m_bitmap = BitmapHandle(CreateDIBSection(m_dc.get(), reinterpret_cast<const BITMAPINFO*>(&header),
                                                 DIB_RGB_COLORS, &m_bits, nullptr, 0));
        m_selection.emplace(m_dc.get(), m_bitmap.get());
        clear();
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    HDC dc() const { return m_dc.get(); }
    void clear()
    {
        const RECT all{0, 0, m_width, m_height};
        FillRect(m_dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    /// As a COLORREF.
    COLORREF at(POINT point) const
    {
        GdiFlush();
        const std::uint32_t pixel = static_cast<const std::uint32_t*>(m_bits)[point.y * m_width + point.x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    int m_width;
    int m_height;
    DcHandle m_dc{CreateCompatibleDC(nullptr)};
    void* m_bits = nullptr;
    BitmapHandle m_bitmap;
    std::optional<DcSelection> m_selection;
};

} // namespace zentyr::test
