// What the data source manager does for the analysis, the report state, the data sources and the document: compiling
// the report's formulas, the checks that decide whether saved data can still serve, and cleaning up.

#include "records/manager/DataSourceManager.h"
#include "records/manager/DataSourceStore.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "model/ViewHint.h"
#include "parameters/DSReportParameters.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "records/manager/DSDataSet.h"
#include "records/source/DSDataSource.h"
#include "records/manager/DSSavedDataStreams.h"
#include "records/manager/DataSourceStreamSet.h"
#include "records/manager/ManagerMessages.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSSyncStatusSink.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

#include <algorithm>

namespace zentyr {

namespace {

bool refersToParameters(const RDFormulaFieldDefinitionBase& formula)
{
    for (const auto& field : formula.referencedFields())
        if (field.get() && field.get()->getFieldKind() == FieldKind::parameter)
            return true;
    return false;
}

} // namespace

// Compiling

Status DataSourceManager::compileFormula(RDFormulaFieldDefinitionBase* formula, DSDataSourceBase* dataSource)
{
    if (!formula || formula->getUseCount() == 0)
        return Status::ok;
    if (formula->isCompiled()) {
        // A formula that names parameters takes the data source's values, so it waits for one: in a subreport too,
        // whose links give each of its data sources values of its own.
        const bool parameters = refersToParameters(*formula);
        const bool again = (parameters && dataSource) || (m_recompileAll && !parameters);
        if (!again)
            return Status::ok;
    }
    // Through the data source, so that the values of its parameters are the ones built in.
    const Status status = dataSource ? dataSource->compileWithParameters(*formula) : formula->compile();
    return failed(status) ? reportError(ManagerError::compilingFormulas, status) : Status::ok;
}

Status DataSourceManager::compileSelectionFormulas(DSDataSourceBase* dataSource)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::ok;
    for (const FormulaKind kind :
         {FormulaKind::recordSelection, FormulaKind::groupSelection, FormulaKind::viewTimeSelection})
        RETURN_IF_ERROR(compileFormula(report->getSpecialFormula(kind), dataSource));
    return Status::ok;
}

Status DataSourceManager::compileAlertFormulas(DSDataSourceBase* dataSource)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::ok;
    // Each of an alert's formulas is compiled with the other linked, so that it names only what can be had where
    // the other is evaluated.
    for (const RefPtr<RDReportAlert>& alert : report->alerts()) {
        RDFormulaFieldDefinition* condition = alert->getConditionFormula();
        RDFormulaFieldDefinition* message = alert->getMessageFormula();
        for (const auto& [formula, other] : {std::pair{condition, message}, std::pair{message, condition}}) {
            if (!formula)
                continue;
            formula->setLinkedFormula(other);
            const Status status = compileFormula(formula, dataSource);
            formula->setLinkedFormula(nullptr);
            RETURN_IF_ERROR(status);
        }
    }
    return Status::ok;
}

Status DataSourceManager::compileReportFormulas(DSDataSourceBase* dataSource, bool force)
{
    m_recompileAll = force;
    Status status = [&] {
        RDFieldManager* fields = m_document.getFieldManager();
        RETURN_IF_ERROR(compileSelectionFormulas(dataSource));
        if (fields) {
            // A formula may make others while it compiles: walk a copy of the list.
            const std::vector<RDFieldDefinition*> formulas = fields->fieldsOfKind(FieldKind::formula);
            for (RDFieldDefinition* field : formulas) {
                auto* formula = static_cast<RDFormulaFieldDefinition*>(field);
                if (isAlertFormula(formula->getKind()))
                    continue; // Their condition and message are compiled against each other, with the alert.
                RETURN_IF_ERROR(compileFormula(formula, dataSource));
            }
        }
        RETURN_IF_ERROR(compileAlertFormulas(dataSource));
        for (DataSourceManager* subreport : getSubreportManagers())
            RETURN_IF_ERROR(subreport->compileSelectionFormulas(nullptr));
        return Status::ok;
    }();
    m_recompileAll = false;
    return status;
}

