/*
 * Adds error reporting and keyed reads to a queued block buffer. Items of the store's current key
 * come from this buffer by number, while those of another key come through blocks that the store
 * loads into the caller's cursor. The cursor carries the position between calls, so one read
 * sequence should keep to the same cursor and key.
 */
#include "records/saved/SRBatchBlockBuffer.h"

#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

SRBatchBlockBuffer::SRBatchBlockBuffer(BatchQueue& queue, BatchBlockStore& store)
    : SRQueuedBlockBuffer(queue), m_store(store)
{}

Status SRBatchBlockBuffer::appendItem(std::span<const std::byte> item)
{
    // The base call's status is passed on as the cause beneath itemNotStored.
    const Status status = CSBlockBuffer::appendItem(item);
    return failed(status) ? reportError(SavedDataError::itemNotStored, status) : Status::ok;
}

Status SRBatchBlockBuffer::readItem(std::uint32_t number, ItemMemory& item)
{
    // Read into separate memory first, so the caller's item keeps its old contents on failure.
    ItemMemory read = std::make_unique<std::byte[]>(itemSize());
    if (const Status status = readItemByNumber(number, {read.get(), itemSize()}); failed(status))
        return reportError(SavedDataError::itemNotRead, status);
    item = std::move(read);
    return Status::ok;
}

Status SRBatchBlockBuffer::readItems(std::span<std::byte> destination, std::uint16_t key, BatchBlockCursor& cursor,
                                     std::size_t& read)
{
    read = 0;
    // Without an item size, the divisions below would divide by zero.
    if (itemSize() == 0)
        return Status::ok;

    if (key == m_store.currentKey()) {
        std::vector<std::byte> item(itemSize());
        while (read < destination.size()) {
            // With 12-byte items, offset 30 is item 2 at byte 6, so at most 6 bytes are copied
            // before item 3 begins.
            const std::uint32_t number = cursor.offset / itemSize();
            const std::uint32_t within = cursor.offset % itemSize();
            if (number >= itemCount())
                return Status::ok;
            RETURN_IF_ERROR(readItemByNumber(number, item));
            const std::size_t count = std::min<std::size_t>(itemSize() - within, destination.size() - read);
            std::memcpy(destination.data() + read, item.data() + within, count);
            read += count;
            cursor.offset += static_cast<std::uint32_t>(count);
        }
        return Status::ok;
    }

    while (read < destination.size()) {
        if (cursor.block >= getBlockCount())
            return Status::ok;
        // Here the offset counts within one block, and zero means that the block is not loaded
        // yet. A read that stopped inside a block goes on from cursor.items without loading it
        // again.
        if (cursor.offset == 0 && failed(m_store.loadBlock(cursor.block, key, cursor.items))) {
            read = 0;
            return Status::ok;
        }
        const std::size_t left = cursor.items.size() > cursor.offset ? cursor.items.size() - cursor.offset : 0;
        const std::size_t count = std::min(left, destination.size() - read);
        std::memcpy(destination.data() + read, cursor.items.data() + cursor.offset, count);
        read += count;
        cursor.offset += static_cast<std::uint32_t>(count);
        // Room left means the block is used up. If both end together, the cursor stays at the
        // block's end, and the next call copies 0 bytes and moves on.
        if (read < destination.size()) {
            ++cursor.block;
            cursor.offset = 0;
            cursor.items.clear();
        }
    }
    return Status::ok;
}

} // namespace zentyr
