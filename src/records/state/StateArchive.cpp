// The report state of an older file: its data source's archive holds the state's parts among its own values, and
// hands each to the state as it comes.
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "records/state/DSReportState.h"
#include "records/state/StateMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::uint16_t archiveVersion = 0x0500;

/// The parts of the older form, by the number that the data source gives each.
enum V60Part : std::uint16_t {
    version = 1,
    printTimeCount = 2,
    slotLists = 3,
    selectionSnapshots = 4,
    specialsAndSummaries = 5,
    groupSnapshots = 6,
    storedText = 8,
    tableName = 9,
    tableNamesFromFields = 10,
    definition = 11,
    layout = 12,
};

} // namespace

Status DSReportState::readV60Record(CSArchive& archive, std::uint16_t kind, const DSV60LayoutBlock* oldLayout)
{
    switch (kind) {
    case version: {
        std::uint16_t word = 0;
        if (const Status status = archive.read(word); failed(status))
            return reportError(StateError::stateVersion, status);
        if (word != archiveVersion)
            return reportError(StreamError::badVersion);
        if (const Status status = archive.read(m_version); failed(status))
            return reportError(StateError::stateVersion, status);
        return Status::ok;
    }
    case printTimeCount: return archive.read(m_counts.printTimeFormulas);
    case slotLists:
    case selectionSnapshots:
    case specialsAndSummaries:
    case groupSnapshots:
        // How these lists were framed in the archive (their counts, ends and the kind of each item) is not known:
        // the saved data of such a file is refused, and the report reads its data again.
        return reportError(Status::notSupported);
    case storedText: return archive.read(m_storedText);
    case tableName: {
        std::wstring name;
        RETURN_IF_ERROR(archive.read(name));
        m_tableNames.push_back(std::move(name));
        return Status::ok;
    }
    case tableNamesFromFields: checkLinkingQuietly(); return Status::ok;
    case definition:
        m_ignoresCaseMark = m_layout.getReportDefinition().isCaseInsensitiveCompare();
        m_counts.originalOrderGroups = static_cast<std::uint16_t>(
            std::ranges::count_if(m_layout.groupAreaPairs(), [](const RDGroupAreaPair* group) {
                return group->getGroupOptions().getSortDirection() == SortDirection::original;
            }));
        m_groupSorts.clear();
        for (const RDSortField* sortField : m_layout.groupSortFields())
            m_groupSorts.emplace_back(sortField->getField(), sortField->getDirection());
        return Status::ok;
    case layout: {
        if (!oldLayout)
            return reportError(Status::notSupported);
        const StateCounts& old = oldLayout->counts;
        m_counts.constantDatabaseFields = old.constantDatabaseFields;
        m_counts.recordDatabaseFields = old.recordDatabaseFields;
        m_counts.memoAndBlobFields = old.memoAndBlobFields;
        m_counts.constantFormulas = old.constantFormulas;
        m_counts.recurringFormulas = old.recurringFormulas;
        m_counts.specialSlots = old.specialSlots;
        m_counts.constantDatabaseLength = old.constantDatabaseLength;
        m_counts.constantFormulaLength = old.constantFormulaLength;
        m_counts.recurringFormulaLength = old.recurringFormulaLength;
        m_counts.databaseLength = old.databaseLength;
        m_counts.specialSlotLength = old.specialSlotLength;
        if (oldLayout->resort) {
            SRSortKeys keys;
            RETURN_IF_ERROR(buildRecordSortKeys(keys, true));
            m_recordSortKeys = std::move(keys);
            m_firstKeyMark = m_recordSortKeys.usesFormulaRecord();
        }
        return Status::ok;
    }
    default: return Status::ok;
    }
}

} // namespace zentyr
