// Reads the items of one block image from a file, many at a time. An SRBlockCursorCache owns one for each block.
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zentyr {

class CSFileBase;

class CSItemCursor
{
public:
    /// Which neighbours of an item are likely to be asked for next.
    enum class Direction { forwards, backwards };

    /// `position` is that of the first item. The file must outlive the cursor.
    CSItemCursor(CSFileBase& file, std::uint32_t position, std::uint32_t itemSize, std::uint32_t count,
                 std::uint32_t maxItemsPerChunk);

    /// Locks the file while it reads from it. An item asked for just before the items held is taken as a walk back,
    /// whatever the direction.
    Status readItem(std::uint32_t number, std::byte* item, Direction direction = Direction::forwards);

    /// The same, without the copy: `held` points at the item in the chunk until the cursor's next read or
    /// `freeChunk`. Null, with Status::ok, where no chunk can be had: the caller then reads with `readItem`.
    Status findItem(std::uint32_t number, const std::byte*& held, Direction direction = Direction::forwards);

    /// Gives back the chunk's memory. The next read takes it again.
    void freeChunk();

    /// The bytes that the chunk takes while it is held; 0 for items so large that they are read one by one.
    std::size_t chunkSize() const { return std::size_t{m_chunkCapacity} * m_itemSize; }
    /// Whether the item read last is the last one.
    bool readTheLast() const { return m_count != 0 && m_lastRead == m_count - 1; }
    /// For a reader that took an item from the chunk where an earlier `findItem` left it: counts it as read.
    void noteRead(std::uint32_t number) { m_lastRead = number; }
    /// How many items the chunk holds after the one that `findItem` found last, next to it; 0 where it found none.
    std::uint32_t itemsHeldAfterLast() const
    {
        return m_lastRead >= m_firstInChunk && m_lastRead < m_firstInChunk + m_itemsInChunk
                   ? m_firstInChunk + m_itemsInChunk - 1 - m_lastRead
                   : 0;
    }

private:
    Status readItems(std::uint32_t first, std::uint32_t count, std::byte* items);
    Status refillChunk(std::uint32_t number, Direction direction);

    CSFileBase& m_file;
    std::uint32_t m_position;
    std::uint32_t m_itemSize;
    std::uint32_t m_count;
    std::uint32_t m_chunkCapacity;
    std::unique_ptr<std::byte[]> m_chunk;
    std::uint32_t m_firstInChunk = 0;
    std::uint32_t m_itemsInChunk = 0;
    std::uint32_t m_lastRead = UINT32_MAX;
};

} // namespace zentyr
