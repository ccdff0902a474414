// SRBatchBlockBuffer is a block buffer of fixed-size items whose finished blocks the background writer puts on file, in
// place of the buffer spilling them itself. The spilled-field stores keep their entries in one.
//
// It belongs to an item store that may hold the items of several keys; the blocks in the buffer are those of the
// store's current key, and the store loads the blocks of another key on demand.
#pragma once

#include "records/saved/SRQueuedBlockBuffer.h"

#include <cstdint>
#include <vector>

namespace zentyr {

/// The store that a batch block buffer belongs to.
class BatchBlockStore
{
public:
    virtual std::uint16_t currentKey() const = 0;

    /// Makes a block of another key readable in `items`; Status::notSupported past its last block.
    virtual Status loadBlock(std::uint32_t block, std::uint16_t key, std::vector<std::byte>& items) = 0;

protected:
    ~BatchBlockStore() = default;
};

/// How far a read of another key's items has come.
struct BatchBlockCursor
{
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::vector<std::byte> items;
};

class SRBatchBlockBuffer final : public SRQueuedBlockBuffer<CSBlockBuffer>
{
public:
    /// The queue and the store must outlive the buffer. The kind, item size and items per block are set afterwards.
    SRBatchBlockBuffer(BatchQueue& queue, BatchBlockStore& store);

    /// Stores a copy of one item; a failure is reported as SavedDataError::itemNotStored.
    Status appendItem(std::span<const std::byte> item) override;

    /// Reads one item into new memory, which the caller owns; SavedDataError::itemNotRead on failure, with nothing
    /// handed out.
    Status readItem(std::uint32_t number, ItemMemory& item);

    /// Reads `destination.size()` bytes of items of a key from the cursor on, and gives how many it read. For the
    /// current key it reads this buffer's items by their number, the cursor's offset counting bytes from the first.
    Status readItems(std::span<std::byte> destination, std::uint16_t key, BatchBlockCursor& cursor, std::size_t& read);

private:
    BatchBlockStore& m_store;
};

} // namespace zentyr
