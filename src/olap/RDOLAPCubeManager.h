// The cubes that a report's OLAP grids show. The report definition owns it.
//
// So far it is always empty: a file that lists a cube cannot be opened.
#pragma once

#include "support/objects/CSObject.h"

#include <vector>

namespace zentyr {

class RDOlapCubeInfo;
class RDReportDefinition;

class RDOLAPCubeManager final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDOLAPCubeManager, CSObject)

public:
    explicit RDOLAPCubeManager(RDReportDefinition* owner = nullptr) : m_owner(owner) {}

    RDReportDefinition* getOwner() const { return m_owner; }
    std::vector<RDOlapCubeInfo*> getCubes() const { return {}; }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    RDReportDefinition* m_owner;
};

} // namespace zentyr
