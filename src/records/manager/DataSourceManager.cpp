/*
 * Keeps the data sources of one report document and owns what hangs on them: the nodes that place
 * them by group, the data sets that gather those nodes by range of group levels, and the streams
 * for their saved records. A new data source goes through registerDataSource, which lists it,
 * gives it a node and adds that node to a data set. Removal runs the other way and also clears the
 * grids and object instances built from its records. Main report and subreports each have their
 * own manager, reached through their documents, and wider operations pass from the main one to the
 * subreports.
 */
#include "records/manager/DataSourceManager.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSValueGridManager.h"
#include "model/RDReportDefinition.h"
#include "model/changes/DocumentChanges.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DSDataNode.h"
#include "records/state/DSReportState.h"
#include "records/manager/DSDataSet.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/manager/DataSourceStreamSet.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSSavedDataStreams.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "records/source/DSDataSource.h"
#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {

DataSourceManager::DataSourceManager(RDReportDocument& document)
    : m_document(document), m_timing(std::make_unique<DSTimingStatistics>(document))
{}

DataSourceManager::~DataSourceManager()
{
    // Nodes and sets watch the data sources, so they go first; the data sources before their streams.
    m_rootNodes.clear();
    m_childNodes.clear();
    m_dataSets.clear();
    // A subreport's data source tells the parent that holds it as it goes, and the parent's release of it comes back
    // here: the list must no longer hold it then, or it would be destroyed a second time.
    std::vector<std::unique_ptr<DSDataSourceBase>> going = std::move(m_dataSources);
    m_dataSources.clear();
    going.clear();
    m_savedStreams.clear();
}

RDReportDefinition* DataSourceManager::getReportDefinition() const
{
    return m_document.getReportDefinition();
}

DataSourceManager* DataSourceManager::getParentManager() const
{
    RDReportDocument* parent = m_document.getParentDocument();
    return parent ? &parent->savedData().manager() : nullptr;
}

DataSourceManager& DataSourceManager::getMainManager()
{
    return m_document.getMainDocument().savedData().manager();
}

// Gives an empty list for a subdocument. The methods that pass a call on to subreports rely on
// this: the call ends one level down even where it is repeated unchanged, as in
// deleteAllDataSources.
std::vector<DataSourceManager*> DataSourceManager::getSubreportManagers() const
{
    std::vector<DataSourceManager*> managers;
    if (m_document.isSubdocument())
        return managers;
    for (RDReportDocument* subreport : m_document.getSubreportDocuments())
        managers.push_back(&subreport->savedData().manager());
    return managers;
}

std::uint16_t DataSourceManager::getGroupCount() const
{
    const RDReportDefinition* report = getReportDefinition();
    return report ? report->getGroupCount() : 0;
}

// The data sources

Status DataSourceManager::getDataSourceAt(DSDataSourceBase*& dataSource, std::uint16_t index)
{
    // Stream sets are loaded only when a data source is first asked for and the list is still
    // empty. Once one data source is listed, this call loads nothing more.
    if (m_dataSources.empty() && !m_streamSets.empty())
        RETURN_IF_ERROR(loadStreamSets());
    // An index past the end is not an error: the status is still ok and the caller's pointer keeps
    // its value. Callers must set it to null beforehand to tell the two cases apart, as
    // findSubreportDataSource does.
    if (index < m_dataSources.size())
        dataSource = m_dataSources[index].get();
    return Status::ok;
}

// Compares by address, not by parameters. The result is a position in the list, so it holds only
// until a data source before it is removed.
std::uint16_t DataSourceManager::indexOfDataSource(const DSDataSourceBase* dataSource) const
{
    if (!dataSource)
        return noDataSourceIndex;
    const auto found = std::ranges::find_if(m_dataSources, [dataSource](const std::unique_ptr<DSDataSourceBase>& each) {
        return each.get() == dataSource;
    });
    return found == m_dataSources.end() ? noDataSourceIndex : static_cast<std::uint16_t>(found - m_dataSources.begin());
}

Status DataSourceManager::writeDataSourceIndex(CSRecordStream& stream, const DSDataSourceBase* dataSource) const
{
    // A null or unlisted data source is written as noDataSourceIndex, so the stream always
    // receives one word.
    return stream.writeWord(indexOfDataSource(dataSource));
}

