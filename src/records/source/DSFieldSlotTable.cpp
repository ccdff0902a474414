#include "records/source/DSFieldSlotTable.h"

#include "fields/RDFieldDefinition.h"
#include "records/buffers/DSRecordValues.h"
#include "records/state/DSReportState.h"
#include "records/state/DSStateItem.h"

#include <algorithm>

namespace zentyr {

void DSFieldSlotTable::rebuild(const DSReportState* state, const RDReportDefinition& report)
{
    m_state = state;
    m_slots.clear();
    m_counts.reset(report);
    for (std::vector<MemoField>& list : m_memoFields)
        list.clear();
    m_memoIndexes.clear();
    m_memoFieldsInOrder.clear();
    if (!state)
        return;
    listLongValueFields(*state);
    const StateCounts& counts = state->getCounts();
    m_counts.storedSlotCount = static_cast<std::uint16_t>(counts.recordDatabaseFields + counts.recurringFormulas);
    m_counts.sourceLevelSlotCount =
        static_cast<std::uint16_t>(counts.constantDatabaseFields + counts.constantFormulas + counts.specialSlots);
    m_counts.computedSlotCount = counts.printTimeFormulas;
    m_counts.formulaComputedCount = counts.printTimeFormulas;
    m_counts.memoSlotCount = counts.memoAndBlobFields;
    // The computed block holds the formulas that are evaluated while printing, a text at most longValueLimit bytes.
    for (const auto& slot : state->printTimeFormulaSlots()) {
        const RDFieldDefinition* field = slot->getField();
        if (!field)
            continue;
        std::uint32_t size = static_cast<std::uint32_t>(fixedValueSize(field->getValueType()));
        if (size == 0)
            size = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(field->getLength(), 0)), longValueLimit);
        m_counts.computedBlockLength = std::max(m_counts.computedBlockLength, slot->getByteOffset() + size);
    }
}

void DSFieldSlotTable::listLongValueFields(const DSReportState& state)
{
    auto add = [&](MemoList list, const DSFieldSlotItem& slot) {
        const RDFieldDefinition* field = slot.getField();
        if (!field)
            return;
        const auto length = static_cast<std::uint32_t>(std::max(field->getLength(), 0));
        const bool isText = field->getValueType() == ValueType::string;
        if (list == MemoList::databaseMemos ? field->isMemoType() : isText && length >= longValueLimit)
            m_memoFields[static_cast<std::size_t>(list)].push_back(
                {.type = ValueType::string, .offset = slot.getByteOffset(), .length = length});
    };
    for (const DSFieldSlotItem* slot : state.recordDatabaseView()) {
        add(MemoList::databaseStrings, *slot);
        // Memo and BLOB values go to the spilled-field store, numbered in the order of the record.
        if (const RDFieldDefinition* field = slot->getField(); field && (field->isMemoType() || field->isBlobType())) {
            m_memoIndexes.emplace(field, static_cast<std::uint16_t>(m_memoFieldsInOrder.size()));
            m_memoFieldsInOrder.push_back(field);
        }
    }
    for (const auto& slot : state.recurringFormulaSlots())
        add(MemoList::formulaStrings, *slot);
}

std::optional<std::uint16_t> DSFieldSlotTable::memoIndexOf(const RDFieldDefinition& field) const
{
    const auto memo = m_memoIndexes.find(&field);
    return memo == m_memoIndexes.end() ? std::nullopt : std::optional(memo->second);
}

const DSFieldSlot* DSFieldSlotTable::find(const RDFieldDefinition& field) const
{
    if (const auto found = m_slots.find(&field); found != m_slots.end())
        return &found->second;
    FieldSlotPlace place;
    if (!m_state || failed(m_state->getFieldSlot(field, place)))
        return nullptr;
    DSFieldSlot slot{.field = const_cast<RDFieldDefinition*>(&field),
                     .index = place.index,
                     .nullBit = place.index,
                     .recordOffset = place.byteOffset};
    if (const auto memo = m_memoIndexes.find(&field); memo != m_memoIndexes.end())
        slot.memoIndex = memo->second;
    switch (place.record) {
    case SavedRecordKind::database:
    case SavedRecordKind::recurringFormulas: slot.kind = FieldSlotKind::stored; break;
    case SavedRecordKind::constantDatabase:
    case SavedRecordKind::constantFormulas: slot.kind = FieldSlotKind::sourceLevel; break;
    case SavedRecordKind::summaries:
    case SavedRecordKind::printTime: slot.kind = FieldSlotKind::computed; break;
    }
    return &m_slots.emplace(&field, slot).first->second;
}

} // namespace zentyr
