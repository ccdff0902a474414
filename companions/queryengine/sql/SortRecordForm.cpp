/*
 * Turns rows into flat records whose keys compare as plain bytes, and reads the cells back. For
 * each row measure must come first: it leaves the keys and the code in members that write then
 * copies out, so no other row may be measured between the two. A record holds the length of its
 * key part, the keys unless its code settles the order, then the cells. Once fixCodes has run for
 * each key in turn, a 64-bit code stands in for the keys where it can, and compareKeys settles
 * equal codes that are marked undecided.
 */
#include "companions/queryengine/sql/SortRecordForm.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Moments.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zentyr::qe {
namespace {

// Null is declared first because compareKeys orders the flags themselves, which puts a null before
// a value in an ascending key.
enum class KeyFlag : std::uint8_t { null, value };

[[noreturn]] void throwNotComparable()
{
    throw EngineError{QEResult::rowsetFailed,
                      L"A field that is compared or summarised holds a value that is not of its type."};
}

template <class T>
void put(std::byte*& at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <class T>
T take(const std::byte*& at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

/// Big-endian, so that the bytes compare as the numbers do.
void putOrdered(std::byte* at, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t index = 0; index < bytes; ++index)
        at[index] = static_cast<std::byte>(value >> (8 * (bytes - 1 - index)));
}

// Maps a double to an unsigned number in the same order. A positive gets the sign bit, which lifts
// it above the negatives; a negative has all its bits inverted, since a larger magnitude must come
// lower. So -2.0 starts with 0x3FFF, -1.0 with 0x400F and 1.0 with 0xBFF0.
std::uint64_t orderedBitsOf(double value)
{
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    // Negative zero equals zero.
    const auto bits = std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
    return (bits & sign) ? ~bits : bits | sign;
}

std::uint64_t orderedBitsOf(std::int64_t value)
{
    return static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63);
}

/// A number as the nearest double and what the integer lies beyond it, which orders integers and reals exactly.
bool makeNumber(const QECell& cell, std::byte* fixed)
{
    double nearest = 0;
    std::int64_t beyond = 0;
    switch (cell.kind) {
    case QECellKind::real:
        // Returning false makes makeKey count the value as null, which gives it a definite place
        // in the order.
        if (std::isnan(cell.real))
            return false;
        nearest = cell.real;
        break;
    case QECellKind::boolean:
    case QECellKind::integer: {
        constexpr double twoToThe63 = 9223372036854775808.0;
        nearest = static_cast<double>(cell.integer);
        // 2^53 + 1 rounds to the double 2^53 and leaves 1 beyond, so it sorts just above the real
        // 2^53, whose rest is 0. Near the top the nearest double is 2^63, which no int64 holds, so
        // it is subtracted in two steps instead of being cast back: the largest integer leaves -1.
        beyond = nearest >= twoToThe63 ? cell.integer - std::numeric_limits<std::int64_t>::max() - 1
                                       : cell.integer - static_cast<std::int64_t>(nearest);
        break;
    }
    default: throwNotComparable();
    }
    putOrdered(fixed, orderedBitsOf(nearest), sizeof(std::uint64_t));
    putOrdered(fixed + sizeof(std::uint64_t), orderedBitsOf(beyond), sizeof(std::uint64_t));
    return true;
}

/// Its day and second as the report's functions take a moment: a number as SQLite's numeric forms, a time on the
/// day that a time alone falls on.
std::optional<QECell> momentOf(const QECell& cell)
{
    switch (cell.kind) {
    case QECellKind::date: return QECell{.kind = QECellKind::dateTime, .day = cell.day};
    case QECellKind::time:
        return QECell{.kind = QECellKind::dateTime, .day = qeAutomationEpochDay, .second = cell.second};
    case QECellKind::dateTime: return cell;
    case QECellKind::real:
        if (std::isnan(cell.real))
            return std::nullopt;
        return momentOfNumber(cell.real);
    case QECellKind::boolean:
    case QECellKind::integer: return momentOfNumber(static_cast<double>(cell.integer));
    default: throwNotComparable();
    }
}

// Writes only what the key's type compares: four bytes for a date or a time, otherwise eight with
// the day first. Milliseconds are left out, so moments within one second are equal. A NaN throws
// here, unlike in a number key.
std::size_t makeMoment(const QECell& cell, QEValueType type, std::byte* fixed)
{
    const std::optional<QECell> moment = momentOf(cell);
    if (!moment)
        throwNotComparable();
    // Days and seconds are signed; flipping the sign bit puts day -1 (0x7FFFFFFF) before day 0
    // (0x80000000).
    const auto ordered = [](std::int32_t number) { return static_cast<std::uint32_t>(number) ^ 0x80000000u; };
    constexpr std::size_t half = sizeof(std::uint32_t);
    switch (type) {
    case QEValueType::date: putOrdered(fixed, ordered(moment->day), half); return half;
    case QEValueType::time: putOrdered(fixed, ordered(moment->second), half); return half;
    default:
        putOrdered(fixed, ordered(moment->day), half);
        putOrdered(fixed + half, ordered(moment->second), half);
        return 2 * half;
    }
}

bool makeBoolean(const QECell& cell, std::byte* fixed)
{
    switch (cell.kind) {
    case QECellKind::boolean:
    case QECellKind::integer: fixed[0] = std::byte{cell.integer != 0}; return true;
    case QECellKind::real:
        if (std::isnan(cell.real))
            return false;
        fixed[0] = std::byte{cell.real != 0};
        return true;
    default: throwNotComparable();
    }
}

/// Without the characters at its end that a report counts as blanks: in ASCII the six of C, beyond it the platform's.
std::wstring_view trimmed(std::wstring_view text)
{
    constexpr std::wstring_view asciiBlanks = L" \t\n\v\f\r";
    while (!text.empty()) {
        const wchar_t last = text.back();
        if (last < 0x80 ? asciiBlanks.find(last) == asciiBlanks.npos : !isSpace(last))
            break;
        text.remove_suffix(1);
    }
    return text;
}

/// Byte by byte, as memcmp, but eight bytes a step: the keys of one column mostly share a long start (the sort keys of
/// "Region 000017" and "Region 000042" differ only in their last characters), and a call of memcmp for each
/// comparison would cost more than the comparing.
int compareBytes(const std::byte* left, const std::byte* right, std::size_t size)
{
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        std::uint64_t leftWord = 0;
        std::uint64_t rightWord = 0;
        std::memcpy(&leftWord, left + at, sizeof leftWord);
        std::memcpy(&rightWord, right + at, sizeof rightWord);
        // A little-endian load makes the first byte the lowest, so unequal words are swapped to
        // let the first differing byte decide, as in memcmp.
        if (leftWord != rightWord)
            return __builtin_bswap64(leftWord) < __builtin_bswap64(rightWord) ? -1 : 1;
    }
    // With 13 bytes the loop covers bytes 0 to 7 and this word 5 to 12, never reading past the
    // end. Keys shorter than eight bytes have no word to reach back into and go byte by byte
    // below.
    if (at < size && size >= sizeof(std::uint64_t)) {
        // The last bytes as one word that takes in some of the word before, which was equal.
        std::uint64_t leftWord = 0;
        std::uint64_t rightWord = 0;
        std::memcpy(&leftWord, left + size - sizeof leftWord, sizeof leftWord);
        std::memcpy(&rightWord, right + size - sizeof rightWord, sizeof rightWord);
        if (leftWord != rightWord)
            return __builtin_bswap64(leftWord) < __builtin_bswap64(rightWord) ? -1 : 1;
        return 0;
    }
    for (; at < size; ++at) {
        if (left[at] != right[at])
            return left[at] < right[at] ? -1 : 1;
    }
    return 0;
}

