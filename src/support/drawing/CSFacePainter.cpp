/*
 * Frames and images are painted straight onto the device context given at construction. A frame
 * goes from style bits through a table to edge flags, then through the ring tables to single pen
 * lines, the outer ring before the inner one. An image is selected into a memory context, and from
 * there it is either copied as a block or walked pixel by pixel to change its colours. The cell
 * layout is state that `getImageRect` rewrites as it resolves it, so `setImageLayout` has to be
 * called again before another cell is drawn.
 */
#include "support/drawing/CSFacePainter.h"

#include "framework/ResourceStrings.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF darkGrey = RGB(128, 128, 128);
constexpr COLORREF lightGrey = RGB(192, 192, 192);
// Counts as background when embossing, but `mappedColour` leaves it as it is.
constexpr COLORREF paleGrey = RGB(223, 223, 223);

/// Bitmaps wider or taller than this are not button images; their size is taken as `fallbackImageSide`.
constexpr LONG largestImageSide = 1024;
constexpr LONG fallbackImageSide = 16;

constexpr int narrowPen = 1;
constexpr int widePen = 2;

/// The start and end of one edge line; the end point itself is not drawn.
struct EdgeLine
{
    POINT from;
    POINT to;
};

// Ties an edge flag to the function that places its line. The order of the rows in `edgeRows` is
// the drawing order.
struct EdgeRow
{
    std::uint32_t flag;
    EdgeLine (*line)(const RECT& r, std::uint32_t flags);
};

// The edges lie on the rectangle's own coordinates, right and bottom included, hence the `+ 1` on
// a line's end. With top 0 and bottom 9 the full line covers rows 0 to 9 and the short one rows 1
// to 8, which leaves both corners free. The diagonal flag is tested first and so wins over the
// short one.
EdgeLine leftLine(const RECT& r, std::uint32_t flags)
{
    if (flags & CSFacePainter::diagonalEdges)
        return {{r.left, r.top}, {r.right, r.bottom + 1}};
    if (flags & CSFacePainter::shortEdges)
        return {{r.left, r.top + 1}, {r.left, r.bottom}};
    return {{r.left, r.top}, {r.left, r.bottom + 1}};
}

// As a diagonal, this edge and the bottom one run between the top right and bottom left corners,
// while left and top take the other two corners.
EdgeLine rightLine(const RECT& r, std::uint32_t flags)
{
    if (flags & CSFacePainter::diagonalEdges)
        return {{r.right, r.top}, {r.left, r.bottom + 1}};
    if (flags & CSFacePainter::shortEdges)
        return {{r.right, r.top + 1}, {r.right, r.bottom}};
    return {{r.right, r.top}, {r.right, r.bottom + 1}};
}

EdgeLine topLine(const RECT& r, std::uint32_t flags)
{
    if (flags & CSFacePainter::diagonalEdges)
        return {{r.left, r.top}, {r.right + 1, r.bottom}};
    if (flags & CSFacePainter::shortEdges)
        return {{r.left + 1, r.top}, {r.right, r.top}};
    return {{r.left, r.top}, {r.right + 1, r.top}};
}

EdgeLine bottomLine(const RECT& r, std::uint32_t flags)
{
    if (flags & CSFacePainter::diagonalEdges)
        return {{r.left, r.bottom}, {r.right + 1, r.top}};
    if (flags & CSFacePainter::shortEdges)
        return {{r.left + 1, r.bottom}, {r.right, r.bottom}};
    return {{r.left, r.bottom}, {r.right + 1, r.bottom}};
}

constexpr EdgeRow edgeRows[] = {
    {CSFacePainter::leftEdge, leftLine},
    {CSFacePainter::rightEdge, rightLine},
    {CSFacePainter::topEdge, topLine},
    {CSFacePainter::bottomEdge, bottomLine},
};

/// A ring's light and dark colours, by the ring bit that asks for it.
struct RingRow
{
    std::uint8_t ring;
    CSFacePainter::ColourIndex lightSide; ///< left and top
    CSFacePainter::ColourIndex darkSide;  ///< right and bottom
};

// A sunken ring is the raised one with its two colours exchanged.
constexpr RingRow outerRings[] = {
    {CSFacePainter::raisedOuter, CSFacePainter::outerLight, CSFacePainter::outerDark},
    {CSFacePainter::sunkenOuter, CSFacePainter::outerDark, CSFacePainter::outerLight},
};