// Searches in two passes: first through the root nodes, walking each matching tree along the group
// path, then through the plain list. Returns null when neither finds a match.
DSDataSourceBase* DataSourceManager::findDataSource(const DSDataSourceParameters& parameters) const
{
    for (const std::unique_ptr<DSRootDataNode>& root : m_rootNodes) {
        const DSDataSourceParameters* own = root->getParameters();
        if (!own || !own->isEqual(parameters, {.drillDown = true}))
            continue;
        DSDataNode* node = root->findNode(parameters.getGroupPath(), false);
        // The tree is matched on the root's parameters, so the node reached may belong to a data
        // source with others. Its own parameters are compared before it is accepted.
        if (node && node->getDataSource() && node->getDataSource()->getParameters().isEqual(parameters))
            return node->getDataSource();
    }
    // A child data source hangs under its shared one: look through the list as well. The values compare without
    // the group path, which names another group's data source.
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        if (dataSource->getParameters().isEqual(parameters) &&
            dataSource->getParameters().getGroupPath() == parameters.getGroupPath())
            return dataSource.get();
    return nullptr;
}

// Differs from findDataSource only for a drill-down with an empty group path. Then the group path
// is left out of the comparison, so a drill-down data source filed under some group can be found
// as well.
DSDataSourceBase* DataSourceManager::findDrillDownDataSource(const DSDataSourceParameters& parameters) const
{
    if (!parameters.getDrillDown() || !parameters.getGroupPath().empty())
        return findDataSource(parameters);
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        if (dataSource->getParameters().getDrillDown() && dataSource->getParameters().isEqual(parameters))
            return dataSource.get();
    return nullptr;
}

// Takes ownership of the data source and returns its node in the out parameter. A data source with
// a drill-down counts as a child even if the caller did not say so.
Status DataSourceManager::registerDataSource(std::unique_ptr<DSDataSourceBase> dataSource, DSDataNode*& node,
                                             bool child)
{
    node = nullptr;
    // The reference is taken before the pointer is moved into the list. It stays good afterwards,
    // since the move changes the owner and not the object.
    DSDataSourceBase& added = *dataSource;
    const DSDataSourceParameters& parameters = added.getParameters();
    const GroupPath& path = parameters.getGroupPath();
    child = child || parameters.getDrillDown() != nullptr;

    added.setManager(this);
    if (auto* reading = objectCast<DSDataSource>(&added);
        reading && reading->getRecordLayout() && !m_savedStreams.contains(&added)) {
        // The manager owns these streams and the data source gets only a plain pointer. They must
        // therefore outlive it, which is why removal and the destructor both let the data source
        // go first.
        auto streams = std::make_unique<DSSavedDataStreams>(reading->getRecordLayout()->getStreamTable(), m_document);
        reading->setSavedDataStreams(streams.get());
        m_savedStreams[&added] = std::move(streams);
    }
    m_dataSources.push_back(std::move(dataSource));

    // Three cases follow. An empty path that is no child starts a new tree, a path that is no
    // child is inserted under the root with matching parameters, and a child gets a root node of
    // its own in the separate list.
    if (path.empty() && !child) {
        node = m_rootNodes.emplace_back(std::make_unique<DSRootDataNode>(*this, &added)).get();
    } else {
        // The node takes the last number of the path and the depth. For the path 2, 5 that is
        // number 5 at depth 2; an empty path gives 0 and 0.
        auto made = std::make_unique<DSDataNode>(&added, path.empty() ? 0 : path.numbers().back(),
                                                 static_cast<std::uint16_t>(path.size()));
        if (!child) {
            const auto root = std::ranges::find_if(m_rootNodes, [&](const std::unique_ptr<DSRootDataNode>& each) {
                const DSDataSourceParameters* own = each->getParameters();
                return own && own->isEqual(parameters, {.drillDown = true});
            });
            // The address is kept now because insertNode is handed the owning pointer itself,
            // which may no longer hold the node afterwards.
            DSDataNode* placed = made.get();
            if (root == m_rootNodes.end() || !(*root)->insertNode(made, path))
                return Status::notSupported;
            node = placed;
        } else {
            // A child's node hangs under no tree: the manager keeps it beside the roots.
            node = m_childNodes.emplace_back(std::make_unique<DSRootDataNode>(*this, &added)).get();
        }
    }

    DSDataSet* dataSet = nullptr;
    // The set is chosen by the data source's level, so the reading levels must already cover it,
    // or registration ends with notSupported.
    RETURN_IF_ERROR(getDataSet(dataSet, added));
    dataSet->addDataNode(*node);
    return Status::ok;
}

