// A Windows metafile behind the header that gives it a size.
#pragma once

#include "framework/Handles.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zentyr {

/// The first four bytes of a placeable metafile.
constexpr std::uint32_t placeableMetafileKey = 0x9AC6CDD7;

/// Empty if the bytes are no placeable metafile, or a damaged one.
EnhancedMetafileHandle placeableMetafileToEnhanced(std::span<const std::byte> bytes);

} // namespace zentyr
