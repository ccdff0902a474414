// Making the data source that a set of parameter values asks for: the data sources of the groups above it are found
// or made first, each read as far as the next one needs, so that a group's data source can take its records from its
// parent's.

#include "records/manager/DataSourceManager.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportOptions.h"
#include "parameters/DSReportParameters.h"
#include "records/manager/DSDataNode.h"
#include "records/manager/DSDataSet.h"
#include "records/manager/ManagerMessages.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/state/DSReportState.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/user/UserInterface.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

/// Holds a use of a data source for as long as it lives.
class UseHold
{
public:
    explicit UseHold(DSDataSourceBase* dataSource) : m_dataSource(dataSource)
    {
        if (m_dataSource)
            m_dataSource->addRef();
    }
    ~UseHold()
    {
        if (m_dataSource)
            m_dataSource->release();
    }
    UseHold(const UseHold&) = delete;
    UseHold& operator=(const UseHold&) = delete;

private:
    DSDataSourceBase* m_dataSource;
};

/// A user who cancels a step leaves 14597 in the chain of its failure.
bool isCancellation(Status status)
{
    const CSErrorRef error = getCurrentError();
    return status == Status::userCancelled || (error && error->hasCode(Status::userCancelled));
}

GroupPath cutPath(const GroupPath& path, std::size_t levels)
{
    return GroupPath(path.numbers().first(std::min(levels, path.size())));
}

} // namespace

Status DataSourceManager::getDataSource(const DSDataSourceParameters& parameters, DSDataSourceBase*& dataSource)
{
    dataSource = findDataSource(parameters);
    if (dataSource)
        return Status::ok;
    DSDataNode* node = nullptr;
    RETURN_IF_ERROR(createNewDataSource(parameters, node));
    dataSource = node ? node->getDataSource() : nullptr;
    return dataSource ? Status::ok : reportError(Status::memoryFull);
}

Status DataSourceManager::createNewDataSource(const DSDataSourceParameters& parameters, DSDataNode*& node)
{
    CSTraceScope trace;
    trace.start(L"createNewDataSource");
    node = nullptr;
    const Status status = [&]() -> Status {
        RDReportDefinition* report = getReportDefinition();
        if (!report)
            return reportError(Status::memoryFull);
        // The levels that data sources read come from the group-by analysis.
        if (m_readingLevels.empty())
            RETURN_IF_ERROR(analyzeGroupBy(nullptr));
        const GroupPath& path = parameters.getGroupPath();
        const bool isDrillDown = parameters.getDrillDown() != nullptr;

        // A drill-down into a group of the whole report shows the records of the report's own data source.
        if (isDrillDown && path.empty()) {
            DSDataSourceBase* found = findDataSource(parameters);
            DSDataSourceBase* shared = nullptr;
            for (const std::unique_ptr<DSRootDataNode>& root : m_rootNodes)
                if (DSDataNode* match = root->findNode(path, true); match && match->getDataSource()) {
                    shared = &match->getDataSource()->getMainDataSource();
                    break;
                }
            if (found)
                return Status::ok;
            if (!shared)
                return reportError(Status::notSupported);
            auto drillDown = std::make_unique<DSDrillDownDataSource>(*shared, parameters);
            RETURN_IF_ERROR(drillDown->refreshGroupRange());
            return registerDataSource(std::move(drillDown), node, true);
        }

        const std::uint16_t target = static_cast<std::uint16_t>(path.size() + 1);
        if (std::ranges::none_of(m_readingLevels, [target](LevelPair pair) { return pair.holds(target); }))
            return reportError(ManagerError::noReadingLevel);

        // Start below the deepest data source that the path already has.
        DSDataNode* deepest = nullptr;
        for (const std::unique_ptr<DSRootDataNode>& root : m_rootNodes) {
            const DSDataSourceParameters* own = root->getParameters();
            if (own && own->isEqual(parameters, {.drillDown = true}))
                if ((deepest = root->findNode(path, true)) != nullptr)
                    break;
        }
        std::uint16_t level = deepest && !isDrillDown ? static_cast<std::uint16_t>(deepest->getLevel() + 1) : 0;
        DSDataSourceBase* current = deepest ? deepest->getDataSource() : nullptr;
        if (current && !current->hasDrillDownParameters())
            current = &current->getMainDataSource();

        for (; level <= path.size(); ++level) {
            DSDataSourceParameters copy(parameters);
            if (level < path.size()) {
                copy.setDrillDown(nullptr);
                copy.setGroupPath(cutPath(path, level));
            }
            UseHold hold(current);
            if (current) {
                DSDataSourceBase* checked = current;
                RETURN_IF_ERROR(checkForDataSourceChanges(checked, {}));
                current = checked;
                if (!current->isComplete())
                    RETURN_IF_ERROR(current->startBackgroundProcessing(nullptr, 0, false));
                if (!copy.getDrillDown() && level > 0) {
                    std::unique_ptr<DSDrillDownParameters> drillDown;
                    RETURN_IF_ERROR(current->getDrillDownParameters(copy.getGroupPath(), drillDown));
                    copy.setDrillDown(std::move(drillDown));
                }
            }

            const auto pair =
                std::ranges::find_if(m_readingLevels, [level](LevelPair each) { return each.holds(level + 1); });
            const bool endsHere =
                std::ranges::any_of(m_readingLevels, [level](LevelPair each) { return each.last == level; });
            std::unique_ptr<DSDataSourceBase> made;
            if (level > 0 && !endsHere) {
                // No data source reads this level: it shows a group of the one above.
                if (!current)
                    return reportError(Status::notSupported);
                if (current->getSavedRecordCount() == 0)
                    return reportError(ManagerError::drillDownWithoutRecords);
                auto drillDown = std::make_unique<DSDrillDownDataSource>(*current, copy);
                RETURN_IF_ERROR(drillDown->refreshGroupRange());
                made = std::move(drillDown);
            } else {
                if (pair == m_readingLevels.end())
                    return reportError(ManagerError::noReadingLevel);
                DSDataSet* dataSet = nullptr;
                RETURN_IF_ERROR(findOrAddDataSet(dataSet, pair->first, pair->last));
                DSRecordLayout* layout = dataSet->getRecordLayout();
                if (!layout)
                    return reportError(Status::memoryFull);
                std::unique_ptr<DSDataSource> reading;
                RETURN_IF_ERROR(DSDataSource::create(*layout, report->getDatabaseDefinition(), &copy,
                                                     dataSet->getReportState(), reading));
                made = std::move(reading);
            }
            DSDataSourceBase* registered = made.get();
            RETURN_IF_ERROR(registerDataSource(std::move(made), node, false));
            current = registered;
        }
        return Status::ok;
    }();
    return failed(status) ? reportError(ManagerError::creatingDataSource, status) : status;
}

