#include "support/strings/CSCharFormat.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::uint32_t itemBits[] = {CSCharFormat::faceBit,   CSCharFormat::sizeBit,      CSCharFormat::boldBit,
                                      CSCharFormat::italicBit, CSCharFormat::underlineBit, CSCharFormat::strikeOutBit};

/// Whether the first format has an item that the second lacks, or has differently.
bool disagrees(const CSCharFormat& format, std::uint32_t bit, const CSCharFormat& other)
{
    return (format.mask & bit) && (!(other.mask & bit) || format.attributeDiffers(bit, other));
}

} // namespace

void CSCharFormat::mergeFrom(const CSCharFormat& other)
{
    if (other.mask & faceBit) {
        faceName = other.faceName;
        pitchAndFamily = other.pitchAndFamily;
        faceData = other.faceData;
    }
    if (other.mask & charSetBit)
        charSet = other.charSet;
    if (other.mask & sizeBit)
        size = other.size;
    if (other.mask & boldBit)
        weight = other.weight;

    const std::uint32_t markedEffects = other.mask & effectBits;
    effects = (effects & ~markedEffects) | (other.effects & markedEffects);
    mask |= other.mask & (completeMask | charSetBit);
}

bool CSCharFormat::attributeDiffers(std::uint32_t bit, const CSCharFormat& other) const
{
    switch (bit) {
    case faceBit:
        return faceName != other.faceName || pitchAndFamily != other.pitchAndFamily || faceData != other.faceData;
    case charSetBit: return charSet != other.charSet;
    case sizeBit: return size != other.size;
    case boldBit: return weight != other.weight;
    default: return ((effects ^ other.effects) & bit & effectBits) != 0;
    }
}

void CSCharFormat::intersectWith(const CSCharFormat& other)
{
    CSCharFormat blank;
    for (const std::uint32_t bit : itemBits) {
        if (disagrees(*this, bit, other))
            blank.mask |= bit;
    }
    mergeFrom(blank);
    mask &= ~blank.mask;
}

bool CSCharFormat::isChangedBy(const CSCharFormat& other) const
{
    return std::ranges::any_of(itemBits, [&](std::uint32_t bit) { return disagrees(other, bit, *this); });
}

} // namespace zentyr