constexpr RingRow innerRings[] = {
    {CSFacePainter::raisedInner, CSFacePainter::innerLight, CSFacePainter::innerDark},
    {CSFacePainter::sunkenInner, CSFacePainter::innerDark, CSFacePainter::innerLight},
};

/// Frame style bits and the edge flags they give.
struct StyleBit
{
    std::uint32_t style;
    std::uint32_t edges;
};

// Style bits and edge flags are separate numberings and must not be mixed: 0x80 is `frameShort` in
// a style but `wideEdges` in an edge flag.
constexpr StyleBit ringEdges[] = {
    {CSFacePainter::frameLeft, CSFacePainter::leftEdge},
    {CSFacePainter::frameTop, CSFacePainter::topEdge},
    {CSFacePainter::frameRight, CSFacePainter::rightEdge},
    {CSFacePainter::frameBottom, CSFacePainter::bottomEdge},
    {CSFacePainter::frameShort, CSFacePainter::shortEdges},
    {CSFacePainter::frameDiagonal, CSFacePainter::diagonalEdges},
    {CSFacePainter::frameWide, CSFacePainter::wideEdges},
};

// Draws the rings asked for from one table, cutting the edge flags down to one side at a time
// while keeping the modifiers for both. The right and bottom side is drawn second, so at full
// length its colour takes the top right and bottom left corners, which the two sides share.
void drawRings(const CSFacePainter& painter, const CSFacePainter::Colours& colours, const RECT& rect,
               std::uint8_t rings, std::uint32_t edges, const RingRow (&table)[2])
{
    constexpr std::uint32_t lightEdges = CSFacePainter::leftEdge | CSFacePainter::topEdge;
    constexpr std::uint32_t darkEdges = CSFacePainter::rightEdge | CSFacePainter::bottomEdge;
    constexpr std::uint32_t modifiers =
        CSFacePainter::shortEdges | CSFacePainter::diagonalEdges | CSFacePainter::wideEdges;
    for (const RingRow& row : table) {
        if (!(rings & row.ring))
            continue;
        painter.drawEdges(rect, colours[row.lightSide], edges & (lightEdges | modifiers));
        painter.drawEdges(rect, colours[row.darkSide], edges & (darkEdges | modifiers));
    }
}

// Only exact matches are replaced; a colour that is off by one in any component stays as it is.
COLORREF mappedColour(COLORREF colour)
{
    switch (colour) {
    case black: return GetSysColor(COLOR_BTNTEXT);
    case darkGrey: return GetSysColor(COLOR_BTNSHADOW);
    case lightGrey: return GetSysColor(COLOR_BTNFACE);
    case white: return GetSysColor(COLOR_BTNHIGHLIGHT);
    default: return colour;
    }
}

// Each side is judged on its own: 2000 by 20 becomes 16 by 20. Zero is kept.
LONG imageSide(LONG side)
{
    return side < 0 || side > largestImageSide ? fallbackImageSide : side;
}

} // namespace

// A given table must hold all `colourCount` entries, since that many are copied whatever the
// caller uses. The painter keeps its own copy.
CSFacePainter::CSFacePainter(HDC dc, const COLORREF* colours)
    : m_dc(dc), m_instance(thisModule()), m_colours(defaultColours())
{
    if (colours)
        std::copy_n(colours, colourCount, m_colours.begin());
}

CSFacePainter::Colours CSFacePainter::defaultColours()
{
    // Entries without a named index stay zero, which is black.
    Colours colours{};
    colours[fillColour] = GetSysColor(COLOR_BTNFACE);
    colours[secondFillColour] = GetSysColor(COLOR_BTNFACE);
    colours[outerLight] = GetSysColor(COLOR_BTNHIGHLIGHT);
    colours[innerLight] = GetSysColor(COLOR_BTNFACE);
    colours[innerDark] = GetSysColor(COLOR_BTNSHADOW);
    colours[outerDark] = black;
    colours[textColour] = GetSysColor(COLOR_BTNTEXT);
    colours[frameLineColour] = black;
    return colours;
}

