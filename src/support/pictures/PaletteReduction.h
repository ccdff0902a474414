// True-colour bitmaps cut down to a palette of their own, for page files that keep pictures small.
#pragma once

#include "framework/Handles.h"

#include <cstddef>
#include <span>

namespace zentyr {

/// Leaves room in an 8-bit palette for the twenty colours that the system keeps for itself.
constexpr std::size_t reducedPaletteColours = 236;

/// The uncompressed 24-bit packed bitmap `dib` as an 8-bit one of at most `maxColours` (1 to 256) colours. A bitmap
/// with no more colours keeps them exactly. Otherwise the colours are cut by median cut: the box of colours that holds
/// the most pixels is split at its median along its longest side until there are enough boxes, each box gives the
/// mean of its pixels, and each pixel takes the nearest of those. Empty for any other bitmap, or when memory runs out.
GlobalMemory reduceToPalette(std::span<const std::byte> dib, std::size_t maxColours = reducedPaletteColours);

} // namespace zentyr
