// The different values of a field in order, each with the number of times that it occurred.
//
// Texts that the report's comparison calls equal are one value, spelt as the first of them was. Adding a value that is
// there already allocates nothing.
#pragma once

#include "fields/values/TypedValue.h"

#include <cstdint>
#include <map>

namespace zentyr {

class DSCountedValueList
{
public:
    /// `type` is one for which `canHold` is true.
    DSCountedValueList(ValueType type, const ValueOrder& order) : m_counts(Less{type, order}) {}

    /// Numbers are all kept as `number`. Memos, BLOBs and pictures cannot be kept.
    static bool canHold(ValueType type) { return type == ValueType::string || fixedValueSize(type) != 0; }

    void add(const void* bytes, std::uint64_t count = 1);
    void addAll(const DSCountedValueList& other);
    void clear();
    /// Drops the values after the one of this rank.
    void trimAfterRank(std::uint64_t rank);

    bool empty() const { return m_counts.empty(); }
    /// The number of different values.
    std::size_t size() const { return m_counts.size(); }
    /// The sum of the counts.
    std::uint64_t total() const { return m_total; }
    bool contains(const void* bytes) const { return m_counts.contains(bytes); }
    /// Whether the value would come after all that are there.
    bool isAfterLast(const void* bytes) const;

    // Ranks count from 1. Both give null for one that the list does not reach.

    /// Repeats have ranks of their own.
    const void* valueAtRank(std::uint64_t rank) const;
    /// The most frequent first, and equally frequent values in the list's order.
    const void* valueAtFrequencyRank(std::size_t rank) const;

private:
    struct Less
    {
        using is_transparent = void;

        bool operator()(const void* a, const void* b) const;
        bool operator()(const ValueBytes& a, const void* b) const { return (*this)(a.get(), b); }
        bool operator()(const void* a, const ValueBytes& b) const { return (*this)(a, b.get()); }
        bool operator()(const ValueBytes& a, const ValueBytes& b) const { return (*this)(a.get(), b.get()); }

        ValueType type;
        ValueOrder order;
    };

    std::map<ValueBytes, std::uint64_t, Less> m_counts;
    std::uint64_t m_total = 0;
};

} // namespace zentyr
