#include "document/ReportSavedData.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "grids/DSGridManager.h"
#include "grids/DSObjectInstanceManager.h"
#include "grids/DSValueGridManager.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "records/manager/DataSourceManager.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

namespace {

/// From this format on, the data sources prepare their records before they are stored.
constexpr std::uint16_t preparedFormat = 0x801;

} // namespace

ReportSavedData::ReportSavedData(RDReportDocument& document)
    : m_document(document),
      m_manager(std::make_unique<DataSourceManager>(document)),
      m_olapGrids(std::make_unique<DSOlapGridManager>(document))
{}

ReportSavedData::~ReportSavedData() = default;

bool ReportSavedData::hasDataSources() const
{
    return m_manager->getDataSourceCount() > 0;
}

ParameterDataSources* ReportSavedData::getDataSources() const
{
    return m_dataSources ? m_dataSources : m_manager.get();
}

void ReportSavedData::noteReportChange()
{
    m_manager->markDataSetsChanged();
}

void ReportSavedData::forgetObject(const CSObjectWithProxy& object)
{
    // Every cross-tab's grids are kept here, also those totalled while the records are read. The charts and maps that
    // draw from the cross-tab cannot total once it is gone, and their kept grids would show its figures: they go too.
    const auto* reportObject = dynamic_cast<const RDReportObject*>(&object);
    if (const CrossTabRole* role = reportObject ? reportObject->crossTabRole() : nullptr) {
        const RDCrossTabObject* crossTab = &role->asCrossTabObject();
        m_manager->getCrossTabGridManager()->removeGridsOfObject(crossTab->getGridId());
        m_manager->forgetPassCrossTab(*crossTab);
        DSGridManager& grids = *m_manager->getGridManager();
        std::vector<const RDAnalysisObject*> drawing;
        for (const RefPtr<DSGridValueBase>& grid : grids.grids()) {
            const RDAnalysisObject* analysis = grid->getAnalysisObject();
            if (analysis && drawsFrom(*analysis, *crossTab))
                drawing.push_back(analysis);
        }
        for (const RDAnalysisObject* analysis : drawing)
            grids.removeGridsOfObject(*analysis);
    }
    // Kept instances and grids name their object: none may outlive it, or the next save writes what it no longer is.
    if (reportObject) {
        m_manager->getObjectInstanceManager()->removeInstancesOfObject(*reportObject);
        m_manager->getGridManager()->removeGridsOfObject(*reportObject);
    }
}

Status ReportSavedData::storeInstancesOf(CSArchive& archive, const RDReportObject& object) const
{
    DSObjectInstanceManager* instances = m_manager->getObjectInstanceManager();
    if (!instances)
        return reportError(Status::memoryFull);
    return instances->storeInstancesOf(archive, object);
}

Status ReportSavedData::loadInstancesOf(CSArchive& archive, RDReportObject& object)
{
    DSObjectInstanceManager* instances = m_manager->getObjectInstanceManager();
    if (!instances)
        return reportError(Status::memoryFull);
    return instances->loadInstancesOf(archive, object);
}

void ReportSavedData::discard()
{
    ignoreStatus(m_manager->discardSavedData(false)); // Dropping data cannot fail for want of anything.
}

void ReportSavedData::closeFiles()
{
    ignoreStatus(m_manager->closeStreamTables()); // The streams are closed all the same.
}

void ReportSavedData::holdGridStorage(IStorage* storage)
{
    // Letting go reaches both managers: a storage held on would keep the file that the document has let go of open.
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (!storage || (report && report->hasOlapGrids()))
        m_olapGrids->setStorage(storage);
    if (!storage || (report && report->gridObjects().hasCrossTabs()))
        m_manager->getCrossTabGridManager()->setStorage(storage);
}

