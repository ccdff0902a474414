// The report state's memory of cross-tabs, charts and maps.
#include "records/state/GridChartState.h"

#include "records/layout/DSRecordLayout.h"
#include "records/state/StateLists.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

#include <memory>
#include <vector>

namespace zentyr {

namespace {

constexpr ListTags crossTabList{30, 31};

} // namespace

Status GridChartState::checkCrossTabGrouping(const DSRecordLayout& layout, ReportChanges& changes)
{
    changes.clear(ReportChange::crossTabGrouping);
    if (layout.crossTabs().empty())
        return Status::ok;
    return notBuiltYet("DSReportState: the grouping of cross-tabs");
}

Status GridChartState::checkAnalysisObjects(const DSRecordLayout& layout)
{
    if (!layout.hasChartOrMap())
        return Status::ok;
    return notBuiltYet("DSReportState: the first-pass data of charts and maps");
}

Status GridChartState::writeCrossTabSnapshots(CSRecordStream& stream) const
{
    return writeEmptyList(stream, crossTabList);
}

Status GridChartState::readCrossTabSnapshots(CSRecordStream& stream, const StateReadContext& context)
{
    std::vector<std::unique_ptr<DSFieldSlotItem>> dropped;
    return readSlotList(stream, crossTabList, stateEndTag, context, dropped,
                        [] { return std::make_unique<DSFieldSlotItem>(nullptr, 0, 0); });
}

} // namespace zentyr
