/*
 * Appends fixed-size records to batches and writes their long values to a separate region stream,
 * leaving an offset and a length in the record. The open batch's share of the region is tallied in
 * m_open; closing the batch moves the tally to m_batches under the batch's number, and reading a
 * value adds its stored offset to the base kept there. Writing and reading hold the stream's lock
 * from the seek to the last byte, as they move the same file position.
 */
#include "records/saved/SRRecordStreamFile.h"

#include "records/saved/SavedDataMessages.h"
#include "support/buffers/RecordBytes.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSpillStore.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr std::size_t offsetOffset = 6;
constexpr std::size_t lengthOffset = 10;

} // namespace

SRRecordStreamFile::SRRecordStreamFile(BatchQueue& queue, CSSpillStore& store, RegionKind kind,
                                       RegionKind longValueKind, std::uint32_t recordSize)
    : SRQueuedBlockBuffer(queue), m_store(store), m_longValueKind(longValueKind)
{
    setItemSize(recordSize);
    setItemsPerBlock(recordsPerBatch);
    setSpillStore(&store, kind);
}

bool SRRecordStreamFile::isCurrentBlockFull() const
{
    // The question is whether one more record still fits. With records of 600 bytes and a limit of
    // 524,288, the 874th would make 524,400 bytes, so the batch is full at 873. The product is
    // taken in 64 bits, as it can pass the 32-bit range.
    const std::uint64_t next = std::uint64_t{itemsInCurrentBlock()} + 1;
    return itemsInCurrentBlock() >= itemsPerBlock() || (m_byteLimit != 0 && next * itemSize() > m_byteLimit);
}

Status SRRecordStreamFile::addRecord(std::span<const std::byte> record, std::span<const SRLongValue> longValues)
{
    // A longer record is accepted and cut to the item size; a shorter one would be read past its
    // end.
    if (record.size() < itemSize())
        return reportError(SavedDataError::recordNotAdded, reportError(BufferError::noItem));
    // A batch never spills as records are appended: the writer puts it on file once it is closed.
    if (longValues.empty() && appendCopyWithinBlock(record.data()))
        return Status::ok;

    // References have to be written into the slots and the caller's record is const, so a copy is
    // changed instead. A record without long values also comes here when appendCopyWithinBlock
    // declines it.
    ItemMemory copy = newItemMemory();
    copyRecordBytes(copy.get(), record.data(), itemSize());
    if (!longValues.empty()) {
        if (const Status status = writeLongValues({copy.get(), itemSize()}, longValues); failed(status))
            return reportError(SavedDataError::recordNotAdded, status);
    }
    if (const Status status = appendItem(copy); failed(status))
        return reportError(SavedDataError::recordNotAdded, status);
    return Status::ok;
}

Status SRRecordStreamFile::findLongValueStream()
{
    return m_longValueStream ? Status::ok : m_store.getRegionStream(m_longValueKind, m_longValueStream);
}

Status SRRecordStreamFile::writeLongValues(std::span<std::byte> record, std::span<const SRLongValue> longValues)
{
    // Every slot is checked before the first byte is written, so a bad offset leaves the region
    // and m_open unchanged.
    for (const SRLongValue& value : longValues) {
        if (std::uint64_t{value.slotOffset} + longValueReferenceSize > record.size())
            return reportError(BufferError::damagedBlock);
    }
    RETURN_IF_ERROR(findLongValueStream());

    const std::scoped_lock lock(*m_longValueStream);
    std::uint32_t end = 0;
    RETURN_IF_ERROR(m_longValueStream->seekToEnd(end));
    // The first long value of a batch fixes its base. With the region's end at 4,096, a value of
    // 600 bytes gets offset 0 and the next one offset 600, which readLongValue then finds at
    // 4,696.
    if (!m_open.present)
        m_open = {.base = end, .bytes = 0, .present = true};
    m_hasLongValues = true;

    std::uint32_t written = 0;
    for (const SRLongValue& value : longValues) {
        // Values are texts of two-byte characters: an odd last byte is no part of one.
        const auto length = static_cast<std::uint32_t>(value.bytes.size() & ~std::size_t{1});
        RETURN_IF_ERROR(m_longValueStream->write(value.bytes.data(), length));
        std::byte* slot = record.data() + value.slotOffset;
        std::memset(slot, 0, longValueMarkerOffset);
        littleEndian::put32(slot + longValueMarkerOffset, longValueMarker);
        littleEndian::put32(slot + offsetOffset, m_open.bytes);
        littleEndian::put32(slot + lengthOffset, length);
        m_open.bytes += length;
        written += length;
    }
    return m_store.addRegionUsedLength(m_longValueKind, written);
}

