// The cubes that a report's OLAP grids show, one entry a location. The report definition owns the manager, and the
// manager its entries; grids, fields and slices refer to an entry and count their use of it (the manager's own
// reference is one use, so an entry of count 1 is held by the manager alone and goes at the next save).
//
// Records that name a cube store its index in this list, which is therefore complete before they are read.
#pragma once

#include "support/objects/CSObject.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDOlapCubeInfo;
class RDReportDefinition;
class RDReportDocument;

class RDOLAPCubeManager final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOLAPCubeManager, CSObject)

public:
    explicit RDOLAPCubeManager(RDReportDefinition* owner = nullptr);
    RDOLAPCubeManager(const RDOLAPCubeManager&) = delete;
    RDOLAPCubeManager& operator=(const RDOLAPCubeManager&) = delete;
    ~RDOLAPCubeManager() override;

    RDReportDefinition* getOwner() const { return m_owner; }
    std::vector<RDOlapCubeInfo*> getCubes() const;
    std::size_t size() const { return m_cubes.size(); }
    /// Null beyond the list.
    RDOlapCubeInfo* cubeAt(std::size_t index) const { return index < m_cubes.size() ? m_cubes[index].get() : nullptr; }
    /// The index of the first entry of the same cube as `cube`, which records store; the count when there is none.
    std::size_t indexOfSameCube(const RDOlapCubeInfo* cube) const;

    /// The first entry of the same cube, or null.
    RDOlapCubeInfo* find(const RDOlapCubeInfo& cube) const;
    /// That entry, or a copy of `cube` added with the manager's use. An entry without a connection takes the given
    /// one's.
    RDOlapCubeInfo* findOrAdd(const RDOlapCubeInfo& cube);
    /// Reads a cube's snapshot and answers the entry of the same cube, which it adds when there is none.
    Status loadCubeInfo(CSArchive& archive, RDOlapCubeInfo*& found);
    /// Removes the entries that only the manager holds.
    void purgeUnused();

    /// Record 104 with the count, each cube's record 106, record 105. Saving drops the cubes that nothing uses.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    RDOlapCubeInfo& adopt(std::unique_ptr<RDOlapCubeInfo> cube);

    RDReportDefinition* m_owner;
    // Mutable so that a save can drop the entries that nothing uses before it writes the indexes of the rest.
    mutable std::vector<std::unique_ptr<RDOlapCubeInfo>> m_cubes;
};

} // namespace zentyr
