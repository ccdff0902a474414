// The pictures that the end of a page file carries: packed device-independent bitmaps (record 72), whether one holds
// together, and the same bytes as a bitmap file; and enhanced metafiles (record 106), played into such a bitmap for a
// drawer that cannot play one. A picture comes from the page file, so its header is never taken on trust.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

/// The largest picture drawn, in pixels: far beyond any page, and small enough that its bytes cannot overflow.
inline constexpr std::int64_t largestBitmapPixels = 64LL * 1024 * 1024;

/// The header of a bitmap whose header, colour table and pixels all fit within its bytes, with a size and form that
/// a drawer can take; none otherwise.
std::optional<BITMAPINFOHEADER> soundBitmapHeader(std::span<const std::byte> dib);

/// The entries of a bitmap's colour table (or its three masks).
std::uint32_t bitmapColourCount(const BITMAPINFOHEADER& header);

/// A sound bitmap as the bytes of a .bmp file; empty for one that is not sound.
std::vector<std::byte> bitmapFileOf(std::span<const std::byte> dib);

/// The first pixel of a sound bitmap, after its header and its colour table.
std::size_t bitmapPixelOffset(const BITMAPINFOHEADER& header);

/// What `draw` draws on white over `width` × `height` pixels, as a packed bitmap of 32-bit pixels, top row first; empty
/// when drawing fails or the size is not one that a drawer takes.
std::vector<std::byte> drawnBitmap(LONG width, LONG height, const std::function<bool(HDC)>& draw);

/// A metafile is played at this resolution over the place that shows it, and so keeps its detail when printed.
inline constexpr double metafileDotsPerInch = 200;

/// An enhanced metafile played over a place of that many inches, as drawnBitmap gives it; empty when the bytes hold no
/// metafile.
std::vector<std::byte> bitmapOfMetafile(std::span<const std::byte> metafile, double widthInches, double heightInches);

} // namespace zentyr
