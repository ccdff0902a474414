// Writing a CSBufferBlock to the spill region, and streaming its image for saving.
#include "support/buffers/CSBufferBlock.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSBlockBuffer.h"
#include "support/buffers/CSItemWriter.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace zentyr {

// Items are reached through slotData, so records that each have their own memory are examined like
// items that lie side by side. The result is returned and not kept, since m_compaction may still
// describe an image on file.
ItemCompaction CSBufferBlock::findCompaction() const
{
    const std::span<const ItemField> layout = m_owner.getFieldLayout();
    if (layout.empty())
        return ItemCompaction(m_itemSize);

    std::vector<const std::byte*> items(m_count);
    for (std::uint32_t slot = 0; slot < m_count; ++slot)
        items[slot] = slotData(slot);
    return ItemCompaction::build(m_itemSize, layout, items);
}

void CSBufferBlock::buildCompaction()
{
    if (!isOnFile() && hasData())
        m_compaction = findCompaction();
}

/// The header and the index area.
std::vector<std::byte> CSBufferBlock::makeImageHead(std::uint32_t itemSize) const
{
    const BlockImageHeader header{m_owner.regionKind(), m_count, itemSize, m_capacity,
                                  static_cast<std::uint32_t>(m_indexTable.size())};
    // The head's size depends on m_count alone, so a changed index table can later be written over
    // the old one without moving the items. The table must fit in that room; bytes it leaves over
    // are zero.
    std::vector<std::byte> head(blockImageItemsOffset(m_count));
    std::memcpy(head.data(), &header, sizeof header);
    std::ranges::copy(std::as_bytes(std::span(m_indexTable)), head.begin() + sizeof header);
    return head;
}

Status CSBufferBlock::writeFailure() const
{
    return BufferError::blockNotWritten;
}

Status CSBufferBlock::writeToFile(CSFileBase& file, AfterWriting afterWriting)
{
    Status status = Status::ok;
    // For a block already on file at most the index table is written, and to m_file, not to the
    // file passed in.
    if (isOnFile()) {
        status = rewriteIndexTable();
    } else if (!hasData()) {
        status = reportError(BufferError::noData);
    } else {
        status = m_prepared ? appendPreparedImage(file) : appendImage(file, findCompaction());
        // The data goes only after a successful write, so a failed one can be tried again from
        // memory.
        if (succeeded(status) && afterWriting == AfterWriting::freeData)
            freeData();
    }
    return failed(status) ? reportError(writeFailure(), status) : Status::ok;
}

Status CSBufferBlock::appendImage(CSFileBase& file, const ItemCompaction& compaction)
{
    const std::vector<std::byte> head = makeImageHead(compaction.compactedSize());
    // One lock spans the seek and both writes, since another user of the file could otherwise move
    // its position between them.
    const std::scoped_lock lock(file);
    std::uint32_t position = 0;
    RETURN_IF_ERROR(file.seekToEnd(position));

    Status status = file.write(head.data(), head.size());
    if (succeeded(status))
        status = writeItems(file, compaction);
    if (failed(status)) {
        // Half an image would hide the ones after it from a scan. The first failure is the one to report.
        ignoreStatus(file.setLength(position));
        return status;
    }
    // The block's state changes only once the whole image is written; after a failure it still
    // describes the earlier image, if there was one.
    m_compaction = compaction;
    m_indexTableChanged = false;
    setImage(file, position, ImageState::ready);
    return Status::ok;
}

