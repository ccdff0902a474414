// DSPagedIndex is the sort index of the saved records of the oldest report files: for each record in report order, the
// place of the record in the record stream. Its entries are kept in a file and paged into memory a block at a time,
// with only a few blocks in memory at once.
//
// An entry is 4 bytes, little-endian: the high half (u16), then the low half (u16); it names the physical record
// high * 1000 + low. Entry i lies at byte 4 * i of the file.
#pragma once

#include "support/files/CSFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

struct DSPagedIndexEntry
{
    std::uint16_t high = 0;
    std::uint16_t low = 0;
};
static_assert(sizeof(DSPagedIndexEntry) == 4);

using DSPagedIndexBuffer = std::unique_ptr<DSPagedIndexEntry[]>;

class DSPagedIndexBlock
{
public:
    DSPagedIndexBlock(std::uint16_t number, std::uint16_t entriesPerBlock);

    std::uint16_t getNumber() const { return m_number; }
    bool hasBuffer() const { return m_hasBuffer; }
    bool isWritten() const { return m_written; }
    void setWritten(bool written) { m_written = written; }
    DSPagedIndexEntry* getBuffer() { return m_hasBuffer ? m_buffer.get() : nullptr; }
    void takeBuffer(DSPagedIndexBuffer buffer);
    /// Gives the buffer up without writing it.
    DSPagedIndexBuffer releaseBuffer();
    /// Entries put in the buffer that the file does not hold yet.
    void setEntriesToWrite(std::uint16_t count) { m_entriesToWrite = count; }

    /// Appends the buffer's entries to the end of `file` unless they are there already, then hands the buffer over.
    /// False when the file cannot take them; the block then keeps its buffer.
    bool writeOut(CSFileBase& file, DSPagedIndexBuffer& buffer);

private:
    std::uint16_t m_number;
    bool m_hasBuffer = false;
    bool m_written = false;
    DSPagedIndexBuffer m_buffer;
    std::uint16_t m_entriesToWrite = 0;
    std::uint16_t m_entriesPerBlock;
    CSFileBase* m_file = nullptr;
};

class DSPagedIndex
{
public:
    static constexpr std::uint16_t mostEntriesPerBlock = 16000;
    static constexpr std::uint16_t defaultBufferLimit = 2;

    /// `entriesPerBlock` of 0 or past the most is the most; a `bufferLimit` of 0 is the default.
    DSPagedIndex(std::wstring fileName, std::uint32_t entryCount, std::uint16_t entriesPerBlock,
                 std::uint16_t bufferLimit);
    /// Closes the index file and deletes it.
    ~DSPagedIndex();
    DSPagedIndex(const DSPagedIndex&) = delete;
    DSPagedIndex& operator=(const DSPagedIndex&) = delete;

    /// Opens the index file and reads the blocks of `entryCount` entries; false, with no blocks, when it cannot.
    bool loadAll(std::uint32_t entryCount);
    /// Entry `index`, or null when there is none; the pointer holds until the next call.
    const DSPagedIndexEntry* getEntry(std::uint32_t index);

    /// A new last block with a buffer, or null when no buffer can be had.
    DSPagedIndexBlock* appendBlock();
    /// A new buffer while fewer than the limit exist, or else the buffer of the first block that holds one, written out
    /// first when the file lacks its entries. Null when there is none.
    DSPagedIndexBuffer acquireBuffer();
    /// Gives the current block a buffer if it has none, and reads its entries from the file.
    bool loadCurrentBlock();

    std::size_t getBlockCount() const { return m_blocks.size(); }
    std::uint16_t getBuffersAllocated() const { return m_buffersAllocated; }
    std::uint16_t getEntriesPerBlock() const { return m_entriesPerBlock; }

private:
    void freeBuffer(DSPagedIndexBuffer buffer);
    void deleteAllBlocks();

    std::vector<std::unique_ptr<DSPagedIndexBlock>> m_blocks;
    bool m_allLoaded = false;
    std::uint32_t m_entryCount;
    std::uint16_t m_entriesPerBlock;
    std::uint16_t m_blocksCreated = 0;
    std::uint16_t m_buffersAllocated = 0;
    std::uint16_t m_bufferLimit;
    DSPagedIndexBlock* m_currentBlock = nullptr;
    DSPagedIndexEntry m_lastEntry;
    CSFile m_file;
    std::wstring m_fileName;
};

} // namespace zentyr
