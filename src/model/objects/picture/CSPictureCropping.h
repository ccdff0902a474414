// How a picture is cut and scaled in its frame: twips taken off each side of the picture at its natural size (a
// negative value adds empty space there) and the scale of each axis in thousandths. The arithmetic is in integers.
#pragma once

#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

struct CSPictureCropping
{
    /// Each axis keeps at least this much of the picture visible.
    static constexpr Twips smallestVisible = 180;
    static constexpr std::int32_t naturalScale = 1000;

    std::int32_t cropLeft = 0;
    std::int32_t cropTop = 0;
    std::int32_t cropRight = 0;
    std::int32_t cropBottom = 0;
    std::int32_t scaleX = naturalScale;
    std::int32_t scaleY = naturalScale;

    /// ((natural − crops) × scale + 500) / 1000 on each axis.
    TwipsSize frameSize(TwipsSize natural) const;
    /// The natural size that gives the frame, for an object that knows none.
    TwipsSize naturalSizeFromFrame(TwipsSize frame) const;
    /// Cuts the crops back so that each axis keeps smallestVisible of the natural size.
    void clampTo(TwipsSize natural);
    /// The scales that fit the cropped natural size to the frame. An axis with nothing visible keeps its scale.
    void scaleToFit(TwipsSize natural, TwipsSize frame);

    friend bool operator==(const CSPictureCropping&, const CSPictureCropping&) = default;
};

} // namespace zentyr
