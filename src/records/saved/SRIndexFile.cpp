/*
 * Packs a batch number and an item number into one 4-byte item of a block buffer and unpacks them
 * again. An item carries no record number: its place in the order of appending is the number that
 * lookup takes, so entries have to be appended in record order.
 */
#include "records/saved/SRIndexFile.h"

#include "records/saved/SavedDataMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/LittleEndian.h"

namespace zentyr {

namespace {

/// Where the parts of an entry lie, in bytes from its start.
constexpr std::size_t indexEntryBatch = 0;
constexpr std::size_t indexEntryItem = 2;
constexpr std::size_t indexEntrySize = 4;

} // namespace

SRIndexFile::SRIndexFile(BatchQueue& queue, CSSpillStore& store) : SRQueuedBlockBuffer(queue)
{
    setItemSize(indexEntrySize);
    setItemsPerBlock(entriesPerBatch);
    setSpillStore(&store, RegionKind::recordIndex);
}

Status SRIndexFile::append(Entry entry)
{
    std::byte item[indexEntrySize];
    littleEndian::put16(item + indexEntryBatch, entry.batch);
    littleEndian::put16(item + indexEntryItem, entry.item);
    return appendItem(item);
}

Status SRIndexFile::lookup(std::uint32_t recordNumber, Entry& entry)
{
    std::byte item[indexEntrySize];
    // The caller's entry is left as it was when the read fails.
    if (const Status status = readItemByNumber(recordNumber, item); failed(status))
        return reportError(SavedDataError::indexEntryNotRead, status);
    entry.batch = littleEndian::get16(item + indexEntryBatch);
    entry.item = littleEndian::get16(item + indexEntryItem);
    return Status::ok;
}

} // namespace zentyr