// Destroys the data source, so the caller's reference is dead on return. Callers that loop over
// the list must start again afterwards, as deleteUnusedDataSources does.
void DataSourceManager::removeDataSource(DSDataSourceBase& dataSource)
{
    const auto found =
        std::ranges::find_if(m_dataSources, [&dataSource](const std::unique_ptr<DSDataSourceBase>& each) {
            return each.get() == &dataSource;
        });
    // A data source that is no longer listed is already on its way out, as happens when its
    // destruction leads back here. Returning keeps it from being destroyed twice.
    if (found == m_dataSources.end())
        return;
    // Take it out of the list first: its destruction may remove others.
    std::unique_ptr<DSDataSourceBase> removed = std::move(*found);
    m_dataSources.erase(found);
    // What was built from its records goes with it: a data source made later in its place is another.
    if (const auto* reader = dynamic_cast<const DSDataSource*>(removed.get())) {
        // The members are tested directly instead of calling the getters, which would create a
        // manager just to empty it. This must come before the reset below, while the reader still
        // exists.
        if (m_gridManager)
            m_gridManager->removeGridsOfDataSource(reader);
        if (m_objectInstanceManager)
            m_objectInstanceManager->removeInstancesOfDataSource(reader, false);
    }
    removed.reset();
    // Only the address is used here, as the key of the map; the object behind it is already gone.
    m_savedStreams.erase(&dataSource);
    // Cross-tab grids are filed by the position of their data source, which the others have now lost.
    if (m_crossTabGridManager)
        m_crossTabGridManager->clearGrids();
    if (m_dataSources.empty())
        markDataSetsChanged();
}

bool DataSourceManager::ownsMainReport() const
{
    return !m_document.isSubdocument();
}

// Answers only on the main report's manager. The subreport may load its stream sets on the way,
// and a failure there gives null just like an unknown document or index.
DSDataSourceBase* DataSourceManager::findSubreportDataSource(std::uint32_t documentNumber, std::uint16_t index)
{
    if (!ownsMainReport())
        return nullptr;
    auto* subreport = static_cast<RDReportDocument*>(m_document.findSubdocument(documentNumber));
    if (!subreport)
        return nullptr;
    DSDataSourceBase* dataSource = nullptr;
    return succeeded(subreport->savedData().manager().getDataSourceAt(dataSource, index)) ? dataSource : nullptr;
}

// The node is in at most one of the two lists. It is destroyed as this returns, so the caller must
// not touch it afterwards.
void DataSourceManager::removeDataNode(DSRootDataNode& node)
{
    for (std::vector<std::unique_ptr<DSRootDataNode>>* list : {&m_rootNodes, &m_childNodes}) {
        const auto found = std::ranges::find_if(
            *list, [&node](const std::unique_ptr<DSRootDataNode>& each) { return each.get() == &node; });
        if (found == list->end())
            continue;
        // Out of the list before it goes: its destruction tells its data set.
        std::unique_ptr<DSRootDataNode> removed = std::move(*found);
        list->erase(found);
        return;
    }
}

void DataSourceManager::deleteEveryDataSource()
{
    // The list is tested afresh each time and taken from the back, because one removal may take
    // further data sources with it.
    while (!m_dataSources.empty())
        removeDataSource(*m_dataSources.back());
}

// Goes further than discardSavedData: data sources still in use are destroyed here, while the
// other only invalidates them.
Status DataSourceManager::deleteAllDataSources()
{
    if (!m_document.isSubdocument())
        m_savedDataDiscarded = true;
    deleteEveryDataSource();
    dropStreamSets();
    m_document.discardSavedData(Subreports::exclude);
    if (m_crossTabGridManager)
        m_crossTabGridManager->removeGridStream();
    for (DataSourceManager* subreport : getSubreportManagers())
        RETURN_IF_ERROR(subreport->deleteAllDataSources());
    markDataSetsChanged();
    return Status::ok;
}

