// Appending and reading. What involves files is in CSBlockBufferSpilling.cpp.
#include "support/buffers/CSBlockBuffer.h"

#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace zentyr {

namespace {

/// By how many items a block shrinks each time that memory is too short for it.
constexpr std::uint32_t backOffStep = 100;

} // namespace

// Measures the free virtual address space of the process, not physical memory.
bool isMemoryLow()
{
    constexpr SIZE_T lowAddressSpace = 750000;
    MEMORYSTATUS memory{};
    GlobalMemoryStatus(&memory);
    return memory.dwAvailVirtual < lowAddressSpace;
}

CSBlockBuffer::CSBlockBuffer()
    : CSBlockBuffer({BufferError::itemNotRead, BufferError::itemNotAppended, BufferError::blockNotAllocated})
{}

CSBlockBuffer::CSBlockBuffer(FailureSites sites) : m_sites(sites) {}

CSBlockBuffer::~CSBlockBuffer() = default;

Status CSBlockBuffer::appendItem(std::span<const std::byte> item)
{
    RETURN_IF_ERROR(reserveItem(item));
    // reserveItem has already counted the item in, so its slot is the count less one: after three
    // items of 16 bytes, the fourth goes to byte 48. Bytes beyond the item size are not copied.
    std::memcpy(m_currentBlock.get() + std::size_t{m_currentCount - 1} * m_itemSize, item.data(), m_itemSize);
    return Status::ok;
}

// The bytes are copied, and the caller's memory is freed only after that succeeds. An empty `item`
// becomes an empty span, which reserveItem refuses.
Status CSBlockBuffer::appendItem(ItemMemory& item)
{
    RETURN_IF_ERROR(appendItem(bytesOf(item)));
    item.reset();
    return Status::ok;
}

Status CSBlockBuffer::reserveItem(std::span<const std::byte> item)
{
    // Checked before the block is prepared, so a missing or short item causes no flush, spill or
    // allocation.
    const bool isWhole = !item.empty() && item.size() >= m_itemSize;
    const Status status = isWhole ? prepareCurrentBlock() : reportError(BufferError::noItem);
    if (failed(status))
        return reportError(m_sites.append, status);
    ++m_currentCount;
    return Status::ok;
}

// Allocation comes last because a flush may hand the current block's memory over to a stored
// block.
Status CSBlockBuffer::prepareCurrentBlock()
{
    if (m_currentCount >= m_itemsPerBlock || isCurrentBlockFull())
        RETURN_IF_ERROR(flushCurrentBlock());
    if (m_flushOnAppend && shouldSpill())
        RETURN_IF_ERROR(spillBlocks());
    return hasCurrentBlock() ? Status::ok : allocateCurrentBlock();
}

Status CSBlockBuffer::allocateCurrentBlock()
{
    if (m_itemsPerBlock == 0 || m_itemSize == 0)
        return reportError(m_sites.allocate, Status::notSupported);
    if (tryAllocateCurrentBlock())
        return Status::ok;

    // With nothing stored there is nothing to spill, so the block shrinks instead: from 1000 items
    // it tries 900, 800 and so on down to 100. The size that succeeds stays in force for later
    // blocks.
    if (m_blocks.empty()) {
        while (m_itemsPerBlock > backOffStep) {
            m_itemsPerBlock -= backOffStep;
            if (tryAllocateCurrentBlock())
                return Status::ok;
        }
    } else {
        // Stored blocks may be holding the memory that is needed, so they are spilled and the same
        // size is tried once more.
        if (const Status status = spillBlocks(); failed(status))
            return reportError(m_sites.allocate, status);
        if (tryAllocateCurrentBlock())
            return Status::ok;
    }
    return reportError(m_sites.allocate, Status::memoryFull);
}