Status DataSourceManager::checkSqlExpressionFields()
{
    RDFieldManager* fields = m_document.getFieldManager();
    if (!fields)
        return Status::ok;
    const std::vector<RDFieldDefinition*> expressions = fields->fieldsOfKind(FieldKind::sqlExpression);
    for (RDFieldDefinition* field : expressions) {
        auto* expression = static_cast<RDSQLExpressionFieldDefinition*>(field);
        if (expression->getUseCount() == 0 || expression->isVerified())
            continue;
        if (const Status status = expression->verify(); failed(status))
            return reportError(ManagerError::compilingFormulas, status);
    }
    return Status::ok;
}

// Checks

namespace {

/// Asks each data set of the manager in turn, and then each subreport's, until one finds something.
template <typename Query>
Status askDataSets(const DataSourceManager& manager, bool& found, Query query)
{
    found = false;
    for (const std::unique_ptr<DSDataSet>& dataSet : manager.dataSets()) {
        RETURN_IF_ERROR(query(*dataSet, found));
        if (found)
            return Status::ok;
    }
    for (const DataSourceManager* subreport : manager.getSubreportManagers()) {
        RETURN_IF_ERROR(askDataSets(*subreport, found, query));
        if (found)
            return Status::ok;
    }
    return Status::ok;
}

} // namespace

Status DataSourceManager::firstDataSetCheck(bool& found)
{
    return askDataSets(*this, found,
                       [](DSDataSet& dataSet, bool& answer) { return dataSet.haveTablesChanged(answer); });
}

Status DataSourceManager::secondDataSetCheck(bool& found)
{
    return askDataSets(*this, found, [](DSDataSet& dataSet, bool& answer) { return dataSet.needsTwoPasses(answer); });
}

Status DataSourceManager::selectionCheck(bool& found, std::vector<DataSourceManager*>* changed)
{
    found = false;
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets) {
        bool selectionChanged = false;
        RETURN_IF_ERROR(dataSet->checkRecordSelection(selectionChanged));
        if (!selectionChanged)
            continue;
        found = true;
        if (changed)
            changed->push_back(this);
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
            dataSource->setEvaluateRecordSelection(true);
        for (const std::unique_ptr<DSDataSet>& each : m_dataSets)
            if (DSReportState* state = each->getReportState())
                state->requestQueryPreparation();
        break;
    }
    for (DataSourceManager* subreport : getSubreportManagers()) {
        bool subreportFound = false;
        RETURN_IF_ERROR(subreport->selectionCheck(subreportFound, changed));
        found = found || subreportFound;
    }
    return Status::ok;
}

bool DataSourceManager::selectedRecordsNeedDatabase() const
{
    const bool selected = std::ranges::any_of(m_dataSets, [](const std::unique_ptr<DSDataSet>& dataSet) {
        return dataSet->getReportState() && dataSet->getReportState()->wereRecordsSelected();
    });
    if (!selected || isDatabaseDeferred())
        return false;
    const RDReportDefinition* report = getReportDefinition();
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    return database && canReachDatabase(*database);
}

Status DataSourceManager::discardIfFirstCheckFinds()
{
    bool found = false;
    RETURN_IF_ERROR(firstDataSetCheck(found));
    return found ? discardSavedData(true) : Status::ok;
}

Status DataSourceManager::discardIfCrossTabsOutgrown(DSDataSourceBase& dataSource)
{
    const RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::ok;
    const std::vector<CrossTabRole*> crossTabs = report->gridObjects().crossTabs();
    for (CrossTabRole* crossTab : crossTabs) {
        bool fits = true;
        RETURN_IF_ERROR(crossTab->onTotallerCheck(*this, dataSource, fits));
        // Once discarded, nothing saved is left to check.
        if (!fits)
            break;
    }
    return Status::ok;
}

