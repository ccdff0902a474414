#include "records/manager/DataSourceStore.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "records/SavedDataTags.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSStreamTable.h"
#include "records/manager/DataSourceManager.h"
#include "records/saved/SavedDataStreams.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"
#include "totals/totallers/DSTotallerBase.h"

#include <algorithm>
#include <array>

namespace zentyr {

namespace {

constexpr RecordType dataSourceRecord{.tag = 54, .version = 0x701, .width = LengthWidth::byte};
constexpr RecordType bodyRecord{.tag = 43, .version = 0x900, .width = LengthWidth::dword};
constexpr RecordType endRecord{.tag = SavedDataTag::endOfDataSource, .version = 0x701, .width = LengthWidth::none};
constexpr RecordType drillDownRecord{.tag = 52, .version = 0x900, .width = LengthWidth::dword};
constexpr RecordType drillDownEndRecord{.tag = 53, .version = 0x701, .width = LengthWidth::none};

/// Lengths of records came as words before this version.
constexpr std::uint16_t firstLongLengths = 0x702;
/// No record of a report is this long; a larger length is damage.
constexpr std::uint32_t longestRecord = 0x1000000;
constexpr const wchar_t* constantRecordsName = L"ConstantRecordsStream";
/// A drill-down keeps few values of its own.
constexpr std::uint16_t mostDrillDownValues = 4096;

struct StoredCounts
{
    std::uint16_t constantDatabaseFields = 0;
    std::uint16_t recurringDatabaseFields = 0;
    std::uint16_t memoBlobFields = 0;
    std::uint16_t constantFormulas = 0;
    std::uint16_t recurringFormulas = 0;
    std::uint16_t specialFields = 0;
    std::uint32_t constantDatabaseLength = 0;
    std::uint32_t databaseRecordLength = 0;
    std::uint32_t constantFormulaLength = 0;
    std::uint32_t recurringFormulaLength = 0;
    std::uint32_t specialFieldLength = 0;

