/*
 * Serves index entries from a file through a small pool of block buffers. loadAll opens the file
 * and creates the blocks, and getEntry then maps an index to a block and a slot, reading the block
 * again if its buffer has since gone to another. Buffers move by ownership: acquireBuffer
 * allocates until the limit is reached, then takes one from a block that holds it. The allocation
 * count must follow the buffers that exist, because it alone decides between the two.
 */
#include "records/saved/DSPagedIndex.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <windows.h>

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::uint32_t entrySize = sizeof(DSPagedIndexEntry);

} // namespace

DSPagedIndexBlock::DSPagedIndexBlock(std::uint16_t number, std::uint16_t entriesPerBlock)
    : m_number(number), m_entriesPerBlock(entriesPerBlock)
{}

void DSPagedIndexBlock::takeBuffer(DSPagedIndexBuffer buffer)
{
    // The flag follows the pointer, so a block given a null buffer counts as having none.
    m_buffer = std::move(buffer);
    m_hasBuffer = m_buffer != nullptr;
}

DSPagedIndexBuffer DSPagedIndexBlock::releaseBuffer()
{
    m_hasBuffer = false;
    // A member is not moved implicitly on return; the move leaves m_buffer null, in step with the
    // flag.
    return std::move(m_buffer);
}

bool DSPagedIndexBlock::writeOut(CSFileBase& file, DSPagedIndexBuffer& buffer)
{
    // A block with nothing to append still passes on its buffer and counts as written afterwards.
    if (!m_written && m_entriesToWrite != 0 && m_hasBuffer) {
        std::uint32_t end = 0;
        // Capped at the block size, so that a larger count cannot make the write run past the
        // buffer.
        const std::size_t entries = std::min(m_entriesToWrite, m_entriesPerBlock);
        if (failed(file.seekToEnd(end)) || failed(file.write(m_buffer.get(), entries * entrySize)))
            return false;
        m_entriesToWrite = 0;
    }
    buffer = releaseBuffer();
    m_file = &file;
    m_written = true;
    return true;
}

DSPagedIndex::DSPagedIndex(std::wstring fileName, std::uint32_t entryCount, std::uint16_t entriesPerBlock,
                           std::uint16_t bufferLimit)
    : m_entryCount(entryCount),
      m_entriesPerBlock(entriesPerBlock == 0 || entriesPerBlock > mostEntriesPerBlock ? mostEntriesPerBlock
                                                                                      : entriesPerBlock),
      m_bufferLimit(bufferLimit == 0 ? defaultBufferLimit : bufferLimit),
      m_fileName(std::move(fileName))
{}

DSPagedIndex::~DSPagedIndex()
{
    // The file is closed before the delete, since an open handle can make DeleteFileW fail or put
    // the removal off.
    deleteAllBlocks();
    if (m_file.isOpen())
        ignoreStatus(m_file.close()); // Only read, and deleted next.
    if (!m_fileName.empty())
        DeleteFileW(m_fileName.c_str());
}

void DSPagedIndex::deleteAllBlocks()
{
    // The blocks own their buffers, so clearing them frees both; the current block pointer would
    // dangle and the allocation count would be too high if they were not reset as well.
    m_blocks.clear();
    m_currentBlock = nullptr;
    m_buffersAllocated = 0;
    m_blocksCreated = 0;
}

bool DSPagedIndex::loadAll(std::uint32_t entryCount)
{
    if (!m_file.isOpen() && failed(m_file.openFile(m_fileName, OpenFlags::readWrite | OpenFlags::shareDenyNone)))
        return false;
    // Rounds up: 40000 entries at 16000 a block give 55999 / 16000 = 3 blocks, the last with 8000
    // entries.
    const std::uint32_t blocks = (entryCount + (m_entriesPerBlock - 1)) / m_entriesPerBlock;
    // A block number is 16 bits wide.
    if (blocks > 0xFFFF) {
        ignoreStatus(reportError(Status::memoryFull)); // Told by the false.
        return false;
    }
    for (std::uint32_t each = 0; each < blocks; ++each) {
        DSPagedIndexBlock* block = appendBlock();
        if (!block) {
            deleteAllBlocks();
            return false;
        }
        // These entries come from the file, so the block is marked written; otherwise, giving up
        // its buffer would go through writeOut. With 5 blocks and a limit of 2, block 2 takes the
        // buffer of block 0, block 3 that of block 1, and the load ends with blocks 3 and 4 in
        // memory.
        block->setWritten(true);
        m_currentBlock = block;
        if (!loadCurrentBlock()) {
            deleteAllBlocks();
            return false;
        }
    }
    m_entryCount = entryCount;
    m_allLoaded = true;
    return true;
}

