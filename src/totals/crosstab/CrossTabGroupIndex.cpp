/*
 * Maps the bytes of a value to its group through a hash table with linear probing. find and insert
 * both turn the value into a Key and let probe walk the slots, and grow moves the slots to a table
 * of twice the size before it is more than half full. Memory is taken from the shared resource and
 * not returned piece by piece.
 */
#include "totals/crosstab/CrossTabGroupIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace zentyr {

namespace {

/// The table grows before more than half of its slots are taken, so that a probe ends soon.
constexpr std::size_t firstSlotCount = 8;

/// Spreads every bit of a word over the others.
std::uint64_t mix(std::uint64_t word)
{
    // Shifts with xor and products with odd factors can be undone, so two different words never
    // mix to the same one.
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
    // The bytes hold a pointer's representation, so it is copied out instead of read in place.
    std::memcpy(&elsewhere, bytes, sizeof elsewhere);
    return {elsewhere, size};
}

// A copy of a fixed size is a plain load; only the last few bytes of a value are taken one by one.
std::uint64_t CrossTabGroupIndex::wordAt(std::string_view value, std::size_t offset)
{
    std::uint64_t word = 0;
    if (value.size() >= offset + sizeof word) {
        std::memcpy(&word, value.data() + offset, sizeof word);
        return word;
    }
    // Puts the first byte lowest: "AB" gives 0x4241. An offset at or past the end gives 0.
    for (std::size_t i = value.size(); i-- > offset;)
        word = word << 8 | static_cast<std::uint8_t>(value[i]);
    return word;
}

CrossTabGroupIndex::Key CrossTabGroupIndex::keyOf(std::string_view value)
{
    Key key{.value = value};
    if (value.size() > inlineBytes) {
        key.hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(value));
        return key;
    }
    key.words[0] = wordAt(value, 0);
    key.words[1] = wordAt(value, sizeof(std::uint64_t));
    // The size goes in because zero filling makes "A" and "A" followed by a zero byte the same
    // words.
    key.hash = static_cast<std::uint32_t>(mix(key.words[0] ^ mix(key.words[1] + value.size())) >> 32);
    return key;
}

bool CrossTabGroupIndex::holds(const Slot& slot, const Key& key)
{
    if (slot.hash != key.hash || slot.size != key.value.size())
        return false;
    if (slot.size > inlineBytes)
        return slot.value() == key.value;
    // Comparing both whole words is right only because the unused bytes of a slot are zero.
    std::uint64_t words[2];
    std::memcpy(words, slot.bytes, sizeof words);
    return words[0] == key.words[0] && words[1] == key.words[1];
}

CrossTabGroupIndex::Slot* CrossTabGroupIndex::probe(std::span<Slot> slots, const Key& key)
{
    // Slot counts are powers of two, so the mask replaces a division. With 8 slots, a hash of 15
    // starts at slot 7 and goes on at 0. An empty slot always ends the walk, but the table must
    // have slots at all.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots[at];
        if (slot.group == nullptr || holds(slot, key))
            return &slot;
    }
}

const CrossTabGroupIndex::Slot* CrossTabGroupIndex::find(std::string_view value) const
{
    if (m_slots.empty())
        return nullptr;
    const Slot* slot = probe(m_slots, keyOf(value));
    return slot->group ? slot : nullptr;
}

const CrossTabGroupIndex::Slot& CrossTabGroupIndex::insert(std::string_view value, DSCrossTabGroupSubtotaller& group)
{
    // 8 slots take 4 values; the fifth makes 10 > 8 and doubles the table. The first insert finds
    // no slots and makes 8.
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const Key key = keyOf(value);
    Slot& slot = *probe(m_slots, key);
    slot.hash = key.hash;
    slot.size = static_cast<std::uint32_t>(value.size());
    if (value.size() <= inlineBytes) {
        std::memcpy(slot.bytes, key.words, sizeof key.words);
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
    // Every value is there once, so each finds an empty slot.
    for (const Slot& slot : m_slots)
        if (slot.group) {
            // Only the slot moves: a long value stays where it was copied, and the new slot points
            // at the same bytes.
            Key key = keyOf(slot.value());
            *probe(slots, key) = slot;
        }
    m_slots = slots;
}

} // namespace zentyr
