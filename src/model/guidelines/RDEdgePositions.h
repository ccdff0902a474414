// The places of guidelines at the edges and centre lines of one object; unsetTwips where there is none.
#pragma once

#include "support/drawing/Geometry.h"

namespace zentyr {

// Which line of an object lies on a guideline. Report files store the codes; nothing makes XEdge::reserved.
enum class XEdge : std::int32_t { left = 0, right = 1, centre = 2, reserved = 3 };
enum class YEdge : std::int32_t { top = 0, bottom = 1, middle = 2, baseline = 3 };

struct RDEdgePositions
{
    Twips left = unsetTwips;
    Twips centre = unsetTwips;
    Twips reserved = unsetTwips;
    Twips right = unsetTwips;
    Twips top = unsetTwips;
    Twips middle = unsetTwips;
    Twips baseline = unsetTwips;
    Twips bottom = unsetTwips;

    Twips& at(XEdge edge);
    Twips& at(YEdge edge);
    bool hasX(Twips x) const { return x == left || x == centre || x == reserved || x == right; }
    bool hasY(Twips y) const { return y == top || y == middle || y == baseline || y == bottom; }
    void clear() { *this = {}; }

    /// The places that are set now and were different before; with `allVertical`, the unchanged heights too.
    static RDEdgePositions takeChanged(const RDEdgePositions& now, const RDEdgePositions& before, bool allVertical);

    bool operator==(const RDEdgePositions&) const = default;
};

} // namespace zentyr
