// Checks that a metafile from a file or a database may be handed to the system.
//
// A player that believes a record's size, its object numbers or its counts reads and writes outside the metafile, or
// never comes to its end. These checks cover the framing of all records, and the contents of those that name objects or
// hold points, texts, palettes or bitmaps.
#pragma once

#include <cstddef>
#include <span>

namespace zentyr {

/// A Windows metafile, without a placeable header. Bytes after its closing record do not count.
bool isSoundPlainMetafile(std::span<const std::byte> bytes);

/// Bytes after the length that its header gives do not count.
bool isSoundEnhancedMetafile(std::span<const std::byte> bytes);

} // namespace zentyr