Status ReportSavedData::checkBeforeSave(bool& worthSaving)
{
    worthSaving = false;
    // Records read with remembered parameter values are kept as saved data; the values themselves are not.
    if (hasDataSources())
        if (DBDatabaseDefinition* database = m_document.getDatabaseDefinition())
            database->forgetAllParameterValues();
    if (!m_document.getSaveDataWithReport() || !hasDataSources())
        return Status::ok;
    // The records are worth saving only if they still answer to the report as it is now.
    for (RDReportDocument* document : m_document.getDocumentTree()) {
        const Status status = document->savedData().manager().checkForSavedDataChanges(false);
        if (status == Status::userCancelled)
            return status;
        if (failed(status))
            return Status::ok;
    }
    worthSaving = true;
    return Status::ok;
}

Status ReportSavedData::store(CSRecordStream& contents, SavedDataLocation location)
{
    if (location.format >= preparedFormat)
        RETURN_IF_ERROR(m_manager->prepareDataSourcesForStoring());
    RETURN_IF_ERROR(m_manager->storeDataSources(location.streamId, location.format));
    RETURN_IF_ERROR(m_document.storeReportParameters(location.format));
    return storeGridManagers(contents);
}

Status ReportSavedData::storeGridManagers(CSRecordStream& contents)
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (report && report->hasOlapGrids())
        RETURN_IF_ERROR(m_olapGrids->writeRecords(contents));
    RETURN_IF_ERROR(m_manager->getObjectInstanceManager()->writeRecords(contents));
    RETURN_IF_ERROR(m_manager->getGridManager()->writeRecords(contents));
    if (report && report->gridObjects().hasCrossTabs())
        RETURN_IF_ERROR(m_manager->getCrossTabGridManager()->writeRecords(contents));
    return Status::ok;
}

void ReportSavedData::skipStore()
{
    // The save keeps no data: nothing that an earlier save wrote may be taken when it succeeds.
    m_manager->dropWrittenStreams(false);
    if (m_document.getSaveKind() == SaveKind::copy)
        return;
    closeFiles();
    if (m_document.getSaveKind() == SaveKind::adopt) {
        // The new file keeps no grids: their streams must not linger in it.
        m_olapGrids->removeGridStream();
        m_manager->getCrossTabGridManager()->removeGridStream();
    }
}

Status ReportSavedData::confirmSave(bool adoptedFile)
{
    Status first = Status::ok;
    for (RDReportDocument* document : m_document.getDocumentTree()) {
        DataSourceManager& manager = document->savedData().manager();
        if (adoptedFile) {
            if (const Status status = manager.afterStore(); failed(status) && succeeded(first))
                first = status;
        }
        manager.clearSavedDataModified(false);
    }
    return first;
}

Status ReportSavedData::load(CSRecordStream& contents, SavedDataLocation location, bool& loaded)
{
    loaded = false;
    bool managerLoaded = false;
    if (const Status status = m_manager->loadDataSources(location.streamId, location.format, managerLoaded);
        failed(status)) {
        // The report opens without its saved data, and reads the database again; the reason is kept.
        closeFiles();
        m_document.reportStatus(status);
        return Status::ok;
    }
    if (!managerLoaded || failed(m_document.loadReportParameters(location.format)))
        return Status::ok;
    bool complete = true;
    RETURN_IF_ERROR(loadGridManagers(contents, complete));
    if (!complete) {
        // Saved data without all of its parts opens as none: the report reads the database again.
        discard();
        closeFiles();
        m_document.reportStatus(getCurrentErrorCode());
        return Status::ok;
    }
    loaded = true;
    return Status::ok;
}

Status ReportSavedData::loadGridManagers(CSRecordStream& contents, bool& complete)
{
    const RDReportDefinition* report = m_document.getReportDefinition();
    if (report && report->hasOlapGrids())
        RETURN_IF_ERROR(m_olapGrids->readRecords(contents));
    RETURN_IF_ERROR(m_manager->getObjectInstanceManager()->readRecords(contents, complete));
    RETURN_IF_ERROR(m_manager->getGridManager()->readRecords(contents));
    if (report && report->gridObjects().hasCrossTabs())
        RETURN_IF_ERROR(m_manager->getCrossTabGridManager()->readRecords(contents));
    return Status::ok;
}

Status ReportSavedData::finishLoad(bool loaded)
{
    if (!loaded)
        return Status::ok;
    return m_manager->cleanUpAfterLoad();
}

} // namespace zentyr
