/*
 * Decodes a JPEG file with libjpeg into an 8-bit grey or a 24-bit bitmap. Errors, and warnings
 * that mean lost pixels, leave the library by a long jump to `decodeJpeg`, which owns the
 * library's state and destroys it on each way out. In between, the header is read first, then the
 * bitmap and output colours are set up, and then the rows are decoded one at a time.
 */
#include "support/pictures/decoding/FormatDecoders.h"

#include "framework/Handles.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace zentyr {

namespace {

constexpr WORD greyBits = 8;
constexpr int inkCount = 4;

enum class DensityUnit : UINT8 { none = 0, inch = 1, centimetre = 2 };

// The library requires that its error handler not return. `client_data` must point to the jump
// buffer before any call that can fail.
[[noreturn]] void jumpOnError(j_common_ptr jpeg)
{
    std::longjmp(*static_cast<std::jmp_buf*>(jpeg->client_data), 1);
}

/// The library makes up the pixels that it cannot decode, and only warns. Its other warnings are harmless.
void failOnLostPixels(j_common_ptr jpeg, int)
{
    switch (jpeg->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC: jumpOnError(jpeg);
    default: break;
    }
}

// Red is cyan's light times black's, and so on: 200 and 128 give 200 * 128 / 255 = 100. Without
// the marker, samples of 55 and 127 mean the same. The channels are written as 2, 1, 0 because an
// RGBTRIPLE begins with blue.
void readInkRow(jpeg_decompress_struct& jpeg, JSAMPARRAY inks, std::span<BYTE> row)
{
    constexpr int full = DibBuilder::fullIntensity;
    // Files with this marker hold how much light each ink lets through, and the others how much it takes away.
    const auto light = [&](JSAMPLE sample) { return jpeg.saw_Adobe_marker ? sample : full - sample; };

    jpeg_read_scanlines(&jpeg, inks, 1);
    auto* pixels = reinterpret_cast<RGBTRIPLE*>(row.data());
    for (JDIMENSION x = 0; x < jpeg.output_width; ++x) {
        const JSAMPLE* cmyk = inks[0] + x * inkCount;
        const auto channel = [&](int ink) { return static_cast<BYTE>(light(cmyk[ink]) * light(cmyk[3]) / full); };
        pixels[x] = {channel(2), channel(1), channel(0)};
    }
}

// Must run after the header is read and before decompression starts, since that is when the
// library settles on `out_color_space`.
Status prepareBitmap(jpeg_decompress_struct& jpeg, DibBuilder& dib)
{
    const bool grey = jpeg.out_color_space == JCS_GRAYSCALE;
    RETURN_IF_ERROR(dib.create(jpeg.image_width, jpeg.image_height, grey ? greyBits : trueColourBits));
    if (grey)
        dib.setGreyColours(1u << greyBits);
    else if (jpeg.out_color_space != JCS_CMYK)
        jpeg.out_color_space = JCS_EXT_BGR;

    // Without a unit the densities give only the shape of a pixel, so no resolution is set.
    const DensityUnit unit{jpeg.density_unit};
    if (unit == DensityUnit::inch || unit == DensityUnit::centimetre)
        dib.setResolution(jpeg.X_density, jpeg.Y_density,
                          unit == DensityUnit::inch ? ResolutionUnit::inch : ResolutionUnit::centimetre);
    return Status::ok;
}

Status readPicture(jpeg_decompress_struct& jpeg, std::span<const std::byte> file, DibBuilder& dib)
{
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&jpeg, TRUE);
    RETURN_IF_ERROR(prepareBitmap(jpeg, dib));
    jpeg_start_decompress(&jpeg);

    // The library frees this row with the rest of its memory, even after a jump.
    JSAMPARRAY inks = nullptr;
    if (jpeg.out_color_space == JCS_CMYK)
        inks =
            jpeg.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&jpeg), JPOOL_IMAGE, jpeg.output_width * inkCount, 1);

    for (JDIMENSION y = 0; y < jpeg.output_height; ++y) {
        // JPEG rows arrive from the top, and `row` maps them to a bitmap stored from the bottom
        // up.
        JSAMPROW row = dib.row(y).data();
        if (inks)
            readInkRow(jpeg, inks, dib.row(y));
        else
            jpeg_read_scanlines(&jpeg, &row, 1);
    }
    return Status::ok;
}

} // namespace

Status decodeJpeg(std::span<const std::byte> file, DibBuilder& dib)
{
    std::jmp_buf onError;
    jpeg_error_mgr errors{};
    jpeg_decompress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg.client_data = &onError;
    errors.error_exit = jumpOnError;
    errors.emit_message = failOnLostPixels;

    // Declared outside the function that is jumped out of, so it runs after a jump, an early
    // return or an exception alike. The zeroed struct leaves it nothing to free if creation itself
    // failed.
    const ScopeExit destroy([&] { jpeg_destroy_decompress(&jpeg); });
    return catchLongJump(onError, [&] { return readPicture(jpeg, file, dib); });
}

} // namespace zentyr
