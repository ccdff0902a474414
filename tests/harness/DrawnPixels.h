// What a drawing leaves in a bitmap of 32 bits a pixel that starts white, as its pixels without their top byte.
//
//     const std::vector<std::uint32_t> pixels = drawnPixels(300, 200, [&](HDC dc) { drawInto(dc); });
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace zentyr::test {

template <typename Draw>
std::vector<std::uint32_t> drawnPixels(int width, int height, Draw&& draw)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    draw(dc);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + width * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

} // namespace zentyr::test
