/*
 * Keeps each grid in an index under its owner, object and key, whether it is in memory or still in
 * the file. Callers put, get and remove entries, and the private overrides turn a single entry
 * into a grid record and back, using the definition found for its object.
 */
#include "totals/spill/DSCrossTabGridSpillStore.h"

#include "support/errors/ErrorChain.h"
#include "totals/spill/SpillStoreMessages.h"

namespace zentyr {

// Grids

Status DSCrossTabGridSpillStore::putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid> grid)
{
    // A grid put here has no record in the file yet, hence no offset.
    m_index.put(owner, object, key, RefPtr<DSValueGrid>(grid), DSSpillIndexEntry::noOffset);
    return Status::ok;
}

Status DSCrossTabGridSpillStore::getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    DSSpillIndexEntry* entry = m_index.find(owner, object, key);
    // An unknown key is no error: the status is ok and the grid stays null.
    if (entry == nullptr)
        return Status::ok;
    RETURN_IF_ERROR(fetchIndexEntry(m_index, *entry));
    // The index holds value grids of no particular kind; the cast holds because putGrid and
    // readEntryGrid store cross-tab grids only.
    grid = RefPtr<DSCrossTabGrid>(static_cast<DSCrossTabGrid*>(entry->grid.get()));
    return Status::ok;
}

Status DSCrossTabGridSpillStore::readEntryGrid(CSFileBase& file, DSSpillIndexEntry& entry, bool wideStrings)
{
    // In formats before wideKeysFormat the object word is looked up as a position.
    const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(entry.object, m_format < wideKeysFormat);
    if (crossTab == nullptr)
        return reportError(Status::notSupported);
    RefPtr<DSCrossTabGrid> grid;
    RETURN_IF_ERROR(readGrid(file, *crossTab, grid, wideStrings));
    entry.grid = grid;
    return Status::ok;
}

Status DSCrossTabGridSpillStore::writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry)
{
    const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(entry.object, false);
    if (crossTab == nullptr || crossTab->fields == nullptr)
        return reportError(SpillStoreError::gridWrite, Status::notSupported);
    return writeGrid(file, static_cast<const DSCrossTabGrid&>(*entry.grid), *crossTab);
}

bool DSCrossTabGridSpillStore::holdsObject(std::uint16_t objectWord, bool isPosition) const
{
    return m_crossTabs->findCrossTab(objectWord, isPosition) != nullptr;
}

void DSCrossTabGridSpillStore::removeObject(std::uint16_t object)
{
    m_index.removeObject(object);
}

void DSCrossTabGridSpillStore::removeOwner(std::uint16_t owner)
{
    // Without owner maps the entries of all owners share one map, so those of a single owner
    // cannot be picked out.
    if (usesOwnerMaps())
        m_index.removeOwner(owner);
    else
        discardAll();
}

void DSCrossTabGridSpillStore::discardAll()
{
    discardIndex(m_index);
}

} // namespace zentyr
