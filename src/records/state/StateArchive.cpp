// The report state of an older file: its data source's archive holds the state's parts among its own values, and
// hands each to the state as it comes.
//
// The lists of items are held as a list of objects is: a signed 32-bit count, then each item, by the kind word that
// loadItemOfKind reads and the item's own form (DSStateItem.h). A group's snapshot and a cross-tab's have no kind
// word:
//     part 3   database slots (kind 3 each), constant, recurring and print-time formulas (kind 5 each)
//     part 4   the record selection's snapshot, then the group selection's: each a list of at most one formula
//     part 5   special slots (kind 4 each), summaries (kind 6 each)
//     part 6   groups, then cross-tabs
//     group    0x500, has a pair (word), the pair's group number (word), the group's options in the document's
//              archive form
//     cross-tab  0x500 or 0x501, the object's number in the report (word), its pair's group number (word), the
//              column and row counts (words), for 0x501 whether it is totalled while records are read (word), then
//              each column's group and each row's group as above
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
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
/// Cross-tabs say from this version on whether they are totalled while records are read.
constexpr std::uint16_t crossTabTotalledVersion = 0x0501;
/// No list of a state holds more items than a record has slots.
constexpr std::int32_t mostItems = 0x7FFF;

Status readListCount(CSArchive& archive, std::int32_t& count)
{
    RETURN_IF_ERROR(archive.read(count));
    return count >= 0 && count <= mostItems ? Status::ok : reportError(StreamError::invalidData);
}

/// Reads a list of items that must all be of one kind; an item whose field has gone is dropped.
template <typename Item>
Status readItems(CSArchive& archive, const StateReadContext& context, StateItemKind kind,
                 std::vector<std::unique_ptr<Item>>& items)
{
    std::int32_t count = 0;
    RETURN_IF_ERROR(readListCount(archive, count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<DSStateItem> item;
        RETURN_IF_ERROR(loadItemOfKind(archive, context, item));
        if (item->getKind() != kind)
            return reportError(StreamError::invalidData);
        if (item->getField())
            items.emplace_back(static_cast<Item*>(item.release()));
    }
    return Status::ok;
}

/// A group's snapshot: where its options belong, and the options.
Status readGroupItem(CSArchive& archive, const RDReportDefinition& report, RDGroupOptions& options,
                     const RDGroupAreaPair*& owner)
{
    const auto load = [&] {
        RETURN_IF_ERROR(archive.readLegacyVersion(archiveVersion));
        std::uint16_t hasPair = 0;
        std::uint16_t groupNumber = 0;
        RETURN_IF_ERROR(archive.read(hasPair, groupNumber));
        owner = hasPair && groupNumber < report.getGroupCount() ? report.getGroupAreaPair(groupNumber) : nullptr;
        return options.serializeDocument(archive);
    };
    const Status status = load();
    return failed(status) ? reportError(StateError::loadingGroupItem, status) : status;
}

} // namespace