void DataSourceManager::forgetPassCrossTab(const RDReportObject& crossTab)
{
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        if (auto* records = objectCast<DSDataSource>(dataSource.get()))
            if (DSTotallerBase* totaller = records->getTotaller())
                totaller->forgetPassCrossTab(crossTab);
}

Status DataSourceManager::discardIfSecondCheckFinds()
{
    bool found = false;
    RETURN_IF_ERROR(secondDataSetCheck(found));
    return found ? discardSavedData(true) : Status::ok;
}

Status DataSourceManager::checkSavedDataUsable(bool& changed, bool alwaysDiscard, bool keepWhenAnalysed)
{
    changed = false;
    bool found = false;
    std::vector<DataSourceManager*> selectionChanged;
    RETURN_IF_ERROR(selectionCheck(found, &selectionChanged));
    if (!found)
        return Status::ok;
    bool discard = true;
    if (!alwaysDiscard) {
        bool keep = keepWhenAnalysed;
        for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets) {
            const DSReportState* state = dataSet->getReportState();
            if (!state)
                continue;
            if (!state->isAnalysed() && !state->holdsStoredAnalysis()) {
                keep = false;
            } else if (!state->areSelectionFieldsRead()) {
                // The saved records lack what the new selection asks about.
                keep = false;
                break;
            }
        }
        // An older file's records are only those that its selection kept, and they stand in for the database in
        // every pass: another selection reads the database where it can be reached.
        if (keep && m_legacySavedRecords && !m_legacySelectionText.empty() && !isDatabaseDeferred()) {
            const RDReportDefinition* report = getReportDefinition();
            const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
            keep = !database || !canReachDatabase(*database);
        }
        if (keep)
            discard = false;
    }
    // A subreport's data sources hear of its selection only as a selection to evaluate here; the records that its
    // old selection chose lack those that the new one keeps.
    if (!discard)
        for (DataSourceManager* subreport : selectionChanged)
            if (subreport != this && subreport->selectedRecordsNeedDatabase())
                RETURN_IF_ERROR(subreport->discardSavedData(false));
    if (!discard) {
        m_document.getMainDocument().updateViews(ViewHint::alertsSorted);
    } else {
        RETURN_IF_ERROR(discardSavedData(true));
        bool again = false;
        RETURN_IF_ERROR(selectionCheck(again));
    }
    changed = found;
    return Status::ok;
}

Status DataSourceManager::checkForSavedDataChanges(bool refresh)
{
    CSTraceScope trace;
    trace.start(L"Checking for saved data changes");
    if (!getReportDefinition())
        return Status::ok;
    if (checkParameterLinks(true))
        RETURN_IF_ERROR(refreshParameterValues());
    RETURN_IF_ERROR(analyzeGroupBy(nullptr));
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->analyzeGroupBy(nullptr));
    bool selectionChanged = false;
    RETURN_IF_ERROR(checkSavedDataUsable(selectionChanged, refresh, true));
    // A data set may go while its data sources hear of the changes: walk a copy.
    std::vector<DSDataSet*> dataSets;
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        dataSets.push_back(dataSet.get());
    for (DSDataSet* dataSet : dataSets)
        RETURN_IF_ERROR(dataSet->checkForDataSourceChanges(nullptr, 0, refresh, selectionChanged));
    return Status::ok;
}

// Storing and cleaning up

Status DataSourceManager::prepareDataSourcesForStoring()
{
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        RETURN_IF_ERROR(dataSource->flushSavedData());
    return Status::ok;
}

void DataSourceManager::resetAll(std::uint32_t)
{
    m_streamSets.clear();
}

Status DataSourceManager::afterStore()
{
    resetAll(0);
    Status first = Status::ok;
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources) {
        const Status status = m_saveWritesData ? DataSourceStore::confirmStore(*dataSource)
                                               : DataSourceStore::leaveStoredStreams(*dataSource);
        if (failed(status) && succeeded(first))
            first = status;
    }
    m_saveWritesData = true;
    return first;
}

void DataSourceManager::dropWrittenStreams(bool savesData)
{
    m_saveWritesData = savesData;
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        DataSourceStore::dropWrittenStreams(*dataSource);
}