// ParameterDataSources

ParameterDataSource* DataSourceManager::findDataSourceFor(const DSDataSourceParameters& parameters)
{
    return findDataSource(parameters);
}

Status DataSourceManager::createDataSourceFor(const DSDataSourceParameters& parameters,
                                              RefPtr<ParameterDataSource>& dataSource)
{
    DSDataSourceBase* made = nullptr;
    // On failure the caller's pointer is left as it was.
    RETURN_IF_ERROR(getDataSource(parameters, made));
    dataSource = RefPtr<ParameterDataSource>(made);
    return Status::ok;
}

// Data sets

Status DataSourceManager::resetDataSets()
{
    if (!getReportDefinition())
        return Status::memoryFull;
    // Destroys the existing data sets, so pointers to them obtained earlier must not be used after
    // this.
    m_dataSets.clear();
    // One range covers the whole report. With three groups it runs from 0 to 4.
    const LevelPair whole{0, static_cast<std::uint16_t>(getGroupCount() + 1)};
    m_readingLevels = {whole};
    DSDataSet* dataSet = nullptr;
    RETURN_IF_ERROR(findOrAddDataSet(dataSet, whole.first, whole.last));
    return dataSet->getRecordLayout() ? Status::ok : Status::memoryFull;
}

Status DataSourceManager::getDataSet(DSDataSet*& dataSet, const DSDataSourceBase& dataSource)
{
    dataSet = nullptr;
    // Levels in the pairs are one higher than those of data sources: a data source at level 2 is
    // looked up as 3. getFormattingLevel shifts in the same way, and the two must agree.
    const std::uint16_t level = static_cast<std::uint16_t>(dataSource.getLevel() + 1);
    for (const LevelPair pair : m_readingLevels)
        if (pair.holds(level))
            return findOrAddDataSet(dataSet, pair.first, pair.last);
    return Status::notSupported;
}

Status DataSourceManager::findOrAddDataSet(DSDataSet*& dataSet, std::uint16_t firstLevel, std::uint16_t lastLevel)
{
    // There is one data set for each pair of levels, so data sources of the same range share it.
    for (const std::unique_ptr<DSDataSet>& each : m_dataSets)
        if (each->getFirstLevel() == firstLevel && each->getLastLevel() == lastLevel) {
            dataSet = each.get();
            return Status::ok;
        }
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return Status::memoryFull;
    // The last argument is false for the first data set and true for those added while another
    // exists.
    dataSet =
        m_dataSets.emplace_back(std::make_unique<DSDataSet>(*this, firstLevel, lastLevel, *report, !m_dataSets.empty()))
            .get();
    return Status::ok;
}

// Destroys the data set passed in. When the last one goes, the saved data counts as discarded.
void DataSourceManager::removeDataSet(DSDataSet& dataSet)
{
    std::erase_if(m_dataSets, [&dataSet](const std::unique_ptr<DSDataSet>& each) { return each.get() == &dataSet; });
    if (m_dataSets.empty())
        m_savedDataDiscarded = true;
}

void DataSourceManager::markDataSetsChanged()
{
    m_groupByAnalysisNeeded = true;
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        dataSet->markChanged();
}

void DataSourceManager::markReportStatesChanged()
{
    markDataSetsChanged();
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        dataSet->markReportStateChanged();
}

// Gives the last level of the formatting range that holds the data source. A first range of 0 to 0
// overrides the rest and gives 0; with no matching range the result is the group count plus one,
// so 4 for three groups.
std::uint16_t DataSourceManager::getFormattingLevel(const DSDataSourceBase& dataSource) const
{
    const LevelPairs& levels = m_formattingLevels;
    if (!levels.empty() && levels.front() == LevelPair{0, 0})
        return 0;
    const std::uint16_t level = static_cast<std::uint16_t>(dataSource.getLevel() + 1);
    for (const LevelPair pair : levels)
        if (pair.holds(level))
            return pair.last;
    return static_cast<std::uint16_t>(getGroupCount() + 1);
}

