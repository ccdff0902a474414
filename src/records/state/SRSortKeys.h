// The order in which a data source's saved records are sorted: one key a group or record sort field, each saying
// where the value lies in the saved record and how it is compared. The report state builds it at the end of each
// analysis; the saved records sort their batches by it and the data view merges them.
//
// A large sort must not ask the locale for every pair of texts: StringRanks gives each distinct text of a batch its
// place once, and the sort then compares numbers.
#pragma once

#include "fields/FieldKind.h"
#include "fields/ValueType.h"
#include "fields/values/TypedValue.h"
#include "model/groups/SortDirection.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentyr {

class RDFieldDefinition;

/// Where the record kind of a key says its value lies.

struct SRSortKey
{
    /// A key's condition for date-times of record sort fields: compare the whole value, not the day alone.
    static constexpr std::int32_t wholeDateTime = 8;

    ValueType valueType = ValueType::string;
    /// The field's kind index; a formula's (and an original-order key's) value lies in the formula record.
    std::int32_t recordKind = 0;
    std::uint16_t length = 0;
    std::uint32_t byteOffset = 0;
    /// The value's null bit in its record.
    std::uint16_t slotIndex = 0;
    SortDirection direction = SortDirection::ascending;
    /// The group's condition (fields/values/TypedValue.h's ValueOrder), or the flags of a record sort.
    std::int32_t condition = 0;
    /// None for an original-order key.
    RDFieldDefinition* field = nullptr;
    /// The extra first key of a specified-order group whose other values keep their own groups.
    bool marked = false;

    bool isInFormulaRecord() const { return recordKind == static_cast<std::int32_t>(FieldKind::formula); }
    bool operator==(const SRSortKey&) const = default;
};

class SRSortKeys
{
public:
    const std::vector<SRSortKey>& keys() const { return m_keys; }
    std::size_t size() const { return m_keys.size(); }
    bool empty() const { return m_keys.empty(); }
    const SRSortKey& operator[](std::size_t index) const { return m_keys[index]; }
    void add(const SRSortKey& key) { m_keys.push_back(key); }
    void clear() { m_keys.clear(); }
    /// Whether a key lies in the formula record.
    bool usesFormulaRecord() const;
    bool hasStringKey() const;

    /// The record layout's two numbers, kept with the keys.
    std::uint16_t firstSortNumber = 0;
    std::uint16_t secondSortNumber = 0;

    bool operator==(const SRSortKeys&) const = default;

private:
    std::vector<SRSortKey> m_keys;
};

/// The places of texts in the report's order, found once for a whole batch, so that sorting compares numbers. Texts
/// that the report's order holds equal (as it may when it ignores case) share their place.
class StringRanks
{
public:
    explicit StringRanks(StringComparison comparison = {}) : m_comparison(comparison) {}

    /// Gathers a text. It must be followed by its terminator, as texts in records are, and stay valid until `rank`
    /// is last called.
    void add(std::wstring_view text);
    /// Sorts the distinct texts: the only place where the report's comparison is asked, O(d log d) times for d
    /// distinct texts.
    void finish();
    /// The text's place; equal places for texts that compare equal. The text must have been added.
    std::uint32_t rank(std::wstring_view text) const;
    std::size_t distinctCount() const { return m_ranks.size(); }

private:
    StringComparison m_comparison;
    std::unordered_map<std::wstring_view, std::uint32_t> m_ranks;
};

} // namespace zentyr