Status DataSourceManager::releaseIncompleteDataSources()
{
    for (bool released = true; released;) {
        released = false;
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources) {
            // What holds records that were read or saved is kept.
            const bool holdsData = dataSource->hasRecords(true) || dataSource->getSavedRecordCount() > 0;
            if (dataSource->getUseCount() == 0 && !holdsData) {
                removeDataSource(*dataSource);
                released = true;
                break;
            }
        }
    }
    return Status::ok;
}

Status DataSourceManager::cleanUpAfterLoad()
{
    if (!m_document.isSubdocument())
        RETURN_IF_ERROR(releaseIncompleteDataSources());
    // The tables are those that the loaded report names, though loading may have named them anew: that alone
    // drops no saved records.
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        if (DSReportState* state = dataSet->getReportState())
            state->checkLinkingQuietly();
    m_groupByAnalysisNeeded = true;
    return Status::ok;
}

namespace {

/// The values that a subreport's links gave its data source, which tell it from the subreport's other data sources:
/// they stay when the report's values change.
void keepLinkedValues(const RDReportDocument& document, const DSDataSourceParameters& own,
                      DSDataSourceParameters& updated)
{
    const RDReportDefinition* main = document.getMainDocument().getReportDefinition();
    SubreportRole* subreport = main ? main->findSubreportObject(document) : nullptr;
    const RDSubreportPromptingVarLinkObject* links = subreport ? subreport->getLinks() : nullptr;
    if (!links)
        return;
    for (const auto& link : links->items())
        if (RDPromptingVarFieldDefinition* parameter = link ? link->getLinkParameter() : nullptr)
            if (const DSPromptingVarValue* linked = own.findPromptingVarValue(parameter->getNumber()))
                updated.valuesOf(*parameter).copyFrom(*linked);
}

} // namespace

Status DataSourceManager::updateParameterSets(const DSReportParameters& values)
{
    if (const DSDataSourceParameters* set = values.findSet(&m_document))
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources) {
            DSDataSourceParameters updated(*set);
            if (m_document.isSubdocument())
                keepLinkedValues(m_document, dataSource->getParameters(), updated);
            RETURN_IF_ERROR(dataSource->setParameters(updated));
        }
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->updateParameterSets(values));
    return Status::ok;
}

namespace {

bool hasParameterFields(const RDReportDocument& document)
{
    const RDFieldManager* fields = document.getFieldManager();
    return fields && !fields->fieldsOfKind(FieldKind::parameter).empty();
}

} // namespace

bool DataSourceManager::checkParameterLinks(bool requireValues)
{
    if (m_document.isSubdocument())
        return false;
    RDReportParametersRegistry& registry = m_document.getReportParametersRegistry();
    if (registry.entries().empty())
        return false;
    const std::vector<RDReportDocument*> documents = m_document.getDocumentTree();
    std::vector<const RDReportParametersEntry*> strangers;
    for (const auto& entry : registry.entries()) {
        RDReportDocument* owner = entry->getDocument();
        if (!entry->isInUse() && (!owner || std::ranges::find(documents, owner) == documents.end()))
            strangers.push_back(entry.get());
    }
    for (const RDReportParametersEntry* stranger : strangers)
        registry.remove(*stranger);
    if (!hasParameterFields(m_document))
        return !registry.entries().empty();
    return std::ranges::any_of(registry.entries(), [&](const auto& entry) {
        return entry->getParameters() && !entry->getParameters()->isComplete(requireValues);
    });
}

bool DataSourceManager::isParameterValueSetOk(const DSReportParameters* values, bool requireValues) const
{
    if (!values)
        return false;
    return !hasParameterFields(m_document) || !values->isComplete(requireValues);
}

