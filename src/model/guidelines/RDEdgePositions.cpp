/*
 * Maps edge codes to the fields that hold their places, and picks out the places that differ
 * between two sets. Both work through the same two tables of member pointers.
 */
#include "model/guidelines/RDEdgePositions.h"

namespace zentyr {
namespace {

using Place = Twips RDEdgePositions::*;

// In the order of the edges' codes.
constexpr Place xPlaces[] = {&RDEdgePositions::left, &RDEdgePositions::right, &RDEdgePositions::centre,
                             &RDEdgePositions::reserved};
// The code is the index, so the order here must follow the enum and not the order of the fields,
// where bottom comes last.
constexpr Place yPlaces[] = {&RDEdgePositions::top, &RDEdgePositions::bottom, &RDEdgePositions::middle,
                             &RDEdgePositions::baseline};

} // namespace

Twips& RDEdgePositions::at(XEdge edge)
{
    return this->*xPlaces[static_cast<std::size_t>(edge)];
}

Twips& RDEdgePositions::at(YEdge edge)
{
    return this->*yPlaces[static_cast<std::size_t>(edge)];
}

// With left at 100 in both and right at 500 only in `now`, the result has right at 500 and left
// unset. A place that was set before and is unset now comes out as unset, so a loss can't be told
// from no change.
RDEdgePositions RDEdgePositions::takeChanged(const RDEdgePositions& now, const RDEdgePositions& before,
                                             bool allVertical)
{
    RDEdgePositions changed;
    for (const Place place : xPlaces) {
        if (now.*place != before.*place)
            changed.*place = now.*place;
    }
    for (const Place place : yPlaces) {
        if (allVertical || now.*place != before.*place)
            changed.*place = now.*place;
    }
    return changed;
}

} // namespace zentyr
