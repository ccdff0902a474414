// The record sort keys of a store of saved records, and the comparison of two stored records by them.
//
// When records must be sorted and do not arrive in order, each batch of saved records is kept as a sorted run, and the
// data view merges the runs. A key says where a value lies in a stored record; the comparison reads it there. Each
// stored record ends with a 4-byte trailer: its ordinal among the kept records in bits 0-30, and in bit 31 the mark
// that its sort keys equal those of the record before it in the batch.
#pragma once

#include "fields/values/TypedValue.h"
#include "records/state/SRSortKeys.h"
#include "support/Status.h"
#include "support/strings/SortKeyCache.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class CSRecordStream;
class RDFieldManager;

/// Record 38: one key. Its version says whether the offset needs 32 bits.
Status writeSortKeyRecord(CSRecordStream& stream, const SRSortKey& key, RDFieldManager& fields);
/// Reads record 38. A text's length stored in characters by older files is doubled.
Status readSortKeyRecord(CSRecordStream& stream, const RDFieldManager& fields, SRSortKey& key);

/// Whether two keys sort alike: a formula key is the same wherever its value lies.
bool sortKeysEqual(const SRSortKey& a, const SRSortKey& b);

/// The keys of a store of saved records, with the way the report orders texts.
class SRSortKeyList
{
public:
    const std::vector<SRSortKey>& keys() const { return m_keys.keys(); }
    const SRSortKeys& sortKeys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }

    const StringComparison& strings() const { return m_strings; }
    /// `localeFlags`, when given, says that the order of texts is the locale's under those flags of CompareStringW
    /// (as compareStringsEx orders them), so that texts may be compared by their sort keys.
    void setStrings(const StringComparison& strings, std::optional<DWORD> localeFlags = std::nullopt)
    {
        m_strings = strings;
        m_localeFlags = localeFlags;
    }
    std::optional<DWORD> localeFlags() const { return m_localeFlags; }

    void assign(const SRSortKeys& keys) { m_keys = keys; }
    bool isEqual(const SRSortKeyList& other) const;
    /// Appends the key unless an equal one is there.
    void addUnique(const SRSortKey& key);
    void clear() { m_keys.clear(); }

private:
    StringComparison m_strings;
    std::optional<DWORD> m_localeFlags;
    SRSortKeys m_keys;
};

/// Reads the text that a slot refers to, for a key whose value was too long for its record.
class LongKeyReader
{
public:
    virtual Status readLongValue(bool inFormulaRecord, std::uint32_t batch, std::span<const std::byte> slot,
                                 std::vector<std::byte>& value) = 0;

protected:
    ~LongKeyReader() = default;
};

/// The two stored records of one side of a comparison; a missing one is empty.
struct StoredRecordPair
{
    std::span<const std::byte> database;
    std::span<const std::byte> formula;
    std::uint32_t batch = 0;
};

/// The sort keys of the texts of one record, held by an order check that compares each record that arrives with the
/// one that arrived before it, so that the texts of each record are looked up once and not twice.
struct HeldTextKeys
{
    struct Entry
    {
        SortKeyCache::HeldKey key;
        /// The comparison whose first record has the text of this key.
        std::uint32_t comparison = 0;
    };
    /// By sort key.
    std::vector<Entry> entries;
    /// The number of the last comparison made with them.
    std::uint32_t comparison = 0;
    /// Set by the caller before each comparison: its second record is the first record of the comparison before.
    bool secondIsHeld = false;

    // Where the caller's held record lies: its bytes, batch and place.
    const void* record = nullptr;
    std::uint32_t batch = 0;
    std::size_t place = 0;
};

/// The outcome of comparing two records.
struct RecordComparison
{
    int order = 0;
    /// Every key compared equal, and the ordinals decided.
    bool allKeysEqual = false;
    /// The key at which the records first differed, or the last one compared.
    std::size_t keyReached = 0;
};

/// Orders two records by the keys from `startKey` on, then by their ordinals, so that different records are never
/// equal. Without either pair of records the result is 0.
Status compareStoredRecords(const SRSortKeyList& keys, const StoredRecordPair& a, const StoredRecordPair& b,
                            std::size_t startKey, LongKeyReader* longValues, RecordComparison& result);

// The trailer of a stored record.
constexpr std::uint32_t equalKeysMark = 0x8000'0000;
std::uint32_t readRecordTrailer(std::span<const std::byte> record);
void writeRecordTrailer(std::span<std::byte> record, std::uint32_t trailer);

} // namespace zentyr