Status DataSourceManager::checkForDataSourceChanges(DSDataSourceBase*& dataSource,
                                                    const ChangeCheckArguments& arguments)
{
    CSTraceScope trace;
    trace.start(L"Checking for data source changes");
    if (!dataSource || !getReportDefinition())
        return Status::ok;
    // A report that cannot run as it stands reads nothing: a page header and footer that leave no room for the body,
    // a summary or a group on a field that does not change from record to record.
    RETURN_IF_ERROR(getReportDefinition()->checkReportStructure());
    m_checkRequested = true;
    if (arguments.parameters && (arguments.mayPrompt || isParameterValueSetOk(arguments.parameters, true)))
        RETURN_IF_ERROR(applyParameterValues(*dataSource, *arguments.parameters, arguments.mayPrompt));

    // The analysis may delete the data source: find it again by its parameters.
    const DSDataSourceParameters parameters(dataSource->getParameters());
    RETURN_IF_ERROR(analyzeGroupBy(dataSource));
    if (indexOfDataSource(dataSource) == noDataSourceIndex)
        RETURN_IF_ERROR(getDataSource(parameters, dataSource));
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->analyzeGroupBy(nullptr));

    DSDataSet* dataSet = nullptr;
    RETURN_IF_ERROR(getDataSet(dataSet, *dataSource));
    if (m_savedDataDiscarded) {
        if (!dataSet->getRecordLayout())
            return Status::ok;
        m_savedDataDiscarded = false;
    }
    // Dropping saved data deletes the data sources that nobody uses: the one being checked stays, invalidated.
    const DSDataSourceBase* const checkedBefore = std::exchange(m_checkedDataSource, dataSource);
    struct Restore
    {
        const DSDataSourceBase*& slot;
        const DSDataSourceBase* value;
        ~Restore() { slot = value; }
    } restore{m_checkedDataSource, checkedBefore};
    RETURN_IF_ERROR(discardIfFirstCheckFinds());
    RETURN_IF_ERROR(discardIfCrossTabsOutgrown(*dataSource));
    bool selectionChanged = false;
    RETURN_IF_ERROR(checkSavedDataUsable(selectionChanged, arguments.refresh, true));
    RETURN_IF_ERROR(getDataSet(dataSet, *dataSource));
    RETURN_IF_ERROR(dataSet->checkForDataSourceChanges(nullptr, static_cast<std::uint16_t>(arguments.value),
                                                       arguments.refresh, selectionChanged));

    bool again = false;
    RETURN_IF_ERROR(overrideGroupingIfNeeded(dataSource, *dataSet, again));
    if (!again && !m_overrideGroupBy)
        RETURN_IF_ERROR(verifyDatabaseIfNeeded(dataSource, again));
    return again ? checkForDataSourceChanges(dataSource, arguments) : Status::ok;
}

