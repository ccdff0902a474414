// One stored block of a CSBlockBuffer, which owns it: a run of items of one size.
//
// The items are in memory, or in an image on file (see BlockImage.h), or both. A block of saved data starts out
// compressed inside the report file, and is expanded into the buffer's spill region when it is first read.
//
// An item's slot is its place in memory and in the image. Its index is what readers ask for; the two differ only in a
// block that has an index table.
#pragma once

#include "support/Status.h"
#include "support/buffers/BlockDescription.h"
#include "support/buffers/BlockImage.h"
#include "support/buffers/ItemCompaction.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class CSBlockBuffer;
class CSFileBase;
class CSItemCursor;
class SRBlockCursorCache;

/// The memory of one item, or of a run of items.
using ItemMemory = std::unique_ptr<std::byte[]>;

/// What becomes of a block's items in memory once they are on file.
enum class AfterWriting { freeData, keepData };

/// Where the item after one just read from file lies, for a reader that goes on to it: in the chunk of the cursor that
/// read it, with how many items follow in that chunk (0 where the next read must go the whole way).
struct NextItemPlace
{
    const std::byte* item = nullptr;
    std::uint32_t following = 0;
    CSItemCursor* cursor = nullptr;
};

class CSBufferBlock
{
public:
    /// Takes its capacity, item sizes and number from the buffer, whose next block it is to be. Without `data`, one of
    /// the `attach` functions must say where the items are.
    CSBufferBlock(CSBlockBuffer& owner, std::uint32_t count, ItemMemory data = nullptr);
    virtual ~CSBufferBlock();

    CSBufferBlock(const CSBufferBlock&) = delete;
    CSBufferBlock& operator=(const CSBufferBlock&) = delete;

    std::uint32_t number() const { return m_number; }
    std::uint32_t count() const { return m_count; }
    std::uint32_t itemSize() const { return m_itemSize; }

    // Items

    /// `item` has room for the item size. With `expansion`, the stamp of the compaction whose expansion the item holds
    /// unchanged since it was read into, or 0; the read leaves there what the item holds after it, or 0.
    Status readItem(std::uint32_t index, std::byte* item, SRBlockCursorCache& cursors,
                    std::uint64_t* expansion = nullptr, NextItemPlace* next = nullptr);

    /// Whether a NextItemPlace that a read from file gave is still good: the image is the one read, and its items are
    /// neither in memory nor reordered since.
    bool holdsNextItemImage(std::uint64_t imageStamp) const
    {
        return m_imageStamp == imageStamp && m_imageState == ImageState::ready && m_dataSize == 0 &&
               m_indexTable.empty();
    }
    /// Reads the item at such a place, as the read from file would: `expansion` as for readItem.
    void expandNextItem(const std::byte* held, std::byte* item, std::uint64_t* expansion) const
    {
        if (expansion && *expansion == m_compaction.stamp())
            m_compaction.expandPartsInto(held, item);
        else
            m_compaction.expandInto(held, item);
        if (expansion)
            *expansion = m_compaction.stamp();
    }

    /// Reads all items, in slot order, into room for count times item size bytes.
    Status loadAllItems(std::byte* items);

    bool hasData() const { return m_dataSize != 0; }

    /// Brings the items into memory if they are not there.
    Status loadBlockData();

    /// Drops the items from memory.
    virtual void freeData();

    /// These need the items in memory. An item lent to be written to lets a prepared image go; one lent to be read
    /// only, as the bursting indexes read a batch before it is written, leaves it.
    Status getItemPointer(std::uint32_t index, std::byte*& item);
    Status getItemPointer(std::uint32_t index, const std::byte*& item) const;
    Status copyItem(std::uint32_t slot, std::byte* item) const;

    const IndexTable& indexTable() const { return m_indexTable; }

    /// Reorders the items without moving them. An image on file follows at the next `writeToFile`.
    Status setIndexTable(IndexTable table);

    // The image on file

    /// Whether the items can be had again after `freeData`.
    bool isOnFile() const { return m_imageState != ImageState::none; }
    bool isHeaderLoaded() const { return m_imageState == ImageState::none || m_imageState == ImageState::ready; }

    /// Appends the block's image to the file; of a block that is on file already, only a changed index table is
    /// written. Holds the file's lock meanwhile. A failure leaves the items in memory.
    Status writeToFile(CSFileBase& file, AfterWriting afterWriting);

    /// Compacts the items into an image of the block's own, on the caller's thread, which the next `writeToFile` puts
    /// on file as it stands: the thread that writes the file then reads only the finished image, and the items' memory
    /// is touched by no other thread. Changing or lending the items, or freeing them, lets the image go.
    void prepareImage();
    /// Whether the next `writeToFile` puts a prepared image on file.
    bool hasPreparedImage() const { return m_prepared != nullptr; }

