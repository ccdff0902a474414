/*
 * Converts between a picture's natural size and its frame and adjusts crops and scales, one axis
 * at a time. The two size methods only compute, while clampTo() and scaleToFit() change the
 * struct.
 */
#include "model/objects/picture/CSPictureCropping.h"

namespace zentyr {
namespace {

constexpr std::int64_t perMille = CSPictureCropping::naturalScale;

Twips scaledExtent(std::int64_t natural, std::int32_t first, std::int32_t second, std::int32_t scale)
{
    // Adding 500 rounds to the nearest twip: 1001 uncropped at scale 500 gives (500500 + 500) /
    // 1000 = 501.
    return static_cast<Twips>(((natural - first - second) * scale + perMille / 2) / perMille);
}

Twips naturalExtent(Twips frame, std::int32_t first, std::int32_t second, std::int32_t scale)
{
    // A stored scale of 0 or less cannot be divided by; it is taken as the natural one.
    const std::uint64_t divisor = scale > 0 ? static_cast<std::uint64_t>(scale) : perMille;
    // Rounds down, so it is not an exact inverse of scaledExtent(): 501 at scale 500 gives 1002. A
    // negative frame counts as 0.
    const std::uint64_t unscaled = static_cast<std::uint64_t>(frame < 0 ? 0 : frame) * perMille / divisor;
    return static_cast<Twips>(static_cast<std::int64_t>(unscaled) + first + second);
}

/// One axis: the crops (left and right, or top and bottom) cut back to leave smallestVisible of the extent.
void clampAxis(std::int32_t& first, std::int32_t& second, Twips natural)
{
    if (natural <= CSPictureCropping::smallestVisible) {
        // Nothing can be spared here, but negative crops stay, as they only add space.
        first = first > 0 ? 0 : first;
        second = second > 0 ? 0 : second;
        return;
    }
    const std::int32_t room = natural - CSPictureCropping::smallestVisible;
    if (first > 0 && second > 0) {
        // The second crop gives way first. With 1000 natural, room is 820: crops 600 and 400
        // become 600 and 220, while 900 and 100 become 820 and 0.
        if (static_cast<std::int64_t>(first) + second > room) {
            second = room - first;
            if (second < 0) {
                second = 0;
                first = room;
            }
        }
    } else if (first > 0) {
        first = first > room ? room : first;
    } else if (second > room) {
        second = room;
    }
}

void fitAxis(std::int32_t& scale, Twips natural, std::int32_t first, std::int32_t second, Twips frame)
{
    // An unknown natural extent of 0 is replaced by the frame's.
    const std::int64_t extent = natural != 0 ? natural : frame;
    const std::int64_t visible = extent - first - second;
    if (visible <= 0)
        return; // no scale shows nothing at some size: the previous one stays
    // Half the divisor rounds to nearest: frame 1000 over 1500 visible gives 667.
    scale = static_cast<std::int32_t>((visible / 2 + static_cast<std::int64_t>(frame) * perMille) / visible);
}

} // namespace

TwipsSize CSPictureCropping::frameSize(TwipsSize natural) const
{
    return {scaledExtent(natural.width, cropLeft, cropRight, scaleX),
            scaledExtent(natural.height, cropTop, cropBottom, scaleY)};
}

TwipsSize CSPictureCropping::naturalSizeFromFrame(TwipsSize frame) const
{
    return {naturalExtent(frame.width, cropLeft, cropRight, scaleX),
            naturalExtent(frame.height, cropTop, cropBottom, scaleY)};
}

void CSPictureCropping::clampTo(TwipsSize natural)
{
    clampAxis(cropLeft, cropRight, natural.width);
    clampAxis(cropTop, cropBottom, natural.height);
}

void CSPictureCropping::scaleToFit(TwipsSize natural, TwipsSize frame)
{
    fitAxis(scaleX, natural.width, cropLeft, cropRight, frame.width);
    fitAxis(scaleY, natural.height, cropTop, cropBottom, frame.height);
}

} // namespace zentyr