DSPagedIndexBlock* DSPagedIndex::appendBlock()
{
    auto block = std::make_unique<DSPagedIndexBlock>(static_cast<std::uint16_t>(m_blocks.size()), m_entriesPerBlock);
    // Acquired before the block joins the list, so a failure leaves the list and its count
    // unchanged.
    DSPagedIndexBuffer buffer = acquireBuffer();
    if (!buffer)
        return nullptr;
    block->takeBuffer(std::move(buffer));
    m_blocks.push_back(std::move(block));
    ++m_blocksCreated;
    return m_blocks.back().get();
}

DSPagedIndexBuffer DSPagedIndex::acquireBuffer()
{
    if (m_buffersAllocated < m_bufferLimit) {
        DSPagedIndexBuffer buffer(new (std::nothrow) DSPagedIndexEntry[m_entriesPerBlock]);
        if (!buffer) {
            ignoreStatus(reportError(Status::memoryFull)); // Told by the null.
            return nullptr;
        }
        ++m_buffersAllocated;
        return buffer;
    }
    // The lowest-numbered block with a buffer gives it up, however recently it was used. The
    // allocation count stays the same, as the buffer only changes hands.
    for (const std::unique_ptr<DSPagedIndexBlock>& block : m_blocks) {
        if (!block->hasBuffer())
            continue;
        DSPagedIndexBuffer buffer;
        if (block->isWritten())
            return block->releaseBuffer();
        if (!block->writeOut(m_file, buffer))
            return nullptr;
        return buffer;
    }
    return nullptr;
}

void DSPagedIndex::freeBuffer(DSPagedIndexBuffer buffer)
{
    // The buffer is held by value and is freed on return; lowering the count lets acquireBuffer
    // allocate in its place.
    if (buffer && m_buffersAllocated > 0)
        --m_buffersAllocated;
}

bool DSPagedIndex::loadCurrentBlock()
{
    DSPagedIndexBlock* block = m_currentBlock;
    if (!block)
        return false;
    if (!block->hasBuffer()) {
        DSPagedIndexBuffer buffer = acquireBuffer();
        if (!buffer)
            return false;
        block->takeBuffer(std::move(buffer));
    }
    const std::uint32_t bytes = std::uint32_t{m_entriesPerBlock} * entrySize;
    std::uint32_t actual = 0;
    // With 16000 entries a block is 64000 bytes, so block 2 starts at byte 128000. Block numbers
    // of 16 bits keep even the largest offset within 32 bits.
    Status status = m_file.seekTo(std::uint32_t{block->getNumber()} * bytes);
    if (succeeded(status))
        status = m_file.read(block->getBuffer(), bytes, actual);
    if (status == FileError::endOfFile) {
        // A last block holds fewer entries than it could.
        clearCurrentError();
        status = Status::ok;
    }
    if (failed(status)) {
        // A failed read may leave other contents in the buffer, so the block gives it up and the
        // next getEntry reads again.
        freeBuffer(block->releaseBuffer());
        return false;
    }
    return true;
}

const DSPagedIndexEntry* DSPagedIndex::getEntry(std::uint32_t index)
{
    if (index >= m_entryCount || m_blocks.empty())
        return nullptr;
    const std::uint32_t blockNumber = index / m_entriesPerBlock;
    if (blockNumber >= m_blocks.size())
        return nullptr;
    DSPagedIndexBlock* block = m_blocks[blockNumber].get();
    if (!block->hasBuffer() && !m_allLoaded && m_buffersAllocated < 2 && m_buffersAllocated < m_blocksCreated) {
        // Too few buffers to page with: the entry is read where it lies.
        DSPagedIndexEntry entry;
        if (failed(m_file.seekTo(index * entrySize)) || failed(m_file.readExactly(&entry, entrySize)))
            return nullptr;
        ignoreStatus(m_file.seekToEnd());
        m_lastEntry = entry;
        return &m_lastEntry;
    }
    if (!block->hasBuffer()) {
        m_currentBlock = block;
        if (!loadCurrentBlock())
            return nullptr;
    }
    // Entry 35000 at 16000 a block is slot 3000 of block 2. It is copied out because a later call
    // may hand this buffer to another block.
    m_lastEntry = block->getBuffer()[index % m_entriesPerBlock];
    return &m_lastEntry;
}

} // namespace zentyr