bool CSBlockBuffer::tryAllocateCurrentBlock()
{
    // Keeps a block's bytes within a signed 32-bit count: items of 1000 bytes allow at most
    // 2,147,483 per block. The division relies on allocateCurrentBlock having refused an item size
    // of zero.
    if (m_itemsPerBlock > std::numeric_limits<std::int32_t>::max() / m_itemSize)
        return false;
    m_currentBlock.reset(new (std::nothrow) std::byte[std::size_t{m_itemsPerBlock} * m_itemSize]);
    return m_currentBlock != nullptr;
}

void CSBlockBuffer::freeCurrentBlock()
{
    if (m_currentCount == 0)
        m_currentBlock.reset();
}

const std::byte* CSBlockBuffer::currentItem(std::uint32_t index) const
{
    return m_currentBlock.get() + std::size_t{index} * m_itemSize;
}

// A full block gives its memory away, and the next append allocates anew. A partial one is copied
// at its exact size, and the large allocation stays for further items: 40 items of 16 bytes take
// 640 bytes, not the room of a whole block.
std::unique_ptr<CSBufferBlock> CSBlockBuffer::takeCurrentBlock()
{
    if (m_currentCount == m_itemsPerBlock)
        return std::make_unique<CSBufferBlock>(*this, m_currentCount, std::move(m_currentBlock));

    const std::size_t size = std::size_t{m_currentCount} * m_itemSize;
    auto copy = std::make_unique_for_overwrite<std::byte[]>(size);
    std::memcpy(copy.get(), m_currentBlock.get(), size);
    return std::make_unique<CSBufferBlock>(*this, m_currentCount, std::move(copy));
}

Status CSBlockBuffer::flushCurrentBlock()
{
    if (m_currentCount == 0)
        return Status::ok;

    std::unique_ptr<CSBufferBlock> block = takeCurrentBlock();
    // takeCurrentBlock needs the count, so it is cleared only now, and before addBlock, so that
    // the items are not counted twice.
    m_currentCount = 0;
    addBlock(std::move(block));

    const Status status = shouldSpill() ? spillBlocks() : Status::ok;
    return failed(status) ? reportError(BufferError::blockNotStored, status) : Status::ok;
}

// Appends the block's end as the start of whatever follows: blocks of 100 and 40 items turn {0}
// into {0, 100, 140}. There is thus one more start than there are blocks.
void CSBlockBuffer::addBlock(std::unique_ptr<CSBufferBlock> block)
{
    const std::scoped_lock lock(m_blocksLock);
    const std::uint32_t end = storedItemCount() + block->count();
    // Room is made first, so that running out of memory cannot leave the two lists out of step.
    if (m_blockStarts.size() == m_blockStarts.capacity())
        m_blockStarts.reserve(2 * m_blockStarts.size());
    m_blocks.push_back(std::move(block));
    m_blockStarts.push_back(end);
}

void CSBlockBuffer::clearBlocks()
{
    const std::scoped_lock lock(m_blocksLock);
    // The cursors' chunks and the remembered next item go first, since both refer to data read
    // from the blocks.
    m_cursors.releaseChunks();
    m_next = {};
    m_blocks.clear();
    // The leading zero must stay, because storedItemCount reads the last element. Items in the
    // current block are kept and are now numbered from zero.
    m_blockStarts.resize(1);
}

