/*
 * Measures and plays an enhanced metafile: the size comes from the frame in its header, in
 * hundredths of a millimetre, and drawing stretches the picture to the rectangle that the caller
 * gives.
 */
#include "support/pictures/CSMetafilePicture.h"

#include "support/drawing/CSDrawContext.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zentyr {

namespace {

/// The edges come from the picture's data, so their distance may be beyond 32 bits.
Twips twipsBetween(std::int64_t from, std::int64_t to)
{
    // Clamping keeps the cast to int in range: edges at -2000000000 and 2000000000 lie 4000000000
    // apart, which becomes INT_MAX.
    return himetricToTwips(static_cast<int>(std::clamp<std::int64_t>(to - from, -INT_MAX, INT_MAX)));
}

} // namespace

bool CSMetafilePicture::getSize(TwipsSize& size) const
{
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(m_metafile.get(), sizeof header, &header) == 0)
        return false;
    const RECTL& frame = header.rclFrame;
    size = {twipsBetween(frame.left, frame.right), twipsBetween(frame.top, frame.bottom)};
    return true;
}

bool CSMetafilePicture::draw(CSDrawContext& context, const TwipsRect& bounds) const
{
    if (!context.outputDc())
        return false;
    const RECT target = context.mapRect(bounds);
    return PlayEnhMetaFile(context.outputDc(), m_metafile.get(), &target);
}

} // namespace zentyr
