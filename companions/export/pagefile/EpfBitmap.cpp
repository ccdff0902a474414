/*
 * Checks packed device-independent bitmaps (a header, then masks or colours, then pixels), wraps
 * them as bitmap files, and draws new ones in memory. The size helpers feed the header check, and
 * the file wrapper goes on only with a header that passed it. Metafiles are played through the
 * general drawing routine, which hands back a packed bitmap of the same layout. Failure is
 * reported by an empty result, not by an exception of this code's own.
 */
#include "companions/export/pagefile/EpfBitmap.h"

#include "framework/Handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace zentyr {
namespace {

/// The pixel bytes that an uncompressed bitmap needs, or the header's own figure for a compressed one.
std::uint64_t imageSize(const BITMAPINFOHEADER& header)
{
    if (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4)
        return header.biSizeImage;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which round up to 3
    // words, so 12 bytes.
    const std::uint64_t stride = (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    // The height is negative for a bitmap stored top row first, so only its magnitude counts here.
    return stride * static_cast<std::uint64_t>(std::abs(std::int64_t{header.biHeight}));
}

} // namespace

std::uint32_t bitmapColourCount(const BITMAPINFOHEADER& header)
{
    // The three masks of bit fields follow only the first header; the later ones hold them.
    const std::uint32_t masks =
        header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER) ? 3 : 0;
    if (header.biClrUsed != 0)
        return masks + header.biClrUsed;
    // Without an explicit count, a palette is full for its depth (8 bits give 256 entries); deeper
    // pixels need none.
    return masks + (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
}

std::size_t bitmapPixelOffset(const BITMAPINFOHEADER& header)
{
    // Masks and colours take 4 bytes each: a 40-byte header with 256 colours puts the pixels at
    // 1064.
    return std::size_t{header.biSize} + 4 * std::size_t{bitmapColourCount(header)};
}

std::optional<BITMAPINFOHEADER> soundBitmapHeader(std::span<const std::byte> dib)
{
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof header)
        return std::nullopt;
    // Copied out, since the bytes need not be aligned for the structure.
    std::memcpy(&header, dib.data(), sizeof header);
    constexpr WORD depths[] = {1, 4, 8, 16, 24, 32};
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > dib.size() || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN || header.biPlanes != 1 ||
        std::ranges::find(depths, header.biBitCount) == std::end(depths))
        return std::nullopt;
    // Widened to 64 bits so that the product of two 32-bit sides cannot overflow before it is
    // compared.
    if (std::int64_t{header.biWidth} * std::abs(std::int64_t{header.biHeight}) > largestBitmapPixels)
        return std::nullopt;
    const bool compressed = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (!(header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS || compressed))
        return std::nullopt;
    if (header.biClrUsed > 256 && header.biBitCount <= 8)
        return std::nullopt;
    const std::uint64_t needed = std::uint64_t{header.biSize} + 4ull * bitmapColourCount(header) + imageSize(header);
    if (needed > dib.size())
        return std::nullopt;
    return header;
}

std::vector<std::byte> bitmapFileOf(std::span<const std::byte> dib)
{
    const std::optional<BITMAPINFOHEADER> header = soundBitmapHeader(dib);
    if (!header)
        return {};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
    // Counted from the start of the file, so the 14 bytes of the file header are added: 1064
    // becomes 1078.
    file.bfOffBits = static_cast<DWORD>(sizeof file + bitmapPixelOffset(*header));
    std::vector<std::byte> bytes(sizeof file);
    std::memcpy(bytes.data(), &file, sizeof file);
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    return bytes;
}

std::vector<std::byte> drawnBitmap(LONG width, LONG height, const std::function<bool(HDC)>& draw)
{
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > largestBitmapPixels)
        return {};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A negative height asks for the top row first, the order in which the pixels are copied out
    // below.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const DcHandle memory(CreateCompatibleDC(nullptr));
    void* pixels = nullptr;
    const BitmapHandle section(memory ? CreateDIBSection(memory.get(), reinterpret_cast<BITMAPINFO*>(&header),
                                                         DIB_RGB_COLORS, &pixels, nullptr, 0)
                                      : nullptr);
    if (!section || !pixels)
        return {};
    {
        const DcSelection selected(memory.get(), section.get());
        // A new section starts zeroed, which would show as black wherever the callback draws
        // nothing.
        PatBlt(memory.get(), 0, 0, width, height, WHITENESS);
        if (!draw(memory.get()))
            return {};
        // GDI may batch its calls, so they must be finished before the pixels are read directly.
        GdiFlush();
    }
    // Pixels of 32 bits fill whole words, so rows have no padding.
    const std::size_t pixelBytes = std::size_t(width) * std::size_t(height) * 4;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::vector<std::byte> bitmap(sizeof header + pixelBytes);
    std::memcpy(bitmap.data(), &header, sizeof header);
    // The pixel memory belongs to the section and goes with it, hence the copy.
    std::memcpy(bitmap.data() + sizeof header, pixels, pixelBytes);
    return bitmap;
}

std::vector<std::byte> bitmapOfMetafile(std::span<const std::byte> metafile, double widthInches, double heightInches)
{
    if (metafile.empty() || metafile.size() > std::numeric_limits<UINT>::max())
        return {};
    const EnhancedMetafileHandle played(
        SetEnhMetaFileBits(static_cast<UINT>(metafile.size()), reinterpret_cast<const BYTE*>(metafile.data())));
    if (!played)
        return {};
    // At least one pixel each way, so a metafile with no width or height still gives a bitmap.
    const double wide = std::max(1.0, widthInches * metafileDotsPerInch);
    const double high = std::max(1.0, heightInches * metafileDotsPerInch);
    // Tested before the casts, because converting a double beyond the range of LONG is undefined;
    // an infinite size is refused here too.
    if (!(wide * high <= static_cast<double>(largestBitmapPixels)))
        return {};
    const auto width = static_cast<LONG>(wide);
    const auto height = static_cast<LONG>(high);
    return drawnBitmap(width, height, [&](HDC dc) {
        const RECT rect{0, 0, width, height};
        return PlayEnhMetaFile(dc, played.get(), &rect) != FALSE;
    });
}

} // namespace zentyr
