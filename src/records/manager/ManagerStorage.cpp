// The "DataSourceManager" stream: the data sets of a report document, each with its report state and its data
// sources. Loading destroys the streams that it read, so that the next save writes them anew.

#include "records/manager/DataSourceManager.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DSDataNode.h"
#include "records/manager/DSDataSet.h"
#include "records/manager/DSSavedDataStreams.h"
#include "records/manager/DataSourceStore.h"
#include "records/manager/DataSourceStreamSet.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {

namespace {

// Storing, loading and removing all use this name with the stream number, so that loading removes
// the very stream that it read.
constexpr const wchar_t* streamBaseName = L"DataSourceManager";
constexpr std::uint16_t streamVersion = 0x701;

// Two data sets are written as the tags 1, 3, 4, 3, 4, 2, with each set's state and data sources
// between its 3 and its 4. The end records carry no fields and so have no length.
constexpr RecordType countRecord{.tag = 1, .version = streamVersion, .width = LengthWidth::byte};
constexpr RecordType endOfStreamRecord{.tag = 2, .version = streamVersion, .width = LengthWidth::none};
constexpr RecordType dataSetRecord{.tag = 3, .version = streamVersion, .width = LengthWidth::byte};
constexpr RecordType endOfDataSetRecord{.tag = 4, .version = streamVersion, .width = LengthWidth::none};

/// A file names no more data sets than a report has group levels, and those are few.
constexpr std::uint16_t mostDataSets = 1024;

} // namespace

// Earlier written streams are dropped first, then the records are written, and the file and the
// stream tables are closed whatever the outcome.
Status DataSourceManager::storeDataSources(std::uint32_t streamNumber, std::uint16_t format)
{
    CSTraceScope trace;
    trace.start(L"Storing data sources");
    // Passing true also sets m_saveWritesData, which makes afterStore confirm the stored streams
    // instead of leaving them.
    dropWrittenStreams(true);
    std::unique_ptr<CSOleStreamFile> file = m_document.openStream(streamNumber, StorageMode::create, streamBaseName);
    if (!file)
        return reportError(Status::memoryFull);

    // The lambda keeps an early return inside it, so a failed write still reaches both closings
    // below. It also ends the record stream's life before its file is closed.
    Status status = [&] {
        CSRecordStream stream(*file, streamVersion, format);
        stream.setDocument(&m_document);
        RETURN_IF_ERROR(stream.writeHeader());
        RETURN_IF_ERROR(writeRecords(stream));
        return stream.finishWrite();
    }();
    // A failure to close the file counts only if the writing succeeded, whereas one from the
    // stream tables replaces any earlier status.
    if (const Status closing = file->close(); succeeded(status))
        status = closing;
    if (const Status closing = closeStreamTables(); failed(closing))
        status = closing;
    return status;
}

// The count goes first because readRecords loops on it and then expects the end record.
Status DataSourceManager::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(countRecord, static_cast<std::uint16_t>(m_dataSets.size())));
    for (const std::unique_ptr<DSDataSet>& dataSet : m_dataSets)
        RETURN_IF_ERROR(writeDataSet(stream, *dataSet));
    return stream.writeRecord(endOfStreamRecord);
}

