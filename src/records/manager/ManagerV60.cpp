// The saved data of older report files: the document's archive holds the number of data sources and, for each, the
// streams that it keeps on its own, the first of which ("DataSource%d") holds the data source in archive form. Each
// stream is destroyed once read: the next save writes the data in the current form.
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "records/manager/DSDataSet.h"
#include "records/manager/DSSavedDataStreams.h"
#include "records/manager/DataSourceManager.h"
#include "records/manager/DataSourceStreamSet.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

#include <string>

namespace zentyr {

namespace {

/// From this version of the document's archive on, each data source has a set of streams.
constexpr std::uint16_t streamSetVersion = 1281;

std::wstring dataSourceStreamName(std::uint16_t index)
{
    return L"DataSource" + std::to_wstring(index);
}

} // namespace

Status DataSourceManager::loadV60DataSources(CSArchive& archive, bool& loaded, std::uint16_t version)
{
    CSTraceScope trace;
    trace.start(L"Loading data sources for V60 report");
    loaded = false;
    RETURN_IF_ERROR(resetDataSets());
    std::uint16_t count = 0;
    if (const Status status = archive.read(count); failed(status)) {
        ignoreStatus(deleteAllDataSources());
        return status;
    }

    Status loading = Status::ok;
    if (version < streamSetVersion) {
        for (std::uint16_t index = 0; index < count; ++index) {
            std::uint32_t number = 0;
            if (const Status status = archive.read(number); failed(status)) {
                ignoreStatus(deleteAllDataSources());
                return status;
            }
            if (succeeded(loading))
                loading = loadDataSourceStream(number, index);
            else
                m_document.removeStream(number, dataSourceStreamName(index).c_str());
        }
    } else {
        for (std::uint16_t index = 0; index < count; ++index) {
            auto set = std::make_unique<DSDataSourceStreamSet>(index);
            const Status status = set->serialize(archive);
            m_streamSets.push_back(std::move(set));
            if (failed(status)) {
                ignoreStatus(deleteAllDataSources());
                return status;
            }
        }
        // A subreport's sets wait for the main report, which loads them after its own.
        if (ownsMainReport()) {
            loading = loadStreamSets();
            for (DataSourceManager* subreport : getSubreportManagers()) {
                if (failed(loading))
                    break;
                if (const Status status = subreport->loadStreamSets(); failed(status)) {
                    ignoreStatus(deleteAllDataSources());
                    return status;
                }
            }
        }
    }
    if (failed(loading))
        return deleteAllDataSources();
    loaded = true;
    return Status::ok;
}

Status DataSourceManager::loadStreamSets()
{
    Status loading = Status::ok;
    for (const std::unique_ptr<DSDataSourceStreamSet>& set : m_streamSets) {
        if (succeeded(loading))
            loading = loadDataSourceStream(set->getNumber(DSDataSourceStreamSet::dataSource), set->getPosition());
        else
            set->removeStreams(m_document);
    }
    m_streamSets.clear();
    if (failed(loading))
        ignoreStatus(deleteAllDataSources());
    return loading;
}

Status DataSourceManager::loadDataSourceStream(std::uint32_t streamNumber, std::uint16_t index)
{
    const std::wstring name = dataSourceStreamName(index);
    std::unique_ptr<CSOleStreamFile> file = m_document.openStream(streamNumber, StorageMode::read, name.c_str());
    if (!file)
        return reportError(Status::memoryFull);
    // The streams outlive a data source that fails to read, whose destruction still gives its streams back.
    std::unique_ptr<DSSavedDataStreams> streams;
    std::unique_ptr<DSDataSourceBase> dataSource;
    Status status = file->seekToBegin();
    if (succeeded(status)) {
        // The archive of the document's own: the later parts of the data source lie in side archives of its stream.
        CSArchive archive(*file, ArchiveMode::load, m_document);
        status = readArchivedDataSource(archive, dataSource, streams);
        const Status closing = archive.close();
        if (succeeded(status))
            status = closing;
    }
    ignoreStatus(file->close());
    file.reset();
    m_document.removeStream(streamNumber, name.c_str());
    // The side archives' streams are read with it.
    const std::wstring sideName = name + L" " + std::to_wstring(streamNumber) + L"l SS";
    for (const SlipStreamId side : {SlipStreamId::reportStatePart, SlipStreamId::spareWords})
        m_document.removeStream(static_cast<std::uint16_t>(side), sideName.c_str());
    RETURN_IF_ERROR(status);
    if (!dataSource)
        return Status::ok;
    if (streams)
        m_savedStreams[dataSource.get()] = std::move(streams);
    const bool child = dataSource->getParameters().getDrillDown() && dataSource->getParameters().getGroupPath().empty();
    DSDataNode* node = nullptr;
    return registerDataSource(std::move(dataSource), node, child);
}

Status DataSourceManager::readArchivedDataSource(CSArchive& archive, std::unique_ptr<DSDataSourceBase>& dataSource,
                                                 std::unique_ptr<DSSavedDataStreams>& streams)
{
    std::int16_t nothingStored = 0;
    RETURN_IF_ERROR(archive.read(nothingStored));
    if (nothingStored != 0)
        return Status::ok;
    std::uint16_t kind = 0;
    RETURN_IF_ERROR(archive.read(kind));

    // Every data source of an older file reads with the first data set's layout and report state.
    DSDataSet* dataSet = m_dataSets.empty() ? nullptr : m_dataSets.front().get();
    if (!dataSet)
        return reportError(Status::memoryFull);
    if (dataSet->needsBuilding())
        RETURN_IF_ERROR(dataSet->build());
    DSRecordLayout* layout = dataSet->getRecordLayout();
    if (!layout)
        return reportError(Status::memoryFull);
    if (!dataSet->getReportState())
        dataSet->setReportState(RefPtr<DSReportState>(new DSReportState(*layout, *dataSet)));
    DSReportState* state = dataSet->getReportState();

    std::unique_ptr<DSDataSourceBase> made;
    if (kind == static_cast<std::uint16_t>(DSDataSourceKind::reading)) {
        std::unique_ptr<DSDataSource> reading;
        RETURN_IF_ERROR(DSDataSource::create(*layout, m_document.getDatabaseDefinition(), nullptr, state, reading));
        // Its saved records count their uses of the document's streams as they read.
        streams = std::make_unique<DSSavedDataStreams>(layout->getStreamTable(), m_document);
        reading->setSavedDataStreams(streams.get());
        made = std::move(reading);
    } else if (kind == static_cast<std::uint16_t>(DSDataSourceKind::drillDown)) {
        auto drillDown = std::make_unique<DSDrillDownDataSource>();
        drillDown->setRecordLayout(layout);
        drillDown->setReportState(state);
        made = std::move(drillDown);
    } else {
        return reportError(StreamError::invalidData);
    }
    // The children of the data source are found through its manager while it reads.
    made->setManager(this);
    RETURN_IF_ERROR(made->serialize(archive));
    dataSource = std::move(made);
    return Status::ok;
}

DSDataSourceBase* DataSourceManager::findSubreportDataSourceFor(std::uint32_t documentNumber,
                                                                const DSDataSourceParameters& parameters)
{
    if (!ownsMainReport())
        return nullptr;
    auto* subreport = static_cast<RDReportDocument*>(m_document.findSubdocument(documentNumber));
    return subreport ? subreport->savedData().manager().findDataSource(parameters) : nullptr;
}

} // namespace zentyr
