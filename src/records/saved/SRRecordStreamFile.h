// SRRecordStreamFile holds one stream of fixed-size saved records (database records, or formula records) in batches of
// at most 1,000. The store of saved records owns one of each kind.
//
// A record's values that are too long for their slots go, as the record is added, to the file's long-value region of
// the spill store; the slot keeps a reference to them:
//
//     0   u16  0                 the long-value marker: an empty text...
//     2   u32  0xFFFFFFFF        ...followed by this
//     6   u32  offset of the value from the batch's first long value
//     10  u32  length in bytes, even
//
// The 32-bit values are little-endian and unaligned. A full batch is closed and handed to the store's queue, from which
// the background writer puts it on file: the file never spills by itself.
#pragma once

#include "records/saved/SRQueuedBlockBuffer.h"
#include "support/buffers/CSRecordBlockBuffer.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

namespace zentyr {

class CSSpillStore;

/// A value that is written beside its record, and the offset of its slot in the record.
struct SRLongValue
{
    std::uint32_t slotOffset = 0;
    std::span<const std::byte> bytes;
};

class SRRecordStreamFile : public SRQueuedBlockBuffer<CSRecordBlockBuffer>
{
public:
    static constexpr std::uint32_t recordsPerBatch = 1000;
    /// The byte limit of a batch when the store is given none.
    static constexpr std::uint32_t defaultByteLimit = 524'288;
    /// The size of a long value's reference in its slot.
    static constexpr std::uint32_t longValueReferenceSize = 14;
    /// The word that follows the empty text of a reference, and where it lies.
    static constexpr std::uint32_t longValueMarker = 0xFFFF'FFFF;
    static constexpr std::size_t longValueMarkerOffset = 2;

    /// Where a batch's long values begin in the long-value region, and how many bytes they take.
    struct BatchLongValues
    {
        std::uint32_t base = 0;
        std::uint32_t bytes = 0;
        bool present = false;
    };

    /// `kind` is the database or the formula records; `longValueKind` the region of their long values. The queue and
    /// the store must outlive the file.
    SRRecordStreamFile(BatchQueue& queue, CSSpillStore& store, RegionKind kind, RegionKind longValueKind,
                       std::uint32_t recordSize);

    RegionKind kind() const { return regionKind(); }
    RegionKind longValueKind() const { return m_longValueKind; }

    /// 0: no byte limit, only the count.
    void setByteLimit(std::uint32_t bytes) { m_byteLimit = bytes; }
    std::uint32_t byteLimit() const { return m_byteLimit; }

    /// Whether the store keeps the records of each batch sorted. Asked by the page caches that read it.
    void setSorted(bool sorted) { m_sorted = sorted; }
    bool isSorted() const { return m_sorted; }

    /// Writes the long values first, putting their references into a copy of the record, then adds the copy. A failure
    /// adds no record; long values written before it stay in the region.
    Status addRecord(std::span<const std::byte> record, std::span<const SRLongValue> longValues = {});

    /// Turns the open batch, unless it is empty, into a closed one and queues it.
    Status closeBatch();

    /// Closes the last batch and frees what was kept for appending.
    Status finish();

    bool isCurrentBlockFull() const override;

    /// Reads the value that a slot refers to. A batch without long values gives an empty value and Status::ok.
    Status readLongValue(std::uint32_t batch, std::span<const std::byte> slot, std::vector<std::byte>& value);

    /// Whether a slot holds a reference in place of its value. Inline: the order check asks it of both records' texts
    /// for every record read.
    static bool holdsLongValueReference(std::span<const std::byte> slot)
    {
        if (slot.size() < longValueReferenceSize || slot[0] != std::byte{0} || slot[1] != std::byte{0})
            return false;
        std::uint32_t marker = 0;
        std::memcpy(&marker, slot.data() + longValueMarkerOffset, sizeof marker);
        return marker == longValueMarker; // the same in either byte order
    }

    /// The long values of a closed batch, or of the open one (the batch count).
    BatchLongValues batchLongValues(std::uint32_t batch) const;

    /// Whether any record of the file has had a long value.
    bool hasLongValues() const { return m_hasLongValues; }
    std::uint64_t totalLongValueBytes() const;

    /// For batches loaded from a report file: their long values lie in the saved stream, and are brought into the
    /// region when first read.
    void setLoadedBatchLongValues(std::uint32_t batch, bool present);

    /// The text slots of the records, by which each batch is compacted as it goes on file.
    void setFieldLayout(std::span<const ItemField> fields) { m_fieldLayout.assign(fields.begin(), fields.end()); }
    std::span<const ItemField> getFieldLayout() const override { return m_fieldLayout; }

protected:
    /// Keeps the batch's long values with it as the batch closes.
    Status closeCurrentBlock(std::uint32_t number) override;

private:
    Status findLongValueStream();
    Status writeLongValues(std::span<std::byte> record, std::span<const SRLongValue> longValues);
    Status locateLongValues(std::uint32_t batch, BatchLongValues& values);

    CSSpillStore& m_store;
    RegionKind m_longValueKind;
    std::uint32_t m_byteLimit = defaultByteLimit;
    bool m_sorted = false;

    CSFileBase* m_longValueStream = nullptr;
    BatchLongValues m_open;
    std::vector<ItemField> m_fieldLayout;
    bool m_hasLongValues = false;
    /// One entry for each closed batch. Guarded, as the writer thread may read it.
    mutable std::mutex m_batchesLock;
    std::vector<BatchLongValues> m_batches;
};

} // namespace zentyr
