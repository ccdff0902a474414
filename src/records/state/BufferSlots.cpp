// Where the record buffers find each field: the report state's slot lists turned into DSFieldSlot entries.
//
// Stored slots are the database record's values, then the recurring formulas'; source-level slots are the constant
// database record's values and special fields, kept once for the data source; computed slots are the values computed
// while printing, followed by one run a group level of summaries and group names, the report's first.
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "records/state/DSReportState.h"
#include "records/state/ReportStateParts.h"

#include <algorithm>
#include <unordered_map>

namespace zentyr {

namespace {

std::uint32_t computedLength(const RDFieldDefinition& field)
{
    // A group's name is a text whatever the type of the field that the group is on.
    if (field.isGroupNameField())
        return stringSlotLimit;
    if (const std::size_t size = fixedValueSize(field.getValueType()))
        return static_cast<std::uint32_t>(size);
    return std::min(static_cast<std::uint32_t>(std::max(0, field.getLength())), stringSlotLimit);
}

} // namespace

const DSFieldSlot* DSReportState::findFieldSlot(const RDFieldDefinition& field) const
{
    const auto found = m_bufferSlots.find(&field);
    return found == m_bufferSlots.end() ? nullptr : &found->second;
}

void DSReportState::buildBufferSlots()
{
    m_bufferSlots.clear();
    m_slotCounts.reset(m_layout.getReportDefinition());
    DSRecordSlotCounts& counts = m_slotCounts;

    std::uint16_t memoIndex = 0;
    // A summary that the server sends lies in the database record too; its computed slot comes below.
    std::unordered_map<const RDFieldDefinition*, std::pair<std::uint16_t, const DSFieldSlotItem*>> serverSummaries;
    for (const DSFieldSlotItem* item : m_recordView) {
        RDFieldDefinition* field = item->getField();
        if (!field)
            continue;
        if (field->isSummaryField()) {
            serverSummaries.emplace(field, std::pair(counts.storedSlotCount++, item));
            continue;
        }
        DSFieldSlot slot{.field = field,
                         .kind = FieldSlotKind::stored,
                         .index = counts.storedSlotCount++,
                         .nullBit = item->getIndex(),
                         .recordOffset = item->getByteOffset()};
        if (field->isMemoType() || field->isBlobType())
            slot.memoIndex = memoIndex++;
        m_bufferSlots.try_emplace(field, slot);
    }
    counts.memoSlotCount = memoIndex;
    for (const auto& item : m_recurringFormulas) {
        if (RDFieldDefinition* field = item->getField())
            m_bufferSlots.try_emplace(field, DSFieldSlot{.field = field,
                                                         .kind = FieldSlotKind::stored,
                                                         .index = counts.storedSlotCount++,
                                                         .nullBit = item->getIndex(),
                                                         .recordOffset = item->getByteOffset()});
    }
    const auto addSourceLevel = [&](const DSFieldSlotItem& item) {
        if (RDFieldDefinition* field = item.getField())
            m_bufferSlots.try_emplace(field, DSFieldSlot{.field = field,
                                                         .kind = FieldSlotKind::sourceLevel,
                                                         .index = counts.sourceLevelSlotCount++,
                                                         .nullBit = item.getIndex(),
                                                         .recordOffset = item.getByteOffset()});
    };
    for (const DSFieldSlotItem* item : m_constantView)
        addSourceLevel(*item);
    for (const auto& item : m_specialSlots)
        addSourceLevel(*item);

    std::uint32_t offset = 0;
    const auto addComputed = [&](RDFieldDefinition* field) {
        if (!field || m_bufferSlots.contains(field))
            return;
        offset = alignSlot(*field, offset);
        DSFieldSlot slot{.field = field,
                         .kind = FieldSlotKind::computed,
                         .index = counts.computedSlotCount++,
                         .recordOffset = offset,
                         .computedOffset = offset};
        if (const auto found = serverSummaries.find(field); found != serverSummaries.end()) {
            const auto& [storedIndex, item] = found->second;
            slot.isServerSummary = true;
            slot.storedIndex = storedIndex;
            slot.nullBit = item->getIndex();
            slot.recordOffset = item->getByteOffset();
        }
        m_bufferSlots.emplace(field, slot);
        offset += computedLength(*field);
    };
    for (const auto& item : m_constantFormulas)
        addComputed(item->getField());
    for (const auto& item : m_printTimeFormulas)
        addComputed(item->getField());
    // The special fields that printing fills, record by record (page numbers, record and group numbers): those that
    // keep a value of the run have their slots above.
    const DSFieldManagerInterface* fields = m_layout.getFieldManager();
    if (fields)
        for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::specialVar))
            if (field->isUsed())
                addComputed(field);
    // The values of each group level follow; a buffer takes them over from the previous record.
    counts.formulaComputedCount = counts.computedSlotCount;
    counts.carryStart = counts.computedSlotCount;

    for (std::size_t level = 0; level < counts.levels.size(); ++level) {
        const auto first = counts.computedSlotCount;
        if (fields) {
            for (std::size_t i = 0; i < fields->getNumberOfSummaryFieldsEx(false); ++i) {
                RDSummaryFieldDefinition* summary = fields->getNthSummaryFieldEx(i, false);
                if (summary && summary->isUsed() && summary->getAreaPair() &&
                    static_cast<std::size_t>(std::max(0, summary->getGroupLevel())) == level)
                    addComputed(summary);
            }
            for (RDFieldDefinition* field : fields->fieldsOfKind(FieldKind::groupName)) {
                const auto& name = static_cast<const RDGroupNameFieldDefinition&>(*field);
                if (field->isUsed() && name.isReportGroupName() && name.getGroupIndex() + 1u == level)
                    addComputed(field);
            }
        }
        counts.levels[level] = {first, static_cast<std::uint32_t>(counts.computedSlotCount - first)};
    }
    counts.computedBlockLength = offset;
}

} // namespace zentyr