Status DataSourceManager::writeDataSet(CSRecordStream& stream, DSDataSet& dataSet) const
{
    // Where some data source has read nothing, only the main data source of each link is worth keeping.
    const bool mainOnly = !hasDataSourceWithoutData();
    // The same flag must go to countDataSources and getDataSource, or the indexes below would not
    // match the count written.
    const std::size_t count = dataSet.countDataSources(mainOnly);
    RETURN_IF_ERROR(stream.writeRecord(dataSetRecord, static_cast<std::uint16_t>(count), dataSet.getFirstLevel(),
                                       dataSet.getLastLevel()));
    if (dataSet.needsBuilding())
        RETURN_IF_ERROR(dataSet.build());
    // The state precedes the data sources because reading hands the finished state to each of
    // them.
    RETURN_IF_ERROR(dataSet.getReportState()->writeRecords(stream));
    for (std::size_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(DataSourceStore::write(stream, *dataSet.getDataSource(index, mainOnly)));
    return stream.writeRecord(endOfDataSetRecord);
}

// Success is told by both results: when the stream cannot be opened, all data sources are deleted
// and the status may be ok while loaded stays false.
Status DataSourceManager::loadDataSources(std::uint32_t streamNumber, std::uint16_t format, bool& loaded)
{
    CSTraceScope trace;
    trace.start(L"Loading data sources");
    loaded = false;
    std::unique_ptr<CSOleStreamFile> file = m_document.openStream(streamNumber, StorageMode::read, streamBaseName);
    if (!file) {
        trace.logShort(L"Deleting all data sources.  Error code", static_cast<std::uint16_t>(Status::memoryFull));
        return deleteAllDataSources();
    }

    Status status = [&] {
        CSRecordStream stream(*file, streamVersion, format);
        stream.setDocument(&m_document);
        bool compressed = false;
        // A stream without a header is read from its first record, and then finishRead is skipped
        // as well.
        RETURN_IF_ERROR(stream.isHeaderNext(compressed));
        trace.logBool(L"Compressed", compressed);
        if (compressed)
            RETURN_IF_ERROR(stream.readHeader());
        // Held rather than returned at once, so that finishRead also runs after a failed read.
        const Status reading = readRecords(stream);
        if (compressed)
            stream.finishRead();
        return reading;
    }();
    ignoreStatus(file->close()); // Only read.
    file.reset();
    // The data lives in the objects now, and the next save writes it anew.
    m_document.removeStream(streamNumber, streamBaseName);
    if (failed(status))
        return status;
    loaded = true;
    return Status::ok;
}

Status DataSourceManager::readRecords(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(countRecord, count));
    // Checked before any data set is made. Exactly 1024 passes, and 0 leads straight to the end
    // record.
    if (count > mostDataSets)
        return reportError(StreamError::invalidData);
    for (std::uint16_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(readDataSet(stream));
    return stream.readRecord(endOfStreamRecord);
}

// Reads in the order that writeDataSet writes: levels, state, data sources, end record. A change
// to one method needs the same change in the other.
Status DataSourceManager::readDataSet(CSRecordStream& stream)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return reportError(Status::memoryFull);
    std::uint16_t count = 0;
    // An older record holds only the count, and stands for the whole report.
    LevelPair levels{0, static_cast<std::uint16_t>(getGroupCount() + 1)};
    // Levels missing from the record keep their defaults: with two groups, an older record covers
    // levels 0 to 3.
    RETURN_IF_ERROR(stream.readRecord(dataSetRecord, count, ifMore(levels.first), ifMore(levels.last)));
    // With two groups, levels 1 to 3 pass, while 2 to 1 and 0 to 4 are refused.
    if (levels.first > levels.last || levels.last > getGroupCount() + 1)
        return reportError(StreamError::invalidData);

    if (std::ranges::find(m_readingLevels, levels) == m_readingLevels.end())
        m_readingLevels.push_back(levels);
    DSDataSet* dataSet = nullptr;
    RETURN_IF_ERROR(findOrAddDataSet(dataSet, levels.first, levels.last));
    if (dataSet->needsBuilding())
        RETURN_IF_ERROR(dataSet->build());
    DSRecordLayout* layout = dataSet->getRecordLayout();
    if (!layout)
        return reportError(Status::memoryFull);
    RefPtr<DSReportState> state(new DSReportState(*layout, *dataSet));
    RETURN_IF_ERROR(state->readRecords(stream));
    // Handed over only once read in full, so a failed read does not put a half-filled state in the
    // data set.
    dataSet->setReportState(state);

    for (std::uint16_t index = 0; index < count; ++index) {
        // The streams outlive a data source that fails to read, whose destruction still gives its streams back.
        auto streams = std::make_unique<DSSavedDataStreams>(layout->getStreamTable(), m_document);
        std::unique_ptr<DSDataSourceBase> dataSource;
        RETURN_IF_ERROR(DataSourceStore::read(stream, m_document, *layout, *state, *streams, dataSource));
        // Worked out before the move below, which leaves dataSource null. Drill-down parameters
        // that do have a group path do not make a child.
        const bool child =
            dataSource->getParameters().getDrillDown() && dataSource->getParameters().getGroupPath().empty();
        // The map is keyed by the plain pointer, so this too must precede the move. For any other
        // kind of data source the streams end with this round of the loop.
        if (objectCast<DSDataSource>(dataSource.get()))
            m_savedStreams[dataSource.get()] = std::move(streams);
        DSDataNode* node = nullptr;
        RETURN_IF_ERROR(registerDataSource(std::move(dataSource), node, child));
    }
    return stream.readRecord(endOfDataSetRecord);
}

} // namespace zentyr