Status DSReportState::readV60Record(CSArchive& archive, std::uint16_t kind, const DSV60LayoutBlock* oldLayout)
{
    using enum V60StatePart;
    switch (static_cast<V60StatePart>(kind)) {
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
    case groupSnapshots: {
        RDFieldManager* fields = m_layout.getReportDefinition().getFieldManager();
        if (!fields)
            return reportError(Status::notSupported);
        const StateReadContext context{*fields};
        switch (static_cast<V60StatePart>(kind)) {
        case slotLists: return readV60SlotLists(archive, context);
        case selectionSnapshots: return readV60Selections(archive, context);
        case specialsAndSummaries: return readV60SpecialsAndSummaries(archive, context);
        default: return readV60Groups(archive, context);
        }
    }
    case storedText: return archive.read(m_storedText);
    case tableName: {
        // Read in any case, so that the parts after it are found.
        std::wstring name;
        RETURN_IF_ERROR(archive.read(name));
        if (m_takesOlderLayout)
            m_tableNames.push_back(std::move(name));
        return Status::ok;
    }
    case tableNamesFromFields:
        if (m_takesOlderLayout)
            checkLinkingQuietly();
        return Status::ok;
    case definition:
        if (!m_takesOlderLayout)
            return Status::ok;
        m_ignoresCaseMark = m_layout.getReportDefinition().isCaseInsensitiveCompare();
        m_counts.originalOrderGroups = static_cast<std::uint16_t>(
            std::ranges::count_if(m_layout.groupAreaPairs(), [](const RDGroupAreaPair* group) {
                return group->getGroupOptions().getSortDirection() == SortDirection::original;
            }));
        m_groupSorts.clear();
        try {
            for (const RDSortField* sortField : m_layout.groupSortFields())
                m_groupSorts.emplace_back(sortField->getField(), sortField->getDirection());
        } catch (const std::bad_alloc&) {
            return reportError(Status::memoryFull);
        }
        return Status::ok;
    case layout: {
        if (!oldLayout)
            return reportError(Status::notSupported);
        if (!m_takesOlderLayout)
            return Status::ok;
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

Status DSReportState::readV60SlotLists(CSArchive& archive, const StateReadContext& context)
{
    m_constantView.clear();
    m_recordView.clear();
    m_databaseSlots.clear();
    RETURN_IF_ERROR(readItems(archive, context, StateItemKind::databaseField, m_databaseSlots));
    for (const auto& item : m_databaseSlots) {
        const RDFieldDefinition& field = *item->getField();
        const bool constant = field.isEvaluatedBeforeReadingRecords() && !field.isMemoType() && !field.isBlobType();
        (constant ? m_constantView : m_recordView).push_back(item.get());
    }
    for (auto* list : {&m_constantFormulas, &m_recurringFormulas, &m_printTimeFormulas}) {
        list->clear();
        RETURN_IF_ERROR(readItems(archive, context, StateItemKind::formula, *list));
    }
    return Status::ok;
}

Status DSReportState::readV60Selections(CSArchive& archive, const StateReadContext& context)
{
    const auto readSnapshot = [&](std::unique_ptr<DSFormulaItem>& snapshot, RDFormulaFieldDefinition* formula) {
        std::int32_t count = 0;
        RETURN_IF_ERROR(readListCount(archive, count));
        if (count > 1)
            return reportError(StreamError::invalidData);
        // A snapshot is made in any case, and attached to the report's formula as a stored state's is.
        snapshot = std::make_unique<DSFormulaItem>(nullptr, 0, 0, EvaluationTime::none);
        if (count == 1) {
            std::unique_ptr<DSStateItem> item;
            RETURN_IF_ERROR(loadItemOfKind(archive, context, item));
            if (item->getKind() != StateItemKind::formula)
                return reportError(StreamError::invalidData);
            snapshot.reset(static_cast<DSFormulaItem*>(item.release()));
        }
        snapshot->attachTo(formula);
        return Status::ok;
    };
    RETURN_IF_ERROR(readSnapshot(m_recordSelectionSnapshot, m_layout.getRecordSelection()));
    return readSnapshot(m_groupSelectionSnapshot, m_layout.getGroupSelection());
}

Status DSReportState::readV60SpecialsAndSummaries(CSArchive& archive, const StateReadContext& context)
{
    m_specialSlots.clear();
    RETURN_IF_ERROR(readItems(archive, context, StateItemKind::specialField, m_specialSlots));
    std::vector<std::unique_ptr<DSSummaryItem>> summaries;
    RETURN_IF_ERROR(readItems(archive, context, StateItemKind::summary, summaries));
    m_summaries.clear();
    const RDReportDefinition& report = m_layout.getReportDefinition();
    for (const auto& item : summaries) {
        SummaryKey key = item->getKey();
        const std::int16_t level = item->getGroupLevel();
        key.areaPair = level == 0 ? static_cast<RDAreaPair*>(report.getReportAreaPair())
                       : level > 0 && level <= report.getGroupCount()
                           ? static_cast<RDAreaPair*>(report.getGroupAreaPair(static_cast<std::uint16_t>(level - 1)))
                           : nullptr;
        m_summaries.emplace_back(item->getField(), key);
    }
    if (!m_takesOlderLayout)
        return Status::ok;
    mapItems();
    return buildEvaluationPlan();
}

Status DSReportState::readV60Groups(CSArchive& archive, const StateReadContext& context)
{
    static_cast<void>(context);
    const RDReportDefinition& report = m_layout.getReportDefinition();
    std::int32_t count = 0;
    RETURN_IF_ERROR(readListCount(archive, count));
    m_groups.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        RDGroupOptions options;
        const RDGroupAreaPair* owner = nullptr;
        RETURN_IF_ERROR(readGroupItem(archive, report, options, owner));
        GroupSnapshot group = snapshotOf(options, owner);
        // The copies of the formulas' code are taken from the report as it is now.
        group.orderCode.reset();
        group.nameCode.reset();
        if (owner) {
            const RDGroupOptions& own = owner->getGroupOptions();
            if (const auto* order = own.getOrderFormula())
                group.orderCode = order->copyCompiledCode();
            if (const auto* name = own.getGroupNameFormula())
                group.nameCode = name->copyCompiledCode();
        }
        m_groups.push_back(std::move(group));
    }

    // A cross-tab's snapshot is dropped, as a stored state's is: the first analysis takes its grouping as it finds it.
    RETURN_IF_ERROR(readListCount(archive, count));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto load = [&] {
            std::uint16_t version = 0;
            std::uint16_t objectNumber = 0;
            std::uint16_t groupNumber = 0;
            std::uint16_t columns = 0;
            std::uint16_t rows = 0;
            std::uint16_t totalledInPass = 1;
            RETURN_IF_ERROR(archive.read(version));
            if (version != archiveVersion && version != crossTabTotalledVersion)
                return reportError(StreamError::badVersion);
            RETURN_IF_ERROR(archive.read(objectNumber, groupNumber, columns, rows));
            if (version >= crossTabTotalledVersion)
                RETURN_IF_ERROR(archive.read(totalledInPass));
            for (std::uint32_t group = 0; group < std::uint32_t{columns} + rows; ++group) {
                RDGroupOptions options;
                const RDGroupAreaPair* owner = nullptr;
                RETURN_IF_ERROR(readGroupItem(archive, report, options, owner));
            }
            return Status::ok;
        };
        if (const Status status = load(); failed(status))
            return reportError(StateError::loadingCrossTabItem, status);
    }
    return Status::ok;
}

Status DSReportState::finishV60Records()
{
    const Status status = finishStoredState(true);
    if (failed(status))
        empty();
    m_holdsStoredAnalysis = succeeded(status);
    return status;
}

} // namespace zentyr
