// Data sources of older report files, which kept each data source in an archive of its own ("DataSource%d"). They
// are only ever read: the next save writes them in the current form.
//
//     base        version (1280, 1281); parameter set; children: count, then each one's document and its parameter
//                 set (1280) or its index (1281)
//     reading     base; version (1281, 1282); the report state's parts 1 and 2 among the counts, lengths and dates;
//                 its parts 3 to 6; the four validity flags (shorts); part 11; the constant formula count; part 7; a
//                 word; the constant formula length (word); the constant records' stream (32-bit); a word; the saved
//                 records when valid; the pass's variables when the formulas are valid; with complete totals their
//                 version (1282 only; else 0x900) and their stream (32-bit), which holds them alone, imploded; side
//                 archive 0x50B: part 8; side archive 0x502: a count of table names (each part 9), the constant
//                 database field count and length (words), or without it part 10
//     drill-down  base; version 1280; the shared data source's parameter set
#include "document/RDReportDocument.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DSStreamTable.h"
#include "records/manager/DataSourceStore.h"
#include "records/saved/SRSavedRecords.h"
#include "records/manager/ManagerMessages.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace {

constexpr std::uint16_t childrenByParameters = 1280;
constexpr std::uint16_t childrenByIndex = 1281;
constexpr std::uint16_t firstReadingVersion = 1281;
constexpr std::uint16_t lastReadingVersion = 1282;
constexpr std::uint16_t drillDownVersion = 1280;

Status readBaseValues(CSArchive& archive, DSDataSourceBase& dataSource, std::uint16_t version)
{
    std::unique_ptr<DSDataSourceParameters> parameters;
    RETURN_IF_ERROR(archive.readObject(parameters));
    if (parameters)
        RETURN_IF_ERROR(dataSource.setParameters(*parameters));
    std::uint16_t childCount = 0;
    RETURN_IF_ERROR(archive.read(childCount));
    // Children are found only from a main report, whose manager has the subreports' managers.
    DSDataSourceOwner* manager = dataSource.getManager();
    const bool findsChildren = manager && manager->ownsMainReport();
    for (std::uint16_t index = 0; index < childCount; ++index) {
        std::uint32_t documentNumber = 0;
        RETURN_IF_ERROR(archive.read(documentNumber));
        DSDataSourceBase* child = nullptr;
        if (version == childrenByParameters) {
            std::unique_ptr<DSDataSourceParameters> childParameters;
            RETURN_IF_ERROR(archive.readObject(childParameters));
            if (findsChildren && childParameters)
                child = manager->findSubreportDataSourceFor(documentNumber, *childParameters);
        } else {
            std::int16_t sourceIndex = 0;
            RETURN_IF_ERROR(archive.read(sourceIndex));
            if (findsChildren && sourceIndex >= 0)
                child = manager->findSubreportDataSource(documentNumber, static_cast<std::uint16_t>(sourceIndex));
        }
        if (child)
            dataSource.addChild(*child);
    }
    return Status::ok;
}

} // namespace

Status DSDataSourceBase::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    if (const Status status = archive.read(version); failed(status))
        return reportError(DataSourceError::loadingSavedData, status);
    if (version != childrenByParameters && version != childrenByIndex)
        return reportError(StreamError::badVersion);
    if (const Status status = readBaseValues(archive, *this, version); failed(status))
        return reportError(DataSourceError::loadingSavedData, status);
    // Those files kept their texts in 8 bits.
    setUnicodeConverted(false, false);
    return Status::ok;
}

