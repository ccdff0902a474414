#include "records/manager/DataSourceStore.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "records/manager/DataSourceManager.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/state/DSReportState.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {

namespace {

constexpr RecordType dataSourceRecord{.tag = 54, .version = 0x701, .width = LengthWidth::byte};
constexpr RecordType bodyRecord{.tag = 43, .version = 0x900, .width = LengthWidth::dword};
constexpr RecordType endRecord{.tag = 47, .version = 0x701, .width = LengthWidth::none};
constexpr RecordType drillDownRecord{.tag = 52, .version = 0x900, .width = LengthWidth::dword};
constexpr RecordType drillDownEndRecord{.tag = 53, .version = 0x701, .width = LengthWidth::none};

/// Lengths of records came as words before this version.
constexpr std::uint16_t firstLongLengths = 0x702;
/// No record of a report is this long; a larger length is damage.
constexpr std::uint32_t longestRecord = 0x1000000;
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

std::uint16_t word(bool value)
{
    return value ? 1 : 0;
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
    // The values that are the same for every record would go into a stream of their own: their record is not built.
    if (counts.constantDatabaseFields > 0)
        return notBuiltYet("DSDataSourceRecord: the constant database fields of saved data");

    DSPassState& state = dataSource.m_state;
    const bool isChild = dataSource.isDrillDownChild();
    const bool savedRecordsValid = state.savedRecordsValid && !isChild && dataSource.m_savedRecords;
    // Constant formulas are computed again from the saved records, as are the totals.
    const bool formulasValid = state.formulasValid && counts.constantFormulas == 0;
    const bool hasPassVariables = formulasValid && dataSource.m_passVariables;
    trace.logShort(L"Number of constant formula fields", counts.constantFormulas);

    RETURN_IF_ERROR(stream.beginRecord(bodyRecord));
    RETURN_IF_ERROR(dataSource.writeBaseRecords(stream));
    RETURN_IF_ERROR(stream.write(counts.constantDatabaseFields, counts.recurringDatabaseFields, counts.memoBlobFields,
                                 counts.constantFormulas, counts.recurringFormulas, counts.specialFields));
    RETURN_IF_ERROR(stream.write(counts.constantDatabaseLength, counts.databaseRecordLength,
                                 counts.constantFormulaLength, counts.recurringFormulaLength,
                                 counts.specialFieldLength));
    RETURN_IF_ERROR(stream.write(dataSource.m_counters.recordsRead, std::uint16_t{0}, dataSource.m_savedDataDate,
                                 dataSource.m_savedDataTime));
    RETURN_IF_ERROR(stream.write(word(savedRecordsValid), word(formulasValid), word(false)));
    RETURN_IF_ERROR(stream.write(std::uint32_t{0})); // no stream of constant records
    RETURN_IF_ERROR(stream.write(word(state.sortValid && savedRecordsValid), word(hasPassVariables)));
    // The places of the totaller and of the constant records; then no offset lists; then the constant record's length.
    RETURN_IF_ERROR(stream.write(std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0}));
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

Status DataSourceStore::read(CSRecordStream& stream, RDReportDocument& document, DSRecordLayout& layout,
                             DSReportState& state, std::unique_ptr<DSDataSourceBase>& dataSource)
{
    dataSource.reset();
    std::uint16_t kind = 0;
    std::uint16_t isDrillDown = 0; // Written for older readers; the parameter set says it again.
    RETURN_IF_ERROR(stream.readRecord(dataSourceRecord, asCompact(kind), isDrillDown));
    if (kind == static_cast<std::uint16_t>(DSDataSourceKind::reading)) {
        std::unique_ptr<DSDataSource> reading;
        RETURN_IF_ERROR(DSDataSource::create(layout, document.getDatabaseDefinition(), nullptr, &state, reading));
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
    if (totallerComplete == 1) {
        std::uint32_t totallerStream = 0;
        std::uint16_t totallerVersion = 0;
        RETURN_IF_ERROR(stream.read(totallerStream, totallerVersion));
    }
    RETURN_IF_ERROR(stream.read(sortValid, hasPassVariables));
    RETURN_IF_ERROR(stream.closeRecord()); // The places and offsets that follow name streams that are not read.

    // Values kept in a stream of their own are not read back: such saved data is read afresh.
    if (constantStream != 0 || counts.constantDatabaseFields > 0)
        return notBuiltYet("DSDataSourceRecord: the constant values of saved data");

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
        // computed again.
        RDReportFormulaInterface* formulas = document.getFormulaInterface();
        FLFormulaVariableManager* definitions = formulas ? formulas->getMainReportVariables() : nullptr;
        if (!definitions && formulas)
            definitions = &formulas->variables(); // a main report's own
        // Without them (the reader of the data view passes over their records) the formulas are computed again.
        bool mustRecompute = true;
        if (definitions && dataSource.m_formulaVariables) {
            RefPtr<FLFormulaVariableValues> passVariables =
                FLFormulaVariableValues::create(*dataSource.m_formulaVariables, VariableValuesKind::afterReading);
            RETURN_IF_ERROR(passVariables->readRecords(stream, *definitions, mustRecompute));
            if (!mustRecompute)
                dataSource.m_passVariables = std::move(passVariables);
        }
        state.formulasValid = !mustRecompute;
    }
    // A totaller is always built again from the saved records.
    state.totallerComplete = false;
    state.totallerLoaded = true;

    const Status view = dataSource.m_dataView.load(stream);
    if (failed(view) && view != FileError::recordNotFound)
        return view;
    state.sortValid = sortValid == 1 && state.savedRecordsValid;
    // The pass that builds the totals again counts the records as it goes over them, from the first.
    static_cast<void>(recordsRead);
    dataSource.m_counters.recordsRead = 0;
    dataSource.m_counters.recordsSelected = 0;
    dataSource.setSavedDataTime(date, time);
    return stream.readRecord(endRecord);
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
