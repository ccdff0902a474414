/*
 * Decodes a PNG held in memory into a bitmap with libpng. decodePng sets the memory reader and the
 * error handler, then runs readPicture, which has prepareBitmap choose the depth and the
 * conversions before the rows are read straight into the bitmap. Palette pictures and opaque greys
 * of up to 8 bits keep their indices, others become true colour, and transparency is blended over
 * white. Errors of libpng end in a long jump to the buffer in decodePng.
 */
#include "support/pictures/decoding/FormatDecoders.h"

#include "framework/Handles.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr int byteDepth = 8;

[[noreturn]] void jumpOnError(png_structp png, png_const_charp)
{
    // The error pointer is the jump buffer set in decodePng. libpng does not allow its error
    // handler to return.
    std::longjmp(*static_cast<std::jmp_buf*>(png_get_error_ptr(png)), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep target, std::size_t size)
{
    auto& rest = *static_cast<std::span<const std::byte>*>(png_get_io_ptr(png));
    if (size > rest.size())
        png_error(png, "truncated");
    std::memcpy(target, rest.data(), size);
    rest = rest.subspan(size);
}

BYTE overWhite(BYTE channel, BYTE opacity)
{
    constexpr int full = DibBuilder::fullIntensity;
    // With 255 as full, channel 100 at opacity 51 gives (5100 + 52020) / 255 = 224.
    return static_cast<BYTE>((channel * opacity + full * (full - opacity)) / full);
}

void copyPalette(png_structp png, png_infop info, std::span<RGBQUAD> table)
{
    png_colorp colours = nullptr;
    png_bytep opacities = nullptr;
    int colourCount = 0;
    int opacityCount = 0;
    png_get_PLTE(png, info, &colours, &colourCount);
    // Without a tRNS chunk the count stays 0. Colours beyond the count are opaque.
    png_get_tRNS(png, info, &opacities, &opacityCount, nullptr);

    for (int i = 0; i < std::min(colourCount, static_cast<int>(table.size())); ++i) {
        const BYTE opacity = i < opacityCount ? opacities[i] : DibBuilder::fullIntensity;
        table[i] = {overWhite(colours[i].blue, opacity), overWhite(colours[i].green, opacity),
                    overWhite(colours[i].red, opacity), 0};
    }
}

/// Makes the bitmap, and tells the library how to convert the rows for it.
Status prepareBitmap(png_structp png, png_infop info, DibBuilder& dib)
{
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparent = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);

    if (type == PNG_COLOR_TYPE_PALETTE || (type == PNG_COLOR_TYPE_GRAY && depth <= byteDepth && !transparent)) {
        // No bitmap has two bits for a pixel.
        const bool unpack = depth == 2;
        // A depth of 2 is unpacked to one byte a pixel. The values stay 0 to 3, so the colour
        // table is filled as for two bits.
        RETURN_IF_ERROR(dib.create(width, height, unpack ? byteDepth : depth));
        if (unpack)
            png_set_packing(png);
        if (type == PNG_COLOR_TYPE_PALETTE)
            copyPalette(png, info, dib.colourTable());
        else
            dib.setGreyColours(1u << depth);
        return Status::ok;
    }

    // Grey becomes three channels, 16 bits become 8 and alpha is composed away, which leaves blue,
    // green and red bytes as in a bitmap row.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (transparent) {
        constexpr png_uint_16 full = DibBuilder::fullIntensity;
        constexpr png_color_16 white{0, full, full, full, full};
        png_set_background_fixed(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
    }
    return dib.create(width, height, trueColourBits);
}

Status readPicture(png_structp png, png_infop info, DibBuilder& dib)
{
    png_read_info(png, info);
    RETURN_IF_ERROR(prepareBitmap(png, info, dib));
    dib.setResolution(png_get_x_pixels_per_meter(png, info), png_get_y_pixels_per_meter(png, info),
                      ResolutionUnit::metre);

    const int passes = png_set_interlace_handling(png);
    // The conversions must be set before this call; after it, the row size is that of the
    // converted rows.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > dib.row(0).size())
        return PictureError::unrecognizedFormat;

    // An interlaced picture takes seven passes. libpng adds pixels to the same rows in each, so
    // the rows must keep their contents between passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < png_get_image_height(png, info); ++y)
            png_read_row(png, dib.row(y).data(), nullptr);
    }
    return Status::ok;
}

} // namespace

Status decodePng(std::span<const std::byte> file, DibBuilder& dib)
{
    std::jmp_buf onError;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Null also when png is null, so the one test below covers both.
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
    if (!info)
        return Status::memoryFull;

    png_set_error_fn(png, &onError, jumpOnError, ignoreWarning);
    png_set_read_fn(png, &file, readFromMemory);
    return catchLongJump(onError, [&] { return readPicture(png, info, dib); });
}

} // namespace zentyr
