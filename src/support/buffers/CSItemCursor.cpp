#include "support/buffers/CSItemCursor.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/RecordBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace zentyr {

namespace {

constexpr std::uint32_t maxChunkSize = 64512;

/// A chunk of one item would only add a copy.
constexpr std::uint32_t minItemsPerChunk = 2;

} // namespace

CSItemCursor::CSItemCursor(CSFileBase& file, std::uint32_t position, std::uint32_t itemSize, std::uint32_t count,
                           std::uint32_t maxItemsPerChunk)
    : m_file(file),
      m_position(position),
      m_itemSize(itemSize),
      m_count(count),
      m_chunkCapacity(std::min({count, maxItemsPerChunk, maxChunkSize / std::max(itemSize, 1u)}))
{
    if (m_chunkCapacity < minItemsPerChunk)
        m_chunkCapacity = 0;
}

Status CSItemCursor::readItem(std::uint32_t number, std::byte* item, Direction direction)
{
    const std::byte* held = nullptr;
    RETURN_IF_ERROR(findItem(number, held, direction));
    // Reading must go on when memory is short, since that is why the items are on file.
    if (!held)
        return readItems(number, 1, item);
    copyRecordBytes(item, held, m_itemSize);
    return Status::ok;
}

Status CSItemCursor::findItem(std::uint32_t number, const std::byte*& held, Direction direction)
{
    held = nullptr;
    if (number >= m_count)
        return reportError(BufferError::cursorFailed);
    m_lastRead = number;

    if (number < m_firstInChunk || number >= m_firstInChunk + m_itemsInChunk) {
        if (!m_chunk && m_chunkCapacity != 0)
            m_chunk.reset(new (std::nothrow) std::byte[chunkSize()]);
        if (!m_chunk)
            return Status::ok;
        // A reader that asks for an item before the chunk is walking back, whatever it said: a chunk read forwards
        // from it would hold none of the items that it asks for next, and each step would read the rest of the block.
        const bool walksBack = m_itemsInChunk != 0 && number < m_firstInChunk;
        RETURN_IF_ERROR(refillChunk(number, walksBack ? Direction::backwards : direction));
    }
    held = m_chunk.get() + std::size_t{number - m_firstInChunk} * m_itemSize;
    return Status::ok;
}

Status CSItemCursor::refillChunk(std::uint32_t number, Direction direction)
{
    m_itemsInChunk = 0;
    m_firstInChunk = direction == Direction::forwards ? number : number - std::min(number, m_chunkCapacity - 1);
    const std::uint32_t count = std::min(m_chunkCapacity, m_count - m_firstInChunk);
    RETURN_IF_ERROR(readItems(m_firstInChunk, count, m_chunk.get()));
    m_itemsInChunk = count;
    return Status::ok;
}

Status CSItemCursor::readItems(std::uint32_t first, std::uint32_t count, std::byte* items)
{
    const std::scoped_lock lock(m_file);
    Status status = m_file.seekTo(m_position + first * m_itemSize);
    if (succeeded(status))
        status = m_file.readExactly(items, std::size_t{count} * m_itemSize);
    return failed(status) ? reportError(BufferError::cursorFailed, status) : Status::ok;
}

void CSItemCursor::freeChunk()
{
    m_chunk.reset();
    m_itemsInChunk = 0;
}

} // namespace zentyr
