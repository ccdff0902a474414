// A sequence of items of one size that may grow far beyond memory: saved records, their indexes, spilled values.
//
// Items are appended to a current block in memory. A full current block becomes a stored block (CSBufferBlock), and
// stored blocks are written to a region of the spill file and dropped from memory when `shouldSpill` says so. Items are
// read back one by one wherever they are.
//
//     buffer.setItemSize(sizeof(Entry));
//     buffer.setItemsPerBlock(1000);
//     buffer.setSpillStore(&store, RegionKind::recordIndex);
//     RETURN_IF_ERROR(buffer.appendItem(std::as_bytes(std::span(&entry, 1))));
//
// One thread uses a buffer, except that a second may call `spillBlock` meanwhile.
#pragma once

#include "support/Status.h"
#include "support/buffers/CSBufferBlock.h"
#include "support/buffers/SRBlockCursorCache.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace zentyr {

class CSSpillStore;
class StreamDocument;

/// Whether the process is about to run out of address space.
bool isMemoryLow();

class CSBlockBuffer
{
public:
    CSBlockBuffer();
    virtual ~CSBlockBuffer();

    // Settings, made before the first item is appended or loaded

    void setItemSize(std::uint32_t bytes) { m_itemSize = bytes; }
    std::uint32_t itemSize() const { return m_itemSize; }

    /// The size of the items in the images to be loaded, where an older file holds smaller ones.
    void setStoredItemSize(std::uint32_t bytes) { m_storedItemSize = bytes; }
    std::uint32_t storedItemSize() const { return m_storedItemSize != 0 ? m_storedItemSize : m_itemSize; }

    /// The buffer lowers it by itself when memory is too short for a block of that many.
    void setItemsPerBlock(std::uint32_t count) { m_itemsPerBlock = count; }
    std::uint32_t itemsPerBlock() const { return m_itemsPerBlock; }

    /// The store must outlive the buffer. Without one, the buffer cannot spill.
    void setSpillStore(CSSpillStore* store, RegionKind kind);
    RegionKind regionKind() const { return m_regionKind; }

    void setWritable(bool writable) { m_writable = writable; }
    bool isWritable() const { return m_writable; }

    /// Whether every append asks `shouldSpill`, as it does at first, or only one that closes a block.
    void setFlushOnAppend(bool flush) { m_flushOnAppend = flush; }

    // Appending

    /// Copies an item in. A failed append adds nothing.
    virtual Status appendItem(std::span<const std::byte> item);

    /// Takes an item over, and leaves `item` empty unless it fails.
    virtual Status appendItem(ItemMemory& item);

    virtual bool isCurrentBlockFull() const { return m_currentCount >= m_itemsPerBlock; }

    /// Turns the current block, unless it is empty, into a stored block; then spills if `shouldSpill` says so.
    virtual Status flushCurrentBlock();

    /// Frees the memory that is kept ready for appending, unless it holds items.
    virtual void freeCurrentBlock();

    // Reading

    std::uint32_t itemCount() const { return storedItemCount() + m_currentCount; }
    std::uint32_t itemsInCurrentBlock() const { return m_currentCount; }

    /// Copies out an item of a stored block, or of the current block, whose number is the block count. A buffer that is
    /// too small for the item receives its beginning. Without `cursors`, the buffer's own are used. `expansion` is as
    /// for CSBufferBlock::readItem, for a reader that reads item after item into the same memory.
    Status readItem(std::uint32_t block, std::uint32_t index, std::span<std::byte> item,
                    SRBlockCursorCache* cursors = nullptr, std::uint64_t* expansion = nullptr)
    {
        if (m_next.following != 0 && block == m_next.block && index == m_next.index && !cursors &&
            item.size() >= m_itemSize && block < m_blocks.size() && m_cursors.handOuts() == m_next.handOuts) {
            // The item after the one read last, still where that read left it in its cursor's chunk.
            const CSBufferBlock& stored = *m_blocks[block];
            if (stored.holdsNextItemImage(m_next.imageStamp)) {
                stored.expandNextItem(m_next.item, item.data(), expansion);
                m_next.cursor->noteRead(index);
                m_next.item += stored.compaction().compactedSize();
                ++m_next.index;
                --m_next.following;
                return Status::ok;
            }
        }
        return readItemOnItsWay(block, index, item, cursors, expansion);
    }

    /// The same, into memory that is allocated if `item` has none.
    Status readItem(std::uint32_t block, std::uint32_t index, ItemMemory& item, SRBlockCursorCache* cursors = nullptr);

    /// Reads an item by its place in the whole sequence.
    Status readItemByNumber(std::uint32_t number, std::span<std::byte> item, SRBlockCursorCache* cursors = nullptr);

    SRBlockCursorCache& getReadContext() { return m_cursors; }
    void releaseReadContextCache() { m_cursors.releaseChunks(); }

    // Stored blocks

    std::uint32_t getBlockCount() const { return static_cast<std::uint32_t>(m_blocks.size()); }

    /// Null past the end.
    CSBufferBlock* getBlock(std::uint32_t number) const;

    /// True past the end.
    bool isBlockHeaderLoaded(std::uint32_t number) const;

    /// Whether a stored block holds fewer items than a block can.
    bool hasPartialBlock(bool excludeLast) const;

    /// Destroys the stored blocks.
    void clearBlocks();

    // Spilling

    /// The bytes of the items that are in memory.
    virtual std::size_t memoryInUse() const;

    /// Writes the stored blocks to the spill region. If all are there already, the current block follows them; with too
    /// few items in it to be worth a block of their own, the result is Status::memoryFull.
    Status spillBlocks();

