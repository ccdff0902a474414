// Of a file with several pages, the first is decoded.
#include "support/pictures/decoding/FormatDecoders.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zentyr {

namespace {

using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

/// The most that the library may allocate at once on the word of a file.
constexpr tmsize_t maxAllocation = 512 << 20;

/// The library's view of a file in memory.
struct MemorySource
{
    std::span<const std::byte> bytes;
    toff_t position = 0;

    static MemorySource& of(thandle_t handle) { return *static_cast<MemorySource*>(handle); }

    static tmsize_t read(thandle_t handle, void* target, tmsize_t size)
    {
        MemorySource& source = of(handle);
        if (size <= 0 || source.position >= source.bytes.size())
            return 0;
        // A read near the end is cut short: with 10 bytes, position 8 and size 4, it gives 2.
        const auto count = static_cast<std::size_t>(std::min<toff_t>(size, source.bytes.size() - source.position));
        std::memcpy(target, source.bytes.data() + source.position, count);
        source.position += count;
        return count;
    }

    static toff_t seek(thandle_t handle, toff_t offset, int origin)
    {
        MemorySource& source = of(handle);
        // Offsets are unsigned, so a negative one arrives as a huge number and the sum wraps round
        // to the right place: -4 from the end of 10 bytes gives 6.
        const toff_t base = origin == SEEK_CUR ? source.position : origin == SEEK_END ? source.bytes.size() : 0;
        return source.position = base + offset;
    }

    static tmsize_t write(thandle_t, void*, tmsize_t) { return 0; }
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t handle) { return of(handle).bytes.size(); }
};

/// Keeps the library from showing its messages by itself.
int swallowMessage(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero marks the message as handled, so the library's global handlers are not called.
    return 1;
}

// The library keeps the address of the source, which must therefore outlive the handle. The result
// is null when the file cannot be opened.
Tiff openTiff(MemorySource& source)
{
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), maxAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), swallowMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), swallowMessage, nullptr);
    // The m in the mode turns off memory mapping, so the two mapping callbacks can be null.
    return {TIFFClientOpenExt("image", "rm", &source, MemorySource::read, MemorySource::write, MemorySource::seek,
                              MemorySource::close, MemorySource::size, nullptr, nullptr, options.get()),
            TIFFClose};
}

// The library writes through the pointer without knowing its type, so Value must be the very type
// it uses for the tag: 16 bits for BITSPERSAMPLE, 32 for IMAGEWIDTH, float for XRESOLUTION. For an
// absent tag the library's default comes first, then the fallback.
template <class Value>
Value getField(TIFF* tiff, std::uint32_t tag, Value fallback = {})
{
    Value value = fallback;
    return TIFFGetFieldDefaulted(tiff, tag, &value) ? value : fallback;
}

/// Whether the rows are, as they stand, those of a bitmap with a palette.
bool hasPaletteRows(TIFF* tiff)
{
    const auto bits = getField<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE);
    // This tag has no default in the library; the fallback sends a file without it to
    // readTrueColour.
    const auto meaning = getField<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // Scanlines are copied unchanged, so they must hold one index a pixel at a depth that bitmaps
    // know, run from the top left, and not lie in tiles, which TIFFReadScanline cannot read.
    return (bits == 1 || bits == 4 || bits == 8) && getField<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL) == 1 &&
           (meaning == PHOTOMETRIC_MINISWHITE || meaning == PHOTOMETRIC_MINISBLACK || meaning == PHOTOMETRIC_PALETTE) &&
           getField<std::uint16_t>(tiff, TIFFTAG_ORIENTATION) == ORIENTATION_TOPLEFT && !TIFFIsTiled(tiff);
}

