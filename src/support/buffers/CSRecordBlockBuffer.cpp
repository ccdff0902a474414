/*
 * Holds the records of the current block as separate pieces of memory in one vector, and hands
 * that vector over to a CSRecordBlock when the block is taken. Memory for a copied record comes
 * first from a private batch of spares, then from the shared pool that the taken blocks are also
 * given, and last from the heap. Both appendItem forms go through reserveItem before the record
 * joins the vector.
 */
#include "support/buffers/CSRecordBlockBuffer.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/RecordBytes.h"

#include <algorithm>
#include <new>

namespace zentyr {

CSRecordBlockBuffer::CSRecordBlockBuffer()
    : CSBlockBuffer({BufferError::recordNotRead, BufferError::recordNotAppended, BufferError::recordBlockNotAllocated})
{}

ItemMemory CSRecordBlockBuffer::newItemMemory()
{
    // Spares of another size cannot hold the present items, so a change of item size drops the
    // batch before it is refilled.
    if (m_takenSize != itemSize()) {
        m_takenSpares.clear();
        m_takenSize = itemSize();
    }
    if (m_takenSpares.empty())
        m_spares->takeAll(m_takenSpares, itemSize());
    if (m_takenSpares.empty())
        return std::make_unique_for_overwrite<std::byte[]>(itemSize());
    ItemMemory item = std::move(m_takenSpares.back());
    m_takenSpares.pop_back();
    return item;
}

bool CSRecordBlockBuffer::appendCopyWithinBlock(const std::byte* item)
{
    // The capacity test keeps push_back from reallocating, and also fails when no block is
    // allocated, as the capacity is then 0.
    if (m_takenSize != itemSize() || m_takenSpares.empty() || m_items.size() >= m_items.capacity() ||
        itemsInCurrentBlock() >= itemsPerBlock() || isCurrentBlockFull())
        return false;
    ItemMemory copy = std::move(m_takenSpares.back());
    m_takenSpares.pop_back();
    copyRecordBytes(copy.get(), item, itemSize());
    m_items.push_back(std::move(copy));
    countItemWithinBlock();
    return true;
}

Status CSRecordBlockBuffer::appendItem(std::span<const std::byte> item)
{
    // Memory comes first, so an allocation that throws does so before reserveItem has run.
    ItemMemory copy = newItemMemory();
    RETURN_IF_ERROR(reserveItem(item));
    std::copy_n(item.begin(), itemSize(), copy.get());
    m_items.push_back(std::move(copy));
    return Status::ok;
}

Status CSRecordBlockBuffer::appendItem(ItemMemory& item)
{
    // On failure the item stays with the caller, since it is moved from only afterwards.
    RETURN_IF_ERROR(reserveItem(bytesOf(item)));
    m_items.push_back(std::move(item));
    return Status::ok;
}

bool CSRecordBlockBuffer::tryAllocateCurrentBlock()
{
    try {
        m_items.reserve(itemsPerBlock());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CSRecordBlockBuffer::freeCurrentBlock()
{
    // Assigning a new vector gives up the capacity, which hasCurrentBlock tests; clear would keep
    // it.
    if (m_items.empty())
        m_items = std::vector<ItemMemory>();
}

std::size_t CSRecordBlockBuffer::memoryInUse() const
{
    return CSBlockBuffer::memoryInUse() + m_items.capacity() * sizeof(ItemMemory);
}

std::unique_ptr<CSBufferBlock> CSRecordBlockBuffer::takeCurrentBlock()
{
    m_items.shrink_to_fit();
    return std::make_unique<CSRecordBlock>(*this, std::move(m_items), m_processor, m_spares);
}

std::unique_ptr<CSBufferBlock> CSRecordBlockBuffer::createFileBlock(std::uint32_t count)
{
    return std::make_unique<CSRecordBlock>(*this, count, m_processor);
}

} // namespace zentyr
