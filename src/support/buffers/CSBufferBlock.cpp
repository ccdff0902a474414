// Holding and reading a block's items. Writing them out is in CSBufferBlockWriting.cpp.
#include "support/buffers/CSBufferBlock.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSBlockBuffer.h"
#include "support/buffers/CSItemCursor.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/StreamDocument.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <utility>

namespace zentyr {

namespace {

bool isValidIndexTable(const IndexTable& table, std::uint32_t count)
{
    // An empty table means that index and slot are the same, and is tested first because the
    // maximum of an empty range is undefined. For 3 items, {2, 0, 1} passes and {3, 0, 1} does
    // not.
    return table.empty() || (table.size() == count && std::ranges::max(table) < count);
}

} // namespace

CSBufferBlock::CSBufferBlock(CSBlockBuffer& owner, std::uint32_t count, ItemMemory data)
    : m_owner(owner),
      m_number(owner.getBlockCount()),
      m_capacity(owner.itemsPerBlock()),
      m_count(count),
      m_itemSize(owner.itemSize()),
      m_data(std::move(data)),
      m_compaction(m_itemSize)
{
    if (m_data)
        setDataSize(std::size_t{m_count} * m_itemSize);
}

// Takes the block's bytes off the owner's total, so that total must still exist when the blocks
// are destroyed.
CSBufferBlock::~CSBufferBlock()
{
    setDataSize(0);
}

// Keeps the owner's total in step by adding the difference. The subtraction is unsigned and wraps
// when a block shrinks: going from 800 to 0 adds 0 - 800, which lowers the total by 800. Every
// change to m_data needs a matching call, as hasData goes by this size.
void CSBufferBlock::setDataSize(std::size_t bytes)
{
    m_owner.m_storedBytesInMemory += bytes - m_dataSize;
    m_dataSize = bytes;
}

// Does not ask whether the items are on file. If they are not, later reads fail with
// blockHasNoItems, so callers check isOnFile first, as releaseBlockMemory does.
void CSBufferBlock::freeData()
{
    m_prepared.reset();
    m_data.reset();
    setDataSize(0);
}

Status CSBufferBlock::getItemPointer(std::uint32_t index, std::byte*& item)
{
    const std::byte* found = nullptr;
    // The const overload makes the checks. Only after they pass is the prepared image dropped, so
    // a failed call leaves it usable.
    RETURN_IF_ERROR(std::as_const(*this).getItemPointer(index, found));
    // The item may be written to through the pointer.
    m_prepared.reset();
    item = slotData(slotOf(index));
    return Status::ok;
}

Status CSBufferBlock::getItemPointer(std::uint32_t index, const std::byte*& item) const
{
    if (index >= m_count)
        return reportError(BufferError::pastEnd);
    if (!hasData())
        return reportError(BufferError::blockHasNoItems);
    item = slotData(slotOf(index));
    return Status::ok;
}

// Takes a slot, not an index, and so passes by the index table.
Status CSBufferBlock::copyItem(std::uint32_t slot, std::byte* item) const
{
    if (slot >= m_count)
        return reportError(BufferError::pastEnd);
    if (!hasData())
        return reportError(BufferError::blockHasNoItems);
    std::memcpy(item, slotData(slot), m_itemSize);
    return Status::ok;
}

Status CSBufferBlock::setIndexTable(IndexTable table)
{
    if (!isValidIndexTable(table, m_count))
        return reportError(BufferError::pastEnd);
    // Must come before the table is stored: readHeader replaces m_indexTable with the one on file,
    // which would undo the new order.
    RETURN_IF_ERROR(loadHeader());
    m_indexTable = std::move(table);
    m_indexTableChanged = true;
    m_prepared.reset();
    return Status::ok;
}

Status CSBufferBlock::readItem(std::uint32_t index, std::byte* item, SRBlockCursorCache& cursors,
                               std::uint64_t* expansion, NextItemPlace* next)
{
    if (next)
        *next = {};
    Status status = Status::ok;
    // Nothing has been written to the item at this point, so the expansion stamp is left as it
    // was.
    if (index >= m_count) {
        status = reportError(BufferError::pastEnd);
    } else if (hasData()) {
        std::memcpy(item, slotData(slotOf(index)), m_itemSize);
        // The item is now a plain copy, not the expansion of a compacted one, so a later read must
        // not rely on where its zeros lie.
        if (expansion)
            *expansion = 0;
    } else {
        status = readItemFromFile(index, item, cursors, expansion, next);
    }
    return failed(status) ? reportError(BufferError::blockItemNotRead, status) : Status::ok;
}

Status CSBufferBlock::readItemFromFile(std::uint32_t index, std::byte* item, SRBlockCursorCache& cursors,
                                       std::uint64_t* expansion, NextItemPlace* next)
{
    // Whatever fails on the way may leave the item half written.
    const std::uint64_t heldStamp = expansion ? std::exchange(*expansion, 0) : 0;
    if (!isOnFile())
        return reportError(BufferError::blockHasNoItems);
    // Has to precede the cursor look-up and slotOf. Expanding a compressed block gives it a new
    // stamp, and the index table is known only once the header is read.
    if (!isHeaderLoaded())
        RETURN_IF_ERROR(loadHeader());
    CSItemCursor* last = cursors.cursorOfLastBlock(m_number, m_imageStamp);
    CSItemCursor& cursor = last ? *last : cursors.getCursor(*this);
    if (m_compaction.compactsInto()) {
        // Each part goes once from the cursor's chunk to its place in the item.
        const std::byte* held = nullptr;
        RETURN_IF_ERROR(cursor.findItem(slotOf(index), held));
        if (held) {
            // An item that holds this block's last expansion has its zeros where this one puts them.
            if (heldStamp == m_compaction.stamp())
                m_compaction.expandPartsInto(held, item);
            else
                m_compaction.expandInto(held, item);
            finishRestoredItem(item);
            // The stamp promises an unchanged expansion, which post-processing could break.
            // Otherwise the 0 set at the start stands.
            if (expansion && !postProcessesItems())
                *expansion = m_compaction.stamp();
            // The next item is read as this one was, without the look-ups, where nothing else is done to an item.
            if (next && m_indexTable.empty() && m_compaction.itemSize() == m_itemSize && !postProcessesItems())
                *next = {held + m_compaction.compactedSize(), cursor.itemsHeldAfterLast(), &cursor};
            return Status::ok;
        }
    }
    // Taken when the item could not be expanded straight from the cursor's chunk. The stored bytes
    // go to the front of the item and are expanded there in place.
    RETURN_IF_ERROR(cursor.readItem(slotOf(index), item));
    restoreItem(item);
    return Status::ok;
}

/// Turns an item as it lies on file into one as it lies in memory.
void CSBufferBlock::restoreItem(std::byte* item)
{
    m_compaction.expandItem(item);
    finishRestoredItem(item);
}

/// The rest of an item's restoring once it is expanded: an older file's shorter item padded, and the post-processing.
void CSBufferBlock::finishRestoredItem(std::byte* item)
{
    // With items of 40 bytes on file and 48 in memory, bytes 40 to 47 are cleared, as the caller's
    // memory may hold anything.
    if (m_compaction.itemSize() < m_itemSize)
        std::memset(item + m_compaction.itemSize(), 0, m_itemSize - m_compaction.itemSize());
    postProcessItem({item, m_itemSize});
}

Status CSBufferBlock::loadAllItems(std::byte* items)
{
    if (hasData()) {
        // Goes slot by slot through slotData because a derived block may override where its items
        // lie.
        for (std::uint32_t slot = 0; slot < m_count; ++slot)
            std::memcpy(items + std::size_t{slot} * m_itemSize, slotData(slot), m_itemSize);
        return Status::ok;
    }
    // Each compacted item is put where its full item begins, so that restoreItem can expand it in
    // place.
    RETURN_IF_ERROR(readStoredItems(items, m_itemSize));
    for (std::uint32_t slot = 0; slot < m_count; ++slot)
        restoreItem(items + std::size_t{slot} * m_itemSize);
    return Status::ok;
}

/// Reads the compacted items from file, and spreads them out to begin `stride` bytes apart.
Status CSBufferBlock::readStoredItems(std::byte* items, std::uint32_t stride)
{
    if (!isOnFile())
        return reportError(BufferError::blockHasNoItems);
    RETURN_IF_ERROR(loadHeader());

    const std::size_t storedSize = m_compaction.compactedSize();
    const std::scoped_lock lock(*m_file);
    RETURN_IF_ERROR(m_file->seekTo(itemsPosition()));
    RETURN_IF_ERROR(m_file->readExactly(items, m_count * storedSize));
    if (stride != storedSize) {
        // Runs from the last item to the first, so that no item is overwritten before it has
        // moved. With 3 items of 8 bytes and a stride of 20, slot 2 goes from 16 to 40, then slot
        // 1 from 8 to 20. In the other order, slot 1 would land on slot 2's bytes at 16 to 23.
        for (std::size_t slot = m_count; slot-- > 0;)
            std::memmove(items + slot * stride, items + slot * storedSize, storedSize);
    }
    return Status::ok;
}

Status CSBufferBlock::loadBlockData()
{
    if (hasData())
        return Status::ok;

    // The header vouches for the count before memory is taken for that many items.
    RETURN_IF_ERROR(loadHeader());
    const std::size_t size = std::size_t{m_count} * m_itemSize;
    // Filled in a local first. A failed read then leaves the block without data, and loadAllItems
    // still sees hasData as false and reads from file.
    auto data = std::make_unique_for_overwrite<std::byte[]>(size);
    RETURN_IF_ERROR(loadAllItems(data.get()));
    m_data = std::move(data);
    setDataSize(size);
    return Status::ok;
}

void CSBufferBlock::setImage(CSFileBase& file, std::uint32_t position, ImageState state)
{
    // Stamps are never reused, so that a cursor cannot take a new block for an old one of the same number.
    static std::atomic<std::uint64_t> lastStamp = 0;

    m_file = &file;
    m_imagePosition = position;
    m_imageState = state;
    // The first stamp given is 1, so 0 marks a block that has had no image yet.
    m_imageStamp = ++lastStamp;
}

void CSBufferBlock::attachImage(CSFileBase& file, std::uint32_t position)
{
    // A block that was compressed until now keeps the compaction from attachSource, without which
    // its items could not be expanded. Only a block with no image at all starts from a new one of
    // the stored item size.
    if (!isOnFile())
        m_compaction = ItemCompaction(m_owner.storedItemSize());
    setImage(file, position, ImageState::headerUnread);
}

void CSBufferBlock::setSpillFile(CSFileBase& file)
{
    // A block without a file has nothing to move. Otherwise position and state stay, while the new
    // stamp makes cursors on the old file stale.
    if (m_file)
        setImage(file, m_imagePosition, m_imageState);
}

// Leads a block from compressed through headerUnread to ready, in one call if need be: the second
// test picks up the state that expandSource leaves. A block without an image passes with nothing
// done.
Status CSBufferBlock::loadHeader()
{
    if (m_imageState == ImageState::compressed)
        RETURN_IF_ERROR(expandSource());
    if (m_imageState == ImageState::headerUnread)
        RETURN_IF_ERROR(readHeader());
    return Status::ok;
}

Status CSBufferBlock::expandSource()
{
    RETURN_IF_ERROR(m_owner.openRegionStream());
    CSFileBase& file = *m_owner.regionStream();
    std::uint32_t position = 0;
    std::uint32_t size = 0;
    RETURN_IF_ERROR(expand(m_source, file, position, size));
    // Tested before the image is attached, so a block whose data came out too short stays
    // compressed and the next read tries again.
    if (size < imageSize(ImageForm::compacted))
        return reportError(BufferError::damagedBlock);
    attachImage(file, position);
    return Status::ok;
}

Status CSBufferBlock::expand(const CompressedRange& source, CSFileBase& target, std::uint32_t& position,
                             std::uint32_t& size)
{
    if (!source.file)
        return reportError(FileError::invalidFile);

    Encipherment cipher;
    if (StreamDocument* document = m_owner.getDocument()) {
        const StreamSettings& settings = document->streamSettings();
        cipher = cipherIf(settings.batchesEnciphered, settings.key, std::bit_cast<CipherIV>(getIvWords()));
    }
    // Held from finding the end until the data is written, so that nobody else who takes the lock
    // appends at the same position.
    const std::scoped_lock lock(target);
    RETURN_IF_ERROR(target.seekToEnd(position));
    return CSCompressStream().decompress(*source.file, source.position, source.size, target, size, cipher);
}

Status CSBufferBlock::readHeader()
{
    const std::scoped_lock lock(*m_file);
    BlockImageHeader header;
    RETURN_IF_ERROR(m_file->seekTo(m_imagePosition));
    RETURN_IF_ERROR(m_file->readExactly(&header, sizeof header));

    // Worked out from the block's own count, so that the file is known to be long enough before
    // memory is taken for an index table.
    const bool liesInFile =
        m_imagePosition + blockImageSize(m_count, m_compaction.compactedSize()) <= m_file->getLength();
    const bool fitsBlock = header.count == m_count && m_compaction.itemSize() <= m_itemSize &&
                           blockImageSize(m_count, m_itemSize) <= CSFileBase::maximumLength;
    // A block has either no index table or one entry for each item: with 50 items, 0 and 50 pass
    // and 49 does not.
    if (!liesInFile || !fitsBlock || (header.indexCount != 0 && header.indexCount != m_count))
        return reportError(BufferError::damagedBlock);

    IndexTable table(header.indexCount);
    if (!table.empty())
        RETURN_IF_ERROR(m_file->readExactly(table.data(), std::span(table).size_bytes()));
    if (!isValidIndexTable(table, m_count))
        return reportError(BufferError::damagedBlock);

    m_indexTable = std::move(table);
    // Set last, so that after a failure the state is still headerUnread and the header is read
    // again next time.
    m_imageState = ImageState::ready;
    return Status::ok;
}

// Reads nothing from the report file. The block only learns where its compressed bytes are and how
// its items were compacted; loadHeader fetches them on first use.
Status CSBufferBlock::attachSource(const BlockDescription& description)
{
    std::optional<ItemCompaction> compaction = ItemCompaction::fromStoredMoves(
        m_owner.storedItemSize(), description.compactedItemSize, description.compactionMoves);
    if (!compaction || blockImageSize(m_count, m_itemSize) > CSFileBase::maximumLength)
        return reportError(BufferError::damagedBlock);

    m_compaction = std::move(*compaction);
    m_imageState = ImageState::compressed;
    copySettings(description);
    return Status::ok;
}

// Changes only where to expand from. A block that is expanded already goes on reading its image in
// the spill region.
void CSBufferBlock::copySettings(const BlockDescription& description)
{
    m_source = description.source;
}

} // namespace zentyr
