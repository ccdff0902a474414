/*
 * Judges, measures and draws packed bitmaps held in memory. Validation reads the size in the first
 * four bytes and goes on to a check for core headers or one for info headers. The info check and
 * the drawing share the helpers for row count and pixel offset, so a change there moves both what
 * is accepted and where GDI reads. Those helpers take the header as it stands: bytes of unknown
 * origin must pass `isValidDIB` before `stretchDrawDIB`, which looks at the header size alone.
 */
#include "support/pictures/Dib.h"

#include "framework/Handles.h"
#include "support/drawing/Geometry.h"
#include "support/drawing/StretchModeScope.h"
#include "support/system/Platform.h"

#include <cstdlib>
#include <cstring>

namespace zentyr {

namespace {

constexpr WORD deepestPalette = 8;
constexpr int bitFieldMaskCount = 3;

/// A copy of the value at the start of the bytes, which need not be aligned; all zero if they are too few.
template <class T>
T readStart(std::span<const std::byte> bytes)
{
    T value{};
    if (bytes.size() >= sizeof value)
        std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// 4 bits give 16 entries and 8 bits give 256. Deeper pixels hold colours instead of indexes, so
// they need no table.
std::uint32_t getPaletteSize(WORD bitCount)
{
    return bitCount >= 1 && bitCount <= deepestPalette ? 1u << bitCount : 0;
}

bool allowsDepth(DWORD compression, WORD bits)
{
    switch (compression) {
    case BI_RGB: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8: return bits == 8;
    case BI_RLE4: return bits == 4;
    case BI_BITFIELDS: return bits == 16 || bits == 32;
    default: return false;
    }
}

bool isValidCoreDIB(std::span<const std::byte> dib)
{
    const auto header = readStart<BITMAPCOREHEADER>(dib);
    const WORD bits = header.bcBitCount;
    if (header.bcWidth == 0 || header.bcHeight == 0 || header.bcPlanes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return false;
    // Ten pixels by two rows at 24 bits need 12 header bytes, no table and two rows of 32 bytes:
    // 76 in all.
    return sizeof header + getPaletteSize(bits) * sizeof(RGBTRIPLE) +
               getDIBStride(header.bcWidth, bits) * header.bcHeight <=
           dib.size();
}

bool isValidInfoDIB(std::span<const std::byte> dib)
{
    const auto header = readStart<BITMAPINFOHEADER>(dib);
    if (!isValidDIBHeader(header))
        return false;
    const std::uint64_t bitsOffset = getDIBBitsOffset(header);
    // The offset is compared first, so the subtraction cannot wrap below zero.
    return bitsOffset <= dib.size() && getDIBImageSize(header) <= dib.size() - bitsOffset;
}

} // namespace

bool isValidDIB(std::span<const std::byte> dib)
{
    // Fewer than four bytes read as zero, which matches neither header size.
    switch (readStart<DWORD>(dib)) {
    case sizeof(BITMAPCOREHEADER): return isValidCoreDIB(dib);
    case sizeof(BITMAPINFOHEADER): return isValidInfoDIB(dib);
    default: return false;
    }
}

bool isValidDIBHandle(HGLOBAL block)
{
    return isValidDIB(LockedGlobal(block).span());
}

bool isValidDIBHeader(const BITMAPINFOHEADER& header)
{
    // A negative height passes, since it marks rows that run from the top down.
    return header.biSize == sizeof header && header.biWidth >= 1 && header.biHeight != 0 && header.biPlanes == 1 &&
           allowsDepth(header.biCompression, header.biBitCount);
}

BITMAPINFOHEADER makeDIBHeader(LONG width, LONG height, WORD bitCount)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    return header;
}

std::uint32_t getDIBHeight(const BITMAPINFOHEADER& header)
{
    // Widened before `abs`, because the magnitude of -2147483648 does not fit a LONG.
    return static_cast<std::uint32_t>(std::abs(std::int64_t{header.biHeight}));
}

std::uint64_t getDIBImageSize(const BITMAPINFOHEADER& header)
{
    const bool encoded = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (encoded && header.biSizeImage != 0)
        return header.biSizeImage;
    // For a header that passed `isValidDIBHeader` the product fits: the widest row at 32 bits
    // times 2147483648 rows is 2^64 - 2^33.
    return getDIBStride(header.biWidth, header.biBitCount) * getDIBHeight(header);
}

std::uint64_t getDIBColourCount(const BITMAPINFOHEADER& header)
{
    // An 8-bit bitmap with `biClrUsed` 0 counts 256 entries, so its pixels begin at 40 + 1024 =
    // 1064.
    const std::uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed : getPaletteSize(header.biBitCount);
    return colours + (header.biCompression == BI_BITFIELDS ? bitFieldMaskCount : 0);
}

std::uint64_t getDIBBitsOffset(const BITMAPINFOHEADER& header)
{
    return header.biSize + getDIBColourCount(header) * sizeof(RGBQUAD);
}

const BITMAPINFOHEADER* getDIBInfoHeader(std::span<const std::byte> dib)
{
    const bool isInfoHeader = readStart<BITMAPINFOHEADER>(dib).biSize == sizeof(BITMAPINFOHEADER);
    // The result points into the caller's bytes and lasts no longer than they do.
    return isInfoHeader ? reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()) : nullptr;
}

bool stretchDrawDIB(HDC dc, const RECT& rect, std::span<const std::byte> dib, int targetDepth)
{
    const BITMAPINFOHEADER* header = getDIBInfoHeader(dib);
    if (!header)
        return false;
    // Subtracting in 64 bits keeps far-apart edges from overflowing a LONG.
    const int width = saturatedLength(std::int64_t{rect.right} - rect.left);
    const int height = saturatedLength(std::int64_t{rect.bottom} - rect.top);
    if (width < 1 || height < 1)
        return true;

    const auto stretch = [&](bool forceColorOnColor) {
        // The scope has to outlive the call below, which draws under the mode it sets.
        const StretchModeScope mode(dc, {rect.left, rect.top}, targetDepth, forceColorOnColor);
        return StretchDIBits(dc, rect.left, rect.top, width, height, 0, 0, header->biWidth, getDIBHeight(*header),
                             dib.data() + getDIBBitsOffset(*header), reinterpret_cast<const BITMAPINFO*>(header),
                             DIB_RGB_COLORS, SRCCOPY);
    };
    constexpr int gdiError = static_cast<int>(GDI_ERROR);

    // Some printer drivers refuse to halftone. The count of rows drawn is negative for a mirrored image.
    if (const int rows = isWindowsNT() ? stretch(false) : 0; rows != 0 && rows != gdiError)
        return true;
    // Reached when the first attempt drew nothing or was not made. Here a count of zero passes,
    // and only GDI_ERROR is a failure.
    return stretch(true) != gdiError;
}

} // namespace zentyr
