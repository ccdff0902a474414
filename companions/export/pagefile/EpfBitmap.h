// The packed device-independent bitmaps that the end of a page file carries (record 72): whether one holds together,
// and the same bytes as a bitmap file. A bitmap comes from the page file, so its header is never taken on trust.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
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

} // namespace zentyr