// Must count exactly the bytes that writeCell puts down, as measure sums the record's size from
// it. The leading 1 is the kind. The offset from the record's start matters for a text, because
// the gap before its characters depends on it.
std::size_t cellBytes(const QECell& cell, std::size_t offset)
{
    switch (cell.kind) {
    case QECellKind::null: return 1;
    case QECellKind::boolean:
    case QECellKind::integer: return 1 + sizeof(std::int64_t);
    case QECellKind::real: return 1 + sizeof(double);
    case QECellKind::date: return 1 + sizeof(std::int32_t);
    case QECellKind::time: return 1 + 2 * sizeof(std::int32_t);
    case QECellKind::dateTime: return 1 + 3 * sizeof(std::int32_t);
    case QECellKind::text:
        return SortRecordForm::textStart(offset + 1 + sizeof(std::uint32_t)) - offset +
               cell.text.size() * sizeof(wchar_t);
    default: return 1 + sizeof(std::uint32_t) + cell.bytes.size();
    }
}

void writeCell(const QECell& cell, const std::byte* record, std::byte*& at)
{
    put(at, cell.kind);
    switch (cell.kind) {
    case QECellKind::null: return;
    case QECellKind::boolean:
    case QECellKind::integer: return put(at, cell.integer);
    case QECellKind::real: return put(at, cell.real);
    case QECellKind::date: return put(at, cell.day);
    case QECellKind::time: put(at, cell.second); return put(at, cell.millisecond);
    case QECellKind::dateTime:
        put(at, cell.day);
        put(at, cell.second);
        return put(at, cell.millisecond);
    case QECellKind::text:
        put(at, static_cast<std::uint32_t>(cell.text.size()));
        // The characters start where textStart puts them, counted from the record's start;
        // cellBytes and readCell use the same rule. The bytes skipped here are left unwritten.
        at = const_cast<std::byte*>(record) + SortRecordForm::textStart(at - record);
        std::memcpy(at, cell.text.data(), cell.text.size() * sizeof(wchar_t));
        at += cell.text.size() * sizeof(wchar_t);
        return;
    default:
        put(at, static_cast<std::uint32_t>(cell.bytes.size()));
        std::memcpy(at, cell.bytes.data(), cell.bytes.size());
        at += cell.bytes.size();
        return;
    }
}

