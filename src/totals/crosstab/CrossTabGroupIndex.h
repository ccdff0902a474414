// Finds the group of a record among the groups of one cross-tab node by the bytes of the record's value.
//
// An open-addressed table in the totaller's memory: a slot holds the hash, the group and a value of up to 16 bytes
// in place (numbers, dates, short texts), so that finding a group reads one slot, where a node-based map read a
// bucket and then one node or more, each elsewhere in a tree of a million cells. A longer value is copied into the
// same memory and the slot points at it. Several values may lead to one group (texts that differ in case alone,
// 0 and -0): each has its slot. Growing the table moves the slots; the memory of the old table is given back with
// the whole tree.
//
//     CrossTabGroupIndex index(memory);
//     if (const CrossTabGroupIndex::Slot* slot = index.find(bytes)) group = slot->group;
//     else index.insert(bytes, made);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>

namespace zentyr {

class DSCrossTabGroupSubtotaller;

class CrossTabGroupIndex
{
public:
    /// Values of up to this many bytes are held in their slot.
    static constexpr std::size_t inlineBytes = 16;

    struct Slot
    {
        /// Null in an empty slot.
        DSCrossTabGroupSubtotaller* group = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t size = 0;
        /// The value itself, the rest zero, or, for a longer one, where it lies.
        alignas(std::uint64_t) char bytes[inlineBytes] = {};

        std::string_view value() const;
    };

    explicit CrossTabGroupIndex(std::pmr::memory_resource& memory) : m_memory(memory) {}
    CrossTabGroupIndex(const CrossTabGroupIndex&) = delete;
    CrossTabGroupIndex& operator=(const CrossTabGroupIndex&) = delete;

    /// The slot of the value, or null; good until the next insert.
    const Slot* find(std::string_view value) const;
    /// Adds a value that the index does not hold; its slot is good until the next insert.
    const Slot& insert(std::string_view value, DSCrossTabGroupSubtotaller& group);
    std::size_t size() const { return m_count; }

    /// The bytes of the value from `offset` on, as many as a word holds, the rest zero.
    static std::uint64_t wordAt(std::string_view value, std::size_t offset);

private:
    /// A value as it is looked for: a short one as the two words of its slot.
    struct Key
    {
        std::string_view value;
        std::uint64_t words[2] = {};
        std::uint32_t hash = 0;
    };

    static Key keyOf(std::string_view value);
    static bool holds(const Slot& slot, const Key& key);
    static Slot* probe(std::span<Slot> slots, const Key& key);
    void grow();

    std::pmr::memory_resource& m_memory;
    std::span<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace zentyr