Status DataSourceManager::closeStreamTables()
{
    Status first = Status::ok;
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets) {
        DSRecordLayout* layout = dataSet->getRecordLayout();
        if (!layout)
            return Status::memoryFull;
        // A failed close does not stop the loop: the remaining sets still get closed, and the
        // first failure is the one reported.
        if (const Status status = dataSet->closeStreams(); failed(status) && succeeded(first))
            first = status;
    }
    return first;
}

// Saved data

void DataSourceManager::deleteUnusedDataSources()
{
    for (bool removed = true; removed;) {
        removed = false;
        // Removal changes the list under the loop, so the search breaks off and begins again from
        // the front until a full pass removes nothing. The data source being checked is spared
        // even with a use count of zero.
        for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
            if (dataSource->getUseCount() == 0 && dataSource.get() != m_checkedDataSource) {
                removeDataSource(*dataSource);
                removed = true;
                break;
            }
    }
}

// Keeps the text of the record selection as it stands when the records arrive. The text is empty
// if the records are null or the report has no selection.
void DataSourceManager::setLegacySavedRecords(std::unique_ptr<DSLegacySavedRecords> records)
{
    m_legacySavedRecords = std::move(records);
    const RDReportDefinition* report = getReportDefinition();
    const RDFormulaFieldDefinition* selection = report ? report->getRecordSelection() : nullptr;
    m_legacySelectionText = m_legacySavedRecords && selection ? selection->getText() : std::wstring();
}

void DataSourceManager::noteTotalsDropped()
{
    m_document.updateViews(ViewHint::totalsDropped);
}

Status DataSourceManager::discardSavedData(bool withSubreports)
{
    // The records of an older file are saved data too: from now on the database is read.
    m_legacySavedRecords.reset();
    m_legacySelectionText.clear();
    if (!m_document.isSubdocument())
        m_savedDataDiscarded = true;
    // Unused data sources go first, so that only those still in use are invalidated and kept.
    deleteUnusedDataSources();
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        dataSource->invalidate(true);
    RDDataSourceChange change(m_document);
    m_document.updateViews(ViewHint::dataSource, &change);
    dropStreamSets();
    m_document.discardSavedData(Subreports::exclude);
    if (m_crossTabGridManager)
        m_crossTabGridManager->removeGridStream();
    RETURN_IF_ERROR(m_document.savedData().olapGridManager().readCubesAgain());
    // The subreports are told not to pass the call on, since this loop already reaches them.
    if (withSubreports)
        for (DataSourceManager* subreport : getSubreportManagers())
            RETURN_IF_ERROR(subreport->discardSavedData(false));
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        dataSet->resetReportState();
    markDataSetsChanged();
    return Status::ok;
}

void DataSourceManager::dropStreamSets()
{
    // Each set takes its streams out of the document while it still exists; clearing the list
    // alone would not call this.
    for (const std::unique_ptr<DSDataSourceStreamSet>& set : m_streamSets)
        set->removeStreams(m_document);
    m_streamSets.clear();
}

// Meant to be taken before reading and handed to releaseReportStates later. needsBuilding is
// tested first, so the report state is asked for only on a set that has been built.
std::vector<const DSDataSet*> DataSourceManager::unanalysedDataSets() const
{
    std::vector<const DSDataSet*> unanalysed;
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        if (dataSet->needsBuilding() || !dataSet->getReportState()->isAnalysed())
            unanalysed.push_back(dataSet.get());
    return unanalysed;
}

void DataSourceManager::releaseReportStates(const std::vector<const DSDataSet*>& unanalysed)
{
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets) {
        // The list is used only for comparing addresses, so a data set destroyed in the meantime
        // is simply never met here.
        if (std::ranges::find(unanalysed, dataSet.get()) == unanalysed.end())
            continue;
        const bool readSomething = std::ranges::any_of(dataSet->nodes(), [](const DSDataNode* node) {
            const DSDataSourceBase* dataSource = node->getDataSource();
            return dataSource && dataSource->hasRecords(true);
        });
        // Only a set that was unanalysed earlier and whose nodes hold no records loses its state;
        // one data source with records is enough to keep it.
        if (!readSomething)
            dataSet->resetReportState();
    }
}