Status SRRecordStreamFile::closeBatch()
{
    return flushCurrentBlock();
}

Status SRRecordStreamFile::closeCurrentBlock(std::uint32_t number)
{
    {
        const std::scoped_lock lock(m_batchesLock);
        if (m_batches.size() <= number)
            m_batches.resize(number + 1);
        // Filed under the number the block is about to take; m_open starts afresh, so the next
        // batch fixes a base of its own.
        m_batches[number] = std::exchange(m_open, {});
    }
    if (const Status status = CSRecordBlockBuffer::flushCurrentBlock(); failed(status))
        return reportError(SavedDataError::noBatchMade, status);
    return Status::ok;
}

Status SRRecordStreamFile::finish()
{
    if (const Status status = closeBatch(); failed(status))
        return reportError(SavedDataError::batchesNotFinished, status);
    freeCurrentBlock();
    return Status::ok;
}

SRRecordStreamFile::BatchLongValues SRRecordStreamFile::batchLongValues(std::uint32_t batch) const
{
    if (batch == getBlockCount())
        return m_open;
    const std::scoped_lock lock(m_batchesLock);
    return batch < m_batches.size() ? m_batches[batch] : BatchLongValues{};
}

void SRRecordStreamFile::setLoadedBatchLongValues(std::uint32_t batch, bool present)
{
    const std::scoped_lock lock(m_batchesLock);
    if (m_batches.size() <= batch)
        m_batches.resize(batch + 1);
    // Base and size are not set here: locateLongValues gets them from the block while that still
    // has saved long values.
    m_batches[batch].present = present;
    m_hasLongValues = m_hasLongValues || present;
}

std::uint64_t SRRecordStreamFile::totalLongValueBytes() const
{
    // Values of the open batch are not in the sum until it closes.
    const std::scoped_lock lock(m_batchesLock);
    std::uint64_t total = 0;
    for (const BatchLongValues& batch : m_batches)
        total += batch.bytes;
    return total;
}

Status SRRecordStreamFile::locateLongValues(std::uint32_t batch, BatchLongValues& values)
{
    values = batchLongValues(batch);
    CSRecordBlock* block = getRecordBlock(batch);
    if (!block || !block->hasSavedLongValues())
        return Status::ok;

    // A batch from a report file has its long values in the saved stream until they are first read.
    RETURN_IF_ERROR(findLongValueStream());
    CSRecordBlock::ExpandedRange range;
    RETURN_IF_ERROR(block->expandLongValues(*m_longValueStream, range));
    values = {.base = range.position, .bytes = range.size, .present = true};
    return Status::ok;
}

Status SRRecordStreamFile::readLongValue(std::uint32_t batch, std::span<const std::byte> slot,
                                         std::vector<std::byte>& value)
{
    value.clear();
    if (!holdsLongValueReference(slot))
        return reportError(BufferError::damagedBlock);
    if (batch > getBlockCount())
        return reportError(BufferError::pastEnd);

    BatchLongValues values;
    RETURN_IF_ERROR(locateLongValues(batch, values));
    if (!values.present)
        return Status::ok;

    const std::uint32_t offset = littleEndian::get32(slot.data() + offsetOffset);
    const std::uint32_t length = littleEndian::get32(slot.data() + lengthOffset);
    // Added in 64 bits, so that an offset near the 32-bit limit cannot wrap round and pass for one
    // inside the batch.
    if (std::uint64_t{offset} + length > values.bytes)
        return reportError(BufferError::damagedBlock);

    RETURN_IF_ERROR(findLongValueStream());
    value.resize(length);
    const std::scoped_lock lock(*m_longValueStream);
    RETURN_IF_ERROR(m_longValueStream->seekTo(values.base + offset));
    return m_longValueStream->readExactly(value.data(), length);
}

} // namespace zentyr