Status DSDataSource::serialize(CSArchive& archive)
{
    if (!m_formulaVariables)
        return reportError(Status::memoryFull);
    DSReportState* state = getReportState();
    if (!state)
        return reportError(Status::notSupported);
    RDReportDocument* document = getReportDocument();
    if (!document)
        document = dynamic_cast<RDReportDocument*>(archive.getDocument());
    if (!document)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(DSDataSourceBase::serialize(archive));
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    if (version < firstReadingVersion || version > lastReadingVersion)
        return reportError(StreamError::badVersion);

    DSV60LayoutBlock layout;
    StateCounts& counts = layout.counts;
    std::uint16_t skipped = 0;
    std::uint16_t specialFieldLength = 0;
    std::uint16_t databaseRecordLength = 0;
    std::uint16_t recurringFormulaLength = 0;
    std::uint16_t furtherLength = 0;
    std::uint32_t recordsRead = 0;
    std::int32_t date = -1;
    std::int32_t time = -1;
    RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::version));
    RETURN_IF_ERROR(archive.read(counts.recordDatabaseFields, counts.memoAndBlobFields, counts.recurringFormulas));
    RETURN_IF_ERROR(archive.read(skipped));
    RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::printTimeCount));
    RETURN_IF_ERROR(archive.read(skipped, skipped, counts.specialSlots));
    RETURN_IF_ERROR(archive.read(specialFieldLength, databaseRecordLength, recurringFormulaLength, furtherLength));
    RETURN_IF_ERROR(archive.read(recordsRead, skipped, date, time));
    counts.specialSlotLength = specialFieldLength;
    counts.databaseLength = databaseRecordLength;
    counts.recurringFormulaLength = recurringFormulaLength;

    for (const V60StatePart part : {V60StatePart::slotLists, V60StatePart::selectionSnapshots,
                                    V60StatePart::specialsAndSummaries, V60StatePart::groupSnapshots})
        RETURN_IF_ERROR(state->readV60Record(archive, part, &layout));

    std::int16_t savedRecordsValid = 0;
    std::int16_t formulasValid = 0;
    std::int16_t totallerComplete = 0;
    std::int16_t sortValid = 0;
    std::uint16_t constantFormulaLength = 0;
    std::uint32_t constantRecordsStream = 0;
    RETURN_IF_ERROR(archive.read(savedRecordsValid, formulasValid, totallerComplete, sortValid));
    // The data source reads from the database of the report that its layout lays out, before the state takes over
    // what it knows of that report.
    if (const DSRecordLayout* recordLayout = getRecordLayout())
        m_database = recordLayout->getDatabaseDefinition();
    RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::definition));
    RETURN_IF_ERROR(archive.read(counts.constantFormulas));
    RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::unused));
    RETURN_IF_ERROR(archive.read(skipped, constantFormulaLength, constantRecordsStream, furtherLength));
    counts.constantFormulaLength = constantFormulaLength;

    DSPassState& pass = m_state;
    pass.savedRecordsValid = savedRecordsValid == 1;
    if (pass.savedRecordsValid) {
        RETURN_IF_ERROR(SRSavedRecords::loadFromArchive(archive, m_savedRecords, *this));
        pass.savedRecordsValid = m_savedRecords != nullptr;
    }
    pass.formulasValid = formulasValid == 1;
    if (pass.formulasValid) {
        // The variables that the pass left behind; the formulas' values go with the records.
        // Each value names its variable by its place among the variables of the report that is read.
        RDReportFormulaInterface* formulas = document->getFormulaInterface();
        FLFormulaVariableManager* definitions = formulas ? &formulas->variables() : nullptr;
        if (!definitions)
            return reportError(Status::notSupported);
        // They are read with no record window on the formula interface: none of this data source's records is current.
        setFormulaWindow(true);
        RefPtr<FLFormulaVariableValues> passVariables =
            FLFormulaVariableValues::create(*m_formulaVariables, VariableValuesKind::afterReading);
        RETURN_IF_ERROR(passVariables->readArchive(archive, *definitions));
        passVariables->mergeInto(*m_formulaVariables);
        m_passVariables = std::move(passVariables);
    }
    // The totals are a stream of their own, as the constant records are, packed whole whatever version they say;
    // before 1282 they say none, and are taken as the current one.
    DSTotallerStream totals{.inOwnStream = true};
    if (totallerComplete == 1) {
        if (version == lastReadingVersion)
            RETURN_IF_ERROR(archive.read(totals.version));
        RETURN_IF_ERROR(archive.read(totals.number));
    }

    // The later parts lie in side archives of the data source's stream, when it has them.
    if (CSArchive* storedText = archive.getSlipArchive(SlipStreamId::reportStatePart))
        RETURN_IF_ERROR(state->readV60Record(*storedText, V60StatePart::storedText));
    if (CSArchive* tables = archive.getSlipArchive(SlipStreamId::spareWords)) {
        std::uint16_t tableCount = 0;
        std::uint16_t constantDatabaseLength = 0;
        RETURN_IF_ERROR(tables->read(tableCount));
        for (std::uint16_t i = 0; i < tableCount; ++i)
            RETURN_IF_ERROR(state->readV60Record(*tables, V60StatePart::tableName));
        RETURN_IF_ERROR(tables->read(counts.constantDatabaseFields, constantDatabaseLength));
        counts.constantDatabaseLength = constantDatabaseLength;
    } else {
        RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::tableNamesFromFields));
    }

    // The records are laid out as the file's counts and lengths say, and sorted again when they were sorted.
    layout.resort = sortValid == 1;
    RETURN_IF_ERROR(state->readV60Record(archive, V60StatePart::layout, &layout));
    RETURN_IF_ERROR(state->finishV60Records());
    m_slots.rebuild(state);
    applySortKeys();
    resetSourceRecord();

    if (counts.constantFormulas > 0 || counts.constantDatabaseFields > 0)
        RETURN_IF_ERROR(DataSourceStore::readOwnConstantRecords(*document, *this, constantRecordsStream));

    if (pass.savedRecordsValid) {
        renewBurstingIndexes();
        m_counters.recordsSelected = m_savedRecords->getRecordCount();
    }
    m_counters.recordsRead = recordsRead;
    setSavedDataTime(date, time);
    pass.sortValid = sortValid == 1 && pass.savedRecordsValid;
    pass.totallerComplete =
        totallerComplete == 1 && totals.exists() && totals.isKnownVersion() && pass.savedRecordsValid;
    pass.totallerLoaded = !pass.totallerComplete;
    m_totallerStream = pass.totallerComplete ? totals : DSTotallerStream{};
    if (pass.totallerComplete)
        return getRecordLayout()->getStreamTable().addUse(totals.number, DSTotallerStream::baseName,
                                                          document->getRootStorage());
    return invalidateTotaller();
}

Status DSDrillDownDataSource::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(DSDataSourceBase::serialize(archive));
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    if (version != drillDownVersion)
        return reportError(StreamError::badVersion);
    std::unique_ptr<DSDataSourceParameters> sharedParameters;
    if (const Status status = archive.readObject(sharedParameters); failed(status))
        return reportError(ManagerError::drillDownParameters, status);
    DSDataSourceOwner* manager = getManager();
    DSDataSourceBase* shared = manager && sharedParameters ? manager->findOwnDataSource(*sharedParameters) : nullptr;
    if (!shared)
        return reportError(StreamError::invalidData);
    setSharedDataSource(shared);
    return Status::ok;
}

} // namespace zentyr
