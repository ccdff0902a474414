/*
 * Picks a decoder by the first bytes of a file, runs it on a fresh `DibBuilder` and hands over the
 * finished bitmap.
 */
#include "support/pictures/decoding/PictureDecoder.h"

#include "support/pictures/decoding/FormatDecoders.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace zentyr {

namespace {

using namespace std::string_view_literals;

struct PictureFormat
{
    std::string_view signature;
    Status (*decode)(std::span<const std::byte> file, DibBuilder& dib);
};

// The `sv` suffix keeps the zero bytes in the TIFF signatures, where a plain C string would end
// early. No signature begins another, so the order of the rows does not matter.
constexpr PictureFormat formats[] = {
    {"\x89PNG\r\n\x1A\n"sv, decodePng},
    {"\xFF\xD8\xFF"sv, decodeJpeg},
    {"II*\0"sv, decodeTiff},
    {"MM\0*"sv, decodeTiff},
    {"BM"sv, decodeBmp},
};

const PictureFormat* findFormat(std::span<const std::byte> file)
{
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    const auto format =
        std::ranges::find_if(formats, [&](const auto& row) { return bytes.starts_with(row.signature); });
    return format == std::end(formats) ? nullptr : format;
}

} // namespace

bool isPictureFile(std::span<const std::byte> file)
{
    return findFormat(file) != nullptr;
}

Status decodePicture(std::span<const std::byte> file, std::vector<std::byte>& dib)
{
    const PictureFormat* format = findFormat(file);
    if (!format)
        return PictureError::unrecognizedFormat;

    // The file decides how much is allocated, so a refusal only says that this picture cannot be shown.
    try {
        // The builder is local, so the caller's `dib` stays as it was unless decoding succeeds.
        DibBuilder builder;
        RETURN_IF_ERROR(format->decode(file, builder));
        dib = builder.take();
        return Status::ok;
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
}

} // namespace zentyr
