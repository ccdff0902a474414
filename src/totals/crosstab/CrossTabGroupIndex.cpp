#include "totals/crosstab/CrossTabGroupIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace zentyr {

namespace {

/// The table grows before more than half of its slots are taken, so that a probe ends soon.
constexpr std::size_t firstSlotCount = 8;

std::uint64_t wordAt(std::string_view value, std::size_t offset)
{
    std::uint64_t word = 0;
    if (value.size() > offset)
        std::memcpy(&word, value.data() + offset, std::min(value.size() - offset, sizeof word));
    return word;
}

/// Spreads every bit of a word over the others.
std::uint64_t mix(std::uint64_t word)
{
    word ^= word >> 30;
    word *= 0xBF58476D1CE4E5B9u;
    word ^= word >> 27;
    word *= 0x94D049BB133111EBu;
    return word ^ (word >> 31);
}

} // namespace

std::string_view CrossTabGroupIndex::Slot::value() const
{
    if (size <= inlineBytes)
        return {bytes, size};
    const char* elsewhere = nullptr;
    std::memcpy(&elsewhere, bytes, sizeof elsewhere);
    return {elsewhere, size};
}

std::uint32_t CrossTabGroupIndex::hashOf(std::string_view value)
{
    if (value.size() > inlineBytes)
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(value));
    const std::uint64_t hash = mix(wordAt(value, 0) ^ mix(wordAt(value, sizeof(std::uint64_t)) + value.size()));
    return static_cast<std::uint32_t>(hash >> 32);
}

CrossTabGroupIndex::Slot* CrossTabGroupIndex::probe(std::span<Slot> slots, std::string_view value,
                                                    std::uint32_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots[at];
        if (slot.group == nullptr || (slot.hash == hash && slot.size == value.size() && slot.value() == value))
            return &slot;
    }
}

const CrossTabGroupIndex::Slot* CrossTabGroupIndex::find(std::string_view value) const
{
    if (m_slots.empty())
        return nullptr;
    const Slot* slot = probe(m_slots, value, hashOf(value));
    return slot->group ? slot : nullptr;
}

const CrossTabGroupIndex::Slot& CrossTabGroupIndex::insert(std::string_view value, DSCrossTabGroupSubtotaller& group)
{
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const std::uint32_t hash = hashOf(value);
    Slot& slot = *probe(m_slots, value, hash);
    slot.hash = hash;
    slot.size = static_cast<std::uint32_t>(value.size());
    if (value.size() <= inlineBytes) {
        if (!value.empty())
            std::memcpy(slot.bytes, value.data(), value.size());
    } else {
        void* copy = m_memory.allocate(value.size(), alignof(std::uint64_t));
        std::memcpy(copy, value.data(), value.size());
        std::memcpy(slot.bytes, &copy, sizeof copy);
    }
    slot.group = &group;
    ++m_count;
    return slot;
}

void CrossTabGroupIndex::grow()
{
    const std::size_t count = m_slots.empty() ? firstSlotCount : 2 * m_slots.size();
    auto* room = static_cast<Slot*>(m_memory.allocate(count * sizeof(Slot), alignof(Slot)));
    std::uninitialized_value_construct_n(room, count);
    const std::span<Slot> slots(room, count);
    for (const Slot& slot : m_slots)
        if (slot.group)
            *probe(slots, slot.value(), slot.hash) = slot;
    m_slots = slots;
}

} // namespace zentyr
