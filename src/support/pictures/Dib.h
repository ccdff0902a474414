// The layout of a packed device-independent bitmap: a header, a colour table, and rows padded to four bytes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace zentyr {

constexpr WORD trueColourBits = 24;

/// Whether the bytes begin with a sound core or info header, and hold the colour table and the pixels that it promises.
bool isValidDIB(std::span<const std::byte> dib);
bool isValidDIBHandle(HGLOBAL block);

/// Whether a header has a size, a depth and a compression that go together.
bool isValidDIBHeader(const BITMAPINFOHEADER& header);

/// The header of an uncompressed bitmap without a resolution, whose rows run from the bottom up.
BITMAPINFOHEADER makeDIBHeader(LONG width, LONG height, WORD bitCount);

/// The bytes of one uncompressed row.
constexpr std::uint64_t getDIBStride(std::uint32_t width, WORD bitCount)
{
    return (std::uint64_t{width} * bitCount + 31) / 32 * 4;
}

/// The number of rows, whichever way they run.
std::uint32_t getDIBHeight(const BITMAPINFOHEADER& header);

/// The bytes of the pixels. The header's own figure counts only where they are run-length encoded.
std::uint64_t getDIBImageSize(const BITMAPINFOHEADER& header);

/// The four-byte entries between the header and the pixels: colours, and the masks of a bit-field bitmap.
std::uint64_t getDIBColourCount(const BITMAPINFOHEADER& header);

/// Where the pixels begin.
std::uint64_t getDIBBitsOffset(const BITMAPINFOHEADER& header);

/// The header of a bitmap that `isValidDIB` accepts; null if it is a core header.
const BITMAPINFOHEADER* getDIBInfoHeader(std::span<const std::byte> dib);

/// Draws such a bitmap, if it has an info header, into a rectangle in the device context's units. An empty rectangle
/// counts as drawn. `targetDepth` is as for StretchModeScope.
bool stretchDrawDIB(HDC dc, const RECT& rect, std::span<const std::byte> dib, int targetDepth);

} // namespace zentyr
