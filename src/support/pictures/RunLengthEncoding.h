// The run-length encoding of bitmaps with 8 bits per pixel (BI_RLE8).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

/// Encodes whole padded rows of `width` pixels. Nothing if the result would be no smaller than they are.
std::optional<std::vector<std::byte>> encodeRle8(std::span<const std::byte> pixels, std::size_t width);

} // namespace zentyr
