/*
 * Makes the packed bitmap of a database picture's value in one of two ways. The value is first
 * searched for an embedded bitmap file, whose bytes after the file header are copied unchanged, so
 * object size and device play no part. Otherwise a copy of the whole value goes to the picture
 * loader, and the result is drawn at the object's size. Failures go on the error chain.
 */
#include "export/engine/ExportPictures.h"

#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/pictures/DrawnBitmap.h"
#include "support/pictures/PictureLoader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zentyr {
namespace {

// In a bitmap file the offset of the pixels lies at byte 10 and the information header starts at
// byte 14, with its own size first.
constexpr std::size_t fileHeaderSize = 14;
/// The sizes of the information headers of the bitmap formats.
constexpr std::array<std::uint32_t, 7> informationHeaderSizes = {12, 40, 52, 56, 64, 108, 124};

std::uint32_t readU32(std::span<const std::byte> bytes, std::size_t at)
{
    // Copied bytewise because the header may start at any alignment; the caller checks that four
    // bytes are there.
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

bool holdsBitmapFile(std::span<const std::byte> bytes, std::size_t at)
{
    // Unsigned, so `at` must not lie past the end.
    const std::size_t rest = bytes.size() - at;
    if (rest < fileHeaderSize + sizeof(std::uint32_t))
        return false;
    const std::uint32_t headerSize = readU32(bytes, at + fileHeaderSize);
    if (std::find(informationHeaderSizes.begin(), informationHeaderSizes.end(), headerSize) ==
        informationHeaderSizes.end())
        return false;
    // This offset counts from the signature, so it is compared with `rest`, not the whole size.
    // With a 40-byte header it must lie between 54 and `rest`.
    const std::uint32_t bitsOffset = readU32(bytes, at + 10);
    return rest >= fileHeaderSize + headerSize && bitsOffset >= fileHeaderSize + headerSize && bitsOffset <= rest;
}

/// `picture` drawn over `size` on a white 24-bit bitmap in the pixels of `device` (the screen's without one), packed.
Status drawnBitmap(const CSPicture& picture, TwipsSize size, HDC device, GlobalMemory& bitmap)
{
    const WindowDc screen;
    const HDC reference = device ? device : screen.get();
    const POINT pixels = CSDrawContext(DeviceContext(reference)).scalePoint({size.width, size.height});
    bool drawn = false;
    bitmap = drawPackedBitmap({pixels.x, pixels.y}, GetDeviceCaps(reference, LOGPIXELSX), [&](HDC dc, const RECT&) {
        CSDrawContext context(DeviceContext(dc, reference));
        drawn = picture.draw(context, {0, 0, size.width, size.height});
        return drawn;
    });
    if (bitmap)
        return Status::ok;
    return reportError(drawn ? Status::memoryFull : Status::notSupported);
}

} // namespace

std::optional<std::size_t> findBitmapFile(std::span<const std::byte> bytes)
{
    // Only the two letters must lie within this limit, so the last start tried is 498; the headers
    // may reach beyond it.
    const std::size_t last = std::min(bytes.size(), bitmapFileSearchLength);
    for (std::size_t at = 0; at + 1 < last; ++at)
        if (bytes[at] == std::byte{'B'} && bytes[at + 1] == std::byte{'M'} && holdsBitmapFile(bytes, at))
            return at;
    return std::nullopt;
}

Status packedBitmapOfBlob(HGLOBAL block, TwipsSize objectSize, HDC device, GlobalMemory& bitmap)
{
    bitmap.reset();
    const std::size_t size = GlobalSize(block);
    LockedGlobal<std::byte> locked(block);
    if (!locked.get() || size == 0)
        return reportError(Status::notSupported);
    const std::span<const std::byte> bytes(locked.get(), size);
    if (const std::optional<std::size_t> at = findBitmapFile(bytes)) {
        // Cannot wrap, since the search proved that both headers fit: 1000 bytes with the
        // signature at 78 leave 908.
        const std::size_t packedSize = size - *at - fileHeaderSize;
        GlobalMemory packed(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, packedSize));
        LockedGlobal<std::byte> target(packed.get());
        if (!target.get())
            return reportError(Status::memoryFull);
        std::memcpy(target.get(), bytes.data() + *at + fileHeaderSize, packedSize);
        bitmap = std::move(packed);
        return Status::ok;
    }
    // The loader may turn a picture into another form in place: it is given a copy of the value.
    GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, size));
    {
        // The inner block ends this lock before the loader gets the handle.
        LockedGlobal<std::byte> target(copy.get());
        if (!target.get())
            return reportError(Status::memoryFull);
        std::memcpy(target.get(), bytes.data(), size);
    }
    const std::unique_ptr<CSPicture> picture = loadPictureFile(copy.get());
    if (!picture)
        return reportError(Status::notSupported);
    return drawnBitmap(*picture, objectSize, device, bitmap);
}

} // namespace zentyr
