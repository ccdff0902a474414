/*
 * Lets a callback draw on a white 24-bit DIB section in a memory device context, then copies the
 * header and the pixels into one movable global block. A failed step on the way returns an empty
 * handle.
 */
#include "support/pictures/DrawnBitmap.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

GlobalMemory drawPackedBitmap(SIZE pixels, int dotsPerInch, const std::function<bool(HDC, const RECT&)>& draw)
{
    constexpr int tenthsOfMillimetrePerInch = 254;
    const LONG width = std::max<LONG>(1, pixels.cx);
    const LONG height = std::max<LONG>(1, pixels.cy);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // 96 dots per inch become 96 * 10000 / 254, rounded to 3780 pixels per metre.
    header.biXPelsPerMeter = header.biYPelsPerMeter = MulDiv(dotsPerInch, 10000, tenthsOfMillimetrePerInch);

    const DcHandle memory(CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    // Declared after the device context, so it is destroyed before it.
    const BitmapHandle section(memory ? CreateDIBSection(memory.get(), reinterpret_cast<const BITMAPINFO*>(&header),
                                                         DIB_RGB_COLORS, &bits, nullptr, 0)
                                      : nullptr);
    if (!section || !bits)
        return {};
    {
        const DcSelection selected(memory.get(), section.get());
        // The ground that stays visible wherever `draw` leaves pixels alone.
        PatBlt(memory.get(), 0, 0, width, height, WHITENESS);
        if (!draw(memory.get(), RECT{0, 0, width, height}))
            return {};
        // GDI may batch its calls, so they must be finished before the pixels are read through
        // `bits`.
        GdiFlush();
    }
    // Rows of 24-bit pixels are padded to whole 32-bit words.
    const std::size_t bitsSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4 * static_cast<std::size_t>(height);
    // 24-bit pixels have no colour table, so they follow the header directly.
    GlobalMemory packed(GlobalAlloc(GMEM_MOVEABLE, sizeof header + bitsSize));
    const LockedGlobal<std::byte> target(packed.get());
    if (!target)
        return {};
    std::memcpy(target.get(), &header, sizeof header);
    std::memcpy(target.get() + sizeof header, bits, bitsSize);
    return packed;
}

} // namespace zentyr
