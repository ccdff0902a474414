// Paints the faces of the owner-drawn image and drop-down buttons: three-dimensional frames from a table of colours,
// a bitmap or one cell of a bitmap strip, in system colours or as a disabled, embossed image. Everything is in the
// device units of the context given; nothing is scaled.
//
//     CSFacePainter painter(dc, nullptr);
//     painter.drawFrame(rect, CSFacePainter::raisedOuter | CSFacePainter::raisedInner, CSFacePainter::allEdges);
//     painter.drawContent(rect, bitmap, CSFacePainter::mappedContent);
#pragma once

#include "framework/Handles.h"

#include <array>
#include <cstdint>

namespace zentyr {

class CSFacePainter
{
public:
    static constexpr int colourCount = 16;
    using Colours = std::array<COLORREF, colourCount>;

    /// Meanings of the colour table's entries.
    enum ColourIndex : std::uint8_t {
        fillColour = 0,
        secondFillColour = 1,
        outerLight = 2,
        innerLight = 3,
        innerDark = 4,
        outerDark = 5,
        textColour = 6,
        frameLineColour = 7,
    };

    /// How the bitmap is divided into cells (`setImageLayout`).
    enum LayoutState : std::uint16_t {
        wholeBitmap = 0,
        cellIndexSet = 1,
        cellRowAndColumn = 2,
        cellPixelPosition = 3,
    };

    /// Which rectangle `getImageRect` gives.
    enum ImageRectKind : std::int16_t {
        cellSize = 0,
        bitmapSize = 1,
        cellInBitmap = 2,
    };

    /// `drawEdges` flags.
    static constexpr std::uint32_t wideEdges = 0x80;
    static constexpr std::uint32_t diagonalEdges = 0x200;
    static constexpr std::uint32_t shortEdges = 0x400;
    static constexpr std::uint32_t bottomEdge = 0x1000;
    static constexpr std::uint32_t topEdge = 0x2000;
    static constexpr std::uint32_t rightEdge = 0x4000;
    static constexpr std::uint32_t leftEdge = 0x8000;
    static constexpr std::uint32_t everyEdge = 0xF000;

    /// `drawFrame` rings.
    static constexpr std::uint8_t raisedOuter = 1;
    static constexpr std::uint8_t sunkenOuter = 2;
    static constexpr std::uint8_t raisedInner = 4;
    static constexpr std::uint8_t sunkenInner = 8;

    /// `drawFrame` style: the edges the rings take, their modifiers, the frame line and the fills.
    static constexpr std::uint32_t frameLeft = 0x1;
    static constexpr std::uint32_t frameTop = 0x2;
    static constexpr std::uint32_t frameRight = 0x4;
    static constexpr std::uint32_t frameBottom = 0x8;
    static constexpr std::uint32_t allEdges = 0xF;
    static constexpr std::uint32_t frameDiagonal = 0x10;
    static constexpr std::uint32_t frameLine = 0x40;
    static constexpr std::uint32_t frameShort = 0x80;
    static constexpr std::uint32_t fillSecond = 0x100;
    static constexpr std::uint32_t fillFirst = 0x200;
    static constexpr std::uint32_t frameWide = 0x1000;

    /// `drawContent` flags: the low four bits choose mapped or plain colours; embossed draws the disabled look.
    static constexpr std::uint32_t contentKindMask = 0xF;
    static constexpr std::uint32_t mappedContent = 3;
    static constexpr std::uint32_t plainContent = 4;
    static constexpr std::uint32_t embossedContent = 0x20;

    /// `drawImage` modes.
    enum ImageMode : int {
        normalImage = 0,
        embossedImage = 3,
    };

    /// `colours` is a table of `colourCount`, or null for the system's button colours.
    CSFacePainter(HDC dc, const COLORREF* colours);
    virtual ~CSFacePainter() = default;

    static Colours defaultColours();

    void setImageLayout(std::uint16_t state, std::uint16_t cellWidth, std::uint16_t cellHeight,
                        std::uint16_t cellRowOrIndex, std::uint16_t cellColumn);

    /// The size of a cell, of the whole bitmap or the cell's place in it; with no cells, always the whole bitmap.
    /// Gives the byte count of the bitmap's description when it was read, else 0.
    int getImageRect(HBITMAP bitmap, RECT& out, std::int16_t which);

    void fillRect(const RECT& rect, COLORREF colour) const;
    void drawEdges(const RECT& rect, COLORREF colour, std::uint32_t flags) const;
    /// Shrinks `rect` past what it draws.
    bool drawFrame(RECT& rect, std::uint8_t rings, std::uint32_t style) const;
    /// False when there is nothing to paint on.
    bool drawContent(const RECT& rect, HBITMAP bitmap, std::uint32_t flags);
    void drawImage(const RECT& destination, HBITMAP bitmap, bool mapColours, int mode);

    /// Copies the rectangle (x0, y0)-(x1, y1), right and bottom excluded, to (dx, dy) in the system's button colours,
    /// leaving out the colour of its top-left pixel.
    static void copyMappedPixels(HDC source, int x0, int y0, int x1, int y1, HDC target, int dx, int dy);
    /// Paints every glyph pixel of that rectangle as a shadow, with a highlight one pixel to its lower right.
    static void copyEmbossedPixels(HDC source, int x0, int y0, int x1, int y1, HDC target, int dx, int dy);

    HDC dc() const { return m_dc; }
    HINSTANCE instance() const { return m_instance; }
    const Colours& colours() const { return m_colours; }
    std::uint16_t layoutState() const { return m_layoutState; }

private:
    HDC m_dc;
    HINSTANCE m_instance;
    std::uint16_t m_layoutState = wholeBitmap;
    std::uint16_t m_cellWidth = 0;
    std::uint16_t m_cellHeight = 0;
    std::uint16_t m_cellRowOrY = 0;
    std::uint16_t m_cellColumnOrX = 0;
    Colours m_colours;
};

} // namespace zentyr
