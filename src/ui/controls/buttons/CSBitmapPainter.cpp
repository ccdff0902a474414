/*
 * Paints button faces, edges and bitmap cells with plain GDI calls on a device context that it
 * does not own. fillAndEdge fills first and then lets drawLines put one-pixel frames inside each
 * other, each call shrinking the rectangle for the next. drawBitmap finds its cell through measure
 * and cellOrigin, then copies it directly or through a one-bit mask. Colours come from the record
 * given at construction unless a flag asks for the system's current ones.
 */
#include "ui/controls/buttons/CSBitmapPainter.h"

#include "framework/Handles.h"

namespace zentyr::ui {
namespace {

// The order follows ButtonColour, whose values index this table; a new colour needs its entry at
// the same place.
constexpr int systemColourOf[] = {COLOR_BTNFACE,   COLOR_BTNFACE,    COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT,
                                  COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNTEXT,      COLOR_WINDOWFRAME};

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return {};
    return {info.bmWidth, info.bmHeight};
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    const BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

} // namespace

ButtonColours systemButtonColours()
{
    ButtonColours colours{};
    // The record has 16 places but the table 8, so places 8 to 15 get the button face colour.
    for (int index = 0; index < buttonColourCount; ++index)
        colours[static_cast<std::size_t>(index)] =
            GetSysColor(index < static_cast<int>(std::size(systemColourOf)) ? systemColourOf[index] : COLOR_BTNFACE);
    // The outline is black, as the button's record has it.
    colours[static_cast<std::size_t>(ButtonColour::darkShadow)] = RGB(0, 0, 0);
    colours[static_cast<std::size_t>(ButtonColour::outline)] = RGB(0, 0, 0);
    return colours;
}

COLORREF CSBitmapPainter::colour(ButtonColour which, unsigned flags) const
{
    // With the system flag the dark shadow and the outline come from the table, not as the black
    // that systemButtonColours puts into a record.
    const int index = static_cast<int>(which);
    if (flags & PaintFill::systemColours)
        return GetSysColor(systemColourOf[index]);
    return m_colours[static_cast<std::size_t>(index)];
}

POINT CSBitmapPainter::cellOrigin(HBITMAP bitmap) const
{
    switch (m_cell.mode) {
    case BitmapCell::Mode::byIndex: {
        // At least one cell per row avoids a division by zero when the bitmap is narrower than a
        // cell. For cells of 16 by 16 in a bitmap 64 wide, index 6 lies at column 2 of row 1, so
        // at (32, 16).
        const int perRow = m_cell.width ? std::max(1, static_cast<int>(bitmapSize(bitmap).cx / m_cell.width)) : 1;
        return {(m_cell.first % perRow) * m_cell.width, (m_cell.first / perRow) * m_cell.height};
    }
    case BitmapCell::Mode::byRowAndColumn: return {m_cell.second * m_cell.width, m_cell.first * m_cell.height};
    case BitmapCell::Mode::whole: break;
    }
    return {0, 0};
}

RECT CSBitmapPainter::measure(HBITMAP bitmap) const
{
    // A cell without a width or height falls back to the whole bitmap's size, and a null bitmap
    // measures as empty.
    if (m_cell.mode != BitmapCell::Mode::whole && m_cell.width && m_cell.height)
        return {0, 0, m_cell.width, m_cell.height};
    const SIZE size = bitmapSize(bitmap);
    return {0, 0, size.cx, size.cy};
}

void CSBitmapPainter::drawLines(RECT& rect, COLORREF topLeft, COLORREF bottomRight, unsigned flags) const
{
    // A line lost at each end leaves the corner pixels free (rounded corners).
    const int trim = (flags & PaintFill::freeCorners) ? 1 : 0;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (flags & PaintSide::top)
        fillSolid(m_dc, {rect.left + trim, rect.top, rect.right - trim, rect.top + 1}, topLeft);
    if (flags & PaintSide::left)
        fillSolid(m_dc, {rect.left, rect.top + trim, rect.left + 1, rect.bottom - trim}, topLeft);
    // Bottom and right come after top and left, so the corner pixels they share take the second
    // colour unless the corners are left free.
    if (flags & PaintSide::bottom)
        fillSolid(m_dc, {rect.left + trim, rect.bottom - 1, rect.right - trim, rect.bottom}, bottomRight);
    if (flags & PaintSide::right)
        fillSolid(m_dc, {rect.right - 1, rect.top + trim, rect.right, rect.bottom - trim}, bottomRight);
    // The rectangle shrinks even when no side was drawn, so nested edges keep their distance. One
    // of 2 pixels or less stays as it is and cannot turn inside out.
    if (width > 2 && height > 2)
        InflateRect(&rect, -1, -1);
}

void CSBitmapPainter::fillAndEdge(RECT rect, unsigned edges, unsigned flags) const
{
    // The plain face wins when both fill flags are set, and without either the background stays as
    // it is.
    if (flags & PaintFill::face)
        fillSolid(m_dc, rect, colour(ButtonColour::face, flags));
    else if (flags & PaintFill::pressedFace)
        fillSolid(m_dc, rect, colour(ButtonColour::pressedFace, flags));
    if (flags & PaintFill::outline) {
        const COLORREF outline = colour(ButtonColour::outline, flags);
        // All four sides are added here, so the outline is closed even when the caller names only
        // some sides for the edges.
        drawLines(rect, outline, outline, flags | PaintSide::all);
    }
    const COLORREF light = colour(ButtonColour::light, flags), highlight = colour(ButtonColour::highlight, flags);
    const COLORREF shadow = colour(ButtonColour::shadow, flags), dark = colour(ButtonColour::darkShadow, flags);
    // Outer edge, then inner edge, as the system draws them.
    if (edges & BDR_RAISEDOUTER)
        drawLines(rect, light, dark, flags);
    else if (edges & BDR_SUNKENOUTER)
        drawLines(rect, shadow, highlight, flags);
    if (edges & BDR_RAISEDINNER)
        drawLines(rect, highlight, shadow, flags);
    else if (edges & BDR_SUNKENINNER)
        drawLines(rect, dark, light, flags);
}

void CSBitmapPainter::drawBitmap(HBITMAP bitmap, const RECT& rect, unsigned look) const
{
    if (!bitmap)
        return;
    const RECT cell = measure(bitmap);
    const POINT origin = cellOrigin(bitmap);
    // The cell's size decides what is painted; the right and bottom of the given rectangle are not
    // used, so nothing is stretched or clipped to it.
    const int width = cell.right, height = cell.bottom;
    const DcHandle source(CreateCompatibleDC(m_dc));
    const DcSelection picture(source.get(), bitmap);
    // The disabled look needs the mask too, so it takes this path even without the transparent
    // value.
    const bool transparent = (look & 0x7) == BitmapLook::transparent || (look & BitmapLook::disabled);
    if (!transparent) {
        BitBlt(m_dc, rect.left, rect.top, width, height, source.get(), origin.x, origin.y, SRCCOPY);
        return;
    }
    // A mask of the pixels to leave out: those of the cell's corner colour.
    const COLORREF clear = GetPixel(source.get(), origin.x, origin.y);
    const BitmapHandle maskBits(CreateBitmap(width, height, 1, 1, nullptr));
    const DcHandle mask(CreateCompatibleDC(m_dc));
    const DcSelection maskPicture(mask.get(), maskBits.get());
    // A copy from colour to one bit per pixel turns pixels of the source's background colour white
    // and all others black. The background must therefore be the clear colour during this copy.
    const COLORREF previousBack = SetBkColor(source.get(), clear);
    BitBlt(mask.get(), 0, 0, width, height, source.get(), origin.x, origin.y, SRCCOPY);
    SetBkColor(source.get(), previousBack);
    // Spreading the mask back to colour uses the target's text colour for black and its background
    // colour for white. The raster operations below need pure black and white, and the caller's
    // colours are put back at the end.
    const COLORREF text = SetTextColor(m_dc, RGB(0, 0, 0)), back = SetBkColor(m_dc, RGB(255, 255, 255));
    if (look & BitmapLook::disabled) {
        // Embossed: the picture's shape in the highlight colour one pixel down and right, then in the shadow colour.
        for (const auto& [offset, which] :
             {std::pair{1, ButtonColour::highlight}, std::pair{0, ButtonColour::shadow}}) {
            const BrushHandle brush(CreateSolidBrush(colour(which, 0)));
            const DcSelection selected(m_dc, brush.get());
            // Where the mask is black (picture) paint the brush; keep the rest: D = (D & M) | (P & ~M).
            constexpr DWORD brushWhereMaskIsBlack = 0x00B8074A;
            BitBlt(m_dc, rect.left + offset, rect.top + offset, width, height, mask.get(), 0, 0, brushWhereMaskIsBlack);
        }
    } else {
        // XOR, AND, XOR: where the mask is white, the second XOR undoes the first and the target
        // returns. Where it is black, the AND clears the pixel and the last XOR leaves the
        // picture.
        BitBlt(m_dc, rect.left, rect.top, width, height, source.get(), origin.x, origin.y, SRCINVERT);
        BitBlt(m_dc, rect.left, rect.top, width, height, mask.get(), 0, 0, SRCAND);
        BitBlt(m_dc, rect.left, rect.top, width, height, source.get(), origin.x, origin.y, SRCINVERT);
    }
    SetTextColor(m_dc, text);
    SetBkColor(m_dc, back);
}

} // namespace zentyr::ui
