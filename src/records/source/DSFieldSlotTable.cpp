#include "records/source/DSFieldSlotTable.h"

#include "fields/RDFieldDefinition.h"
#include "records/buffers/DSRecordValues.h"
#include "records/state/DSReportState.h"
#include "records/state/DSStateItem.h"
#include "records/state/ReportStateParts.h"

#include <algorithm>

namespace zentyr {

void DSFieldSlotTable::rebuild(const DSReportState* state)
{
    for (std::vector<MemoField>& list : m_memoFields)
        list.clear();
    for (std::vector<ItemField>& list : m_textFields)
        list.clear();
    m_memoIndexes.clear();
    m_memoFieldsInOrder.clear();
    if (!state)
        return;
    auto addLongText = [&](MemoList list, const DSFieldSlotItem& slot) {
        const RDFieldDefinition* field = slot.getField();
        if (!field || field->getValueType() != ValueType::string)
            return;
        const auto length = static_cast<std::uint32_t>(std::max(field->getLength(), 0));
        // Only a slot long enough for a reference can stand for a text that lies beside the record.
        if (length >= longValueLimit)
            m_memoFields[static_cast<std::size_t>(list)].push_back(
                {.type = ValueType::string, .offset = slot.getByteOffset(), .length = length});
    };
    // A text slot holds the text, ended by a zero, in at most stringSlotLimit bytes; the rest of the slot is zero.
    auto addText = [&](RegionKind records, const DSFieldSlotItem& slot) {
        const RDFieldDefinition* field = slot.getField();
        if (!field || field->getValueType() != ValueType::string || field->isMemoType() || field->isBlobType())
            return;
        const auto length = std::min(static_cast<std::uint32_t>(std::max(field->getLength(), 0)), stringSlotLimit);
        m_textFields[records == RegionKind::formulaRecords ? 1 : 0].push_back(
            {.isText = true, .offset = slot.getByteOffset(), .size = length});
    };
    for (const DSFieldSlotItem* slot : state->recordDatabaseView()) {
        addLongText(MemoList::databaseStrings, *slot);
        addText(RegionKind::databaseRecords, *slot);
        // Memo and BLOB values go to the spilled-field store, numbered in the order of the record.
        if (const RDFieldDefinition* field = slot->getField(); field && (field->isMemoType() || field->isBlobType())) {
            m_memoIndexes.emplace(field, static_cast<std::uint16_t>(m_memoFieldsInOrder.size()));
            m_memoFieldsInOrder.push_back(field);
        }
    }
    for (const auto& slot : state->recurringFormulaSlots()) {
        addLongText(MemoList::formulaStrings, *slot);
        addText(RegionKind::formulaRecords, *slot);
    }
}

std::optional<std::uint16_t> DSFieldSlotTable::memoIndexOf(const RDFieldDefinition& field) const
{
    const auto memo = m_memoIndexes.find(&field);
    return memo == m_memoIndexes.end() ? std::nullopt : std::optional(memo->second);
}

} // namespace zentyr
