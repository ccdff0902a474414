#include "records/buffers/DSRecordSlotCounts.h"

#include "model/RDReportDefinition.h"

namespace zentyr {

void DSRecordSlotCounts::reset(const RDReportDefinition& report)
{
    *this = DSRecordSlotCounts{};
    levels.assign(std::size_t{report.getGroupCount()} + 1, LevelRun{});
}

} // namespace zentyr