void CSBufferBlock::prepareImage()
{
    // With the old image dropped first, an early return leaves none, and writeToFile then falls
    // back to appendImage.
    m_prepared.reset();
    if (isOnFile() || !hasData())
        return;
    auto prepared = std::make_unique<PreparedImage>(PreparedImage{findCompaction(), {}});
    const ItemCompaction& compaction = prepared->compaction;
    const std::size_t stride = compaction.compactedSize();
    std::vector<std::byte>& bytes = prepared->bytes;
    bytes = makeImageHead(compaction.compactedSize());
    const std::size_t headSize = bytes.size();
    // An item compacted where it lies needs the room of a whole item, the last one too.
    bytes.resize(headSize + std::size_t{m_count} * stride + (compaction.compactsInto() ? 0 : m_itemSize));
    std::byte* const items = bytes.data() + headSize;
    // The order must be ascending, because a whole item copied into place runs into the next one's
    // room. With 3 items of 100 bytes compacted to 60, item 2 is copied to bytes 120 to 219 after
    // the head and shrinks to end at 180, where the image is then cut.
    for (std::uint32_t slot = 0; slot < m_count; ++slot) {
        if (compaction.compactsInto()) {
            compaction.compactInto(slotData(slot), items + slot * stride);
        } else {
            std::memcpy(items + slot * stride, slotData(slot), m_itemSize);
            compaction.compactItem(items + slot * stride);
        }
    }
    bytes.resize(headSize + std::size_t{m_count} * stride);
    m_prepared = std::move(prepared);
}

Status CSBufferBlock::appendPreparedImage(CSFileBase& file)
{
    // Taking the image out of m_prepared frees it on each way out, so a new attempt after a
    // failure goes through appendImage.
    const std::unique_ptr<PreparedImage> prepared = std::move(m_prepared);
    const std::scoped_lock lock(file);
    std::uint32_t position = 0;
    RETURN_IF_ERROR(file.seekToEnd(position));
    if (const Status status = file.write(prepared->bytes.data(), prepared->bytes.size()); failed(status)) {
        // Half an image would hide the ones after it from a scan. The first failure is the one to report.
        ignoreStatus(file.setLength(position));
        return status;
    }
    m_compaction = prepared->compaction;
    m_indexTableChanged = false;
    setImage(file, position, ImageState::ready);
    return Status::ok;
}

// The caller must hold the file's lock and have moved its position to where the first item goes.
Status CSBufferBlock::writeItems(CSFileBase& file, const ItemCompaction& compaction) const
{
    if (m_data && !compaction.shrinksItems())
        return file.write(m_data.get(), std::size_t{m_count} * m_itemSize);

    CSItemWriter writer(file, compaction.compactedSize(), m_count);
    std::vector<std::byte> item;
    for (std::uint32_t slot = 0; slot < m_count; ++slot) {
        // Straight into the writer's buffer where the compaction allows, which copies only the bytes kept.
        if (std::byte* room = writer.room(); room && compaction.compactsInto()) {
            compaction.compactInto(slotData(slot), room);
            RETURN_IF_ERROR(writer.advance());
            continue;
        }
        // The writer's room has the compacted size, too small for compacting in place, so a
        // scratch copy is compacted and the block's own data stays whole.
        item.resize(m_itemSize);
        std::memcpy(item.data(), slotData(slot), m_itemSize);
        compaction.compactItem(item.data());
        RETURN_IF_ERROR(writer.write(item.data()));
    }
    return writer.flush();
}

Status CSBufferBlock::rewriteIndexTable()
{
    if (!m_indexTableChanged)
        return Status::ok;

    // The write begins at the index count and ends where the items begin, so the header fields
    // before it and the items stay as they are.
    constexpr std::uint32_t indexOffset = offsetof(BlockImageHeader, indexCount);
    const std::vector<std::byte> head = makeImageHead(m_compaction.compactedSize());
    const std::scoped_lock lock(*m_file);
    RETURN_IF_ERROR(m_file->seekTo(m_imagePosition + indexOffset));
    RETURN_IF_ERROR(m_file->write(head.data() + indexOffset, head.size() - indexOffset));
    m_indexTableChanged = false;
    return Status::ok;
}

