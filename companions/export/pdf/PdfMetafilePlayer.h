// PdfMetafilePlayer plays the records of an enhanced metafile into cairo, so that a metafile picture reaches the PDF
// as what it was drawn with: paths and shapes as vectors, and texts given as characters as text of the page, which a
// reader can search and copy. The picture's frame, in the header, is fitted into the place that the page gives it.
//
// Played: the header; the shapes (rectangles, ellipses, polygons, polylines, Bézier curves, in 16- and 32-bit
// points); paths, their fills, strokes and clips; the mapping modes, window and viewport, the world transform; saved
// states; pens, brushes and fonts, made, selected and deleted, and the stock ones; texts given as characters; pattern
// fills and device-independent bitmaps blitted or stretched. Other records are passed over. A text given only as
// glyph numbers cannot be read as text and is passed over too; playsWhole tells such a metafile apart beforehand.
//
// The bytes are untrusted: a record whose size does not hold together with what it says of itself ends the playing,
// and what was drawn up to it stays.
#pragma once

#include <cairo/cairo.h>

#include <cstddef>
#include <span>

namespace zentyr {

class PdfMetafilePlayer
{
public:
    /// Where the picture goes, in the cairo context's own units.
    struct Place
    {
        double x = 0, y = 0, width = 0, height = 0;
    };

    /// Plays `metafile` into `place`, clipped to it. False when the bytes hold no enhanced metafile, which draws
    /// nothing.
    static bool play(cairo_t* cairo, std::span<const std::byte> metafile, const Place& place);
    /// Whether every record of the metafile is one that play draws, or one that changes nothing that it draws, and
    /// every text is given as characters: what is not plays better through the system, into a bitmap.
    static bool playsWhole(std::span<const std::byte> metafile);
};

} // namespace zentyr