// Texts and bytes are not copied out: the cell's view points into the record, which must stay in
// place while the cell is used.
void readCell(const std::byte* record, const std::byte*& at, QECell& cell)
{
    cell = QECell{.kind = take<QECellKind>(at)};
    switch (cell.kind) {
    case QECellKind::null: return;
    case QECellKind::boolean:
    case QECellKind::integer: cell.integer = take<std::int64_t>(at); return;
    case QECellKind::real: cell.real = take<double>(at); return;
    case QECellKind::date: cell.day = take<std::int32_t>(at); return;
    case QECellKind::time:
        cell.second = take<std::int32_t>(at);
        cell.millisecond = take<std::int32_t>(at);
        return;
    case QECellKind::dateTime:
        cell.day = take<std::int32_t>(at);
        cell.second = take<std::int32_t>(at);
        cell.millisecond = take<std::int32_t>(at);
        return;
    case QECellKind::text: {
        const auto length = take<std::uint32_t>(at);
        at = record + SortRecordForm::textStart(at - record);
        cell.text = {reinterpret_cast<const wchar_t*>(at), length};
        at += length * sizeof(wchar_t);
        return;
    }
    default: {
        const auto length = take<std::uint32_t>(at);
        cell.bytes = {at, length};
        at += length;
        return;
    }
    }
}

} // namespace

// With no keys there is nothing to fix, so the codes count as fixed from the start without a call
// of fixCodes.
SortRecordForm::SortRecordForm(Ordering ordering, std::size_t codeBytes)
    : m_ordering(std::move(ordering)),
      m_codeBytes(codeBytes),
      m_made(m_ordering.keys.size()),
      m_keyCodes(m_ordering.keys.size()),
      m_codesFixed(m_ordering.keys.empty())
{
    // The memory of the texts' keys is shared among the keys that are texts.
    const auto texts = static_cast<std::size_t>(std::ranges::count_if(
        m_ordering.keys, [](const Ordering::Key& key) { return familyOf(key.type) == Family::text; }));
    for (const Ordering::Key& key : m_ordering.keys)
        m_families.push_back(familyOf(key.type));
    // Each key gets an entry, text or not, so that one index serves m_texts, m_made and the keys
    // alike. Two text keys get half of the default limit each; the max avoids dividing by zero
    // when there are none.
    for (std::size_t index = 0; index < m_ordering.keys.size(); ++index)
        m_texts.emplace_back(m_ordering.ignoresCase ? NORM_IGNORECASE : 0,
                             WideSortKeys::defaultByteLimit / std::max<std::size_t>(texts, 1));
}

