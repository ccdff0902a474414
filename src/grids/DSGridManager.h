// The value grids of a report's charts and maps. Grids are not built yet: the manager is always empty, and writes its
// empty form exactly: records 97 and 98 around an "AnalysisGridsStream" that holds no grid. A file that holds grids is
// refused.
//
// The data source manager makes it on first use and owns it.
#pragma once

#include "support/Status.h"
#include "support/objects/CSObject.h"

namespace zentyr {

class CSRecordStream;
class RDReportDocument;

class DSGridManager final : public CSObject
{
public:
    explicit DSGridManager(RDReportDocument& document) : m_document(document) {}

    /// Writes the grid stream under a fresh number of the document.
    Status writeRecords(CSRecordStream& stream) const override;
    /// A missing record 97 means no grids. The grid stream is read and then destroyed.
    Status readRecords(CSRecordStream& stream);

private:
    RDReportDocument& m_document;
};

} // namespace zentyr
