/*
 * Serves a block's records from their separate memory until they are written, then passes that
 * memory on for reuse. The base class fetches each record through slotData; freeData hands the
 * memory to the shared SpareItems, and once m_items is empty slotData turns to the base class.
 */
#include "support/buffers/CSRecordBlock.h"

#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSBlockBuffer.h"

namespace zentyr {

void SpareItems::give(std::vector<ItemMemory>& items, std::uint32_t itemSize, std::size_t limit)
{
    const std::scoped_lock lock(m_lock);
    // Spares have one size at a time, and the newest wins: giving items of 120 bytes frees kept
    // ones of 100.
    if (itemSize != m_itemSize) {
        m_items.clear();
        m_itemSize = itemSize;
    }
    // The limit counts what is already kept: with 40 held and a limit of 50, ten are taken and the
    // rest freed.
    for (ItemMemory& item : items) {
        if (m_items.size() >= limit)
            break;
        if (item)
            m_items.push_back(std::move(item));
    }
    items.clear();
}

void SpareItems::takeAll(std::vector<ItemMemory>& items, std::uint32_t itemSize)
{
    const std::scoped_lock lock(m_lock);
    // The swap leaves the caller's vector as the new store, which is why it must come in empty.
    if (itemSize == m_itemSize)
        std::swap(items, m_items);
}

CSRecordBlock::CSRecordBlock(CSBlockBuffer& owner, std::vector<ItemMemory> items, SpilledItemProcessor* processor,
                             std::shared_ptr<SpareItems> spares)
    : CSBufferBlock(owner, static_cast<std::uint32_t>(items.size())),
      m_items(std::move(items)),
      m_spares(std::move(spares)),
      m_processor(processor)
{
    setDataSize(m_items.size() * (itemSize() + sizeof(ItemMemory)));
    if (owner.regionKind() == RegionKind::databaseRecords && itemSize() != 0)
        takeItemFlags();
}

CSRecordBlock::CSRecordBlock(CSBlockBuffer& owner, std::uint32_t count, SpilledItemProcessor* processor)
    : CSBufferBlock(owner, count), m_processor(processor)
{}

void CSRecordBlock::takeItemFlags()
{
    constexpr std::byte flag{0x80};
    m_itemFlags.reserve(m_items.size());
    for (const ItemMemory& item : m_items) {
        // A last byte of 0x85 sets the slot's flag and stays in the record as 0x05. An item size
        // of 0 would have no last byte, so the constructor rules it out.
        std::byte& lastByte = item[itemSize() - 1];
        m_itemFlags.push_back((lastByte & flag) == flag);
        lastByte &= ~flag;
    }
}

std::byte* CSRecordBlock::slotData(std::uint32_t slot) const
{
    // Records that came back from file lie side by side, as those of any block do.
    return m_items.empty() ? CSBufferBlock::slotData(slot) : m_items[slot].get();
}

void CSRecordBlock::freeData()
{
    // As many as a block holds are kept: enough for the next block, which is appended while this one is written.
    if (m_spares && !m_items.empty())
        m_spares->give(m_items, itemSize(), m_items.size());
    m_items = std::vector<ItemMemory>();
    CSBufferBlock::freeData();
}

void CSRecordBlock::postProcessItem(std::span<std::byte> item)
{
    if (m_processor)
        m_processor->postProcessSpilledItem(owner().regionKind(), item);
}

Status CSRecordBlock::writeFailure() const
{
    return BufferError::recordBlockNotWritten;
}

Status CSRecordBlock::expandLongValues(CSFileBase& file, ExpandedRange& range)
{
    // The range is remembered only after a successful expansion, so a failed one is tried again.
    // Without long values the range is 0, 0.
    if (m_hasLongValues && !m_expandedLongValues) {
        ExpandedRange expanded;
        RETURN_IF_ERROR(expand(m_longValues, file, expanded.position, expanded.size));
        m_expandedLongValues = expanded;
    }
    range = m_expandedLongValues.value_or(ExpandedRange{});
    return Status::ok;
}

BlockDescription CSRecordBlock::describe() const
{
    BlockDescription description = CSBufferBlock::describe();
    description.longValues = m_longValues;
    description.hasLongValues = m_hasLongValues;
    return description;
}

void CSRecordBlock::copySettings(const BlockDescription& description)
{
    CSBufferBlock::copySettings(description);
    m_longValues = description.longValues;
    m_hasLongValues = description.hasLongValues;
}

} // namespace zentyr