// Fills the key's slot in m_made: null, or a view of comparable bytes, and a code once the codes
// are fixed. The view may point into the slot, the row's cell or the keys held by m_texts, so the
// row must stay alive until write. A null keeps code 0, below those of values, which start at 1.
void SortRecordForm::makeKey(std::size_t index, const QECell& cell)
{
    const Ordering::Key& key = m_ordering.keys[index];
    Made& made = m_made[index];
    made.isNull = cell.isNull();
    made.code = 0;
    made.text = nullptr;
    if (made.isNull)
        return;
    const auto fixed = [&](std::size_t size) { made.bytes = std::span<const std::byte>(made.fixed, size); };
    switch (m_families[index]) {
    case Family::number:
        made.isNull = !makeNumber(cell, made.fixed);
        fixed(sizeof made.fixed);
        break;
    case Family::boolean:
        made.isNull = !makeBoolean(cell, made.fixed);
        fixed(1);
        break;
    case Family::moment: fixed(makeMoment(cell, key.type, made.fixed)); break;
    case Family::bytes:
        if (cell.kind != QECellKind::bytes)
            throwNotComparable();
        made.bytes = cell.bytes;
        break;
    case Family::text: {
        if (cell.kind != QECellKind::text)
            throwNotComparable();
        std::wstring wide;
        // Trimming first gives "AB" and "AB  " the same key, while writeCell still stores the text
        // with its blanks.
        const WideSortKeys::Found found = m_texts[index].find(trimmed(cell.text), wide);
        if (!found.known)
            throw EngineError{QEResult::rowsetFailed, L"A text cannot be put in order."};
        made.text = found.known;
        // A text met again has its code without a search, and its key is read only where the record holds its keys
        // (measure).
        if (m_codesFixed && found.mark->isSet) {
            made.code = found.mark->value;
            return;
        }
        made.bytes = std::as_bytes(std::span(made.text->key));
        if (m_codesFixed) {
            found.mark->value = codeOfValue(index, made.bytes);
            found.mark->isSet = true;
            made.code = found.mark->value;
        }
        return;
    }
    }
    if (m_codesFixed && !made.isNull)
        made.code = codeOfValue(index, made.bytes);
}

void SortRecordForm::readAhead(const Cursor& source, std::size_t rows) const
{
    for (std::size_t index = 0; index < m_families.size(); ++index) {
        if (m_families[index] != Family::text || !m_texts[index].readsAhead())
            continue;
        // The text is trimmed just as makeKey trims it, or the one prepared would not be the one
        // looked up later.
        if (const std::optional<std::wstring_view> text = source.textAhead(m_ordering.keys[index].column, rows))
            m_texts[index].readAhead(trimmed(*text));
    }
}

std::size_t SortRecordForm::measureKeys(std::span<const QECell> row)
{
    // The texts' keys of the row before are no longer held.
    for (WideSortKeys& texts : m_texts)
        texts.forgetIfFull();
    const std::size_t keys = m_made.size();
    for (std::size_t index = 0; index < keys; ++index) {
        makeKey(index, row[m_ordering.keys[index].column]);
        m_keyCodes[index] = m_made[index].code;
    }
    std::size_t size = sizeof(std::uint32_t);
    m_code = m_codesFixed ? codeOf(m_keyCodes) : 0;
    // A record that its code orders alone needs no keys.
    if (!m_codesFixed || (m_code & undecided)) {
        for (Made& made : m_made) {
            // makeKey may have taken the code from the mark and returned without setting the
            // bytes, which would still be those of an earlier row.
            if (made.text)
                made.bytes = std::as_bytes(std::span(made.text->key));
            size += 1 + (made.isNull ? 0 : sizeof(std::uint32_t) + made.bytes.size());
        }
    }
    return size;
}

std::size_t SortRecordForm::measure(std::span<const QECell> row)
{
    std::size_t size = measureKeys(row);
    for (const std::size_t column : m_ordering.columns)
        size += cellBytes(row[column], size);
    return recordSize(size);
}

