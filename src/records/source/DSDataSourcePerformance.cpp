// What a data source tells of its last run for the report's performance information.
#include "records/source/DSDataSource.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSPerformanceCategory.h"
#include "records/selection/DSSelectionFilter.h"
#include "records/state/DSReportState.h"
#include "totals/totallers/DSTotallerBase.h"

#include <array>
#include <utility>

namespace zentyr {
namespace {

/// The report changes that the "Latest Report Changes" category lists, in its order.
constexpr std::array<std::pair<LatestChange, ReportChange>, latestChangeCount> latestChanges{{
    {LatestChange::recurringDatabaseFields, ReportChange::databaseFields},
    {LatestChange::constantDatabaseFields, ReportChange::constantDatabaseFields},
    {LatestChange::summaryFields, ReportChange::summaryFields},
    {LatestChange::runningTotalFields, ReportChange::runningTotalFields},
    {LatestChange::recordSelection, ReportChange::recordSelection},
    {LatestChange::groupSelection, ReportChange::groupSelection},
    {LatestChange::reportGroups, ReportChange::grouping},
    {LatestChange::crossTabGroups, ReportChange::crossTabGrouping},
    {LatestChange::constantFormulas, ReportChange::constantFormulaFields},
    {LatestChange::recurringFormulas, ReportChange::recurringFormulaFields},
    {LatestChange::printTimeFormulas, ReportChange::printTimeFormulaFields},
    {LatestChange::printTimeEvaluationOrder, ReportChange::printTimeFormulaOrder},
    {LatestChange::topNGroupSorting, ReportChange::groupSorting},
    {LatestChange::tableLinking, ReportChange::linking},
    {LatestChange::recordSortOrder, ReportChange::sorting},
    {LatestChange::topNSelection, ReportChange::topN},
    {LatestChange::groupNameFormulas, ReportChange::groupNameFormula},
}};

} // namespace

// Gathers facts that the members already hold, without starting a pass or reading a record. Where
// the report state or the totaller is missing, the fields that depend on it keep the values a new
// ProcessingFacts starts with, so callers get an answer even before a run.
ProcessingFacts DSDataSource::getProcessingFacts()
{
    ProcessingFacts facts;
    facts.needsTwoPasses = m_state.twoPasses;
    if (DSReportState* state = getReportState()) {
        // One server group field is enough to count the grouping as done on the server.
        facts.groupedOnServer = !state->serverGroupFields().empty();
        facts.sortedOnServer = state->isSortPushedDown();
        // What the analysis cannot push, or an analysis that fails, counts as done here.
        DSSelectionFilter pushed(UnrecognisedConditions::drop);
        // Conditions that cannot be pushed are dropped from the filter, so what remains in it is
        // the server's part. With two conditions of which one is pushed, allPushed is false and
        // the filter is not empty, which gives partial; with neither pushed the filter is empty,
        // which gives none. allPushed is tested first, so it decides even when the filter is
        // empty.
        bool allPushed = false;
        if (succeeded(state->buildSimplifiedSelection(pushed, allPushed, &getParameters())))
            facts.selectionOnServer = allPushed           ? ServerShare::all
                                      : !pushed.isEmpty() ? ServerShare::partial
                                                          : ServerShare::none;
    }
    facts.needsTotalPageCount = getRecordLayout()->getReportDefinition().requiresTotalPageCount();
    const RDReportDocument* document = getReportDocument();
    facts.isSubreport = document && document->getParentDocument();
    if (m_totaller) {
        std::uint32_t nodes = 0;
        std::uint64_t values = 0;
        m_totaller->getTotalsSize(nodes, values);
        facts.groupTreeNodes = nodes;
        facts.summaryValues = values;
        facts.spillsGroupTree = m_totaller->isSpilled();
    }
    // Taken from the totals stream's place and not from the totaller, so it is set even when no
    // totaller is loaded.
    facts.savedGroupTreeSize = m_totallerStream.length;
    return facts;
}

// Appends the processing category first and the report changes second. Each is filled before it
// joins the list, so a failing one is left out, while whatever was appended earlier stays in the
// caller's list.
Status DSDataSource::collectPerformanceInfo(std::vector<std::unique_ptr<DSPerformanceCategory>>& list)
{
    auto processing = std::make_unique<DSProcessingCategory>(getProcessingFacts());
    RETURN_IF_ERROR(processing->fill());
    list.push_back(std::move(processing));

    // Indexed by the LatestChange value, not by the row in the table. If latestChangeCount grows
    // without a new row, the spare table entry is zero-initialised and overwrites slot 0.
    std::vector<bool> changed(latestChangeCount, false);
    // Without a report state the category is still listed, with no change marked.
    if (const DSReportState* state = getReportState())
        for (const auto& [latest, change] : latestChanges)
            changed[static_cast<std::size_t>(latest)] = state->getChanges().has(change);
    auto changes = std::make_unique<DSReportChangesCategory>(changed);
    RETURN_IF_ERROR(changes->fill());
    list.push_back(std::move(changes));
    return Status::ok;
}

} // namespace zentyr
