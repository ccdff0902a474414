/*
 * Resets a source's slot counts under a fresh layout number and moves the epoch that tells readers
 * to ask again.
 */
#include "records/buffers/DSRecordSlotCounts.h"

#include "model/RDReportDefinition.h"

#include <atomic>

namespace zentyr {

void renewSlotLayoutsEpoch()
{
    std::atomic<std::uint32_t>& epoch = detail::slotLayoutsEpochCounter;
    // From 0xFFFFFFFF the sum wraps to 0, which is never given, so a second step makes it 1.
    if (epoch.fetch_add(1, std::memory_order_relaxed) + 1 == 0)
        epoch.fetch_add(1, std::memory_order_relaxed);
}

void DSRecordSlotCounts::reset(const RDReportDefinition& report)
{
    renewSlotLayoutsEpoch();
    static std::atomic<std::uint32_t> lastLayout{0};
    *this = DSRecordSlotCounts{};
    layout = ++lastLayout;
    if (layout == 0)
        layout = ++lastLayout;
    // Three groups give four unset runs, level 0 being the report's.
    levels.assign(std::size_t{report.getGroupCount()} + 1, LevelRun{});
}

} // namespace zentyr
