#include "companions/export/pdf/PdfPictures.h"

#include "companions/export/pagefile/EpfBitmap.h"
#include "companions/export/pdf/PdfPageDrawer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

constexpr double pointsPerInch = 72;

} // namespace

cairo_surface_t* PdfPictures::imageOfDrawnBitmap(std::span<const std::byte> bitmap)
{
    // 32-bit pixels, top row first, as cairo's images hold them.
    if (bitmap.empty())
        return nullptr;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, bitmap.data(), sizeof header);
    const LONG width = header.biWidth;
    const LONG height = -header.biHeight;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const std::byte* pixels = bitmap.data() + sizeof header;
    for (LONG row = 0; row < height && data; ++row)
        std::memcpy(data + std::size_t(row) * stride, pixels + std::size_t(row) * width * 4, std::size_t(width) * 4);
    cairo_surface_mark_dirty(image);
    return image;
}

cairo_surface_t* PdfPictures::imageOfBitmap(std::span<const std::byte> dib)
{
    const std::optional<BITMAPINFOHEADER> sound = soundBitmapHeader(dib);
    if (!sound)
        return nullptr;
    const BITMAPINFOHEADER& header = *sound;
    // Copied, so that the system reads a header that is aligned and no longer than the bytes.
    std::vector<std::byte> copy(dib.begin(), dib.end());
    const auto* info = reinterpret_cast<const BITMAPINFO*>(copy.data());
    const std::byte* bits = copy.data() + bitmapPixelOffset(header);
    const LONG width = header.biWidth;
    const LONG height = std::abs(header.biHeight);
    return imageOfDrawnBitmap(drawnBitmap(width, height, [&](HDC dc) {
        return SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, bits, info, DIB_RGB_COLORS) > 0;
    }));
}

bool PdfPictures::drawImage(cairo_t* cairo, EpfPictureKey picture, cairo_surface_t* image)
{
    const auto found = m_places.find(picture);
    if (!image || found == m_places.end())
        return true;
    const Place& place = found->second;
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    if (width > 0 && height > 0 && place.width > 0 && place.height > 0) {
        cairo_save(cairo);
        cairo_rectangle(cairo, place.x, place.y, place.width, place.height);
        cairo_clip(cairo);
        cairo_translate(cairo, place.x, place.y);
        cairo_scale(cairo, place.width / width, place.height / height);
        cairo_set_source_surface(cairo, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
        cairo_paint(cairo);
        cairo_restore(cairo);
    }
    m_drawn[picture] = true;
    return cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
}

bool PdfPictures::drawBitmap(cairo_t* cairo, std::uint16_t group, EpfFieldReader& fields)
{
    const EpfPictureKey picture{group, fields.compactWord()};
    const std::vector<std::byte> dib = fields.blob();
    if (fields.failed() || m_drawn[picture])
        return true;
    cairo_surface_t* image = imageOfBitmap(dib);
    const bool good = drawImage(cairo, picture, image);
    if (image)
        cairo_surface_destroy(image);
    return good;
}

bool PdfPictures::drawMetafile(cairo_t* cairo, std::uint16_t group, EpfFieldReader& fields)
{
    const EpfPictureKey picture{group, fields.compactWord()};
    const std::vector<std::byte> bytes = fields.blob();
    const auto found = m_places.find(picture);
    if (fields.failed() || found == m_places.end())
        return true;
    // Played into a bitmap first: the page is drawn with cairo, which cannot play one.
    const Place& place = found->second;
    const std::vector<std::byte> bitmap =
        bitmapOfMetafile(bytes, place.width / pointsPerInch, place.height / pointsPerInch);
    cairo_surface_t* image = imageOfDrawnBitmap(bitmap);
    const bool good = drawImage(cairo, picture, image);
    if (image)
        cairo_surface_destroy(image);
    m_drawn.erase(picture); // a bitmap that follows draws over it, more exactly
    return good;
}

void PdfPageDrawer::placePicture(EpfFieldReader& fields)
{
    constexpr std::uint8_t shown = 0x08;
    const EpfPictureObject picture = EpfPageLayout::readPictureObject(fields);
    if (fields.failed() || !m_sized || !(picture.head.flags & shown))
        return;
    const Rect place = placeOf(picture.head);
    drawObjectBorder(place, picture.head);
    if (picture.entry)
        m_pictures.place(m_layout.pictureOfObject(*picture.entry),
                         {toPoints(place.x), toPoints(place.y), toPoints(place.width), toPoints(place.height)});
}

} // namespace zentyr
