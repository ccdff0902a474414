// A block buffer whose items each have their own memory, so that the records of the current block can be sorted by
// moving pointers. Its stored blocks are CSRecordBlocks.
#pragma once

#include "support/buffers/CSBlockBuffer.h"
#include "support/buffers/CSRecordBlock.h"

namespace zentyr {

class CSRecordBlockBuffer : public CSBlockBuffer
{
public:
    CSRecordBlockBuffer();

    /// For the blocks made from now on. The processor must outlive the buffer.
    void setItemProcessor(SpilledItemProcessor* processor) { m_processor = processor; }

    Status appendItem(std::span<const std::byte> item) override;
    Status appendItem(ItemMemory& item) override;
    void freeCurrentBlock() override;
    std::size_t memoryInUse() const override;

    /// The records of the current block. The caller may change and reorder them.
    std::span<ItemMemory> currentItems() { return m_items; }

    /// Memory for one item, whose bytes are not set: that of a record written and let go where there is one.
    ItemMemory newItemMemory();

    /// Null past the end.
    CSRecordBlock* getRecordBlock(std::uint32_t number) const { return static_cast<CSRecordBlock*>(getBlock(number)); }

protected:
    /// Copies a record in as `appendItem` does, into the memory of a record let go, where the current block has room
    /// for it and no block is to be closed or spilled first, which the caller vouches for as to spilling: false, with
    /// nothing done, where an append must prepare the block or take new memory.
    bool appendCopyWithinBlock(const std::byte* item);

    bool hasCurrentBlock() const override { return m_items.capacity() != 0; }
    bool tryAllocateCurrentBlock() override;
    const std::byte* currentItem(std::uint32_t index) const override { return m_items[index].get(); }
    std::unique_ptr<CSBufferBlock> takeCurrentBlock() final;
    std::unique_ptr<CSBufferBlock> createFileBlock(std::uint32_t count) final;

private:
    std::vector<ItemMemory> m_items;
    SpilledItemProcessor* m_processor = nullptr;
    std::shared_ptr<SpareItems> m_spares = std::make_shared<SpareItems>();
    /// Taken from the spares all at once, so that the lock is met once for a block's records and not for each.
    std::vector<ItemMemory> m_takenSpares;
    std::uint32_t m_takenSize = 0;
};

} // namespace zentyr