    /// Brings the image up to date with items that were changed in memory.
    Status rewriteBlockData();

    /// Says that the block's image lies, expanded, at a position of a file.
    void attachImage(CSFileBase& file, std::uint32_t position);

    /// Says that the file has been replaced by another with the same contents.
    void setSpillFile(CSFileBase& file);

    /// Expands the image if it is still compressed, and reads its index table. Reading an item does so by itself.
    Status loadHeader();

    CSFileBase* spillFile() const { return m_file; }
    std::uint32_t imagePosition() const { return m_imagePosition; }

    /// Changes whenever the items on file do, so that a cursor can tell that it is stale.
    std::uint64_t imageStamp() const { return m_imageStamp; }

    // Saving and loading

    /// Works out how far the items can be compacted. Once a block is on file, its compaction is settled.
    void buildCompaction();
    const ItemCompaction& compaction() const { return m_compaction; }

    std::uint32_t imageSize(ImageForm form) const;

    /// Copies the image's next bytes. Fewer than were asked for means that the image has ended.
    Status readImageBytes(std::span<std::byte> buffer, ImageForm form, ImageCursor& cursor, std::size_t& copied);

    /// The initialisation vector with which the saved image is enciphered.
    std::array<std::uint32_t, 4> getIvWords() const;

    /// The description of the image in its compacted form. Whoever saves that image fills in where it went.
    virtual BlockDescription describe() const;

    /// Makes a new, empty block the described one.
    Status attachSource(const BlockDescription& description);

    /// Takes from a description where the compressed bytes lie now that the report has been saved again.
    virtual void copySettings(const BlockDescription& description);

protected:
    CSBlockBuffer& owner() const { return m_owner; }

    /// The item in a slot, of a block that has its items in memory.
    virtual std::byte* slotData(std::uint32_t slot) const { return m_data.get() + std::size_t{slot} * m_itemSize; }

    /// Called for each item that has been read from file and expanded.
    virtual void postProcessItem(std::span<std::byte>) {}
    /// Whether postProcessItem may change an item.
    virtual bool postProcessesItems() const { return false; }

    /// Called when the image has been written anew from items that are post-processed already.
    virtual void onImageRewritten() {}

    virtual Status writeFailure() const;

    /// Records how much memory the items take; 0 when they are not in memory.
    void setDataSize(std::size_t bytes);

    /// Appends what a range of the report file holds to `target`, and says where it went.
    Status expand(const CompressedRange& source, CSFileBase& target, std::uint32_t& position, std::uint32_t& size);

private:
    enum class ImageState { none, compressed, headerUnread, ready };

    std::uint32_t slotOf(std::uint32_t index) const { return m_indexTable.empty() ? index : m_indexTable[index]; }
    std::uint32_t itemsPosition() const { return m_imagePosition + blockImageItemsOffset(m_count); }
    void setImage(CSFileBase& file, std::uint32_t position, ImageState state);
    void restoreItem(std::byte* item);
    void finishRestoredItem(std::byte* item);
    Status readItemFromFile(std::uint32_t index, std::byte* item, SRBlockCursorCache& cursors, std::uint64_t* expansion,
                            NextItemPlace* next);
    Status readStoredItems(std::byte* items, std::uint32_t stride);
    Status expandSource();
    Status readHeader();

    ItemCompaction findCompaction() const;
    std::vector<std::byte> makeImageHead(std::uint32_t itemSize) const;
    Status makeImage(ImageForm form, std::vector<std::byte>& image);
    Status appendImage(CSFileBase& file, const ItemCompaction& compaction);
    Status appendPreparedImage(CSFileBase& file);
    Status writeItems(CSFileBase& file, const ItemCompaction& compaction) const;
    Status rewriteIndexTable();

    CSBlockBuffer& m_owner;
    std::uint32_t m_number;
    std::uint32_t m_capacity;
    std::uint32_t m_count;
    std::uint32_t m_itemSize;
    ItemMemory m_data;
    std::size_t m_dataSize = 0;
    IndexTable m_indexTable;
    bool m_indexTableChanged = false;

    /// Its item size is that of the image, which is below the size in memory for the records of older files.
    ItemCompaction m_compaction;
    ImageState m_imageState = ImageState::none;
    CSFileBase* m_file = nullptr;
    std::uint32_t m_imagePosition = 0;
    std::uint64_t m_imageStamp = 0;
    CompressedRange m_source;

    /// The image that `prepareImage` made, with the compaction that made it.
    struct PreparedImage
    {
        ItemCompaction compaction;
        std::vector<std::byte> bytes;
    };
    std::unique_ptr<PreparedImage> m_prepared;
};

} // namespace zentyr
