/*
 * Splits a byte stream into nested records, lets a caller change values or structure in the
 * unmasked bytes, and masks the result again. The outermost records must fill the stream exactly;
 * what they have in common then decides how each body is searched for records of its own. Plain
 * bytes and masks lie in two parallel arrays, and each record names its parent by index, so that
 * lengths can be corrected up the chain. Offsets in the record list go stale after a change of
 * structure.
 */
#include "tests/stress/RecordLayout.h"

#include <algorithm>

namespace zentyr::stress {
namespace {

// The flags word of a record header (docs/report-files.md).
constexpr std::uint16_t tagBits = 0x03FF;
constexpr std::uint16_t tagFollows = 0x0400;
constexpr std::uint16_t bodyMasked = 0x0800;
constexpr std::uint16_t versionFollows = 0x2000;
constexpr int widthShift = 14;
constexpr std::uint8_t widthBytes[] = {0, 1, 2, 4};

// Bounds the recursion of findChildren; a record nested deeper stays part of its parent's body,
// and the parse still succeeds.
constexpr int deepestNesting = 40;
constexpr std::uint32_t smallestHeader = 2;

} // namespace

bool RecordLayout::parse(const Bytes& stored)
{
    m_stored = stored;
    m_plain = stored;
    m_mask.assign(stored.size(), 0);
    m_records.clear();
    const auto end = static_cast<std::uint32_t>(stored.size());

    // The outermost records follow each other to the end; they tell what the writer does for every record.
    m_alwaysVersion = true;
    m_widthsUsed = 0;
    for (std::uint32_t at = 0; at < end;) {
        std::uint16_t flags = 0;
        if (!parseRecord(at, end, 0, -1, flags))
            return false;
        m_alwaysVersion = m_alwaysVersion && (flags & versionFollows);
        // The bit is that of the width code, not of the byte count: flags 0xC012 have code 3, a
        // four-byte length, and set bit 3.
        m_widthsUsed |= 1 << (flags >> widthShift);
        at = m_records.back().bodyEnd;
    }
    if (m_records.empty())
        return false;
    // The count is fixed beforehand because findChildren appends to this list and searches its own
    // finds itself.
    for (std::size_t each = 0, outermost = m_records.size(); each < outermost; ++each)
        findChildren(each, 1);

    // Parents stand before their children in the list, so a child's mask replaces the parent's
    // over the child's body, while its header keeps the parent's.
    for (const LaidOutRecord& record : m_records)
        std::fill(m_mask.begin() + record.bodyStart, m_mask.begin() + record.bodyEnd, record.bodyMask);
    for (std::size_t each = 0; each < m_plain.size(); ++each)
        m_plain[each] = static_cast<std::uint8_t>(m_stored[each] ^ m_mask[each]);
    return true;
}

// Appends a record only if its header and body fit before `end`. With mask 0, the bytes 48 12 02
// and two more at offset 0 give flags 0x4812: tag 0x12, a masked body and a one-byte length of 2,
// so the body runs from 3 to 5 under mask 0x12.
bool RecordLayout::parseRecord(std::uint32_t at, std::uint32_t end, std::uint8_t mask, int parent, std::uint16_t& flags)
{
    const auto word = [&](std::uint32_t offset) {
        return static_cast<std::uint16_t>(((m_stored[offset] ^ mask) << 8) | (m_stored[offset + 1] ^ mask));
    };
    LaidOutRecord record{.start = at, .parent = parent};
    if (end - at < smallestHeader)
        return false;
    flags = word(at);
    at += 2;
    record.tag = flags & tagBits;
    if (flags & tagFollows) {
        if (end - at < 2)
            return false;
        record.tag = word(at);
        at += 2;
    }
    if (flags & versionFollows)
        at += 2;
    record.lengthWidth = widthBytes[flags >> widthShift];
    record.lengthAt = at;
    // The version was skipped unchecked, so `at` may lie past `end`; testing that first keeps the
    // unsigned subtraction from wrapping.
    if (at > end || end - at < record.lengthWidth)
        return false;
    std::uint32_t length = 0;
    for (std::uint8_t each = 0; each < record.lengthWidth; ++each)
        length = (length << 8) | static_cast<std::uint8_t>(m_stored[at + each] ^ mask);
    at += record.lengthWidth;
    if (end - at < length)
        return false;
    record.bodyStart = at;
    record.bodyEnd = at + length;
    // Masks add up by XOR: a masked record of tag 0x12 directly within an outermost one of the
    // same kind has a body under mask 0.
    record.bodyMask = static_cast<std::uint8_t>(mask ^ ((flags & bodyMasked) ? (record.tag & 0xFF) : 0));
    m_records.push_back(record);
    return true;
}

// If the outermost records use width codes 0 and 3, m_widthsUsed is 9, and a candidate with code 1
// is refused because 9 & 2 is 0.
bool RecordLayout::isNested(std::uint16_t flags) const
{
    return (!m_alwaysVersion || (flags & versionFollows)) && (m_widthsUsed & (1 << (flags >> widthShift)));
}

void RecordLayout::findChildren(std::size_t index, int depth)
{
    if (depth > deepestNesting)
        return;
    // A copy, since appending children can move the vector's elements.
    const LaidOutRecord record = m_records[index];
    const std::size_t firstChild = m_records.size();
    if (m_alwaysVersion) {
        // Records that always carry their version stand out: any well-formed one is taken, between values too.
        for (std::uint32_t at = record.bodyStart; at + smallestHeader <= record.bodyEnd;) {
            std::uint16_t flags = 0;
            if (parseRecord(at, record.bodyEnd, record.bodyMask, static_cast<int>(index), flags) && isNested(flags)) {
                at = m_records.back().bodyEnd;
            } else {
                // parseRecord has already appended a record that isNested refuses, so it is taken
                // off again. If the parse itself failed, the last record starts elsewhere and
                // stays.
                if (m_records.size() > firstChild && m_records.back().start == at)
                    m_records.pop_back();
                ++at;
            }
        }
    } else {
        // Otherwise only a chain of records that ends where the body ends, after its values.
        for (std::uint32_t begin = record.bodyStart; begin + smallestHeader <= record.bodyEnd; ++begin) {
            std::uint32_t at = begin;
            std::uint16_t flags = 0;
            while (at < record.bodyEnd &&
                   parseRecord(at, record.bodyEnd, record.bodyMask, static_cast<int>(index), flags) && isNested(flags))
                at = m_records.back().bodyEnd;
            if (at == record.bodyEnd)
                break;
            // One bad link discards the whole chain, and the search starts again a byte further
            // on.
            m_records.resize(firstChild);
        }
    }
    for (std::size_t child = firstChild, last = m_records.size(); child < last; ++child)
        findChildren(child, depth + 1);
}

Bytes RecordLayout::stored() const
{
    Bytes bytes(m_plain.size());
    for (std::size_t each = 0; each < bytes.size(); ++each)
        bytes[each] = static_cast<std::uint8_t>(m_plain[each] ^ m_mask[each]);
    return bytes;
}

// Fills from the last byte backwards, so a number that would cross the end of the bytes is not
// written at all, while number() reads the part that is there.
void RecordLayout::setNumber(std::uint32_t at, std::uint8_t width, std::uint64_t value)
{
    for (std::uint8_t each = width; each-- > 0 && at + each < m_plain.size(); value >>= 8)
        m_plain[at + each] = static_cast<std::uint8_t>(value);
}

std::uint64_t RecordLayout::number(std::uint32_t at, std::uint8_t width) const
{
    std::uint64_t value = 0;
    for (std::uint8_t each = 0; each < width && at + each < m_plain.size(); ++each)
        value = (value << 8) | m_plain[at + each];
    return value;
}

// Checks every enclosing length before writing one, so a refusal leaves the layout untouched. A
// one-byte length of 250 cannot grow by 10, and a record without a length field cannot change
// size. Index -1, the parent of an outermost record, passes with nothing to do.
bool RecordLayout::adjustAncestors(int index, std::int64_t change)
{
    for (int each = index; each >= 0; each = m_records[each].parent) {
        const LaidOutRecord& record = m_records[each];
        const std::int64_t length = static_cast<std::int64_t>(record.bodyEnd - record.bodyStart) + change;
        if (record.lengthWidth == 0 || length < 0 || length >= (std::int64_t{1} << (8 * record.lengthWidth)))
            return false;
    }
    for (int each = index; each >= 0; each = m_records[each].parent) {
        LaidOutRecord& record = m_records[each];
        record.bodyEnd = static_cast<std::uint32_t>(record.bodyEnd + change);
        setNumber(record.lengthAt, record.lengthWidth, record.bodyEnd - record.bodyStart);
    }
    return true;
}

bool RecordLayout::removeRecord(std::size_t index)
{
    const LaidOutRecord record = m_records[index];
    const std::uint32_t size = record.bodyEnd - record.start;
    if (!adjustAncestors(record.parent, -static_cast<std::int64_t>(size)))
        return false;
    m_plain.erase(m_plain.begin() + record.start, m_plain.begin() + record.bodyEnd);
    m_mask.erase(m_mask.begin() + record.start, m_mask.begin() + record.bodyEnd);
    return true;
}

bool RecordLayout::duplicateRecord(std::size_t index)
{
    const LaidOutRecord record = m_records[index];
    const std::uint32_t size = record.bodyEnd - record.start;
    if (!adjustAncestors(record.parent, size))
        return false;
    // Copied out first, because a vector cannot insert a range of its own elements.
    const Bytes plain(m_plain.begin() + record.start, m_plain.begin() + record.bodyEnd);
    const Bytes mask(m_mask.begin() + record.start, m_mask.begin() + record.bodyEnd);
    m_plain.insert(m_plain.begin() + record.bodyEnd, plain.begin(), plain.end());
    m_mask.insert(m_mask.begin() + record.bodyEnd, mask.begin(), mask.end());
    return true;
}

bool RecordLayout::insertInto(std::size_t index, std::uint32_t offset, const Bytes& bytes)
{
    const LaidOutRecord record = m_records[index];
    // Worked out before adjustAncestors moves the stored bodyEnd. An offset past the body means
    // its end: for a body from 4 to 10, offset 50 gives 10.
    const std::uint32_t at = record.bodyStart + std::min(offset, record.bodyEnd - record.bodyStart);
    if (!adjustAncestors(static_cast<int>(index), static_cast<std::int64_t>(bytes.size())))
        return false;
    m_plain.insert(m_plain.begin() + at, bytes.begin(), bytes.end());
    m_mask.insert(m_mask.begin() + at, bytes.size(), record.bodyMask);
    return true;
}

bool RecordLayout::swapWithNext(std::size_t index)
{
    const LaidOutRecord first = m_records[index];
    const auto next = std::find_if(m_records.begin() + index + 1, m_records.end(), [&](const LaidOutRecord& each) {
        return each.parent == first.parent && each.start == first.bodyEnd;
    });
    if (next == m_records.end())
        return false;
    // Siblings share their mask, so the bytes can change places as they are.
    std::rotate(m_plain.begin() + first.start, m_plain.begin() + next->start, m_plain.begin() + next->bodyEnd);
    return true;
}

} // namespace zentyr::stress
