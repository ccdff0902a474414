// Draws the parts of an image button on one device context, which stays its caller's: rectangles filled and edged in
// the colours of a colour record, and one cell of a bitmap drawn opaquely, transparently or in the disabled look.
//
//     CSBitmapPainter painter(item.hDC, colours);
//     painter.setCell({});
//     painter.fillAndEdge(button, BDR_RAISEDOUTER | BDR_RAISEDINNER, PaintSide::all | PaintFill::face);
//     painter.drawBitmap(bitmap, image, BitmapLook::transparent);
//
// A transparent picture leaves out the pixels of the colour of its cell's top-left pixel.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace zentyr::ui {

/// The colours of a button, by their place in its record.
enum class ButtonColour : int { face, pressedFace, highlight, light, shadow, darkShadow, text, outline };
constexpr int buttonColourCount = 16;
using ButtonColours = std::array<COLORREF, buttonColourCount>;

/// The record of the system's button colours.
ButtonColours systemButtonColours();

/// Which cell of a bitmap of many is drawn.
struct BitmapCell
{
    enum class Mode : std::uint16_t { whole = 0, byIndex = 1, byRowAndColumn = 2 };
    Mode mode = Mode::whole;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t first = 0;  ///< the running index, or the row
    std::uint16_t second = 0; ///< the column
};

/// Flags of `fillAndEdge`: the sides edged, the fill, and how.
namespace PaintSide {
constexpr unsigned left = 1, top = 2, right = 4, bottom = 8, all = 15;
} // namespace PaintSide
namespace PaintFill {
constexpr unsigned pressedFace = 0x100, face = 0x200;
constexpr unsigned outline = 0x40;     ///< a one-pixel outline in the outline colour, then the edge inside it
constexpr unsigned freeCorners = 0x80; ///< every line drawn without its end pixels, so the corner pixels stay free
constexpr unsigned systemColours = 0x400;
} // namespace PaintFill

/// How `drawBitmap` draws.
namespace BitmapLook {
constexpr unsigned transparent = 3, opaque = 4, disabled = 0x20;
} // namespace BitmapLook

class CSBitmapPainter
{
public:
    CSBitmapPainter(HDC dc, const ButtonColours& colours) : m_dc(dc), m_colours(colours) {}

    void setCell(const BitmapCell& cell) { m_cell = cell; }
    /// The rectangle (from 0, 0) of the selected cell, or of the whole bitmap.
    RECT measure(HBITMAP bitmap) const;
    /// Fills the rectangle and draws the edges (the system's BDR_ bits) on the sides that the flags name; the
    /// rectangle shrinks past the outline and each edge drawn.
    void fillAndEdge(RECT rect, unsigned edges, unsigned flags) const;
    /// Draws the selected cell at the top left of the rectangle.
    void drawBitmap(HBITMAP bitmap, const RECT& rect, unsigned look) const;

private:
    COLORREF colour(ButtonColour which, unsigned flags) const;
    POINT cellOrigin(HBITMAP bitmap) const;
    void drawLines(RECT& rect, COLORREF topLeft, COLORREF bottomRight, unsigned flags) const;

    HDC m_dc;
    ButtonColours m_colours;
    BitmapCell m_cell;
};

} // namespace zentyr::ui