bool DataSourceManager::hasDataSourceWithoutData() const
{
    for (const std::unique_ptr<DSDataSourceBase>& dataSource : m_dataSources)
        if (!dataSource->hasRecords(true))
            return true;
    return false;
}

// Not the opposite of hasDataSourceWithoutData: with no data sources at all, both give false.
bool DataSourceManager::hasData() const
{
    if (m_dataSources.empty())
        return false;
    return std::ranges::all_of(m_dataSources,
                               [](const std::unique_ptr<DSDataSourceBase>& each) { return each->hasRecords(true); });
}

// The subreports are consulted only if this manager's own flag is clear.
bool DataSourceManager::isSavedDataModified(bool withSubreports) const
{
    if (m_savedDataModified || !withSubreports)
        return m_savedDataModified;
    return std::ranges::any_of(getSubreportManagers(),
                               [](const DataSourceManager* each) { return each->isSavedDataModified(false); });
}

void DataSourceManager::clearSavedDataModified(bool withSubreports)
{
    m_savedDataModified = false;
    if (withSubreports)
        for (DataSourceManager* subreport : getSubreportManagers())
            subreport->clearSavedDataModified(false);
}

// Checks

void DataSourceManager::setDataChecked(bool withSubreports)
{
    m_dataSourcesChecked = true;
    // isDatabaseDeferred also gives true when there is no database definition, so its presence is
    // tested separately before the deferral is lifted.
    if (!m_document.isSubdocument() && isDatabaseDeferred() && getReportDefinition() &&
        getReportDefinition()->getDatabaseDefinition())
        setDatabaseDeferred(false);
    if (withSubreports)
        for (DataSourceManager* subreport : getSubreportManagers())
            subreport->setDataChecked(false);
}

// A main report without subreports passes on its own flag alone, because all_of is true for an
// empty list.
bool DataSourceManager::areDataSourcesChecked(bool withSubreports) const
{
    if (!m_dataSourcesChecked || !withSubreports || m_document.isSubdocument())
        return m_dataSourcesChecked;
    return std::ranges::all_of(getSubreportManagers(),
                               [](const DataSourceManager* each) { return each->areDataSourcesChecked(false); });
}

bool DataSourceManager::isDatabaseDeferred() const
{
    const RDReportDefinition* report = getReportDefinition();
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    return !database || database->isDatabaseDeferred();
}

// Applies to the whole document tree from the main report down, even when called on a subreport's
// manager. Documents without a database definition are skipped.
void DataSourceManager::setDatabaseDeferred(bool deferred)
{
    for (RDReportDocument* document : m_document.getMainDocument().getDocumentTree()) {
        RDReportDefinition* report = document->getReportDefinition();
        if (DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr)
            database->setDatabaseDeferred(deferred);
    }
}

// Managers of run-time objects

DSObjectInstanceManager* DataSourceManager::getObjectInstanceManager()
{
    // Created on first request, like the two grid managers below. Until then the member is null,
    // which the clean-up code reads as nothing to remove.
    if (!m_objectInstanceManager)
        m_objectInstanceManager = std::make_unique<DSObjectInstanceManager>(m_document);
    return m_objectInstanceManager.get();
}

DSGridManager* DataSourceManager::getGridManager()
{
    if (!m_gridManager)
        m_gridManager = std::make_unique<DSGridManager>(m_document);
    return m_gridManager.get();
}

void DataSourceManager::markGridsForRelabel()
{
    // Grids that were never created need no new labels, so the member is tested instead of calling
    // getGridManager.
    if (m_gridManager)
        m_gridManager->markAllForRelabel();
    for (DataSourceManager* subreport : getSubreportManagers())
        subreport->markGridsForRelabel();
}

DSCrossTabGridManager* DataSourceManager::getCrossTabGridManager()
{
    if (!m_crossTabGridManager)
        m_crossTabGridManager = std::make_unique<DSCrossTabGridManager>(m_document);
    return m_crossTabGridManager.get();
}

} // namespace zentyr
