// One reader's item cursors over the blocks of one block buffer that are on file.
//
// A buffer has a cache of its own; a reader that walks another part of the buffer meanwhile may bring a second one. The
// chunks of all cursors together stay within a fixed budget, and the least recently used one is given up first.
#pragma once

#include "support/buffers/CSItemCursor.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class CSBlockBuffer;
class CSBufferBlock;

class SRBlockCursorCache
{
public:
    explicit SRBlockCursorCache(const CSBlockBuffer& buffer) : m_buffer(buffer) {}

    /// The cursor over the image of one of the buffer's blocks, which must be on file with its header loaded.
    CSItemCursor& getCursor(const CSBufferBlock& block);

    /// The same, inline, for a reader that stays in the block that it read last: that block's cursor where it is still
    /// the one for the block's image of that stamp and may hold its chunk; else null, and `getCursor` finds it.
    CSItemCursor* cursorOfLastBlock(std::uint32_t blockNumber, std::uint64_t imageStamp)
    {
        if (m_lastBlock != blockNumber)
            return nullptr;
        Entry& entry = m_entries[blockNumber];
        if (!entry.cursor || entry.imageStamp != imageStamp || !entry.use)
            return nullptr;
        ++m_handOuts;
        return entry.cursor.get();
    }

    /// Frees the chunks of all cursors.
    void releaseChunks();

    /// Moves on whenever a cursor is handed out or a chunk given up: while it stands still, no cursor has been made,
    /// dropped or moved and every chunk holds what it held, so a reader may keep pointing into one.
    std::uint64_t handOuts() const { return m_handOuts; }

private:
    /// Block numbers, the most recently used first.
    using UseOrder = std::list<std::uint32_t>;

    struct Entry
    {
        std::unique_ptr<CSItemCursor> cursor;
        std::uint64_t imageStamp = 0;
        /// Made for a walk in the blocks' order, with the budget to itself.
        bool walking = false;
        /// Set while the cursor may hold a chunk.
        std::optional<UseOrder::iterator> use;
    };

    std::unique_ptr<CSItemCursor> makeCursor(const CSBufferBlock& block, bool walking) const;
    /// Whether a read of that block goes on from the last item of the block before, as a walk in order does.
    bool walksOnTo(std::uint32_t blockNumber) const;
    void holdChunk(std::uint32_t blockNumber);
    void releaseChunk(Entry& entry);

    const CSBlockBuffer& m_buffer;
    std::vector<Entry> m_entries;
    UseOrder m_useOrder;
    std::size_t m_heldBytes = 0;
    std::optional<std::uint32_t> m_lastBlock;
    std::uint64_t m_handOuts = 0;
};

} // namespace zentyr
