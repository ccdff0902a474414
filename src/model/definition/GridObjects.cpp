// The report's grid registries and the ids of its grids.
#include "model/definition/GridObjects.h"

#include "model/ModelMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <utility>

namespace zentyr {
namespace {

// Hands out grid ids and finds grids by them. A new id is the offered one if it is free, or else
// the first free one from a random start. Ids are compared within one kind of grid only, so a
// cross-tab and an OLAP grid may share one.
constexpr unsigned gridIdCount = 256;

// Null means that no grid in this registry has the id, which the search for a new one takes as
// free.
template <class Grid>
Grid* withId(const ObjectRegistry<Grid>& grids, GridId id)
{
    return grids.find([id](const Grid& grid) { return grid.getGridId() == id; });
}

/// Seeded once, from the time, unless a test seeds it first.
std::minstd_rand& gridIdGenerator()
{
    static std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

/// Starts at random, so that a new grid is unlikely to take up the saved data of one that was deleted.
template <class Grid>
Status findFreeId(const ObjectRegistry<Grid>& grids, GridId& id)
{
    id = static_cast<GridId>(gridIdGenerator()());
    // With 5 and 6 taken and a start at 5, the third try gives 7. The count bounds the search when
    // nothing is free.
    for (unsigned tried = 0; tried < gridIdCount; ++tried, ++id) {
        if (!withId(grids, id))
            return Status::ok;
    }
    return reportError(ModelError::tooManyGrids);
}

template <class Grid>
Status offeredOrFreeId(const ObjectRegistry<Grid>& grids, std::optional<GridId>& offered, GridId& id)
{
    // The exchange uses up the offer even when its id is taken, so it can never reach a later
    // grid.
    if (const std::optional<GridId> once = std::exchange(offered, std::nullopt); once && !withId(grids, *once)) {
        id = *once;
        return Status::ok;
    }
    return findFreeId(grids, id);
}

} // namespace

std::vector<RDGridObject*> GridObjects::grids() const
{
    std::vector<RDGridObject*> all;
    all.reserve(olapGrids().size() + crossTabs().size());
    for (OlapGridRole* grid : olapGrids())
        all.push_back(&grid->asGridObject());
    for (CrossTabRole* grid : crossTabs())
        all.push_back(&grid->asGridObject());
    return all;
}

Status GridObjects::newGridId(const CrossTabRole&, GridId& id) const
{
    // The grid argument only selects the registry. The id is not reserved until the grid is
    // registered, and the one pending offer serves whichever kind asks first.
    return offeredOrFreeId(m_crossTabs, m_offeredId, id);
}

Status GridObjects::newGridId(const OlapGridRole&, GridId& id) const
{
    return offeredOrFreeId(m_olapGrids, m_offeredId, id);
}

void GridObjects::seedGridIds(unsigned seed)
{
    gridIdGenerator().seed(seed);
}

GridRole* GridObjects::findGridById(GridId id) const
{
    // When both kinds have a grid with this id, the OLAP grid hides the cross-tab; callers that
    // know the kind should use its own lookup.
    if (GridRole* grid = findOlapGridById(id))
        return grid;
    return findCrossTabById(id);
}

CrossTabRole* GridObjects::findCrossTabById(GridId id) const
{
    return withId(m_crossTabs, id);
}

OlapGridRole* GridObjects::findOlapGridById(GridId id) const
{
    return withId(m_olapGrids, id);
}

bool GridObjects::anyCrossTabTotalledInPass() const
{
    return std::ranges::any_of(crossTabs(), &CrossTabRole::isTotalledInPass);
}

bool GridObjects::anyCrossTabFlagged() const
{
    return std::ranges::any_of(crossTabs(), &CrossTabRole::needsGroupOrderFormulas);
}

} // namespace zentyr
