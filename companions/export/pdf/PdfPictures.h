// PdfPictures draws the pictures of an encapsulated page: the picture objects of the page (records 64 and 69) say
// where each of their pictures goes, and the records at the end of the page (72, a packed device-independent bitmap,
// and 106, an enhanced metafile) carry the pictures under the objects' numbers. A picture that comes both ways is
// drawn once, from its bitmap.
//
// The records are untrusted: a bitmap whose header does not hold together with its bytes is passed over, and so is
// a number that no object placed.
#pragma once

#include "companions/export/pagefile/EpfPageLayout.h"
#include "companions/export/pagefile/EpfReader.h"

#include <cairo/cairo.h>

#include <cstdint>
#include <map>
#include <span>

namespace zentyr {

class PdfPictures
{
public:
    /// In points, on the page.
    struct Place
    {
        double x = 0, y = 0, width = 0, height = 0;
    };

    /// Where the page's picture is shown. The picture of an object that is not shown is not placed.
    void place(EpfPictureKey picture, const Place& place) { m_places[picture] = place; }

    /// Record 72 and record 106 of the picture group `group`, drawn where their pictures were placed. False when
    /// cairo fails.
    bool drawBitmap(cairo_t* cairo, std::uint16_t group, EpfFieldReader& fields);
    bool drawMetafile(cairo_t* cairo, std::uint16_t group, EpfFieldReader& fields);

    /// A bitmap's pixels as a cairo image; null when the bytes hold no sound packed bitmap.
    static cairo_surface_t* imageOfBitmap(std::span<const std::byte> dib);
    /// What drawnBitmap gives, as a cairo image; null for none.
    static cairo_surface_t* imageOfDrawnBitmap(std::span<const std::byte> bitmap);

private:
    bool drawImage(cairo_t* cairo, EpfPictureKey picture, cairo_surface_t* image);

    std::map<EpfPictureKey, Place> m_places;
    /// The pictures drawn from a bitmap already.
    std::map<EpfPictureKey, bool> m_drawn;
};

} // namespace zentyr
