#include "companions/export/pdf/PdfPictures.h"

#include "companions/export/pagefile/EpfBitmap.h"
#include "companions/export/pdf/PdfMetafilePlayer.h"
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

bool PdfPictures::drawImage(cairo_t* cairo, const Place& place, cairo_surface_t* image)
{
    if (!image)
        return true;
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
    cairo_surface_destroy(image);
    return cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
}

void PdfPictures::keep(EpfPictureKey picture, bool bitmap, std::vector<std::byte> bytes)
{
    m_kept[picture].push_back({bitmap, std::move(bytes)});
}

bool PdfPictures::draw(cairo_t* cairo, EpfPictureKey picture, const Place& place)
{
    const auto found = m_kept.find(picture);
    if (found == m_kept.end())
        return true;
    // A metafile that the player draws whole is played as shapes and text, which no bitmap of it draws more
    // exactly: a picture that comes so is drawn from it alone.
    const auto whole = std::ranges::find_if(
        found->second, [](const Kept& kept) { return !kept.bitmap && PdfMetafilePlayer::playsWhole(kept.bytes); });
    if (whole != found->second.end()) {
        PdfMetafilePlayer::play(cairo, whole->bytes, {place.x, place.y, place.width, place.height});
        return cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
    }
    // Otherwise its first bitmap is drawn, and a metafile, which the system plays into a bitmap first; a bitmap that
    // follows a metafile draws over it, more exactly.
    bool drawnFromBitmap = false;
    for (const Kept& kept : found->second) {
        if (kept.bitmap && drawnFromBitmap)
            continue;
        cairo_surface_t* image = kept.bitmap
                                     ? imageOfBitmap(kept.bytes)
                                     : imageOfDrawnBitmap(bitmapOfMetafile(kept.bytes, place.width / pointsPerInch,
                                                                           place.height / pointsPerInch));
        if (!drawImage(cairo, place, image))
            return false;
        drawnFromBitmap = kept.bitmap && image;
    }
    return true;
}

void PdfPageDrawer::pictureData(EpfPictureKey picture, EpfPictureForm form, std::vector<std::byte> bytes)
{
    if (m_layer == Layer::pictures)
        m_pictures.keep(picture, form == EpfPictureForm::bitmap, std::move(bytes));
}

bool PdfPageDrawer::picture(const EpfRect& place, const EpfObjectHead& head, std::optional<EpfPictureKey> picture)
{
    if (m_layer == Layer::pictures) {
        if (picture)
            ++m_placings[*picture];
        return true;
    }
    if (!draws(Layer::objects))
        return true;
    drawObjectBorder(place, head);
    if (!picture)
        return true;
    // The picture shows in the last place that the page gives it, over the objects before it and under those after.
    if (--m_placings[*picture] != 0)
        return true;
    return m_pictures.draw(m_cairo, *picture,
                           {toPoints(place.x), toPoints(place.y), toPoints(place.width), toPoints(place.height)});
}

} // namespace zentyr