std::byte* SortRecordForm::writeKeys(std::byte* record) const
{
    std::byte* at = record + sizeof(std::uint32_t);
    if (!m_codesFixed || (m_code & undecided)) {
        for (const Made& made : m_made) {
            put(at, made.isNull ? KeyFlag::null : KeyFlag::value);
            if (made.isNull)
                continue;
            put(at, static_cast<std::uint32_t>(made.bytes.size()));
            std::memcpy(at, made.bytes.data(), made.bytes.size());
            at += made.bytes.size();
        }
    }
    // The length counts its own four bytes, so read finds the first cell at record + keysSize; a
    // record without keys holds 4 here.
    const auto keysSize = static_cast<std::uint32_t>(at - record);
    std::memcpy(record, &keysSize, sizeof keysSize);
    return at;
}

// Needs the same row that was last measured and a buffer of the size that measure returned. The
// code is returned, not stored in the record, and is 0 while the codes are not fixed.
std::uint64_t SortRecordForm::write(std::span<const QECell> row, std::byte* record) const
{
    std::byte* at = writeKeys(record);
    for (const std::size_t column : m_ordering.columns)
        writeCell(row[column], record, at);
    return m_code;
}

// Fixes the codes of the next key: call it once for each key, in their order, with its distinct
// values ascending, as codeOfValue does a binary search on them. Kept values get even codes, the
// gaps between them odd ones, and 0 is left for null. Five values all kept give 2, 4, 6, 8, 10;
// with only places 0 and 2 kept they give 2, 3, 4, 5, 5.
std::vector<std::uint32_t> SortRecordForm::fixCodes(std::span<const std::span<const std::byte>> values)
{
    KeyCodes& key = m_codes.emplace_back();
    std::vector<std::uint32_t> codes(values.size());
    if (!m_everyKeyCoded || m_freeBits == 0) {
        // No room: this key and those after it are left to the records' own comparison.
        m_everyKeyCoded = false;
        std::ranges::fill(codes, 1);
    } else {
        // Codes run from 0 to twice the values and one, which must fit in the room left; and the values kept must
        // fit in the memory left for them. Where either is too small for all of them, every so many are kept.
        const std::uint64_t mostByRoom = (std::uint64_t{1} << (m_freeBits - 1)) - 1;
        std::size_t bytes = 0;
        for (const std::span<const std::byte> value : values)
            bytes += value.size() + sizeof(std::string);
        auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(values.size(), mostByRoom));
        // Keeps the share that the memory allows, judged by the average size: values that need
        // four times m_codeBytes keep about a quarter. The product is taken in doubles because it
        // could overflow an integer.
        if (bytes > m_codeBytes)
            kept = std::min<std::size_t>(
                kept, static_cast<std::size_t>(static_cast<double>(values.size()) * static_cast<double>(m_codeBytes) /
                                               static_cast<double>(bytes)));
        std::size_t next = 0;
        for (std::size_t place = 0; place < values.size(); ++place) {
            // The place of the next value kept: every so many, from the first.
            const bool isKept = next < kept && place == (kept == values.size() ? next : next * values.size() / kept);
            if (isKept) {
                key.values.emplace_back(reinterpret_cast<const char*>(values[place].data()), values[place].size());
                m_codeBytes -= std::min(m_codeBytes, values[place].size() + sizeof(std::string));
                ++next;
            }
            codes[place] = static_cast<std::uint32_t>(isKept ? 2 * next : 2 * next + 1);
        }
        // Five kept values have 11 as their highest code, which takes 4 bits; with 63 bits free,
        // the shift becomes 60. Earlier keys take the higher bits and so weigh more. The added one
        // keeps bit 0 out of each key's code.
        const auto bits = static_cast<int>(std::bit_width(2 * std::uint64_t{key.values.size()} + 1));
        m_freeBits -= bits;
        key.shift = m_freeBits + 1;
    }
    // Only now can measure leave a record's keys out; until then each record carries them.
    if (m_codes.size() == m_ordering.keys.size())
        m_codesFixed = true;
    return codes;
}

