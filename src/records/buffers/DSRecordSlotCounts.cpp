#include "records/buffers/DSRecordSlotCounts.h"

#include "model/RDReportDefinition.h"

#include <atomic>

namespace zentyr {

void DSRecordSlotCounts::reset(const RDReportDefinition& report)
{
    static std::atomic<std::uint32_t> lastLayout{0};
    *this = DSRecordSlotCounts{};
    layout = ++lastLayout;
    if (layout == 0)
        layout = ++lastLayout;
    levels.assign(std::size_t{report.getGroupCount()} + 1, LevelRun{});
}

} // namespace zentyr
