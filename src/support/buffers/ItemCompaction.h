// Takes the unused ends of text fields out of the items of one block, and puts them back.
//
// A text field has room for its longest possible value, of which a block's values usually need a small part. Each field
// keeps only what the longest value in the block needs, so compacted items still all have one size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

/// One field of the items of a block buffer.
struct ItemField
{
    /// Zero-terminated UTF-16. Fields of any other kind are never compacted.
    bool isText = false;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

/// Whether a text field holds, in place of its text, a reference to a long value that is kept elsewhere.
bool isLongValueReference(std::span<const std::byte> field);

class ItemCompaction
{
public:
    /// Leaves items of the given size as they are.
    explicit ItemCompaction(std::uint32_t itemSize);
    // A copy is the same compaction, stamp and all; there is no move, so that no emptied compaction keeps a stamp.
    ItemCompaction(const ItemCompaction&) = default;
    ItemCompaction& operator=(const ItemCompaction&) = default;

    /// The compaction that suits all of the items.
    static ItemCompaction build(std::uint32_t itemSize, std::span<const ItemField> layout,
                                std::span<const std::byte* const> items);

    /// The inverse of `storedMoves`. Nothing if a move would leave the item.
    static std::optional<ItemCompaction> fromStoredMoves(std::uint32_t itemSize, std::uint32_t compactedSize,
                                                         std::span<const std::uint32_t> values);

    /// Three values for each field that shrinks: the offset of the data after it, its length, and its new offset.
    std::vector<std::uint32_t> storedMoves() const;

    std::uint32_t itemSize() const { return m_itemSize; }
    std::uint32_t compactedSize() const { return m_compactedSize; }
    bool shrinksItems() const { return m_compactedSize != m_itemSize; }

    /// Both work in place, on a buffer of the full item size.
    void compactItem(std::byte* item) const;
    void expandItem(std::byte* item) const;

    /// Whether `compactInto` can be used: the moves take the parts of an item in their order, each after the last.
    /// Those that `build` makes always do.
    bool compactsInto() const { return m_compactsInto; }
    /// The compacted item, compactedSize() bytes, written to `out` from a full-size item that it leaves as it is:
    /// the same bytes as `compactItem` gives, with only the bytes kept copied.
    void compactInto(const std::byte* item, std::byte* out) const;
    /// The inverse: the full-size item written to `out` from a compacted one that it leaves as it is, each part
    /// copied once to where it belongs and zeros put between the parts. The same bytes as the compacted item copied to
    /// the start of `out` and expanded there give; only where `compactsInto` holds, or where no part is moved.
    void expandInto(const std::byte* compacted, std::byte* out) const;
    /// As expandInto, into an item that holds, unchanged since, what expandInto by a compaction of the same stamp wrote
    /// there: the bytes between the parts are zeros already, and only the parts are copied.
    void expandPartsInto(const std::byte* compacted, std::byte* out) const;

    /// Which compaction this is: its copies have the same stamp, and no other compaction of the process has it.
    /// Never 0.
    std::uint64_t stamp() const { return m_stamp; }

private:
    struct Move
    {
        std::uint32_t source;
        std::uint32_t length;
        std::uint32_t target;
    };

    bool movesFollowOneAnother() const;

    std::uint64_t m_stamp;
    std::uint32_t m_itemSize;
    std::uint32_t m_compactedSize;
    std::vector<Move> m_moves;
    bool m_compactsInto = true;
};

} // namespace zentyr
