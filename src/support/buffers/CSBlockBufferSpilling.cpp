// Moving the blocks of a CSBlockBuffer to and from the spill region and the report file.
#include "support/buffers/CSBlockBuffer.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSpillStore.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"

#include <algorithm>
#include <limits>

namespace zentyr {

namespace {

/// Spilling fewer items than this frees too little to help, and would cut the buffer into countless tiny blocks.
constexpr std::uint32_t minItemsToSpill = 20;

} // namespace

// Only notes the store and the kind. The stream is looked up at first need by findRegionStream,
// which fails with noSpillStore while the store is null. The store is used through this pointer
// from then on, so it must stay alive as long as the buffer spills or loads.
void CSBlockBuffer::setSpillStore(CSSpillStore* store, RegionKind kind)
{
    m_spillStore = store;
    m_regionKind = kind;
}

// Asks the store once and keeps the stream in m_regionStream for later calls. writeBlock and
// loadImage use that pointer unchecked, so their callers come through here first.
Status CSBlockBuffer::findRegionStream()
{
    if (!m_spillStore)
        return reportError(BufferError::noSpillStore);
    return m_regionStream ? Status::ok : m_spillStore->getRegionStream(m_regionKind, m_regionStream);
}

Status CSBlockBuffer::openRegionStream()
{
    const Status status = m_regionStream ? Status::ok : findRegionStream();
    return failed(status) ? reportError(BufferError::regionNotOpened, status) : Status::ok;
}

// Blocks keep their own pointer to the file, so each must be told as well. The new stream has to
// hold the same images at the same positions, since the blocks keep theirs.
void CSBlockBuffer::setRegionStreamOfBlocks(CSFileBase& stream)
{
    m_regionStream = &stream;
    for (const auto& block : m_blocks)
        block->setSpillFile(stream);
}

Status CSBlockBuffer::spillBlocks()
{
    RETURN_IF_ERROR(findRegionStream());

    // Items not yet made into a block are touched only when no block is left to write, which
    // includes a buffer without blocks. With 19 such items the result is memoryFull; with 20 they
    // become a block, which the loop below writes.
    if (m_currentCount != 0 && std::ranges::all_of(m_blocks, &CSBufferBlock::isOnFile)) {
        if (m_currentCount < minItemsToSpill)
            return reportError(Status::memoryFull);
        if (const Status status = flushCurrentBlock(); failed(status))
            return reportError(BufferError::currentBlockNotSpilled, status);
    }

    // Blocks already on file go through the loop too, so that a changed index table is written and
    // their memory is freed where the buffer allows it.
    const AfterWriting afterWriting = keepBlocksInMemory() ? AfterWriting::keepData : AfterWriting::freeData;
    for (const auto& block : m_blocks)
        RETURN_IF_ERROR(writeBlock(*block, afterWriting));
    return Status::ok;
}

Status CSBlockBuffer::spillAll()
{
    // Flushes the current items whatever their number, so that a small remainder does not meet the
    // minimum in spillBlocks.
    if (const Status status = flushCurrentBlock(); failed(status))
        return reportError(BufferError::currentBlockNotSpilled, status);
    return spillBlocks();
}

Status CSBlockBuffer::spillBlock(std::uint32_t number, AfterWriting afterWriting)
{
    RETURN_IF_ERROR(findRegionStream());
    // The lock covers only the look-up. It is let go before the write, so other users of the block
    // list do not wait for the file.
    std::unique_lock lock(m_blocksLock);
    CSBufferBlock* block = getBlock(number);
    lock.unlock();
    return block ? writeBlock(*block, afterWriting) : reportError(BufferError::pastEnd);
}

Status CSBlockBuffer::writeBlock(CSBufferBlock& block, AfterWriting afterWriting)
{
    // Has to be asked before the write, which itself puts the block on file. The region's used
    // length thus grows once for a block, not again when it is rewritten or freed later.
    const bool wasOnFile = block.isOnFile();
    if (const Status status = block.writeToFile(*m_regionStream, afterWriting); failed(status))
        return reportError(BufferError::blockNotSpilled, status);
    if (wasOnFile)
        return Status::ok;
    return m_spillStore->addRegionUsedLength(m_regionKind, block.imageSize(ImageForm::compacted));
}

// A block that is not on file is left alone, because its items could not be read back. A number
// without a block is ignored.
void CSBlockBuffer::releaseBlockMemory(std::uint32_t number)
{
    if (CSBufferBlock* block = getBlock(number); block && block->isOnFile())
        block->freeData();
}

std::uint64_t CSBlockBuffer::imageSize(ImageForm form) const
{
    std::uint64_t size = 0;
    for (const auto& block : m_blocks)
        size += block->imageSize(form);
    return size;
}

std::uint32_t CSBlockBuffer::blockImageSize(std::uint32_t number, ImageForm form) const
{
    const CSBufferBlock* block = getBlock(number);
    return block ? block->imageSize(form) : 0;
}

// Fills the buffer across block borders, resuming from the cursor. With blocks of 60 and 70 bytes
// and a buffer of 100, the first call copies 60 and 40, the second the last 30. Fewer bytes than
// asked for mean the end.
Status CSBlockBuffer::readImage(std::span<std::byte> buffer, ImageForm form, ImageCursor& cursor, std::size_t& copied)
{
    copied = 0;
    while (copied < buffer.size() && cursor.block < m_blocks.size()) {
        std::size_t fromBlock = 0;
        RETURN_IF_ERROR(m_blocks[cursor.block]->readImageBytes(buffer.subspan(copied), form, cursor, fromBlock));
        copied += fromBlock;
        // A buffer that is exactly full does not show whether the block has ended, so the cursor
        // stays on it. The next call then gets nothing more from a finished block and moves on.
        if (copied < buffer.size())
            cursor.nextBlock();
    }
    return Status::ok;
}

std::unique_ptr<CSBufferBlock> CSBlockBuffer::createFileBlock(std::uint32_t count)
{
    return std::make_unique<CSBufferBlock>(*this, count);
}

Status CSBlockBuffer::loadRegion()
{
    RETURN_IF_ERROR(findRegionStream());
    SpillRegion region;
    RETURN_IF_ERROR(m_spillStore->getRegionInfo(m_regionKind, region));

    // loadImage sets the size even for images of another kind, which is how they are stepped over.
    // With 300 bytes used and a first image of 120, the second is sought at offset 120 with room
    // for 180.
    for (std::uint32_t offset = 0, size = 0; offset < region.usedLength; offset += size)
        RETURN_IF_ERROR(loadImage(region.openedLength + offset, region.usedLength - offset, size));
    return Status::ok;
}

/// Makes a block of the image at a position if it is of the buffer's kind. It may take at most `room` bytes.
Status CSBlockBuffer::loadImage(std::uint32_t position, std::uint32_t room, std::uint32_t& size)
{
    // Held from the seek to the end of the block's loadHeader, which locks the same stream again
    // in readHeader. The lock must therefore be one that its holder can take twice.
    const std::scoped_lock lock(*m_regionStream);
    BlockImageHeader header;
    RETURN_IF_ERROR(m_regionStream->seekTo(position));
    RETURN_IF_ERROR(m_regionStream->readExactly(&header, sizeof header));

    // The header comes from file, so its numbers are held against the room left before they are
    // used. This also makes the cast to 32 bits below lossless.
    if (header.count > room || header.itemSize > room || zentyr::blockImageSize(header.count, header.itemSize) > room)
        return reportError(BufferError::damagedBlock);
    size = static_cast<std::uint32_t>(zentyr::blockImageSize(header.count, header.itemSize));
    if (header.regionKind != m_regionKind)
        return Status::ok;

    // A buffer that has no item size yet takes it from the first image of its kind. Later images
    // must then agree with it.
    if (m_itemSize == 0)
        m_itemSize = header.itemSize;
    if (header.itemSize != storedItemSize())
        return reportError(BufferError::damagedBlock);

    std::unique_ptr<CSBufferBlock> block = createFileBlock(header.count);
    block->attachImage(*m_regionStream, position);
    RETURN_IF_ERROR(block->loadHeader());
    addBlock(std::move(block));
    return Status::ok;
}

Status CSBlockBuffer::createBlocksFromDescriptions(std::span<const BlockDescription> descriptions)
{
    clearBlocks();
    for (const BlockDescription& description : descriptions) {
        std::unique_ptr<CSBufferBlock> block = createFileBlock(description.count);
        // Subtracting keeps the test from wrapping: with 4294967290 items so far, a block of 5
        // still fits and one of 6 does not.
        const bool countable = description.count <= std::numeric_limits<std::uint32_t>::max() - itemCount();
        const Status status = countable ? block->attachSource(description) : reportError(BufferError::damagedBlock);
        if (failed(status))
            return reportError(BufferError::blockNotStored, status);
        // A block takes its number from the buffer's block count when it is made, so each must be
        // added before the next is created. After a failure the blocks added so far remain.
        addBlock(std::move(block));
    }
    return Status::ok;
}

void CSBlockBuffer::applyToBlocks(std::span<const BlockDescription> descriptions)
{
    // Descriptions and blocks are paired by position. Whatever the longer list has beyond the
    // shorter one is left as it is.
    for (std::size_t number = 0; number < std::min(descriptions.size(), m_blocks.size()); ++number)
        m_blocks[number]->copySettings(descriptions[number]);
}

} // namespace zentyr
