// Decodes the bytes of a PNG, JPEG, TIFF or BMP file into a packed device-independent bitmap.
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <span>
#include <vector>

namespace zentyr {

/// Whether the bytes begin as a file of one of those formats does.
bool isPictureFile(std::span<const std::byte> file);

/// The bitmap has an info header. A picture with a palette, or in shades of grey, keeps one; what is transparent is
/// shown over white, as on paper. A damaged file is PictureError::unrecognizedFormat, and one too large to be meant is
/// Status::memoryFull. Records nothing on the error chain.
Status decodePicture(std::span<const std::byte> file, std::vector<std::byte>& dib);

} // namespace zentyr