    bool areLengthsPlausible() const
    {
        for (const std::uint32_t length : {constantDatabaseLength, databaseRecordLength, constantFormulaLength,
                                           recurringFormulaLength, specialFieldLength})
            if (length > longestRecord)
                return false;
        return true;
    }
};

StoredCounts countsOf(const DSReportState* state)
{
    StoredCounts counts;
    if (!state)
        return counts;
    const StateCounts& own = state->getCounts();
    counts.constantDatabaseFields = own.constantDatabaseFields;
    counts.recurringDatabaseFields = own.recordDatabaseFields;
    counts.memoBlobFields = own.memoAndBlobFields;
    counts.constantFormulas = own.constantFormulas;
    counts.recurringFormulas = own.recurringFormulas;
    counts.specialFields = own.specialSlots;
    counts.constantDatabaseLength = own.constantDatabaseLength;
    counts.databaseRecordLength = own.databaseLength;
    counts.constantFormulaLength = own.constantFormulaLength;
    counts.recurringFormulaLength = own.recurringFormulaLength;
    counts.specialFieldLength = own.specialSlotLength;
    return counts;
}

/// Saved data that its file holds damaged. The damage starts a chain of its own: a stream that could not be opened may
/// have left an error that does not say it.
Status damagedSavedData()
{
    return reportError(DataSourceError::loadingSavedData, reportError(StreamError::invalidData));
}

std::uint16_t word(bool value)
{
    return value ? 1 : 0;
}

/// Where one save put a data source's constant records.
struct ConstantRecordsPlace
{
    std::uint32_t number = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    /// The older layout: the stream holds only these records, from its start.
    bool inOwnStream = false;
};

/// Appends the packed sides of the data source record to a new "ConstantRecordsStream" stream.
Status writeConstantRecords(DSDataSource& dataSource, const StoredCounts& counts, ConstantRecordsPlace& written)
{
    written = {};
    if (counts.constantFormulas == 0 && counts.constantDatabaseFields == 0)
        return Status::ok;
    SavedDataStreams* streams = dataSource.savedDataStreams();
    if (!streams)
        return reportError(Status::memoryFull);
    std::uint32_t number = 0;
    RETURN_IF_ERROR(streams->newStreamId(number));
    CSFileBase* file = streams->openStream(number, constantRecordsName, StreamAccess::create);
    if (!file)
        return reportError(DataSourceError::loadingSavedData, reportError(Status::memoryFull));
    written.number = number;
    RETURN_IF_ERROR(file->seekToEnd(written.start));
    DSDataSourceRecord& record = dataSource.getDataSourceRecord();
    const auto writeSide = [&](DSDataSourceRecord::Side side, std::uint32_t length) {
        std::vector<std::uint8_t> block;
        if (const Status status = record.packSide(side, block); failed(status))
            return reportError(DataSourceError::loadingSavedData, status);
        // A side without values is written as a record with none present.
        block.resize(length, 0);
        return file->write(block.data(), static_cast<std::uint32_t>(block.size()));
    };
    if (counts.constantFormulas > 0)
        RETURN_IF_ERROR(writeSide(DSDataSourceRecord::Side::formulas, counts.constantFormulaLength));
    if (counts.constantDatabaseFields > 0)
        RETURN_IF_ERROR(
            writeSide(DSDataSourceRecord::Side::others, counts.constantDatabaseLength + counts.specialFieldLength));
    std::uint32_t end = 0;
    RETURN_IF_ERROR(file->seekToEnd(end));
    written.length = end - written.start;
    return Status::ok;
}

/// The packed blocks of a data source's constant records: its constant formulas', and its constant database
/// fields' with the special fields' values after them. Empty where the counts have none.
struct ConstantBlocks
{
    std::vector<std::uint8_t> formulas;
    std::vector<std::uint8_t> others;
};

Status readConstantBlocks(RDReportDocument& document, const StoredCounts& counts, const ConstantRecordsPlace& place,
                          ConstantBlocks& blocks)
{
    blocks = {};
    if ((counts.constantFormulas == 0 && counts.constantDatabaseFields == 0) || place.number == 0)
        return Status::ok;
    const std::unique_ptr<CSOleStreamFile> file =
        document.openStream(place.number, StorageMode::read, constantRecordsName);
    if (!file)
        return damagedSavedData();
    const std::uint32_t start = place.inOwnStream ? 0 : place.start;
    const std::uint64_t formulaBytes = counts.constantFormulas > 0 ? counts.constantFormulaLength : 0;
    const std::uint64_t otherBytes = counts.constantDatabaseFields > 0
                                         ? std::uint64_t{counts.constantDatabaseLength} + counts.specialFieldLength
                                         : 0;
    // The place and the lengths come from the file.
    if (start + formulaBytes + otherBytes > file->getLength())
        return damagedSavedData();
    RETURN_IF_ERROR(file->seekTo(start));
    const auto readBlock = [&](std::vector<std::uint8_t>& block, std::uint64_t length) {
        block.resize(static_cast<std::size_t>(length));
        if (block.empty())
            return Status::ok;
        return file->readExactly(block.data(), static_cast<std::uint32_t>(block.size()));
    };
    RETURN_IF_ERROR(readBlock(blocks.formulas, formulaBytes));
    RETURN_IF_ERROR(readBlock(blocks.others, otherBytes));
    // An older file's stream of its own goes: the next save writes the records into a shared one.
    if (place.inOwnStream) {
        ignoreStatus(file->close()); // only read
        document.removeStream(place.number, constantRecordsName);
    }
    return Status::ok;
}

Status readConstantRecords(RDReportDocument& document, DSDataSource& dataSource, const StoredCounts& counts,
                           const ConstantRecordsPlace& place)
{
    ConstantBlocks blocks;
    RETURN_IF_ERROR(readConstantBlocks(document, counts, place, blocks));
    DSDataSourceRecord& record = dataSource.getDataSourceRecord();
    for (const auto& [side, block] : {std::pair{DSDataSourceRecord::Side::formulas, &blocks.formulas},
                                      std::pair{DSDataSourceRecord::Side::others, &blocks.others}}) {
        if (block->empty())
            continue;
        if (const Status status = record.unpackSide(side, block); failed(status))
            return reportError(DataSourceError::loadingSavedData, status);
    }
    return Status::ok;
}

/// The optional end of the body record: two offset lists, each behind its flag, and the constant record's length.
Status readOffsetLists(CSRecordStream& stream, std::vector<std::uint32_t>& constantOffsets,
                       std::uint32_t& constantRecordLength)
{
    // Each list is there only when its flag says so, and the record may end before any of them.
    const auto readList = [&](std::vector<std::uint32_t>* kept) {
        std::uint16_t present = 0;
        if (stream.moreInRecord() < sizeof present)
            return Status::ok;
        RETURN_IF_ERROR(stream.read(present));
        if (present != 1)
            return Status::ok;
        std::uint32_t count = 0;
        RETURN_IF_ERROR(stream.read(count));
        // Each offset takes four bytes of the record.
        if (count > stream.moreInRecord() / sizeof(std::uint32_t))
            return reportError(StreamError::invalidData);
        std::vector<std::uint32_t> offsets(count);
        for (std::uint32_t& offset : offsets)
            RETURN_IF_ERROR(stream.read(offset));
        if (kept)
            *kept = std::move(offsets);
        return Status::ok;
    };
    // The first list belonged to a formula record of older versions, whose offsets the report state now gives.
    RETURN_IF_ERROR(readList(nullptr));
    RETURN_IF_ERROR(readList(&constantOffsets));
    if (stream.moreInRecord() >= sizeof constantRecordLength)
        RETURN_IF_ERROR(stream.read(constantRecordLength));
    if (constantRecordLength > longestRecord)
        return reportError(StreamError::invalidData);
    return Status::ok;
}

} // namespace

Status DataSourceStore::write(CSRecordStream& stream, DSDataSourceBase& dataSource)
{
    if (auto* reading = objectCast<DSDataSource>(&dataSource))
        return writeReading(stream, *reading);
    if (auto* drillDown = objectCast<DSDrillDownDataSource>(&dataSource))
        return writeDrillDown(stream, *drillDown);
    return reportError(Status::notSupported);
}

Status DataSourceStore::writeReading(CSRecordStream& stream, DSDataSource& dataSource)
{
    CSTraceScope trace;
    trace.start(L"Storing the data source");
    const bool isDrillDown = dataSource.getParameters().getDrillDown() != nullptr;
    RETURN_IF_ERROR(stream.writeRecord(dataSourceRecord, asCompact(std::uint16_t{1}), word(isDrillDown)));

    const StoredCounts counts = countsOf(dataSource.getReportState());

    DSPassState& state = dataSource.m_state;
    const bool isChild = dataSource.isDrillDownChild();
    const bool savedRecordsValid = state.savedRecordsValid && !isChild && dataSource.m_savedRecords;
    const bool formulasValid = state.formulasValid;
    const bool hasPassVariables = formulasValid && dataSource.m_passVariables;
    trace.logShort(L"Number of constant formula fields", counts.constantFormulas);

    dropWrittenStreams(dataSource);
    // The totals go first: where they were written is part of the body record.
    DSTotallerStream totals;
    RETURN_IF_ERROR(placeTotaller(dataSource, totals));
    ConstantRecordsPlace constants;
    const Status status = [&] {
        RETURN_IF_ERROR(writeConstantRecords(dataSource, counts, constants));
        RETURN_IF_ERROR(stream.beginRecord(bodyRecord));
        RETURN_IF_ERROR(dataSource.writeBaseRecords(stream));
        RETURN_IF_ERROR(stream.write(counts.constantDatabaseFields, counts.recurringDatabaseFields,
                                     counts.memoBlobFields, counts.constantFormulas, counts.recurringFormulas,
                                     counts.specialFields));
        RETURN_IF_ERROR(stream.write(counts.constantDatabaseLength, counts.databaseRecordLength,
                                     counts.constantFormulaLength, counts.recurringFormulaLength,
                                     counts.specialFieldLength));
        RETURN_IF_ERROR(stream.write(dataSource.m_counters.recordsRead, std::uint16_t{0}, dataSource.m_savedDataDate,
                                     dataSource.m_savedDataTime));
        RETURN_IF_ERROR(stream.write(word(savedRecordsValid), word(formulasValid), word(totals.exists())));
        RETURN_IF_ERROR(stream.write(constants.number));
        if (totals.exists()) {
            trace.logLong(L"TotallerStream ID", static_cast<std::int32_t>(totals.number));
            trace.logShort(L"TotallerStream type", totals.version);
            RETURN_IF_ERROR(stream.write(totals.number, totals.version));
        }
        RETURN_IF_ERROR(stream.write(word(state.sortValid && savedRecordsValid), word(hasPassVariables)));
        // The places of the totals and of the constant records; then no offset lists; then the constant record's
        // length.
        RETURN_IF_ERROR(stream.write(totals.start, totals.length, constants.start, constants.length));
        RETURN_IF_ERROR(stream.write(std::uint16_t{0}, std::uint16_t{0}, counts.constantFormulaLength));
        RETURN_IF_ERROR(stream.endRecord());

        RETURN_IF_ERROR(dataSource.getParameters().writeRecords(stream));
        RDFieldManager* fields =
            dataSource.getReportDocument() ? dataSource.getReportDocument()->getFieldManager() : nullptr;
        if (savedRecordsValid) {
            if (!fields)
                return reportError(Status::notSupported);
            RETURN_IF_ERROR(dataSource.m_savedRecords->writeRecords(stream, *fields));
        }
        if (hasPassVariables)
            RETURN_IF_ERROR(dataSource.m_passVariables->writeRecords(stream));
        RETURN_IF_ERROR(dataSource.m_dataView.store(stream));
        return stream.writeRecord(endRecord);
    }();
    settleTotaller(dataSource, totals, succeeded(status));
    // The constant records are written afresh at every save; the data source keeps no use of their stream.
    if (constants.number != 0)
        dataSource.savedDataStreams()->releaseStream(constants.number, constantRecordsName, false);
    return status;
}

Status DataSourceStore::placeTotaller(DSDataSource& dataSource, DSTotallerStream& written)
{
    written = {};
    SavedDataStreams* streams = dataSource.m_savedDataStreams;
    const DSTotallerStream& saved = dataSource.m_totallerStream;
    if (!dataSource.m_state.totallerComplete || !streams || (!dataSource.m_totaller && !saved.exists()))
        return Status::ok;
    // Totals of an older layout are read and written again in the present one.
    if (saved.exists() && saved.inOwnStream) {
        CSTraceScope trace;
        trace.start(L"Converting V60 totaller to V70");
        RETURN_IF_ERROR(dataSource.loadTotaller(nullptr));
    }
    if (!dataSource.m_state.totallerComplete || (!dataSource.m_totaller && !saved.exists()))
        return Status::ok;

    if (saved.exists() && !saved.inOwnStream) {
        // The block is kept in the storage that holds it, and copied into another.
        if (streams->isWritingOwnStorage()) {
            written = saved;
            return Status::ok;
        }
        return copyTotallerStream(dataSource, written);
    }
    return compressTotaller(dataSource, written);
}

Status DataSourceStore::compressTotaller(DSDataSource& dataSource, DSTotallerStream& written)
{
    CSTraceScope trace;
    trace.start(L"Compressing totaller stream");
    SavedDataStreams& streams = *dataSource.m_savedDataStreams;
    // The totals that the file held did not load.
    if (!dataSource.m_totaller)
        return damagedSavedData();
    DSTotallerStream made;
    RETURN_IF_ERROR(streams.newStreamId(made.number));
    CSFileBase* file = streams.openStream(made.number, DSTotallerStream::baseName, StreamAccess::create);
    if (!file)
        return reportError(DataSourceError::loadingSavedData, Status::memoryFull);
    const Status stored =
        storeTotaller(dataSource.m_totaller, *file, made.start, made.length, dataSource.getStatusSink());
    if (failed(stored)) {
        const CSErrorRef error = getCurrentError();
        streams.releaseStream(made.number, DSTotallerStream::baseName, true);
        // A totaller that could not be converted is gone: the next pass makes it again.
        if (!dataSource.m_totaller)
            ignoreStatus(dataSource.invalidateTotaller());
        ignoreStatus(setCurrentError(error));
        return reportError(DataSourceError::loadingSavedData, stored);
    }
    written = made;
    return Status::ok;
}

Status DataSourceStore::copyTotallerStream(DSDataSource& dataSource, DSTotallerStream& written)
{
    CSTraceScope trace;
    trace.start(L"Copying totaller stream");
    SavedDataStreams& streams = *dataSource.m_savedDataStreams;
    const DSTotallerStream& saved = dataSource.m_totallerStream;
    DSTotallerStream made;
    RETURN_IF_ERROR(streams.newStreamId(made.number));
    made.length = saved.length;
    const Status status = [&] {
        CSFileBase* from = streams.openStream(saved.number, DSTotallerStream::baseName, StreamAccess::read);
        CSFileBase* to = streams.openStream(made.number, DSTotallerStream::baseName, StreamAccess::create);
        if (!from || !to)
            return reportError(DataSourceError::loadingSavedData, Status::memoryFull);
        if (std::uint64_t{saved.start} + saved.length > from->getLength())
            return damagedSavedData();
        RETURN_IF_ERROR(to->seekToEnd(made.start));
        RETURN_IF_ERROR(from->seekTo(saved.start));
        return from->copyTo(*to, saved.length);
    }();
    if (failed(status)) {
        const CSErrorRef error = getCurrentError();
        streams.releaseStream(made.number, DSTotallerStream::baseName, true);
        return setCurrentError(error);
    }
    written = made;
    return Status::ok;
}

void DataSourceStore::settleTotaller(DSDataSource& dataSource, const DSTotallerStream& written, bool savedWell)
{
    SavedDataStreams* streams = dataSource.m_savedDataStreams;
    if (!streams)
        return;
    if (savedWell && streams->continuesWithWrittenFile()) {
        dataSource.m_writtenTotallerStream = written;
        return;
    }
    // A copy saved elsewhere, or a save that failed: the data source keeps to the stream that it had.
    if (written.exists() && written.number != dataSource.m_totallerStream.number)
        streams->releaseStream(written.number, DSTotallerStream::baseName, false);
}

void DataSourceStore::dropWrittenStreams(DSDataSourceBase& base)
{
    auto* dataSource = objectCast<DSDataSource>(&base);
    if (!dataSource)
        return;
    dataSource->m_dataView.dropWrittenStreams();
    if (dataSource->m_savedRecords)
        dataSource->m_savedRecords->dropWrittenStreams();
    SavedDataStreams* streams = dataSource->m_savedDataStreams;
    if (const auto pending = std::exchange(dataSource->m_writtenTotallerStream, std::nullopt);
        pending && pending->exists() && pending->number != dataSource->m_totallerStream.number && streams)
        streams->releaseStream(pending->number, DSTotallerStream::baseName, false);
}

Status DataSourceStore::leaveStoredStreams(DSDataSourceBase& base)
{
    auto* dataSource = objectCast<DSDataSource>(&base);
    if (!dataSource)
        return Status::ok;
    const SRSavedRecords* records = dataSource->m_savedRecords.get();
    const bool recordsInFile =
        records && !dataSource->sharesRecords() &&
        std::ranges::any_of(
            std::array{PermanentStream::records, PermanentStream::memoValues, PermanentStream::formulaRecords},
            [&](PermanentStream which) { return records->streamRef(which).exists(); });
    if (recordsInFile) {
        // Records read from the file that was left are read again from the database.
        dataSource->invalidate(true);
        return dataSource->invalidateTotaller();
    }
    if (!dataSource->m_totallerStream.exists())
        return Status::ok;
    if (!dataSource->m_totaller)
        return dataSource->invalidateTotaller();
    // The file that held the block is gone; nothing is removed from the new one.
    if (!dataSource->m_totallerStream.inOwnStream && dataSource->m_savedDataStreams)
        dataSource->m_savedDataStreams->releaseStream(dataSource->m_totallerStream.number, DSTotallerStream::baseName,
                                                      false);
    dataSource->m_totallerStream = {};
    return Status::ok;
}

Status DataSourceStore::confirmStore(DSDataSourceBase& base)
{
    auto* dataSource = objectCast<DSDataSource>(&base);
    if (!dataSource)
        return Status::ok;
    dataSource->m_dataView.adoptWrittenStreams();
    const Status adopted = dataSource->m_savedRecords ? dataSource->m_savedRecords->adoptWrittenStreams() : Status::ok;
    confirmTotaller(*dataSource);
    return adopted;
}

void DataSourceStore::confirmTotaller(DSDataSource& dataSource)
{
    if (!dataSource.m_writtenTotallerStream)
        return;
    const DSTotallerStream written = *std::exchange(dataSource.m_writtenTotallerStream, std::nullopt);
    DSTotallerStream& saved = dataSource.m_totallerStream;
    if (!written.exists()) {
        // Totals that are stale have no place in the file that the document goes on with.
        if (saved.exists())
            dataSource.releaseTotallerStream();
        return;
    }
    if (written.number == saved.number)
        return;
    if (saved.exists() && !saved.inOwnStream && dataSource.m_savedDataStreams)
        dataSource.m_savedDataStreams->releaseStream(saved.number, DSTotallerStream::baseName, false);
    saved = written;
}

Status DataSourceStore::writeDrillDown(CSRecordStream& stream, DSDrillDownDataSource& dataSource)
{
    RETURN_IF_ERROR(stream.writeRecord(dataSourceRecord, asCompact(std::uint16_t{2}), word(true)));
    RETURN_IF_ERROR(stream.beginRecord(drillDownRecord));
    RETURN_IF_ERROR(dataSource.writeBaseRecords(stream));
    const std::vector<std::uint32_t>& values = dataSource.valueList();
    RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(values.size())));
    for (const std::uint32_t value : values)
        RETURN_IF_ERROR(stream.write(value));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(dataSource.getParameters().writeRecords(stream));
    DSDataSourceBase* shared = dataSource.getSharedDataSource();
    if (!shared)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(shared->getParameters().writeRecords(stream));
    return stream.writeRecord(drillDownEndRecord);
}

