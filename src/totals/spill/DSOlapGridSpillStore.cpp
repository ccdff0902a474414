#include "totals/spill/DSOlapGridSpillStore.h"

#include "grids/OlapGridRecord.h"
#include "support/errors/ErrorChain.h"
#include "totals/spill/SpillStoreMessages.h"

namespace zentyr {

bool DSOlapGridSpillStore::hasGrid(std::uint16_t object, const std::wstring& key)
{
    return m_index.find(DSSpillIndex::noOwner, object, key) != nullptr;
}

Status DSOlapGridSpillStore::putGrid(std::uint16_t object, const std::wstring& key, RefPtr<DSOlapGrid> grid)
{
    m_index.put(DSSpillIndex::noOwner, object, key, RefPtr<DSValueGrid>(grid), DSSpillIndexEntry::noOffset);
    return Status::ok;
}

Status DSOlapGridSpillStore::getGrid(std::uint16_t object, const std::wstring& key, RefPtr<DSOlapGrid>& grid)
{
    grid = nullptr;
    DSSpillIndexEntry* entry = m_index.find(DSSpillIndex::noOwner, object, key);
    if (entry == nullptr)
        return Status::ok;
    RETURN_IF_ERROR(fetchIndexEntry(m_index, *entry));
    grid = RefPtr<DSOlapGrid>(static_cast<DSOlapGrid*>(entry->grid.get()));
    return Status::ok;
}

void DSOlapGridSpillStore::removeObject(std::uint16_t object)
{
    m_index.removeObject(object);
}

void DSOlapGridSpillStore::discardAll()
{
    discardIndex(m_index);
}

Status DSOlapGridSpillStore::readEntryGrid(CSFileBase& file, DSSpillIndexEntry& entry, bool wideStrings)
{
    RDOlapGridObject* object = m_format >= wideKeysFormat && m_grids ? m_grids(entry.object) : nullptr;
    if (object == nullptr)
        return reportError(Status::notSupported);
    RefPtr<DSOlapGrid> grid;
    RETURN_IF_ERROR(readOlapGridRecord(file, m_format, wideStrings, *object, grid));
    // A grid that was saved needs nothing more of the cube.
    grid->setAxesRead();
    grid->setAllRowsRead();
    grid->setAllCellsRead(true);
    entry.grid = grid;
    return Status::ok;
}

Status DSOlapGridSpillStore::writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry)
{
    RDOlapGridObject* object = m_grids ? m_grids(entry.object) : nullptr;
    if (object == nullptr)
        return reportError(SpillStoreError::gridWrite, Status::notSupported);
    return writeOlapGridRecord(static_cast<const DSOlapGrid&>(*entry.grid), *object, file);
}

bool DSOlapGridSpillStore::holdsObject(std::uint16_t objectWord, bool isPosition) const
{
    // Images that name their objects by position come from before OLAP grids had ids; their grids are built again.
    return !isPosition && m_grids && m_grids(objectWord) != nullptr;
}

} // namespace zentyr
