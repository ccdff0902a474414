/*
 * Keeps at most one slot for each field, in the order of adding, and finds it by the field's
 * address with a linear search.
 */
#include "records/saved/DSLegacyFieldSlotList.h"

#include <algorithm>

namespace zentyr {

void DSLegacyFieldSlotList::add(RDFieldDefinition* field, std::uint16_t nullBit, std::uint32_t recordOffset)
{
    // The slot's constructor takes the offset before the bit, the reverse of this method's order.
    if (!find(field))
        m_slots.push_back(std::make_unique<DSFieldSlotItem>(field, recordOffset, nullBit));
}

DSFieldSlotItem* DSLegacyFieldSlotList::find(const RDFieldDefinition* field) const
{
    const auto found = std::ranges::find_if(m_slots, [field](const auto& slot) { return slot->getField() == field; });
    return found == m_slots.end() ? nullptr : found->get();
}

std::unique_ptr<DSFieldSlotItem> DSLegacyFieldSlotList::take(const RDFieldDefinition* field)
{
    const auto found = std::ranges::find_if(m_slots, [field](const auto& slot) { return slot->getField() == field; });
    if (found == m_slots.end())
        return nullptr;
    // Ownership must leave the list before the erase, which would otherwise destroy the slot.
    std::unique_ptr<DSFieldSlotItem> slot = std::move(*found);
    m_slots.erase(found);
    return slot;
}

std::vector<std::unique_ptr<DSFieldSlotItem>> DSLegacyFieldSlotList::takeAll()
{
    return std::exchange(m_slots, {});
}

} // namespace zentyr
