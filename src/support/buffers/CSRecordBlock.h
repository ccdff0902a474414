// One stored block of a CSRecordBlockBuffer, which owns it: records that each have their own memory.
#pragma once

#include "support/buffers/CSBufferBlock.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zentyr {

/// Brings records that were saved in an older layout up to date as they are read. The record engine implements it.
class SpilledItemProcessor
{
public:
    virtual ~SpilledItemProcessor() = default;

    /// Converts a record in place, or leaves it if the records of that kind are up to date.
    virtual void postProcessSpilledItem(RegionKind kind, std::span<std::byte> item) = 0;
};

/// The memory of records that were written and let go, for the records to come. A block gives its records back to it
/// as it frees them, on whichever thread that is, and the buffer takes them for the next records it appends.
class SpareItems
{
public:
    /// Keeps as many of the items as the limit allows, if they have the size it keeps, and frees the rest.
    void give(std::vector<ItemMemory>& items, std::uint32_t itemSize, std::size_t limit);
    /// Moves the items that it keeps of that size into `items`, which must be empty.
    void takeAll(std::vector<ItemMemory>& items, std::uint32_t itemSize);

private:
    std::mutex m_lock;
    std::uint32_t m_itemSize = 0;
    std::vector<ItemMemory> m_items;
};

class CSRecordBlock : public CSBufferBlock
{
public:
    /// Where the block's long values lie once they are expanded.
    struct ExpandedRange
    {
        std::uint32_t position = 0;
        std::uint32_t size = 0;
    };

    /// A block in memory. The flags of database records move out of the records: see `isItemFlagged`. Freeing its
    /// data gives the records' memory to `spares`, if there are any.
    CSRecordBlock(CSBlockBuffer& owner, std::vector<ItemMemory> items, SpilledItemProcessor* processor,
                  std::shared_ptr<SpareItems> spares = nullptr);

    /// A block whose records are on file.
    CSRecordBlock(CSBlockBuffer& owner, std::uint32_t count, SpilledItemProcessor* processor);

    /// Whether the last bit of a database record, its equal-keys mark, was set when the block was made.
    bool isItemFlagged(std::uint32_t slot) const { return slot < m_itemFlags.size() && m_itemFlags[slot]; }

    /// Whether the block came from a report file that holds long values for its records.
    bool hasSavedLongValues() const { return m_hasLongValues; }

    /// Appends those values to `file`, the first time that it is called, and says where they are.
    Status expandLongValues(CSFileBase& file, ExpandedRange& range);

    void freeData() override;
    BlockDescription describe() const override;
    void copySettings(const BlockDescription& description) override;

protected:
    std::byte* slotData(std::uint32_t slot) const override;
    void postProcessItem(std::span<std::byte> item) override;
    bool postProcessesItems() const override { return m_processor != nullptr; }
    void onImageRewritten() override { m_processor = nullptr; }
    Status writeFailure() const override;

private:
    void takeItemFlags();

    std::vector<ItemMemory> m_items;
    std::shared_ptr<SpareItems> m_spares;
    std::vector<bool> m_itemFlags;
    SpilledItemProcessor* m_processor;
    CompressedRange m_longValues;
    bool m_hasLongValues = false;
    std::optional<ExpandedRange> m_expandedLongValues;
};

} // namespace zentyr