Status DataSourceStore::readOwnConstantRecords(RDReportDocument& document, DSDataSource& dataSource,
                                               std::uint32_t streamNumber)
{
    if (streamNumber == 0)
        return damagedSavedData();
    // Their texts are 8-bit: they stay packed until the saved records' conversion lays them out anew.
    ConstantBlocks blocks;
    RETURN_IF_ERROR(readConstantBlocks(document, countsOf(dataSource.getReportState()),
                                       {.number = streamNumber, .inOwnStream = true}, blocks));
    dataSource.m_olderConstantBlocks = {.formulas = std::move(blocks.formulas), .others = std::move(blocks.others)};
    return Status::ok;
}

Status DataSourceStore::read(CSRecordStream& stream, RDReportDocument& document, DSRecordLayout& layout,
                             DSReportState& state, SavedDataStreams& streams,
                             std::unique_ptr<DSDataSourceBase>& dataSource)
{
    dataSource.reset();
    std::uint16_t kind = 0;
    std::uint16_t isDrillDown = 0; // Written for older readers; the parameter set says it again.
    RETURN_IF_ERROR(stream.readRecord(dataSourceRecord, asCompact(kind), isDrillDown));
    if (kind == static_cast<std::uint16_t>(DSDataSourceKind::reading)) {
        std::unique_ptr<DSDataSource> reading;
        RETURN_IF_ERROR(DSDataSource::create(layout, document.getDatabaseDefinition(), nullptr, &state, reading));
        reading->setSavedDataStreams(&streams);
        RETURN_IF_ERROR(readReading(stream, document, *reading));
        dataSource = std::move(reading);
        return Status::ok;
    }
    if (kind == static_cast<std::uint16_t>(DSDataSourceKind::drillDown)) {
        auto drillDown = std::make_unique<DSDrillDownDataSource>();
        RETURN_IF_ERROR(readDrillDown(stream, document, *drillDown));
        dataSource = std::move(drillDown);
        return Status::ok;
    }
    return reportError(StreamError::invalidData);
}

