#include "support/strings/CSCharFormat.h"

namespace zentyr {

void CSCharFormat::mergeFrom(const CSCharFormat& other)
{
    if (other.mask & faceBit) {
        faceName = other.faceName;
        pitchAndFamily = other.pitchAndFamily;
        faceData = other.faceData;
    }
    if (other.mask & sizeBit)
        size = other.size;
    if (other.mask & boldBit)
        weight = other.weight;

    const std::uint32_t markedEffects = other.mask & effectBits;
    effects = (effects & ~markedEffects) | (other.effects & markedEffects);
    mask |= other.mask & completeMask;
}

} // namespace zentyr
