// Data sources of older report files, which kept each data source in an archive of its own ("DataSource%d"). They
// are only ever read: the next save writes them in the current form.
//
//     base        version (1280, 1281); parameter set; children: count, then each one's document and its parameter
//                 set (1280) or its index (1281)
//     reading     base; version (1281, 1282); the report state's parts among the counts, lengths and dates
//     drill-down  base; version 1280; the shared data source's parameter set
#include "parameters/DSDataSourceParameters.h"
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

/// The report state's parts that come between the data source's own values, by their number in the older form.
enum StatePart : std::uint16_t { stateVersion = 1, printTimeCount = 2, firstList = 3, lastList = 6 };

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
    RETURN_IF_ERROR(DSDataSourceBase::serialize(archive));
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    if (version < firstReadingVersion || version > lastReadingVersion)
        return reportError(StreamError::badVersion);

    DSV60LayoutBlock layout;
    std::uint16_t skipped = 0;
    std::uint16_t specialFieldLength = 0;
    std::uint16_t databaseRecordLength = 0;
    std::uint16_t recurringFormulaLength = 0;
    std::uint16_t furtherLength = 0;
    std::uint32_t recordsRead = 0;
    std::int32_t date = -1;
    std::int32_t time = -1;
    RETURN_IF_ERROR(state->readV60Record(archive, stateVersion, nullptr));
    RETURN_IF_ERROR(archive.read(layout.counts.recordDatabaseFields, layout.counts.memoAndBlobFields,
                                 layout.counts.recurringFormulas));
    RETURN_IF_ERROR(archive.read(skipped));
    RETURN_IF_ERROR(state->readV60Record(archive, printTimeCount, nullptr));
    RETURN_IF_ERROR(archive.read(skipped, skipped, layout.counts.specialSlots));
    RETURN_IF_ERROR(archive.read(specialFieldLength, databaseRecordLength, recurringFormulaLength, furtherLength));
    RETURN_IF_ERROR(archive.read(recordsRead, skipped, date, time));
    layout.counts.specialSlotLength = specialFieldLength;
    layout.counts.databaseLength = databaseRecordLength;
    layout.counts.recurringFormulaLength = recurringFormulaLength;
    m_counters.recordsRead = recordsRead;
    setSavedDataTime(date, time);

    for (std::uint16_t part = firstList; part <= lastList; ++part)
        RETURN_IF_ERROR(state->readV60Record(archive, part, &layout));
    // The state refuses the lists above, whose framing is not known; nothing after them is read, so no such file
    // gets this far.
    return reportError(Status::notSupported);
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
