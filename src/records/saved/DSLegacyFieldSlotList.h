// The field slots of the saved records of the oldest report files: where each database field or formula lies in the
// old file's records. DSLegacySavedRecords keeps one list for the database fields and one for the formulas; the
// first-pass analysis takes them over once it has laid out the current records.
//
//     DSLegacyFieldSlotList slots;
//     RETURN_IF_ERROR(slots.add(field, nullBit, offset));   // a second add of the field keeps the first slot
//     if (const DSFieldSlotItem* slot = slots.find(field)) ...
#pragma once

#include "records/state/DSStateItem.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDFieldDefinition;

class DSLegacyFieldSlotList
{
public:
    /// A slot for the field at the old record's offset, its presence bit at `nullBit`, unless the list has one.
    void add(RDFieldDefinition* field, std::uint16_t nullBit, std::uint32_t recordOffset);
    /// Null when the list has no slot for the field.
    DSFieldSlotItem* find(const RDFieldDefinition* field) const;
    /// Removes the field's slot and hands it over; null when there is none.
    std::unique_ptr<DSFieldSlotItem> take(const RDFieldDefinition* field);
    /// Every slot, first to last, leaving the list empty.
    std::vector<std::unique_ptr<DSFieldSlotItem>> takeAll();

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    void clear() { m_slots.clear(); }
    const std::vector<std::unique_ptr<DSFieldSlotItem>>& slots() const { return m_slots; }

private:
    std::vector<std::unique_ptr<DSFieldSlotItem>> m_slots;
};

} // namespace zentyr
