// Carries coordinates between a text's upright layout and the frame in which it is drawn turned by a right angle.
#pragma once

#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

struct RotationRecord
{
    /// The angles that are handled, in degrees anticlockwise.
    static constexpr std::uint16_t upwards = 90;
    static constexpr std::uint16_t downwards = 270;

    TwipsRect frame;
    std::uint16_t angle = 0;

    bool rotates() const { return angle == upwards || angle == downwards; }

    /// At any other angle, a point stays as it is.
    TwipsPoint rotatePoint(TwipsPoint point) const;
    TwipsPoint unrotatePoint(TwipsPoint point) const;

    /// At any other angle, the result is all zero.
    TwipsRect rotateRect(const TwipsRect& rect) const;
    TwipsRect unrotateRect(const TwipsRect& rect) const;
};

} // namespace zentyr
