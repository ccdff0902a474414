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
// Each record also has a code: one number that orders the records as their keys do wherever it can, so that most
// comparisons are of two numbers. The codes are fixed once, from the distinct values of each key among the first
// run's rows (fixCodes): a key's value that is one of those values has its place among them, doubled; one between two
// of them the odd number between their codes; a null 0. The keys' codes lie side by side in the record's code, the
// first key's in the highest bits, each turned round where its key is descending; beyond a key whose code is odd the
// bits are zero, and the lowest bit marks a record whose code does not decide alone (an odd code, or keys beyond the
// room for codes), where two equal codes leave the order to the keys themselves. A record whose code decides alone
// holds no keys.
//
// A record is bytes, the same in memory and in a temporary file: its keys' size, its keys (each a flag, and for a
// value its length and its bytes) and its cells.
#pragma once

#include "companions/queryengine/drivers/TextSortKeys.h"
#include "companions/queryengine/sql/Plan.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr::qe {

class SortRecordForm
{
public:
    /// A record starts on a place of this alignment, and its size is a multiple of it.
    static constexpr std::size_t recordAlignment = 8;
    /// The lowest bit of a code: set where the code does not decide the order alone.
    static constexpr std::uint64_t undecided = 1;

    /// The values that the codes are made of hold at most `codeBytes`.
    SortRecordForm(Ordering ordering, std::size_t codeBytes);

    /// Starts reading the memory where the keys of the row `rows` rows on in `source` will be looked up, where the
    /// source can tell them.
    void readAhead(const Cursor& source, std::size_t rows) const;
    /// The bytes that the row's record takes; it must be written next, by write, at a place of the alignment.
    std::size_t measure(std::span<const QECell> row);
    /// Writes the record measured last into `record`, and gives its code; 0 until the codes are fixed.
    std::uint64_t write(std::span<const QECell> row, std::byte* record) const;

    // A record in two parts, for a source that writes the row's cells in the record itself: the keys, made from the
    // row's cells of the keys alone, and then each of `columns`' cells in turn, in the form of the record's cells.

    /// The bytes of the keys of the row's record, which a source's cells then follow.
    std::size_t measureKeys(std::span<const QECell> row);
    /// Writes the keys measured last at the start of `record`, and gives where its cells begin.
    std::byte* writeKeys(std::byte* record) const;
    /// The code of the record whose keys were measured last; 0 until the codes are fixed.
    std::uint64_t code() const { return m_code; }
    /// A record's size, from the bytes of its keys and its cells.
    static std::size_t recordSize(std::size_t bytes)
    {
        return (bytes + recordAlignment - 1) / recordAlignment * recordAlignment;
    }
    /// Where the UTF-16 of a text cell begins in its record, from the offset after its length: on an even place, so
    /// that its characters are aligned.
    static std::size_t textStart(std::size_t afterLength) { return afterLength + afterLength % sizeof(wchar_t); }
    /// The cells of the record, in the order of the source's cells.
    std::span<const std::size_t> columns() const { return m_ordering.columns; }
    /// The source's cell of each key.
    std::size_t keyColumn(std::size_t key) const { return m_ordering.keys[key].column; }

    /// Less than, equal to or more than zero, by the records' keys and their directions.
    int compare(std::uint64_t leftCode, const std::byte* left, std::uint64_t rightCode, const std::byte* right) const
    {
        if (leftCode != rightCode)
            return leftCode < rightCode ? -1 : 1;
        return (leftCode & undecided) ? compareKeys(left, right) : 0;
    }

    std::size_t keyCount() const { return m_ordering.keys.size(); }
    bool isDescending(std::size_t key) const { return m_ordering.keys[key].descending; }
    /// The comparable bytes of one of the record's keys; nothing for a null. Only a record written before the codes
    /// were fixed, or whose code does not decide alone, holds them.
    std::optional<std::span<const std::byte>> keyOf(const std::byte* record, std::size_t key) const;
    /// The order of two keys' bytes, upwards: byte by byte, and then the shorter first.
    static int compareKeyBytes(std::span<const std::byte> left, std::span<const std::byte> right);

    bool codesFixed() const { return m_codesFixed; }
    /// The lowest bit of the keys' codes in a record's: those below it are zero, but for the undecided bit, which
    /// follows from those above.
    int lowestCodeBit() const { return m_freeBits + 1; }
    /// Fixes the codes of the next key, from its distinct values in their order upwards: the code of each, upwards
    /// and alone. Called for each key in turn, and then by none.
    std::vector<std::uint32_t> fixCodes(std::span<const std::span<const std::byte>> values);
    /// A record's code from its keys' codes of fixCodes, a null's 0; `codes` has one for each key.
    std::uint64_t codeOf(std::span<const std::uint32_t> codes) const;

    /// The cells of the record; texts and bytes point into it.
    void read(const std::byte* record, std::span<QECell> row) const;

    std::size_t columnCount() const { return m_ordering.columns.size(); }

private:
    /// A key's comparable bytes: in `fixed` for numbers, days and Booleans, else where `bytes` points.
    struct Made
    {
        bool isNull = true;
        std::span<const std::byte> bytes = {};
        /// A text's key, which `bytes` holds only once the record needs it.
        const WideSortKeys::Known* text = nullptr;
        std::byte fixed[16] = {};
        /// Its code, upwards and alone, once the codes are fixed.
        std::uint32_t code = 0;
    };

    /// The values of a key that its codes are made of, and where its code lies in a record's.
    struct KeyCodes
    {
        std::vector<std::string> values;
        int shift = 0;
    };

    void makeKey(std::size_t index, const QECell& cell);
    std::uint32_t codeOfValue(std::size_t key, std::span<const std::byte> bytes) const;
    int compareKeys(const std::byte* left, const std::byte* right) const;

    Ordering m_ordering;
    /// The family of each key, which decides how its values are made comparable.
    std::vector<Family> m_families;
    std::size_t m_codeBytes;
    /// The sort keys of each key's texts, which stay alive through one row's keys.
    std::vector<WideSortKeys> m_texts;
    std::vector<Made> m_made;
    std::vector<std::uint32_t> m_keyCodes;
    std::vector<KeyCodes> m_codes;
    bool m_codesFixed = false;
    /// The room left in a record's code; where it was not enough for a key, no code decides alone.
    int m_freeBits = std::numeric_limits<std::uint64_t>::digits - 1;
    bool m_everyKeyCoded = true;
    std::uint64_t m_code = 0;
};

} // namespace zentyr::qe
