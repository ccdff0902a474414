// What a window shows, pixel by pixel, as the display has it: for the tests that check that a picture is drawn and
// that it changes with a choice, and the pixels of the resources' bitmaps to compare with.
#pragma once

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zentyr::test {

/// What the window's client area shows, row by row from the top, as 32-bit pixels.
inline std::vector<std::uint32_t> shownPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    HDC shown = GetDC(window);
    const DcHandle memory(CreateCompatibleDC(shown));
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB}};
    void* bits = nullptr;
    const BitmapHandle picture(CreateDIBSection(shown, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ previous = SelectObject(memory.get(), picture.get());
    BitBlt(memory.get(), 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    SelectObject(memory.get(), previous);
    ReleaseDC(window, shown);
    const auto* first = static_cast<const std::uint32_t*>(bits);
    return {first, first + static_cast<std::size_t>(client.right) * static_cast<std::size_t>(client.bottom)};
}

/// The number of colours among the pixels: one for a blank area.
inline std::size_t colourCount(const std::vector<std::uint32_t>& pixels)
{
    std::vector<std::uint32_t> colours(pixels);
    std::sort(colours.begin(), colours.end());
    return static_cast<std::size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

/// The pixels of a bitmap of the resources, as the display shows them.
inline std::vector<std::uint32_t> bitmapPixels(unsigned id)
{
    const BitmapHandle bitmap(LoadBitmapW(resourceModule(), MAKEINTRESOURCEW(id)));
    BITMAP size{};
    if (!bitmap || !GetObjectW(bitmap.get(), sizeof size, &size))
        return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.bmWidth) * static_cast<std::size_t>(size.bmHeight));
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), size.bmWidth, -size.bmHeight, 1, 32, BI_RGB}};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap.get(), 0, static_cast<UINT>(size.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

/// The pixels with their unused byte cleared, to compare a bitmap's with what the display shows.
inline std::vector<std::uint32_t> withoutAlpha(std::vector<std::uint32_t> pixels)
{
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

} // namespace zentyr::test