// The last two values are read according to `state`: an index with the column ignored, a row and a
// column, or a top and a left position in pixels.
void CSFacePainter::setImageLayout(std::uint16_t state, std::uint16_t cellWidth, std::uint16_t cellHeight,
                                   std::uint16_t cellRowOrIndex, std::uint16_t cellColumn)
{
    m_layoutState = state;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    m_cellRowOrY = cellRowOrIndex;
    m_cellColumnOrX = cellColumn;
}

// Resolves the layout in place, from index to row and column to pixel position, whichever
// rectangle is asked for. In a bitmap 64 wide with cells of 16 by 16, index 5 gives column 1 and
// row 1, then the position (16, 16). Later calls find the position ready and don't multiply again.
int CSFacePainter::getImageRect(HBITMAP bitmap, RECT& out, std::int16_t which)
{
    if (m_layoutState == wholeBitmap)
        which = bitmapSize;
    int bytesRead = 0;
    BITMAP description{};
    if (m_layoutState == cellIndexSet) {
        bytesRead = GetObjectW(bitmap, sizeof description, &description);
        // A strip narrower than one cell, or cells of no width, hold one cell per row.
        const std::uint16_t width = static_cast<std::uint16_t>(description.bmWidth);
        const std::uint16_t perRow = m_cellWidth ? std::max<std::uint16_t>(1, width / m_cellWidth) : 1;
        const std::uint16_t index = m_cellRowOrY;
        m_cellColumnOrX = index % perRow;
        m_cellRowOrY = index / perRow;
        m_layoutState = cellRowAndColumn;
    }
    if (m_layoutState == cellRowAndColumn) {
        m_cellColumnOrX = static_cast<std::uint16_t>(m_cellColumnOrX * m_cellWidth);
        m_cellRowOrY = static_cast<std::uint16_t>(m_cellRowOrY * m_cellHeight);
        m_layoutState = cellPixelPosition;
    }
    switch (which) {
    case cellSize: out = {0, 0, m_cellWidth, m_cellHeight}; break;
    case bitmapSize:
        // Cleared so that a failed read gives an empty rectangle.
        description = {};
        bytesRead = GetObjectW(bitmap, sizeof description, &description);
        out = {0, 0, description.bmWidth, description.bmHeight};
        break;
    case cellInBitmap:
        out = {m_cellColumnOrX, m_cellRowOrY, m_cellColumnOrX + m_cellWidth, m_cellRowOrY + m_cellHeight};
        break;
    // An unknown kind leaves `out` untouched.
    default: break;
    }
    return bytesRead;
}

void CSFacePainter::fillRect(const RECT& rect, COLORREF colour) const
{
    const BrushHandle brush(CreateSolidBrush(colour));
    const DcSelection selection(m_dc, brush.get());
    FillRect(m_dc, &rect, brush.get());
}

void CSFacePainter::drawEdges(const RECT& rect, COLORREF colour, std::uint32_t flags) const
{
    // The pen is declared before its selection, so it is destroyed after it; GDI does not delete a
    // pen that is still selected.
    const PenHandle pen(CreatePen(PS_SOLID, (flags & wideEdges) ? widePen : narrowPen, colour));
    const DcSelection selection(m_dc, pen.get());
    for (const EdgeRow& row : edgeRows) {
        if (!(flags & row.flag))
            continue;
        const EdgeLine line = row.line(rect, flags);
        MoveToEx(m_dc, line.from.x, line.from.y, nullptr);
        LineTo(m_dc, line.to.x, line.to.y);
    }
}

// The rectangle shrinks by one unit a side before anything is drawn, again after a frame line, and
// again between the rings, even when no ring is asked for. Without a frame line, (0, 0, 20, 20)
// gets its outer ring on (1, 1, 19, 19) and its inner one on (2, 2, 18, 18), which is also what
// the caller gets back.
bool CSFacePainter::drawFrame(RECT& rect, std::uint8_t rings, std::uint32_t style) const
{
    const Colours colours = m_colours;
    InflateRect(&rect, -1, -1);
    if (style & fillFirst)
        fillRect(rect, colours[fillColour]);
    // Painted over the first fill when both are asked for.
    if (style & fillSecond)
        fillRect(rect, colours[secondFillColour]);
    if (style & frameLine) {
        // The line takes all four edges whatever edges the style names. Of the modifiers only
        // `frameShort` reaches it, which leaves out the corner pixels.
        drawEdges(rect, colours[frameLineColour], everyEdge | ((style & frameShort) ? shortEdges : 0));
        InflateRect(&rect, -1, -1);
    }
    std::uint32_t edges = 0;
    for (const StyleBit& bit : ringEdges)
        if (style & bit.style)
            edges |= bit.edges;
    drawRings(*this, colours, rect, rings, edges, outerRings);
    InflateRect(&rect, -1, -1);
    drawRings(*this, colours, rect, rings, edges, innerRings);
    return true;
}

