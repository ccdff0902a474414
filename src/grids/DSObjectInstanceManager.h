// The run-time instances of a report's charts, maps and OLAP grids, one for each record or group that shows them.
// Instances are not built yet: the manager is always empty, and keeps its place in the report's saved data exactly,
// records 67 and 68 with the count of stored instances. A file that holds instances is refused.
//
// The data source manager makes it on first use and owns it.
#pragma once

#include "support/Status.h"
#include "support/objects/CSObject.h"

namespace zentyr {

class CSRecordStream;
class RDReportDocument;

class DSObjectInstanceManager final : public CSObject
{
public:
    explicit DSObjectInstanceManager(RDReportDocument& document) : m_document(document) {}

    Status writeRecords(CSRecordStream& stream) const override;
    /// "Not implemented." when the file holds stored instances; their stream is destroyed all the same.
    Status readRecords(CSRecordStream& stream);

private:
    RDReportDocument& m_document;
};

} // namespace zentyr