Status DataSourceStore::readReading(CSRecordStream& stream, RDReportDocument& document, DSDataSource& dataSource)
{
    StoredCounts counts;
    std::uint32_t recordsRead = 0;
    std::uint16_t reserved = 0;
    std::int32_t date = -1;
    std::int32_t time = -1;
    std::uint16_t savedRecordsValid = 0;
    std::uint16_t formulasValid = 0;
    std::uint16_t totallerComplete = 0;
    std::uint32_t constantStream = 0;
    std::uint16_t sortValid = 0;
    std::uint16_t hasPassVariables = 0;

    RecordHeader header;
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    const std::uint16_t version = header.tag == bodyRecord.tag ? header.version : bodyRecord.version;
    RETURN_IF_ERROR(stream.openRecord(bodyRecord));
    RETURN_IF_ERROR(dataSource.readBaseRecords(stream));
    RETURN_IF_ERROR(stream.read(counts.constantDatabaseFields, counts.recurringDatabaseFields, counts.memoBlobFields,
                                counts.constantFormulas, counts.recurringFormulas, counts.specialFields));
    if (version < firstLongLengths) {
        std::uint16_t lengths[5] = {};
        RETURN_IF_ERROR(stream.read(lengths[0], lengths[1], lengths[2], lengths[3], lengths[4]));
        counts.constantDatabaseLength = lengths[0];
        counts.databaseRecordLength = lengths[1];
        counts.constantFormulaLength = lengths[2];
        counts.recurringFormulaLength = lengths[3];
        counts.specialFieldLength = lengths[4];
    } else {
        RETURN_IF_ERROR(stream.read(counts.constantDatabaseLength, counts.databaseRecordLength,
                                    counts.constantFormulaLength, counts.recurringFormulaLength,
                                    counts.specialFieldLength));
    }
    if (!counts.areLengthsPlausible())
        return reportError(StreamError::invalidData);
    RETURN_IF_ERROR(stream.read(recordsRead, reserved, date, time, savedRecordsValid, formulasValid, totallerComplete,
                                constantStream));
    DSTotallerStream totals;
    if (totallerComplete == 1)
        RETURN_IF_ERROR(stream.read(totals.number, totals.version));
    RETURN_IF_ERROR(stream.read(sortValid, hasPassVariables));
    // Older records end here: their totals are a stream of their own.
    ConstantRecordsPlace constants{.number = constantStream};
    if (stream.moreInRecord() >= 2 * sizeof(std::uint32_t))
        RETURN_IF_ERROR(stream.read(totals.start, totals.length));
    else
        totals.inOwnStream = true;
    if (stream.moreInRecord() >= 2 * sizeof(std::uint32_t))
        RETURN_IF_ERROR(stream.read(constants.start, constants.length));
    else
        constants.inOwnStream = true;
    std::vector<std::uint32_t> constantFormulaOffsets;
    std::uint32_t constantRecordLength = counts.constantFormulaLength;
    RETURN_IF_ERROR(readOffsetLists(stream, constantFormulaOffsets, constantRecordLength));
    RETURN_IF_ERROR(stream.closeRecord());
    // Totals of another version are made again. A report's cross-tab grids are kept in a stream of their own.
    const bool totalsUsable = totallerComplete == 1 && totals.exists() && totals.isKnownVersion();

    if (DSReportState* reportState = dataSource.getReportState()) {
        reportState->applyConstantFormulaOffsets(constantFormulaOffsets, constantRecordLength);
        RETURN_IF_ERROR(readConstantRecords(document, dataSource, counts, constants));
    }

    RDFieldManager* fields = document.getFieldManager();
    if (!fields)
        return reportError(Status::notSupported);
    DSDataSourceParameters parameters(&document);
    RETURN_IF_ERROR(parameters.readRecords(stream));
    RETURN_IF_ERROR(dataSource.setParameters(parameters));

    DSPassState& state = dataSource.m_state;
    state.savedRecordsValid = savedRecordsValid == 1 && !dataSource.isDrillDownChild();
    if (state.savedRecordsValid) {
        dataSource.m_savedRecords = SRSavedRecords::createEmpty(dataSource);
        if (!dataSource.m_savedRecords)
            return reportError(Status::memoryFull);
        RETURN_IF_ERROR(dataSource.m_savedRecords->load(stream, *fields));
    }
    state.formulasValid = formulasValid == 1;
    if (state.formulasValid && hasPassVariables == 1) {
        // The variables that the pass left behind; where they no longer match the report's, the formulas are
        // computed again. A value names its variable by its place among those of the report that is read: a
        // subreport's own, not its main report's.
        RDReportFormulaInterface* formulas = document.getFormulaInterface();
        FLFormulaVariableManager* definitions = formulas ? &formulas->variables() : nullptr;
        // Without them (the reader of the data view passes over their records) the formulas are computed again.
        bool mustRecompute = true;
        if (definitions && dataSource.m_formulaVariables) {
            // They are read with no record window on the formula interface: none of the saved records is current.
            dataSource.setFormulaWindow(true);
            RefPtr<FLFormulaVariableValues> passVariables =
                FLFormulaVariableValues::create(*dataSource.m_formulaVariables, VariableValuesKind::afterReading);
            RETURN_IF_ERROR(passVariables->readRecords(stream, *definitions, mustRecompute));
            if (!mustRecompute) {
                // What the records' formulas left is where the formulas of printing go on from.
                passVariables->mergeInto(*dataSource.m_formulaVariables);
                dataSource.m_passVariables = std::move(passVariables);
            }
        }
        state.formulasValid = !mustRecompute;
    }
    // The totals are loaded when the records are first wanted.
    state.totallerComplete = totalsUsable && state.savedRecordsValid;
    state.totallerLoaded = !state.totallerComplete;
    dataSource.m_totallerStream = state.totallerComplete ? totals : DSTotallerStream{};
    if (state.totallerComplete)
        RETURN_IF_ERROR(dataSource.getRecordLayout()->getStreamTable().addUse(totals.number, DSTotallerStream::baseName,
                                                                              document.getRootStorage()));

    const Status view = dataSource.m_dataView.load(stream);
    if (failed(view) && view != FileError::recordNotFound)
        return view;
    state.sortValid = sortValid == 1 && state.savedRecordsValid;
    // Without their totals the pass that builds them again counts the records as it goes over them, from the first.
    dataSource.m_counters.recordsRead = state.totallerComplete ? recordsRead : 0;
    dataSource.m_counters.recordsSelected = state.totallerComplete ? dataSource.m_dataView.getRecordCount() : 0;
    dataSource.setSavedDataTime(date, time);
    RETURN_IF_ERROR(stream.readRecord(endRecord));
    // The special values are saved beside the constant database fields, and a report that has none keeps no special
    // value: they are made again from the saved data's date and the document, as a change check makes them, so that a
    // subreport shown from its saved records without one still shows its title and the date of its data.
    if (counts.constantDatabaseFields == 0 && savedRecordsValid == 1)
        return dataSource.fillSpecialFieldValues();
    return Status::ok;
}

Status DataSourceStore::readDrillDown(CSRecordStream& stream, RDReportDocument& document,
                                      DSDrillDownDataSource& dataSource)
{
    RETURN_IF_ERROR(stream.openRecord(drillDownRecord));
    RETURN_IF_ERROR(dataSource.readBaseRecords(stream));
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.read(count));
    if (count > mostDrillDownValues)
        return reportError(StreamError::invalidData);
    std::vector<std::uint32_t>& values = dataSource.valueList();
    values.assign(count, 0);
    for (std::uint32_t& value : values)
        RETURN_IF_ERROR(stream.read(value));
    RETURN_IF_ERROR(stream.closeRecord());

    DSDataSourceParameters own(&document);
    RETURN_IF_ERROR(own.readRecords(stream));
    RETURN_IF_ERROR(dataSource.setParameters(own));
    DSDataSourceParameters sharedParameters(&document);
    RETURN_IF_ERROR(sharedParameters.readRecords(stream));
    DSDataSourceBase* shared = document.savedData().manager().findDataSource(sharedParameters);
    if (!shared)
        return reportError(StreamError::invalidData);
    dataSource.setSharedDataSource(shared);
    return stream.readRecord(drillDownEndRecord);
}

} // namespace zentyr
