// The decoder of each format, for PictureDecoder.cpp alone.
#pragma once

#include "support/pictures/PictureMessages.h"
#include "support/pictures/decoding/DibBuilder.h"

#include <csetjmp>
#include <span>

namespace zentyr {

Status decodeBmp(std::span<const std::byte> file, DibBuilder& dib);
Status decodeJpeg(std::span<const std::byte> file, DibBuilder& dib);
Status decodePng(std::span<const std::byte> file, DibBuilder& dib);
Status decodeTiff(std::span<const std::byte> file, DibBuilder& dib);

/// Runs a decoder whose library reports failure by jumping to `onError`. The jump runs no destructors, so `decode` must
/// hold nothing that needs one while it calls the library.
template <class Decode>
Status catchLongJump(std::jmp_buf& onError, Decode decode)
{
    if (setjmp(onError) != 0)
        return PictureError::unrecognizedFormat;
    return decode();
}

} // namespace zentyr
