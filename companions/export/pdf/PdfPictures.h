// PdfPictures draws the pictures of an encapsulated page: the records at the end of the page (72, a packed
// device-independent bitmap, and 106, an enhanced metafile) carry the pictures under the objects' numbers, and are
// kept first; each picture object of the page (records 63, 64, 69 and 79) then draws its picture where it stands among
// the page's objects. A metafile that PdfMetafilePlayer draws whole is played as shapes and text, and is the whole
// picture; otherwise a picture that comes both ways is drawn from its bitmap, over its metafile.
//
// The records are untrusted: a bitmap whose header does not hold together with its bytes is passed over, and so is
// a number that no object placed.
#pragma once

#include "companions/export/pagefile/EpfPageLayout.h"

#include <cairo/cairo.h>

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace zentyr {

class PdfPictures
{
public:
    /// In points, on the page.
    struct Place
    {
        double x = 0, y = 0, width = 0, height = 0;
    };

    /// The bytes of a record 72 (`bitmap`) or 106, kept to be drawn where the picture's object stands.
    void keep(EpfPictureKey picture, bool bitmap, std::vector<std::byte> bytes);
    /// Draws the picture's records at `place`, in their order. False when cairo fails.
    bool draw(cairo_t* cairo, EpfPictureKey picture, const Place& place);

    /// A bitmap's pixels as a cairo image; null when the bytes hold no sound packed bitmap.
    static cairo_surface_t* imageOfBitmap(std::span<const std::byte> dib);
    /// What drawnBitmap gives, as a cairo image; null for none.
    static cairo_surface_t* imageOfDrawnBitmap(std::span<const std::byte> bitmap);

private:
    static bool drawImage(cairo_t* cairo, const Place& place, cairo_surface_t* image);

    struct Kept
    {
        bool bitmap = false;
        std::vector<std::byte> bytes;
    };
    std::map<EpfPictureKey, std::vector<Kept>> m_kept;
};

} // namespace zentyr
