// Gives the first cross-tab of a saved report what a script cannot set, and saves the report again:
// - its second row group keeps its first N groups by the first summary, largest first, and merges the rest into one
//   row of the others;
// - one more summary of the first summary's field, the sum, shown as each cell's share of its row's total.
// Or, given "own" in place of N, every group of it in a specified order keeps the records of no named group in groups
// of their own.
//
//     crosstab_options REPORT N
//     crosstab_options REPORT own
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/groups/RDValueRangeList.h"
#include "tests/harness/StartOle.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using namespace zentyr;

RDCrossTabObject* firstCrossTab(const RDReportDefinition& report)
{
    for (RDReportObject* object : report.collectAllObjects())
        if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(object))
            return crossTab;
    return nullptr;
}

bool giveOptions(RDCrossTabObject& crossTab, std::uint16_t count)
{
    if (crossTab.getRowGroupCount() < 2 || crossTab.getSummaryCount() < 1)
        return false;
    const auto* first = dynamic_cast<const RDSummaryFieldDefinition*>(crossTab.getSummaryField(0));
    if (!first || !first->getSummarizedField())
        return false;
    RDGroupOptions& options = crossTab.getRowGroup(1)->crossTabCondition().groupOptions();
    options.setSummarySorts({{.direction = SortDirection::descending, .summaryPosition = 0}});
    options.setGroupSortOptions(count, false, false);
    if (failed(crossTab.addSummarizedField({.field = first->getSummarizedField(),
                                            .operation = SummaryOperation::sum,
                                            .crossTabPercentage = CrossTabPercentage::shareOfRow})))
        return false;
    // Its cells show the percent sign, as those of a share that a script makes do.
    RDFieldDefinition* share = crossTab.getSummaryField(crossTab.getSummaryCount() - 1);
    if (!share || failed(crossTab.crossTabDefinition().updateSummaryPercentFormats(*share)))
        return false;
    // The section grows to hold the taller cells, as it does for a summary that a script adds.
    if (RDSection* section = crossTab.getSection(); section && section->getHeight() < section->getMinimumHeight())
        section->setHeight(section->getMinimumHeight());
    return true;
}

/// Every group in a specified order, down and across, keeps its other records in their own groups; false where none is.
bool keepOthersInOwnGroups(RDCrossTabObject& crossTab)
{
    bool changed = false;
    const auto keep = [&](RDGroupOptions& options) {
        const RDValueRangeList* named = options.getSpecifiedGroups();
        if (options.getSortDirection() != SortDirection::specified || !named)
            return;
        RDValueRangeList own = *named;
        own.othersMode = OthersMode::ownGroups;
        options.setSpecifiedGroups(&own);
        changed = true;
    };
    for (std::uint16_t i = 0; i < crossTab.getRowGroupCount(); ++i)
        keep(crossTab.getRowGroup(i)->crossTabCondition().groupOptions());
    for (std::uint16_t i = 0; i < crossTab.getColumnGroupCount(); ++i)
        keep(crossTab.getColumnGroup(i)->crossTabCondition().groupOptions());
    return changed;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 3) {
        std::printf("usage: crosstab_options REPORT N, or crosstab_options REPORT own\n");
        return 2;
    }
    if (!test::startOle())
        return 1;
    bool done = false;
    {
        const std::wstring path = arguments[1];
        const bool own = std::wcscmp(arguments[2], L"own") == 0;
        const auto topCount = static_cast<std::uint16_t>(std::wcstoul(arguments[2], nullptr, 10));
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        if (succeeded(document->openDocument(path))) {
            RDReportDefinition* report = document->getReportDefinition();
            RDCrossTabObject* crossTab = report ? firstCrossTab(*report) : nullptr;
            done = crossTab && (own ? keepOthersInOwnGroups(*crossTab) : giveOptions(*crossTab, topCount)) &&
                   succeeded(document->saveDocument(path));
            if (DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr)
                static_cast<void>(database->closeConnections(false));
            document->closeDocument();
        }
    }
    releaseSharedQueryEngine();
    OleUninitialize();
    std::printf(done ? "Gave the cross-tab its options.\n" : "The cross-tab was not given its options.\n");
    return done ? 0 : 1;
}