bool CSFacePainter::drawContent(const RECT& rect, HBITMAP bitmap, std::uint32_t flags)
{
    if (!m_dc)
        return false;
    // The kind is a number in the low four bits, not a set of flags, so it is compared whole.
    // Flags of 0x23 mean mapped and embossed.
    const bool mapColours = (flags & contentKindMask) == mappedContent;
    drawImage(rect, bitmap, mapColours, (flags & embossedContent) ? embossedImage : normalImage);
    return true;
}

void CSFacePainter::drawImage(const RECT& destination, HBITMAP bitmap, bool mapColours, int mode)
{
    if (!m_dc)
        return;
    RECT whole{};
    // Besides measuring, this call already turns a cell index into a pixel position, which the
    // later call for the cell then uses.
    getImageRect(bitmap, whole, bitmapSize);
    LONG width = imageSide(whole.right - whole.left);
    LONG height = imageSide(whole.bottom - whole.top);

    const DcHandle memory(CreateCompatibleDC(m_dc));
    if (!memory.get())
        return;
    // A bitmap can be selected into only one memory context at a time, so the caller must not have
    // it selected elsewhere.
    const DcSelection selection(memory.get(), bitmap);
    POINT source{0, 0};
    // A cell's size replaces the bitmap's and does not pass through `imageSide`.
    if (m_layoutState != wholeBitmap) {
        RECT cell{};
        getImageRect(bitmap, cell, cellInBitmap);
        source = {cell.left, cell.top};
        width = cell.right - cell.left;
        height = cell.bottom - cell.top;
    }

    // When a monochrome bitmap is copied to a colour device, its set bits take the target's
    // background colour, so they come out white here.
    const COLORREF previousBackground = SetBkColor(m_dc, white);
    const int x1 = source.x + width, y1 = source.y + height;
    if (mode == normalImage) {
        if (mapColours)
            copyMappedPixels(memory.get(), source.x, source.y, x1, y1, m_dc, destination.left, destination.top);
        else
            BitBlt(m_dc, destination.left, destination.top, width, height, memory.get(), source.x, source.y, SRCCOPY);
    } else if (mode == embossedImage && mapColours) {
        copyEmbossedPixels(memory.get(), source.x, source.y, x1, y1, m_dc, destination.left, destination.top);
    }
    SetBkColor(m_dc, previousBackground);
}

void CSFacePainter::copyMappedPixels(HDC source, int x0, int y0, int x1, int y1, HDC target, int dx, int dy)
{
    const COLORREF background = GetPixel(source, x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF colour = GetPixel(source, x, y);
            // `GetPixel` gives this outside the bitmap, so a cell that reaches past the edge is
            // painted only as far as the bitmap goes.
            if (colour == CLR_INVALID)
                continue;
            const COLORREF mapped = mappedColour(colour);
            if (mapped != background)
                SetPixel(target, x - x0 + dx, y - y0 + dy, mapped);
        }
}

void CSFacePainter::copyEmbossedPixels(HDC source, int x0, int y0, int x1, int y1, HDC target, int dx, int dy)
{
    const COLORREF background = GetPixel(source, x0, y0);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF colour = GetPixel(source, x, y);
            if (colour == CLR_INVALID || colour == background || colour == lightGrey || colour == paleGrey ||
                colour == white)
                continue;
            // Rows and columns must be walked upwards. A highlight falls on a pixel not yet
            // visited, and if that one belongs to the glyph its shadow then covers the highlight.
            // With glyph pixels at (0, 0) and (1, 1), both end as shadow and only (2, 2) stays
            // highlighted. Highlights can reach one pixel past the right and bottom of the target
            // area.
            SetPixel(target, x - x0 + dx, y - y0 + dy, shadow);
            SetPixel(target, x - x0 + dx + 1, y - y0 + dy + 1, highlight);
        }
}

} // namespace zentyr