Status CSBlockBuffer::readItemOnItsWay(std::uint32_t block, std::uint32_t index, std::span<std::byte> item,
                                       SRBlockCursorCache* cursors, std::uint64_t* expansion)
{
    // The whole item is read into temporary memory and its beginning copied. That memory is large
    // enough, so the nested read does not come back to this branch.
    if (item.size() < m_itemSize) {
        if (expansion)
            *expansion = 0;
        ItemMemory whole;
        RETURN_IF_ERROR(readItem(block, index, whole, cursors));
        std::copy_n(whole.get(), item.size(), item.begin());
        return Status::ok;
    }
    const bool ownCursors = !cursors || cursors == &m_cursors;
    // Forgotten before the read, so that a failed read, or one through other cursors, leaves no
    // stale place behind.
    m_next.following = 0;
    SRBlockCursorCache& cursorsToUse = cursors ? *cursors : m_cursors;
    // A stored block reads its own items, as copyItemOut would have it do.
    Status status = Status::ok;
    if (block < m_blocks.size()) {
        CSBufferBlock& stored = *m_blocks[block];
        NextItemPlace next;
        status = stored.readItem(index, item.data(), cursorsToUse, expansion, ownCursors ? &next : nullptr);
        // Lets the inline readItem serve the following items straight from the chunk: with 5
        // following, the next five reads in order can avoid this function. The stamp and hand-out
        // count are taken after the read, and a mismatch with either sends the reader back here.
        if (succeeded(status) && next.following != 0)
            m_next = {.block = block,
                      .index = index + 1,
                      .item = next.item,
                      .following = next.following,
                      .cursor = next.cursor,
                      .imageStamp = stored.imageStamp(),
                      .handOuts = m_cursors.handOuts()};
    } else {
        if (expansion)
            *expansion = 0;
        status = copyItemOut(block, index, item.data(), cursorsToUse);
    }
    return failed(status) ? reportError(m_sites.read, status) : Status::ok;
}

Status CSBlockBuffer::readItem(std::uint32_t block, std::uint32_t index, ItemMemory& item, SRBlockCursorCache* cursors)
{
    // Memory that is already there must hold at least itemSize() bytes, as its length cannot be
    // checked.
    if (!item)
        item = std::make_unique<std::byte[]>(m_itemSize);
    return readItem(block, index, std::span(item.get(), m_itemSize), cursors);
}

Status CSBlockBuffer::copyItemOut(std::uint32_t block, std::uint32_t index, std::byte* item,
                                  SRBlockCursorCache& cursors)
{
    if (block < m_blocks.size())
        return m_blocks[block]->readItem(index, item, cursors);
    // The number just past the stored blocks means the current block. Having none gives noData,
    // while an index beyond its items gives pastEnd.
    if (block == m_blocks.size() && !hasCurrentBlock())
        return reportError(BufferError::noData);
    if (block > m_blocks.size() || index >= m_currentCount)
        return reportError(BufferError::pastEnd);
    std::memcpy(item, currentItem(index), m_itemSize);
    return Status::ok;
}

Status CSBlockBuffer::readItemByNumber(std::uint32_t number, std::span<std::byte> item, SRBlockCursorCache* cursors)
{
    if (number >= itemCount())
        return reportError(m_sites.read, reportError(BufferError::pastEnd));
    // Finds the last start that is not above the number. With starts {0, 100, 140}, number 120 is
    // item 20 of block 1, and number 150 is item 10 of block 2, the current one.
    const auto start = std::ranges::upper_bound(m_blockStarts, number) - 1;
    return readItem(static_cast<std::uint32_t>(start - m_blockStarts.begin()), number - *start, item, cursors);
}

CSBufferBlock* CSBlockBuffer::getBlock(std::uint32_t number) const
{
    return number < m_blocks.size() ? m_blocks[number].get() : nullptr;
}

bool CSBlockBuffer::isBlockHeaderLoaded(std::uint32_t number) const
{
    const CSBufferBlock* block = getBlock(number);
    return !block || block->isHeaderLoaded();
}

bool CSBlockBuffer::hasPartialBlock(bool excludeLast) const
{
    // An empty list has no last block to leave out, and stepping back from its end would be
    // invalid.
    const auto end = m_blocks.end() - (excludeLast && !m_blocks.empty() ? 1 : 0);
    return std::any_of(m_blocks.begin(), end, [this](const auto& block) { return block->count() < m_itemsPerBlock; });
}

// Counts the items held, not the room allocated: 10 items of 16 bytes in a block for 1000 add 160
// bytes.
std::size_t CSBlockBuffer::memoryInUse() const
{
    return m_storedBytesInMemory + std::size_t{m_currentCount} * m_itemSize;
}

} // namespace zentyr
