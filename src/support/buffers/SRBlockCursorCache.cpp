#include "support/buffers/SRBlockCursorCache.h"

#include "support/buffers/CSBlockBuffer.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::uint32_t maxHeldBytes = 0x100000;
constexpr std::uint32_t minItemsPerChunk = 5;

} // namespace

CSItemCursor& SRBlockCursorCache::getCursor(const CSBufferBlock& block)
{
    const std::uint32_t number = block.number();
    // The reader stays in the block that it read last, whose cursor is the most recently used one.
    if (CSItemCursor* cursor = cursorOfLastBlock(number, block.imageStamp()))
        return *cursor;
    ++m_handOuts;
    if (number >= m_entries.size())
        m_entries.resize(number + 1);

    // A reader that has gone through the block before to its last item and on to this one walks the blocks in their
    // order and is done with those behind it: this block's chunks need not share the budget with them.
    const bool walking = walksOnTo(number);
    m_lastBlock = number;
    Entry& entry = m_entries[number];
    if (!entry.cursor || entry.imageStamp != block.imageStamp() || (walking && !entry.walking)) {
        releaseChunk(entry);
        entry.cursor = makeCursor(block, walking);
        entry.imageStamp = block.imageStamp();
        entry.walking = walking;
    }
    if (entry.use)
        m_useOrder.splice(m_useOrder.begin(), m_useOrder, *entry.use);
    else
        holdChunk(number);
    return *entry.cursor;
}

bool SRBlockCursorCache::walksOnTo(std::uint32_t blockNumber) const
{
    if (!m_lastBlock || blockNumber != *m_lastBlock + 1)
        return false;
    const Entry& last = m_entries[*m_lastBlock];
    return last.cursor && last.cursor->readTheLast();
}

std::unique_ptr<CSItemCursor> SRBlockCursorCache::makeCursor(const CSBufferBlock& block, bool walking) const
{
    // A merge reads from every block in turn, so the budget is shared among all of them; a walk reads one at a time.
    const std::uint32_t chunkSize = walking ? maxHeldBytes : maxHeldBytes / std::max(m_buffer.getBlockCount(), 1u);
    const std::uint32_t itemSize = block.compaction().compactedSize();
    const std::uint32_t itemsPerChunk = std::max(chunkSize / std::max(itemSize, 1u), minItemsPerChunk);
    return std::make_unique<CSItemCursor>(*block.spillFile(),
                                          block.imagePosition() + blockImageItemsOffset(block.count()), itemSize,
                                          block.count(), itemsPerChunk);
}

void SRBlockCursorCache::holdChunk(std::uint32_t blockNumber)
{
    Entry& entry = m_entries[blockNumber];
    const std::size_t size = entry.cursor->chunkSize();
    while (!m_useOrder.empty() && m_heldBytes + size > maxHeldBytes)
        releaseChunk(m_entries[m_useOrder.back()]);

    entry.use = m_useOrder.insert(m_useOrder.begin(), blockNumber);
    m_heldBytes += size;
}

void SRBlockCursorCache::releaseChunk(Entry& entry)
{
    if (!entry.use)
        return;
    m_heldBytes -= entry.cursor->chunkSize();
    entry.cursor->freeChunk();
    m_useOrder.erase(*entry.use);
    entry.use.reset();
}

void SRBlockCursorCache::releaseChunks()
{
    ++m_handOuts;
    while (!m_useOrder.empty())
        releaseChunk(m_entries[m_useOrder.back()]);
}

} // namespace zentyr
