// SortRecordForm makes the records of the engine's own sort from a cursor's rows, and reads them back. A record holds
// the comparable form of each sort key, made once a row, and the row's cells as they came: texts as UTF-16, numbers,
// days and seconds as numbers, so that nothing is converted on the way through.
//
// The keys compare as the scratch database's ORDER BY compares what the report's functions give for them
// (SqliteFunctions.h), so that the order is the same on both roads:
// - a null first, and last where the key is descending;
// - a text without its trailing blanks, by its sort key in the user's locale under the query's case rule (the same
//   sortKeyOf), byte by byte and then the shorter first;
// - a number by its value, integers and reals exactly; a real that is not a number counts as a null, as SQLite holds
//   it;
// - a Boolean as 0 or 1; a date by its day, a time by its second, a date-time by both (the milliseconds left out);
// - bytes byte by byte, the shorter first.
// A value of a kind that its column cannot compare fails as the scratch database's functions fail.
//
// A record is bytes, the same in memory and in a temporary file: its keys' size, its keys (each a flag, and for a
// value its length and its bytes) and its cells. Each record also has a prefix: the first key's first bytes as one
// number, which decides most comparisons alone.
#pragma once

#include "companions/queryengine/drivers/TextSortKeys.h"
#include "companions/queryengine/sql/Plan.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zentyr::qe {

class SortRecordForm
{
public:
    /// A record starts on a place of this alignment, and its size is a multiple of it.
    static constexpr std::size_t recordAlignment = 8;

    explicit SortRecordForm(Ordering ordering);

    /// The bytes that the row's record takes; it must be written next, by write, at a place of the alignment.
    std::size_t measure(std::span<const QECell> row);
    /// Writes the record measured last into `record`, and gives its prefix.
    std::uint64_t write(std::span<const QECell> row, std::byte* record) const;

    /// Less than, equal to or more than zero, by the records' keys and their directions.
    int compare(std::uint64_t leftPrefix, const std::byte* left, std::uint64_t rightPrefix,
                const std::byte* right) const
    {
        if (leftPrefix != rightPrefix)
            return leftPrefix < rightPrefix ? -1 : 1;
        return compareKeys(left, right);
    }

    std::size_t keyCount() const { return m_ordering.keys.size(); }
    bool isDescending(std::size_t key) const { return m_ordering.keys[key].descending; }
    /// The comparable bytes of one of the record's keys; nothing for a null.
    std::optional<std::span<const std::byte>> keyOf(const std::byte* record, std::size_t key) const;
    /// The order of two keys' bytes, upwards: byte by byte, and then the shorter first.
    static int compareKeyBytes(std::span<const std::byte> left, std::span<const std::byte> right);

    /// The cells of the record; texts and bytes point into it.
    void read(const std::byte* record, std::span<QECell> row) const;

    std::size_t columnCount() const { return m_ordering.columns.size(); }

private:
    /// A key's comparable bytes: in `fixed` for numbers, days and Booleans, else where `bytes` points.
    struct Made
    {
        bool isNull = true;
        std::span<const std::byte> bytes = {};
        std::byte fixed[16] = {};
    };

    void makeKey(const Ordering::Key& key, const QECell& cell, Made& made);
    int compareKeys(const std::byte* left, const std::byte* right) const;

    Ordering m_ordering;
    WideSortKeys m_texts;
    std::vector<Made> m_made;
    /// The sort keys of the row's texts, which the cache may forget before the record is written.
    std::vector<std::string> m_textKeys;
};

} // namespace zentyr::qe
