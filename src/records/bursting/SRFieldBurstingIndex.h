// SRFieldBurstingIndex is the bursting index of one field: the distinct values that the field takes in the saved
// records, in ascending order with the null value first, and for each value the batches and the records within each
// batch that hold it. The index set owns one for each bursting field.
//
// While records are written it keeps its values in memory; when they grow large it spills them as a sorted run to
// scratch files, and at the end merges every run into one final run. All numbers in its files are little-endian:
//
//     value        u32 length L, then L bytes; L = 0 is the null value
//     value entry  value, u16 count n, n u32 offsets of batch entries (from the batch stream's base)
//     batch entry  u16 batch, u16 form (1 range, 0 bit map), then u16 first, u16 last (range)
//                  or 125 bytes of bits, bit r set when record r of the batch holds the value (bit map)
#pragma once

#include "fields/ValueType.h"
#include "fields/values/TypedValue.h"
#include "support/Status.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class CSFileBase;
class CSFileBuffer;
class RDFieldDefinition;
class SRBurstingIndexSet;

/// The records of one batch that hold one value.
struct SRBatchBurstingIndex
{
    static constexpr std::uint16_t empty = 0xFFFF;
    /// The records of a batch, as saved records are batched, and the bytes of their bits.
    static constexpr std::uint32_t batchRecords = 1000;
    static constexpr std::size_t bitmapBytes = batchRecords / 8;
    static constexpr std::size_t rangeEntrySize = 8;
    static constexpr std::size_t bitmapEntrySize = 4 + bitmapBytes;

    std::uint16_t batch = 0;
    bool isRange = true;
    std::uint16_t first = empty;
    std::uint16_t last = empty;
    std::array<std::uint8_t, bitmapBytes> bits{};

    /// A record past 999 is not added.
    void addRecord(std::uint16_t record);
    std::size_t memorySize() const { return isRange ? 24 : 149; }
    std::size_t storedSize() const { return isRange ? rangeEntrySize : bitmapEntrySize; }
};

/// Which side of a data source's records an index reads.
enum class BurstingSide { database, formula };

class SRFieldBurstingIndex
{
public:
    /// The set must outlive the index.
    SRFieldBurstingIndex(SRBurstingIndexSet& set, BurstingSide side, RDFieldDefinition* field, ValueType type,
                         std::int32_t compareOption);
    ~SRFieldBurstingIndex();

    RDFieldDefinition* field() const { return m_field; }
    BurstingSide side() const { return m_side; }
    ValueType valueType() const { return m_type; }
    std::int32_t compareOption() const { return m_compareOption; }
    bool hasNull() const { return m_hasNull; }
    bool isFinished() const { return m_finished; }

    /// Adds one record's value; null bytes are the null value.
    Status addValue(const std::byte* bytes, std::uint16_t batch, std::uint16_t record);

    /// The in-memory size by which spilling is decided.
    std::size_t memorySize() const;
    /// Spills a run or, short of that, the batch lists of large values, after a batch.
    Status checkSpill(std::size_t fieldCount, bool& spilled);

    /// Merges the runs into the final run.
    Status finish();

    /// In-memory values while building; the final run's entries once finished.
    std::uint32_t distinctValueCount() const;

    /// The position of a value in the final run, or of where it would go.
    Status findInFinalRun(const std::byte* bytes, bool isNull, std::uint32_t& position, bool& found);
    Status batchesAt(std::uint32_t position, std::vector<SRBatchBurstingIndex>& batches);

    /// The offsets of the final run's entries in the value stream, from its base; for the saved form.
    const std::vector<std::uint32_t>& finalEntryOffsets() const;
    /// Makes the index finished with a final run at these offsets, as a loaded one is.
    void setFinalRun(std::vector<std::uint32_t> offsets, bool hasNull);
    /// Says where the final run's values and batch lists are read from.
    void bindFinalRun(CSFileBuffer* values, std::uint32_t valueBase, CSFileBuffer* batches, std::uint32_t batchBase);

private:
    struct DistinctValue;
    struct Run;

    int compare(std::span<const std::byte> a, std::span<const std::byte> b) const;
    std::vector<std::byte> encode(const std::byte* bytes) const;
    Status findInMemory(std::span<const std::byte> value, bool isNull, std::size_t& position, bool& found);
    Status spillBatchLists(DistinctValue& value);
    Status spillRun();
    Status loadEntry(Run& run, std::uint32_t entry);

    SRBurstingIndexSet& m_set;
    BurstingSide m_side;
    RDFieldDefinition* m_field;
    ValueType m_type;
    std::int32_t m_compareOption;
    std::vector<std::unique_ptr<DistinctValue>> m_values;
    std::vector<std::unique_ptr<Run>> m_runs;
    bool m_finished = false;
    std::size_t m_lastPosition = 0;
    bool m_hasNull = false;
};

} // namespace zentyr
