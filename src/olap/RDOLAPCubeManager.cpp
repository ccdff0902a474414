/*
 * Keeps a report's list of OLAP cubes, in which grids share an entry instead of each holding a
 * copy. Lookups compare cubes by connection or location, and those that find nothing may add an
 * entry through adopt(), which makes the manager its owner and gives it the first use. Records
 * refer to entries by index, so unused entries are dropped before a save writes the list, and
 * reading keeps the stored order.
 */
#include "olap/RDOLAPCubeManager.h"

#include "model/RDReportDefinition.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType cubesRecord{.tag = 104, .version = 0x0700, .width = LengthWidth::byte};
constexpr RecordType cubesEndRecord{.tag = 105, .version = 0x0700, .width = LengthWidth::none};
constexpr std::uint16_t legacyVersion = 0x0500;
/// Each cube's record takes at least its header.
constexpr std::size_t leastCubeBytes = 2;
/// The use that the manager holds on each of its entries.
constexpr std::int32_t managersUse = 1;

// Walks from the end so that erasing an entry does not shift those still to be visited: with
// counts 1, 2, 1 it erases index 2, passes index 1 and erases index 0.
void dropUnused(std::vector<std::unique_ptr<RDOlapCubeInfo>>& cubes)
{
    for (std::size_t i = cubes.size(); i-- > 0;) {
        if (cubes[i]->getUseCount() == managersUse) {
            cubes[i]->setUseCount(0);
            cubes.erase(cubes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

RDOLAPCubeManager::RDOLAPCubeManager(RDReportDefinition* owner) : m_owner(owner) {}

RDOLAPCubeManager::~RDOLAPCubeManager() = default;

std::vector<RDOlapCubeInfo*> RDOLAPCubeManager::getCubes() const
{
    std::vector<RDOlapCubeInfo*> cubes;
    for (const auto& cube : m_cubes)
        cubes.push_back(cube.get());
    return cubes;
}

std::size_t RDOLAPCubeManager::indexOfSameCube(const RDOlapCubeInfo* cube) const
{
    // A null cube ends the loop at once and gives the count, which cubeAt() turns into null in the
    // same way as a cube that is not found.
    for (std::size_t i = 0; cube && i < m_cubes.size(); ++i) {
        if (cube->isSameCube(*m_cubes[i]))
            return i;
    }
    return m_cubes.size();
}

RDOlapCubeInfo* RDOLAPCubeManager::find(const RDOlapCubeInfo& cube) const
{
    return cubeAt(indexOfSameCube(&cube));
}

RDOlapCubeInfo& RDOLAPCubeManager::adopt(std::unique_ptr<RDOlapCubeInfo> cube)
{
    // Having an owner also makes the entry disconnect its connection when it is destroyed.
    cube->setOwner(this);
    cube->setUseCount(managersUse);
    m_cubes.push_back(std::move(cube));
    return *m_cubes.back();
}

RDOlapCubeInfo* RDOLAPCubeManager::findOrAdd(const RDOlapCubeInfo& cube)
{
    if (RDOlapCubeInfo* found = find(cube)) {
        // The entry logs on with the other's connection, and the undo manager that the engine keeps on it.
        if (!found->getConnection() && cube.getConnection()) {
            found->setConnection(cube.getConnection());
            ComPtr<IOleUndoManager> undoManager;
            cube.getUndoManager(undoManager);
            found->setUndoManager(undoManager.get());
        }
        // The use count is not raised here, nor for an added copy; a caller that keeps the entry
        // must count its own use, or the next purge or save removes it.
        return found;
    }
    auto copy = std::make_unique<RDOlapCubeInfo>(this);
    copy->copyFrom(cube);
    return &adopt(std::move(copy));
}

Status RDOLAPCubeManager::loadCubeInfo(CSArchive& archive, RDOlapCubeInfo*& found)
{
    found = nullptr;
    auto loaded = std::make_unique<RDOlapCubeInfo>(this);
    RETURN_IF_ERROR(loaded->loadFromArchive(archive));
    // When the cube is already listed, the object just read is discarded. It holds texts only and
    // no connection, so its destruction disconnects nothing.
    found = find(*loaded);
    if (!found)
        found = &adopt(std::move(loaded));
    return Status::ok;
}

void RDOLAPCubeManager::purgeUnused()
{
    dropUnused(m_cubes);
}

Status RDOLAPCubeManager::writeRecords(CSRecordStream& stream) const
{
    // Must come before the count is written, so that the count and the indexes stored by later
    // records match the entries that remain.
    dropUnused(m_cubes);
    RETURN_IF_ERROR(stream.writeRecord(cubesRecord, asWord(m_cubes.size())));
    for (const auto& cube : m_cubes)
        RETURN_IF_ERROR(cube->writeRecords(stream));
    return stream.writeRecord(cubesEndRecord);
}

Status RDOLAPCubeManager::readRecords(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(cubesRecord, count));
    RETURN_IF_ERROR(stream.checkCount(count, leastCubeBytes));
    for (std::uint16_t i = 0; i < count; ++i) {
        RDOlapCubeInfo* read = nullptr;
        RETURN_IF_ERROR(RDOlapCubeInfo::createFromRecords(stream, this, read));
        // Entries are added without a search for the same cube, because merging two of them would
        // shift the indexes that other records store. Reading appends, so those indexes fit only a
        // list that was empty before.
        adopt(std::unique_ptr<RDOlapCubeInfo>(read));
    }
    return stream.readRecord(cubesEndRecord);
}

Status RDOLAPCubeManager::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyVersion));
    RETURN_IF_ERROR(archive.readObject(m_owner));
    std::vector<std::unique_ptr<RDOlapCubeInfo>> cubes;
    RETURN_IF_ERROR(serializeObjects(archive, cubes));
    for (auto& cube : cubes) {
        // Null objects in the stored list are skipped.
        if (cube)
            adopt(std::move(cube));
    }
    return Status::ok;
}

} // namespace zentyr