// With B and D kept, A gives 1, B gives 2, C gives 3, D gives 4 and E gives 5, matching what
// fixCodes returned for the same values.
std::uint32_t SortRecordForm::codeOfValue(std::size_t key, std::span<const std::byte> bytes) const
{
    const std::vector<std::string>& values = m_codes[key].values;
    // How many of the values lie at or below it, and whether the last of them is it.
    const auto above = std::upper_bound(values.begin(), values.end(), bytes,
                                        [](std::span<const std::byte> value, const std::string& kept) {
                                            return compareKeyBytes(value, std::as_bytes(std::span(kept))) < 0;
                                        });
    const auto below = static_cast<std::uint32_t>(above - values.begin());
    const bool isKept = below > 0 && compareKeyBytes(std::as_bytes(std::span(values[below - 1])), bytes) == 0;
    return isKept ? 2 * below : 2 * below + 1;
}

// Packs the keys' codes into one number that orders records as their keys do, the first key
// highest. Equal codes mean equal keys only if undecided is not set.
std::uint64_t SortRecordForm::codeOf(std::span<const std::uint32_t> codes) const
{
    std::uint64_t code = m_everyKeyCoded ? 0 : undecided;
    for (std::size_t index = 0; index < codes.size() && index < m_codes.size(); ++index) {
        const KeyCodes& key = m_codes[index];
        if (key.shift == 0)
            break;
        const std::uint64_t highest = 2 * key.values.size() + 1;
        // A descending key has its codes turned round: with two kept values, 0 to 5 become 5 to 0.
        // A null then comes last, as it does in compareKeys.
        code |= (m_ordering.keys[index].descending ? highest - codes[index] : codes[index]) << key.shift;
        // A value between two kept ones leaves the records that share its code to their keys.
        if (codes[index] % 2 != 0)
            return code | undecided;
    }
    return code;
}

// Both records must hold their keys, which a record settled by its code alone does not. The first
// key that differs decides, and 0 means that all are equal.
int SortRecordForm::compareKeys(const std::byte* left, const std::byte* right) const
{
    left += sizeof(std::uint32_t);
    right += sizeof(std::uint32_t);
    for (const Ordering::Key& key : m_ordering.keys) {
        const auto leftFlag = take<KeyFlag>(left);
        const auto rightFlag = take<KeyFlag>(right);
        int order = 0;
        if (leftFlag != rightFlag) {
            order = leftFlag < rightFlag ? -1 : 1;
        } else if (leftFlag == KeyFlag::value) {
            const auto leftSize = take<std::uint32_t>(left);
            const auto rightSize = take<std::uint32_t>(right);
            order = compareKeyBytes({left, leftSize}, {right, rightSize});
            left += leftSize;
            right += rightSize;
        }
        if (order != 0)
            return key.descending ? -order : order;
    }
    return 0;
}

// Where one key is the start of the other the shorter comes first, so "AB" lies before "ABC".
int SortRecordForm::compareKeyBytes(std::span<const std::byte> left, std::span<const std::byte> right)
{
    const int order = compareBytes(left.data(), right.data(), std::min(left.size(), right.size()));
    if (order != 0)
        return order;
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

// Walks from the first key, as their lengths vary. The record must hold its keys and the index
// must be one of them, since nothing else ends the loop. A null key gives nothing, another a view
// into the record.
std::optional<std::span<const std::byte>> SortRecordForm::keyOf(const std::byte* record, std::size_t key) const
{
    const std::byte* at = record + sizeof(std::uint32_t);
    for (std::size_t index = 0;; ++index) {
        if (take<KeyFlag>(at) == KeyFlag::null) {
            if (index == key)
                return std::nullopt;
            continue;
        }
        const auto size = take<std::uint32_t>(at);
        if (index == key)
            return std::span(at, size);
        at += size;
    }
}

// Skips the key part by its stored length, so it works with or without keys in the record. The row
// must not have more cells than the ordering has columns, and they are filled in the order of
// those columns.
void SortRecordForm::read(const std::byte* record, std::span<QECell> row) const
{
    std::uint32_t keysSize = 0;
    std::memcpy(&keysSize, record, sizeof keysSize);
    const std::byte* at = record + keysSize;
    for (QECell& cell : row)
        readCell(record, at, cell);
}

} // namespace zentyr::qe