    /// Writes every item to the spill region.
    Status spillAll();

    /// Writes one stored block. A second thread may call it with AfterWriting::keepData once `openRegionStream` has
    /// succeeded, provided that the first leaves the spilling to it and frees the block with `releaseBlockMemory`.
    Status spillBlock(std::uint32_t number, AfterWriting afterWriting);

    /// Drops the items of a block from memory, if it is on file.
    void releaseBlockMemory(std::uint32_t number);

    Status openRegionStream();
    CSFileBase* regionStream() const { return m_regionStream; }

    /// Makes the buffer and its blocks use another file with the same contents.
    void setRegionStreamOfBlocks(CSFileBase& stream);

    // Saving and loading

    /// The size of the images of all stored blocks, and of one (0 past the end).
    std::uint64_t imageSize(ImageForm form) const;
    std::uint32_t blockImageSize(std::uint32_t number, ImageForm form) const;

    /// Copies the next bytes of those images. Fewer than were asked for means that the last image has ended.
    Status readImage(std::span<std::byte> buffer, ImageForm form, ImageCursor& cursor, std::size_t& copied);

    /// Adds a block for each image of the buffer's kind in its spill region. Compacted images cannot be loaded this
    /// way, because only a description tells how to expand them.
    Status loadRegion();

    /// Replaces the stored blocks by the described ones, which are read when they are first needed.
    Status createBlocksFromDescriptions(std::span<const BlockDescription> descriptions);

    /// Gives each block the description of the same number: see CSBufferBlock::copySettings.
    void applyToBlocks(std::span<const BlockDescription> descriptions);

    /// The fields of an item, by which blocks are compacted; none, if they are not to be. Asked by whichever thread
    /// writes a block.
    virtual std::span<const ItemField> getFieldLayout() const { return {}; }

    /// The document whose key saved blocks are deciphered with.
    virtual StreamDocument* getDocument() const { return nullptr; }

protected:
    /// The statuses under which failures are reported.
    struct FailureSites
    {
        Status read;
        Status append;
        Status allocate;
    };

    explicit CSBlockBuffer(FailureSites sites);

    /// The policy: whether the stored blocks should go to the spill region now.
    virtual bool shouldSpill() = 0;
    virtual bool keepBlocksInMemory() const { return false; }

    /// Makes room for an item in the current block, and counts it in. The caller then stores it.
    Status reserveItem(std::span<const std::byte> item);
    /// Counts in an item that the caller has stored where the current block had room for it without preparing.
    void countItemWithinBlock() { ++m_currentCount; }
    std::span<const std::byte> bytesOf(const ItemMemory& item) const { return {item.get(), item ? m_itemSize : 0}; }

    // How the current block is held.
    virtual bool hasCurrentBlock() const { return m_currentBlock != nullptr; }
    virtual bool tryAllocateCurrentBlock();
    virtual const std::byte* currentItem(std::uint32_t index) const;
    virtual std::unique_ptr<CSBufferBlock> takeCurrentBlock();

    /// Makes a block whose items are on file.
    virtual std::unique_ptr<CSBufferBlock> createFileBlock(std::uint32_t count);

private:
    // Blocks keep the count of their memory up to date, so that the policy can ask for it at every append.
    friend class CSBufferBlock;

    std::uint32_t storedItemCount() const { return m_blockStarts.back(); }
    Status prepareCurrentBlock();
    Status allocateCurrentBlock();
    void addBlock(std::unique_ptr<CSBufferBlock> block);
    Status readItemOnItsWay(std::uint32_t block, std::uint32_t index, std::span<std::byte> item,
                            SRBlockCursorCache* cursors, std::uint64_t* expansion);
    Status copyItemOut(std::uint32_t block, std::uint32_t index, std::byte* item, SRBlockCursorCache& cursors);
    Status findRegionStream();
    Status writeBlock(CSBufferBlock& block, AfterWriting afterWriting);
    Status loadImage(std::uint32_t position, std::uint32_t room, std::uint32_t& size);

    FailureSites m_sites;
    std::uint32_t m_itemSize = 0;
    std::uint32_t m_storedItemSize = 0;
    std::uint32_t m_itemsPerBlock = 0;
    bool m_writable = true;
    bool m_flushOnAppend = true;

    CSSpillStore* m_spillStore = nullptr;
    RegionKind m_regionKind = RegionKind::none;
    CSFileBase* m_regionStream = nullptr;

    ItemMemory m_currentBlock;
    std::uint32_t m_currentCount = 0;

    std::atomic<std::size_t> m_storedBytesInMemory = 0;
    /// Held to change the list, and by `spillBlock` to look into it.
    std::mutex m_blocksLock;
    std::vector<std::unique_ptr<CSBufferBlock>> m_blocks;
    /// The number of the first item of each stored block, and then of the current block.
    std::vector<std::uint32_t> m_blockStarts{0};
    SRBlockCursorCache m_cursors{*this};
    /// Where the item after the one that the buffer's own cursors read last lies, for a reader that goes on to it.
    struct NextItem
    {
        std::uint32_t block = 0;
        std::uint32_t index = 0;
        const std::byte* item = nullptr;
        /// The items left in the chunk from `item` on; 0 where there is no next item to read this way.
        std::uint32_t following = 0;
        /// The cursor whose chunk it is, which hears of each item read from it.
        CSItemCursor* cursor = nullptr;
        std::uint64_t imageStamp = 0;
        /// The cursors' hand-outs when the chunk was read: any later one may have moved or dropped it.
        std::uint64_t handOuts = 0;
    };
    NextItem m_next;
};

} // namespace zentyr
