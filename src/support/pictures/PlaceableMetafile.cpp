/*
 * Turns a placeable metafile into an enhanced one by checking and removing its header, whose
 * rectangle and units give the picture its physical size.
 */
#include "support/pictures/PlaceableMetafile.h"

#include "support/drawing/Geometry.h"
#include "support/pictures/MetafileChecks.h"

#include <cstring>

namespace zentyr {

namespace {

#pragma pack(push, 2)
// Packed to match the file: with default alignment the struct would be padded to 24 bytes, and the
// metafile after it would be sought 2 bytes too late.
struct PlaceableHeader
{
    std::uint32_t key;
    std::uint16_t handle;
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    std::uint16_t unitsPerInch;
    std::uint32_t reserved;
    std::uint16_t checksum;
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22);

} // namespace

EnhancedMetafileHandle placeableMetafileToEnhanced(std::span<const std::byte> bytes)
{
    PlaceableHeader header{};
    if (bytes.size() < sizeof header + sizeof(METAHEADER))
        return {};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.key != placeableMetafileKey || header.unitsPerInch == 0 ||
        !isSoundPlainMetafile(bytes.subspan(sizeof header)))
        return {};

    // A width of 500 units at 1000 per inch is 720 twips, or 1270 hundredths of a millimetre.
    // Multiplying first keeps the fraction of an inch, and 16-bit coordinates keep the product
    // within an int.
    const auto toHimetric = [&](int units) { return twipsToHimetric(units * twipsPerInch / header.unitsPerInch); };
    const METAFILEPICT frame{MM_ANISOTROPIC, toHimetric(header.right - header.left),
                             toHimetric(header.bottom - header.top), nullptr};
    const std::span<const std::byte> metafile = bytes.subspan(sizeof header);
    const WindowDc screen;
    return EnhancedMetafileHandle(SetWinMetaFileBits(
        static_cast<UINT>(metafile.size()), reinterpret_cast<const BYTE*>(metafile.data()), screen.get(), &frame));
}

} // namespace zentyr