Status DataSourceManager::applyParameterValues(DSDataSourceBase& dataSource, DSReportParameters& values, bool mayPrompt)
{
    // A user who cancels the dialog leaves the values as they were, and the check goes on with them.
    if (const Status prompted = values.promptForValues(mayPrompt, false); failed(prompted)) {
        const CSErrorRef error = getCurrentError();
        if (prompted != Status::userCancelled && !(error && error->hasCode(Status::userCancelled)))
            return prompted;
    }
    // The values of the document's set take the place of those that the data source was read with.
    if (const DSDataSourceParameters* set = values.findSet(&m_document))
        RETURN_IF_ERROR(dataSource.setParameters(*set));
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->updateParameterSets(values));
    return Status::ok;
}

Status DataSourceManager::refreshParameterValues()
{
    RDReportParametersRegistry& registry = m_document.getReportParametersRegistry();
    for (const auto& entry : registry.entries())
        RETURN_IF_ERROR(entry->promptForValues(false, false));
    return releaseUnneededDataSources();
}

Status DataSourceManager::releaseSubreportDataSources()
{
    CSTraceScope trace;
    trace.start(L"Releasing subreport data sources");
    std::vector<DSDataSourceBase*> unused;
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources) {
        if (dataSource->getUseCount() != 0 || dataSource->getKeepCount() != 0)
            dataSource->releaseChildren(DSDataSourceBase::ReleaseMode::all);
        else
            unused.push_back(dataSource.get());
    }
    for (DSDataSourceBase* dataSource : unused)
        if (indexOfDataSource(dataSource) != noDataSourceIndex)
            removeDataSource(*dataSource);
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->releaseSubreportDataSources());
    return Status::ok;
}

void DataSourceManager::resetFormulaRecords()
{
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        if (DSRecordBuffer* record = dataSource->getFormulaRecordBuffer())
            record->clear();
}

Status DataSourceManager::readSubreportData(CSObject* object, const DSDataSourceParameters& parameters, bool& hasData,
                                            bool& second, bool prepare, bool make)
{
    hasData = true;
    second = true;
    const auto hasRead = [](const DSDataSourceBase& each) { return each.hasRecords(true) && each.isFirstPassValid(); };
    DSDataSourceBase* dataSource = findDataSource(parameters);
    if (!make && (!dataSource || !hasRead(*dataSource))) {
        hasData = false;
        return Status::ok;
    }
    const bool madeNow = dataSource == nullptr;
    if (madeNow)
        RETURN_IF_ERROR(getDataSource(parameters, dataSource));
    if (!hasRead(*dataSource)) {
        const RefPtr<DSSyncStatusSink> sink = makeRef<DSSyncStatusSink>(&m_document);
        // The selection compiles with this data source's values: each linked one selects its own records. (A whole
        // change check here would take the subreport's compiling for a change of the report, and read the main
        // report's records again under the page that shows them.)
        RETURN_IF_ERROR(compileSelectionFormulas(dataSource));
        if (madeNow) {
            DSDataSet* dataSet = nullptr;
            RETURN_IF_ERROR(getDataSet(dataSet, *dataSource));
            RETURN_IF_ERROR(dataSet->checkForDataSourceChanges(nullptr, 0, false, false));
        }
        dataSource->setMayPrompt(false);
        RETURN_IF_ERROR(dataSource->startBackgroundProcessing(sink.get(), 0, false));
        if (dataSource->isCancelled() || dataSource->getMayPrompt())
            return reportError(Status::userCancelled);
    }
    if (!prepare || !make)
        return Status::ok;
    return dataSource->prepareSubreportData(object, second, prepare, make);
}

Status DataSourceManager::releaseUnneededDataSources()
{
    // A data source that is not the one found for its own parameters is a leftover: released until it goes.
    for (bool released = true; released;) {
        released = false;
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources) {
            if (findDataSource(dataSource->getParameters()) == dataSource.get())
                continue;
            if (dataSource->getUseCount() <= 1)
                removeDataSource(*dataSource);
            else
                dataSource->release();
            released = true;
            break;
        }
    }
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->releaseUnneededDataSources());
    return Status::ok;
}

} // namespace zentyr
