// The pictures that the export engine hands to a record-oriented format module for the database pictures of a report.
#pragma once

#include "framework/Handles.h"
#include "support/drawing/Geometry.h"
#include "support/Status.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>

namespace zentyr {

/// How far into a value the engine looks for the header of a bitmap file: other databases put a header of their own
/// in front of it.
inline constexpr std::size_t bitmapFileSearchLength = 500;

/// The offset of a bitmap file within the first bitmapFileSearchLength bytes of `bytes`: its "BM" signature followed
/// by a file header and an information header that hold together within the bytes. Two letters alone are not taken
/// for one, since any text or picture may hold them.
std::optional<std::size_t> findBitmapFile(std::span<const std::byte> bytes);

/// A packed device-independent bitmap, in new movable global memory, of the picture in `block` (the value of a
/// database picture): the bitmap file found in it without its file header, or else the picture file it holds, decoded
/// and drawn at `objectSize` in the pixels of `device` (the printer's), on white, in 24 bits. Not supported when the
/// block holds no picture.
Status packedBitmapOfBlob(HGLOBAL block, TwipsSize objectSize, HDC device, GlobalMemory& bitmap);

} // namespace zentyr
