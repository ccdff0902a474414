/*
 * Files OLAP grids by object id and instance key in one DSSpillIndex, under noOwner, and supplies
 * the steps that DSSpillStore leaves to its subclasses. While an index is loaded, acceptIndexEntry
 * brings the object word and key into their current form. Later, getGrid has fetchIndexEntry call
 * readEntryGrid when the grid is not in memory, and a save calls writeEntryGrid. These steps find
 * the report's object through m_grids, so without that callback or the object they fail and
 * holdsObject answers false.
 */
#include "totals/spill/DSOlapGridSpillStore.h"

#include "grids/OlapGridRecord.h"
#include "model/olap/OlapMemberPaths.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"
#include "totals/spill/SpillStoreMessages.h"

namespace zentyr {
namespace {

constexpr wchar_t keyPartEnd = L';';

} // namespace

bool DSOlapGridSpillStore::hasGrid(std::uint16_t object, const std::wstring& key)
{
    return m_index.find(DSSpillIndex::noOwner, object, key) != nullptr;
}

Status DSOlapGridSpillStore::putGrid(std::uint16_t object, const std::wstring& key, RefPtr<DSOlapGrid> grid)
{
    // noOffset marks the grid as not yet in the file, so the index counts it and fetchIndexEntry
    // leaves it alone.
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
    // The cast holds because putGrid and readEntryGrid put nothing but a DSOlapGrid into an entry
    // of this index.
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
    RDOlapGridObject* object = m_grids ? m_grids(entry.object, false) : nullptr;
    if (object == nullptr)
        return reportError(Status::notSupported);
    RefPtr<DSOlapGrid> grid;
    RETURN_IF_ERROR(readOlapGridRecord(file, m_format, wideStrings, *object, grid));
    // A grid that was saved needs nothing more of the cube.
    grid->setAxesRead();
    grid->setAllRowsRead();
    grid->setAllCellsRead(true);
    // Set last, so that a record that fails to read leaves the entry without a grid and a later
    // getGrid tries again.
    entry.grid = grid;
    return Status::ok;
}

Status DSOlapGridSpillStore::writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry)
{
    RDOlapGridObject* object = m_grids ? m_grids(entry.object, false) : nullptr;
    if (object == nullptr)
        return reportError(SpillStoreError::gridWrite, Status::notSupported);
    return writeOlapGridRecord(static_cast<const DSOlapGrid&>(*entry.grid), *object, file);
}

bool DSOlapGridSpillStore::holdsObject(std::uint16_t objectWord, bool /*isPosition*/) const
{
    // The flag can be ignored: acceptIndexEntry has replaced a position by the object's id before
    // the entry reaches the index.
    return m_grids && m_grids(objectWord, false) != nullptr;
}

Status DSOlapGridSpillStore::acceptIndexEntry(DSSpillIndexEntry& entry, bool isPosition) const
{
    RDOlapGridObject* object = m_grids ? m_grids(entry.object, isPosition) : nullptr;
    if (object == nullptr)
        return reportError(Status::notSupported);
    entry.object = object->getGridId();
    // The members of a grid that shows a cube's dimension are named as its cube names them.
    if (object->getDistinctDimension(0) != nullptr) {
        const RDOlapCubeInfo* cube = object->getCubeInfo();
        const bool odbo = cube && isOdboServerType(cube->location().serverType.value_or(L""));
        std::wstring converted;
        // The key is converted piece by piece and keeps its separators: "A;B;" gives "A", "B" and
        // an empty last piece, for which end is npos and substr stops at the end of the key.
        for (std::size_t start = 0;;) {
            const std::size_t end = entry.key.find(keyPartEnd, start);
            converted += convertOlapMemberName(std::wstring_view(entry.key).substr(start, end - start), odbo);
            if (end == std::wstring::npos)
                break;
            converted += keyPartEnd;
            start = end + 1;
        }
        entry.key = std::move(converted);
    }
    return Status::ok;
}

} // namespace zentyr
