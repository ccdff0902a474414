#include "records/source/DSFieldSlotTable.h"

#include "records/state/DSReportState.h"

namespace zentyr {

void DSFieldSlotTable::rebuild(const DSReportState* state, const RDReportDefinition& report)
{
    m_state = state;
    m_slots.clear();
    m_counts.reset(report);
    if (!state)
        return;
    const StateCounts& counts = state->getCounts();
    m_counts.storedSlotCount = static_cast<std::uint16_t>(counts.recordDatabaseFields + counts.recurringFormulas);
    m_counts.sourceLevelSlotCount =
        static_cast<std::uint16_t>(counts.constantDatabaseFields + counts.constantFormulas + counts.specialSlots);
    m_counts.computedSlotCount = counts.printTimeFormulas;
    m_counts.formulaComputedCount = counts.printTimeFormulas;
    m_counts.memoSlotCount = counts.memoAndBlobFields;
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
