#include "support/buffers/ItemCompaction.h"

#include "support/buffers/RecordBytes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <ranges>

namespace zentyr {

namespace {

constexpr std::uint32_t characterSize = 2;
constexpr std::size_t valuesPerMove = 3;

/// Only a field of this size can overflow into a long value.
constexpr std::size_t longValueFieldSize = 512;
constexpr unsigned char longValueMarker[] = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
/// The marker, the value's position and length, and a terminator.
constexpr std::uint32_t longValueReferenceSize = 16;

/// The stamp of the next compaction made; blocks are compacted on the saved records' writer and read on the host.
std::atomic<std::uint64_t> nextStamp = 1;

/// The bytes of a text field that are in use; all of them if its text has no end.
std::uint32_t usedSize(std::span<const std::byte> field)
{
    if (isLongValueReference(field))
        return longValueReferenceSize;
    const std::size_t terminator = textTerminatorOffset(field.data(), field.size());
    return static_cast<std::uint32_t>(terminator < field.size() ? terminator + characterSize : field.size());
}

} // namespace

ItemCompaction::ItemCompaction(std::uint32_t itemSize)
    : m_stamp(nextStamp.fetch_add(1, std::memory_order_relaxed)), m_itemSize(itemSize), m_compactedSize(itemSize)
{}

bool isLongValueReference(std::span<const std::byte> field)
{
    return field.size() >= longValueFieldSize &&
           std::memcmp(field.data(), longValueMarker, sizeof longValueMarker) == 0;
}

ItemCompaction ItemCompaction::build(std::uint32_t itemSize, std::span<const ItemField> layout,
                                     std::span<const std::byte* const> items)
{
    std::vector<ItemField> textFields;
    std::ranges::copy_if(layout, std::back_inserter(textFields), [&](const ItemField& field) {
        return field.isText && std::uint64_t{field.offset} + field.size <= itemSize;
    });
    std::ranges::sort(textFields, {}, &ItemField::offset);

    ItemCompaction compaction(itemSize);
    std::vector<Move>& moves = compaction.m_moves;
    for (const ItemField& field : textFields) {
        std::uint32_t kept = 0;
        for (const std::byte* item : items)
            kept = std::max(kept, usedSize({item + field.offset, field.size}));
        const bool overlapsPrevious = !moves.empty() && field.offset < moves.back().source;
        if (kept == field.size || overlapsPrevious)
            continue;

        // A move takes everything up to the end of the item, until the next field that shrinks cuts it short.
        if (!moves.empty())
            moves.back().length = field.offset + kept - moves.back().source;
        compaction.m_compactedSize -= field.size - kept;
        const std::uint32_t source = field.offset + field.size;
        const std::uint32_t length = itemSize - source;
        moves.push_back({source, length, compaction.m_compactedSize - length});
    }
    compaction.m_compactsInto = compaction.movesFollowOneAnother();
    return compaction;
}

std::optional<ItemCompaction> ItemCompaction::fromStoredMoves(std::uint32_t itemSize, std::uint32_t compactedSize,
                                                              std::span<const std::uint32_t> values)
{
    if (compactedSize > itemSize || values.size() % valuesPerMove != 0)
        return std::nullopt;

    ItemCompaction compaction(itemSize);
    compaction.m_compactedSize = compactedSize;
    for (; !values.empty(); values = values.subspan(valuesPerMove)) {
        const Move move{values[0], values[1], values[2]};
        if (move.target > move.source || std::uint64_t{move.source} + move.length > itemSize)
            return std::nullopt;
        compaction.m_moves.push_back(move);
    }
    compaction.m_compactsInto = compaction.movesFollowOneAnother();
    return compaction;
}

bool ItemCompaction::movesFollowOneAnother() const
{
    // Each move lands where the one before ended and takes what lies after the one before took; nothing that a move
    // reads has then been written over by an earlier one, and the moves done in place leave the parts side by side.
    std::uint32_t written = m_moves.empty() ? m_itemSize : m_moves.front().target;
    std::uint32_t read = written;
    for (const Move& move : m_moves) {
        if (move.target != written || move.source < read || move.target > move.source)
            return false;
        written += move.length;
        read = move.source + move.length;
    }
    return written == m_compactedSize;
}

void ItemCompaction::compactInto(const std::byte* item, std::byte* out) const
{
    if (m_moves.empty()) {
        copyRecordBytes(out, item, m_compactedSize);
        return;
    }
    copyRecordBytes(out, item, m_moves.front().target);
    for (const Move& move : m_moves)
        copyRecordBytes(out + move.target, item + move.source, move.length);
}

void ItemCompaction::expandInto(const std::byte* compacted, std::byte* out) const
{
    // No call of the C library's where a run of zeros is empty, as all of them are for items that nothing shrinks.
    const auto zero = [out](std::uint32_t from, std::uint32_t to) {
        if (to > from)
            std::memset(out + from, 0, to - from);
    };
    if (m_moves.empty()) {
        copyRecordBytes(out, compacted, m_compactedSize);
        zero(m_compactedSize, m_itemSize);
        return;
    }
    std::uint32_t end = m_moves.front().target;
    copyRecordBytes(out, compacted, end);
    for (const Move& move : m_moves) {
        zero(end, move.source);
        copyRecordBytes(out + move.source, compacted + move.target, move.length);
        end = move.source + move.length;
    }
    zero(end, m_itemSize);
}

void ItemCompaction::expandPartsInto(const std::byte* compacted, std::byte* out) const
{
    if (m_moves.empty()) {
        copyRecordBytes(out, compacted, m_compactedSize);
        return;
    }
    copyRecordBytes(out, compacted, m_moves.front().target);
    for (const Move& move : m_moves)
        copyRecordBytes(out + move.source, compacted + move.target, move.length);
}

std::vector<std::uint32_t> ItemCompaction::storedMoves() const
{
    std::vector<std::uint32_t> values;
    for (const Move& move : m_moves)
        values.insert(values.end(), {move.source, move.length, move.target});
    return values;
}

void ItemCompaction::compactItem(std::byte* item) const
{
    if (!shrinksItems())
        return;
    for (const Move& move : m_moves)
        moveRecordBytes(item + move.target, item + move.source, move.length);
}

void ItemCompaction::expandItem(std::byte* item) const
{
    if (!shrinksItems())
        return;
    if (!m_compactsInto || m_moves.empty()) {
        std::memset(item + m_compactedSize, 0, m_itemSize - m_compactedSize);
        for (const Move& move : m_moves | std::views::reverse) {
            moveRecordBytes(item + move.source, item + move.target, move.length);
            std::memset(item + move.target, 0, move.source - move.target);
        }
        return;
    }
    // Moves that follow one another leave each part where it was taken from and zeros between the parts, and read
    // nothing from beyond the part before: only those gaps, the unused ends of the texts, need zeroing.
    const Move& last = m_moves.back();
    std::memset(item + last.source + last.length, 0, m_itemSize - (last.source + last.length));
    for (std::size_t index = m_moves.size(); index-- > 0;) {
        const Move& move = m_moves[index];
        moveRecordBytes(item + move.source, item + move.target, move.length);
        const std::uint32_t gapStart = index == 0 ? move.target : m_moves[index - 1].source + m_moves[index - 1].length;
        std::memset(item + gapStart, 0, move.source - gapStart);
    }
}

} // namespace zentyr