Status CSBufferBlock::rewriteBlockData()
{
    if (!m_file)
        return Status::ok;
    if (!hasData())
        return reportError(BufferError::noData);

    // Items stored at the size they have in memory are overwritten where they lie; otherwise a new
    // image is appended and the block moves to it.
    if (m_compaction.compactedSize() == m_itemSize) {
        const std::scoped_lock lock(*m_file);
        setImage(*m_file, m_imagePosition, ImageState::ready);
        RETURN_IF_ERROR(m_file->seekTo(itemsPosition()));
        RETURN_IF_ERROR(writeItems(*m_file, m_compaction));
    } else {
        // The changed items may not fit where the compacted ones were.
        RETURN_IF_ERROR(appendImage(*m_file, findCompaction()));
    }
    // Reached only when the items were written: a record block then drops its processor, as the
    // converted records are now on file.
    onImageRewritten();
    return Status::ok;
}

std::uint32_t CSBufferBlock::imageSize(ImageForm form) const
{
    // Both sizes come from m_compaction, because m_itemSize differs from the stored size for
    // records that grew in memory.
    const std::uint32_t itemSize =
        form == ImageForm::compacted ? m_compaction.compactedSize() : m_compaction.itemSize();
    return static_cast<std::uint32_t>(blockImageSize(m_count, itemSize));
}

Status CSBufferBlock::makeImage(ImageForm form, std::vector<std::byte>& image)
{
    RETURN_IF_ERROR(loadHeader());
    const std::size_t fullSize = m_compaction.itemSize();
    const std::size_t stride = form == ImageForm::compacted ? m_compaction.compactedSize() : fullSize;

    // The header gives the full item size in either form, unlike that of a spilled image; the
    // compacted size travels in describe.
    std::vector<std::byte> bytes = makeImageHead(m_compaction.itemSize());
    const std::size_t headSize = bytes.size();
    // Each item is compacted where it lies, for which the last one needs room to spare.
    bytes.resize(imageSize(form) + fullSize);
    std::byte* const items = bytes.data() + headSize;

    // Records that grew on their way into memory are saved as they came, in the layout of their description.
    if (hasData() && fullSize == m_itemSize) {
        for (std::uint32_t slot = 0; slot < m_count; ++slot) {
            std::memcpy(items + slot * stride, slotData(slot), fullSize);
            if (form == ImageForm::compacted)
                m_compaction.compactItem(items + slot * stride);
        }
    } else {
        RETURN_IF_ERROR(readStoredItems(items, static_cast<std::uint32_t>(stride)));
        for (std::uint32_t slot = 0; form == ImageForm::full && slot < m_count; ++slot)
            m_compaction.expandItem(items + slot * stride);
    }
    bytes.resize(imageSize(form));
    // Handed over only when complete, so a failure leaves cursor.image empty and the next
    // readImageBytes starts anew.
    image = std::move(bytes);
    return Status::ok;
}

Status CSBufferBlock::readImageBytes(std::span<std::byte> buffer, ImageForm form, ImageCursor& cursor,
                                     std::size_t& copied)
{
    // The first call builds the whole image and later ones only copy from it. An image of 250
    // bytes read through a buffer of 100 gives 100, 100, 50 and then 0, which marks the end.
    copied = 0;
    if (cursor.image.empty())
        RETURN_IF_ERROR(makeImage(form, cursor.image));
    copied = std::min(buffer.size(), cursor.image.size() - cursor.position);
    std::copy_n(cursor.image.begin() + cursor.position, copied, buffer.begin());
    cursor.position += copied;
    return Status::ok;
}

std::array<std::uint32_t, 4> CSBufferBlock::getIvWords() const
{
    // The item size is the stored one, so records that grew in memory do not change these words.
    return {m_capacity, m_count, m_compaction.itemSize(), static_cast<std::uint16_t>(m_number)};
}

BlockDescription CSBufferBlock::describe() const
{
    BlockDescription description;
    description.count = m_count;
    description.compactedItemSize = m_compaction.compactedSize();
    description.source = m_source;
    description.compactionMoves = m_compaction.storedMoves();
    return description;
}

} // namespace zentyr