bool copyColourMap(TIFF* tiff, std::span<RGBQUAD> table)
{
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;

    // The intensities have 16 bits, but some old writers gave them 8.
    unsigned allBits = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        allBits |= red[i] | green[i] | blue[i];
    const auto toByte = [&](std::uint16_t value) {
        // If a value in the map exceeds full intensity, the map has 16 bits and 0x8000 becomes
        // 0x80; otherwise 0x0080 does.
        return allBits > DibBuilder::fullIntensity ? HIBYTE(value) : LOBYTE(value);
    };
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {toByte(blue[i]), toByte(green[i]), toByte(red[i]), 0};
    return true;
}

Status readWithPalette(TIFF* tiff, std::uint32_t width, std::uint32_t height, DibBuilder& dib)
{
    const auto bits = getField<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE);
    const auto meaning = getField<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC);
    RETURN_IF_ERROR(dib.create(width, height, bits));
    dib.setGreyColours(1u << bits);
    // Index 0 means white in such a file, so the grey ramp is turned round.
    if (meaning == PHOTOMETRIC_MINISWHITE)
        std::ranges::reverse(dib.colourTable());
    if (meaning == PHOTOMETRIC_PALETTE && !copyColourMap(tiff, dib.colourTable()))
        return PictureError::unrecognizedFormat;

    // TIFFReadScanline does not know the size of its target, so the scanline must be shown to fit
    // first.
    if (TIFFScanlineSize64(tiff) > dib.row(0).size())
        return PictureError::unrecognizedFormat;
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, dib.row(y).data(), y, 0) < 0)
            return PictureError::unrecognizedFormat;
    }
    return Status::ok;
}

Status readTrueColour(TIFF* tiff, std::uint32_t width, std::uint32_t height, DibBuilder& dib)
{
    // Made first, so that a size the bitmap refuses ends here, before the raster takes four bytes
    // a pixel.
    RETURN_IF_ERROR(dib.create(width, height, trueColourBits));
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    constexpr int stopOnError = 1;
    // Top left is asked for because the library's usual order starts at the bottom row. Stopping
    // on errors makes a damaged picture fail rather than come out in part.
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, stopOnError))
        return PictureError::unrecognizedFormat;

    for (std::uint32_t y = 0; y < height; ++y) {
        const auto source = std::span(raster).subspan(std::size_t{y} * width, width);
        std::ranges::transform(source, reinterpret_cast<RGBTRIPLE*>(dib.row(y).data()), [](std::uint32_t pixel) {
            // The colours come multiplied by their opacity already.
            constexpr std::uint32_t full = DibBuilder::fullIntensity;
            // White adds full minus opacity: with 255 as full, channel 64 at opacity 128 gives 64
            // + 127 = 191. The limit is for a channel greater than its opacity, such as 200 at
            // 100, which would give 355 and not fit a byte.
            const auto overWhite = [&](std::uint32_t channel) {
                return static_cast<BYTE>(std::min(channel + full - TIFFGetA(pixel), +full));
            };
            return RGBTRIPLE{overWhite(TIFFGetB(pixel)), overWhite(TIFFGetG(pixel)), overWhite(TIFFGetR(pixel))};
        });
    }
    return Status::ok;
}

} // namespace

Status decodeTiff(std::span<const std::byte> file, DibBuilder& dib)
{
    MemorySource source{file};
    // Declared after the source, so it is closed while the source still exists.
    const Tiff owner = openTiff(source);
    TIFF* const tiff = owner.get();
    if (!tiff)
        return PictureError::unrecognizedFormat;

    const auto width = getField<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH);
    const auto height = getField<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH);
    RETURN_IF_ERROR(hasPaletteRows(tiff) ? readWithPalette(tiff, width, height, dib)
                                         : readTrueColour(tiff, width, height, dib));

    // The library takes inches when the tag is absent. With no unit the two numbers give just a
    // ratio, so no resolution is set.
    const auto unit = getField<std::uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT);
    if (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)
        dib.setResolution(getField<float>(tiff, TIFFTAG_XRESOLUTION), getField<float>(tiff, TIFFTAG_YRESOLUTION),
                          unit == RESUNIT_INCH ? ResolutionUnit::inch : ResolutionUnit::centimetre);
    return Status::ok;
}

} // namespace zentyr