Status DataSourceManager::overrideGroupingIfNeeded(DSDataSourceBase*& dataSource, const DSDataSet& dataSet, bool& again)
{
    again = false;
    m_overrideGroupBy = false;
    RDReportDefinition* report = getReportDefinition();
    if (dataSource->hasRecords(true) || !dataSource->isUnicodeConverted() || !report ||
        !report->getPerformGroupingOnServer() || isDatabaseDeferred() || canServerGroup())
        return Status::ok;
    // The server cannot group after all: the records are read in detail.
    m_overrideGroupBy = true;
    const DBDatabaseDefinition* database = report->getDatabaseDefinition();
    const bool tablesReady = database && database->getTableCount() > 0;
    const auto detail = static_cast<std::uint16_t>(getGroupCount() + 1);
    if (m_readingLevels.size() < 2 || !tablesReady || dataSet.getLastLevel() == detail)
        return Status::ok;
    const DSDataSourceParameters parameters(dataSource->getParameters());
    applyReadingLevels({{0, detail}});
    m_groupByAnalysisNeeded = false;
    if (indexOfDataSource(dataSource) == noDataSourceIndex)
        RETURN_IF_ERROR(getDataSource(parameters, dataSource));
    again = true;
    return Status::ok;
}

Status DataSourceManager::verifyDatabaseIfNeeded(DSDataSourceBase*& dataSource, bool& again)
{
    again = false;
    RDReportDefinition* report = getReportDefinition();
    // The saved records of an older file stand in for its database, which is not asked.
    if (m_databaseVerified || !report || dataSource->hasRecords(true) || !dataSource->isUnicodeConverted() ||
        isDatabaseDeferred() || m_legacySavedRecords)
        return Status::ok;
    // Records read from a database that was verified already need no second look.
    if (std::ranges::any_of(m_dataSets, [](const std::unique_ptr<DSDataSet>& each) {
            return each->getReportState() && each->getReportState()->hasDatabaseVerifiedMark();
        }))
        return Status::ok;
    const RDReportOptions& options = report->options();
    const bool wanted = options.verifyOnFirstRefresh || options.verifyStoredProceduresOnFirstRefresh;
    const DBDatabaseDefinition* database = report->getDatabaseDefinition();
    if (!wanted || !database || database->getTableCount() == 0 || dataSource->hasDrillDownParameters())
        return Status::ok;

    // What the check finds is told through the user interface, which a host without a user declines.
    const DSDataSourceParameters parameters(dataSource->getParameters());
    bool cancelled = false;
    if (const Status status = report->verifyDatabase({.quiet = true, .keepParameterValues = true}, &cancelled);
        failed(status) && !cancelled && !isCancellation(status))
        return status;
    // A logon that the user declined in the check leaves its connection closed: the reading, which asks for no
    // logon, would only fail on it. The run ends as cancelled, and the next one asks again. Where there is no user,
    // nobody cancelled: the reading goes on, and fails with the database's own reason.
    if (cancelled && userIsPresent() && std::ranges::any_of(database->getTables(), [](const QEObjectRef& table) {
            return !table.getPropertyBag().isConnected(true);
        }))
        return reportError(Status::userCancelled);
    if (indexOfDataSource(dataSource) == noDataSourceIndex)
        RETURN_IF_ERROR(getDataSource(parameters, dataSource));
    m_databaseVerified = true;
    again = true;
    return Status::ok;
}

Status DataSourceManager::markDatabaseVerified(bool verified)
{
    RETURN_IF_ERROR(resetDataSets());
    DSDataSet& first = *m_dataSets.front();
    if (first.needsBuilding())
        RETURN_IF_ERROR(first.build());
    first.getReportState()->setDatabaseVerifiedMark(verified);
    return Status::ok;
}

} // namespace zentyr
