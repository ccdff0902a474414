// SRBurstingIndexSet holds a data source's bursting indexes, one for each bursting field of the report, on the side
// (database or formula records) that the field's values are in. The data source owns it and hands it to its saved
// records, whose background writer updates it from every batch before writing the batch.
//
// All indexes of a side share that side's four scratch files: batch lists, batch lists copied in value order at the
// end, final values, spilled runs. The first and third are saved as the side's two streams ("DBBatchIndexStream" and
// "DBBurstValueStream", or "FormulaBatchIndexStream" and "FormulaBurstValueStream"), and records 110 to 115 in the
// data source's record stream say what the indexes are (docs/saved-data.md).
#pragma once

#include "records/bursting/SRFieldBurstingIndex.h"
#include "records/manager/DSStreamDescriptor.h"
#include "records/saved/SavedDataStreams.h"
#include "support/buffers/RegionKind.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class CSFileBuffer;
class CSRecordStream;
class RDFieldManager;

/// A bursting field as the report defines it.
struct BurstingFieldInfo
{
    RDFieldDefinition* field = nullptr;
    BurstingSide side = BurstingSide::database;
    ValueType type = ValueType::string;
    std::int32_t compareOption = 0;
};

/// What the indexes need of their data source.
class BurstingIndexHost
{
public:
    /// The report's bursting fields. Called on the writer thread, so it must not change while records are read.
    virtual std::vector<BurstingFieldInfo> burstingFields() const = 0;

    /// Where a field's value and its presence bit are in a stored record of its side.
    virtual Status locateField(const RDFieldDefinition& field, std::uint32_t& offset, std::uint16_t& presenceBit) = 0;

    virtual StringComparison stringComparison() const = 0;

    /// A scratch file of a kind (8 to 15) and its length, which is where this use begins; null if none can be had.
    virtual CSFileBase* getScratchFile(std::uint32_t kind, std::uint32_t& base) = 0;
    virtual void releaseScratchFile(std::uint32_t kind, CSFileBase& file) = 0;

    /// Null while the document has no saved-data storage.
    virtual SavedDataStreams* savedDataStreams() = 0;

    /// False while the saved records still hold 8-bit texts, which indexes of UTF-16 values cannot be looked up in.
    virtual bool holdsUnicodeText() const = 0;

protected:
    ~BurstingIndexHost() = default;
};

/// The records of one batch, as the writer hands them over.
struct BurstingBatch
{
    RegionKind kind = RegionKind::databaseRecords;
    std::uint16_t number = 0;
    std::uint32_t recordLength = 0;
    std::span<const std::byte* const> records;
};

class SRBurstingIndexSet
{
public:
    /// The scratch files of one side, by what they hold.
    enum class Scratch : std::uint8_t { batchLists, compaction, values, runs };
    static constexpr std::uint32_t firstScratchKind = 8;

    /// The host must outlive the set.
    explicit SRBurstingIndexSet(BurstingIndexHost& host);
    ~SRBurstingIndexSet();

    /// Adds every record of the batch to the indexes of its side; on the writer thread.
    Status updateFromBatch(const BurstingBatch& batch);

    /// Merges every index into its final run.
    Status finish();

    /// Null when the field has no index.
    SRFieldBurstingIndex* findIndexForField(const RDFieldDefinition* field) const;

    const std::vector<std::unique_ptr<SRFieldBurstingIndex>>& indexes(BurstingSide side) const
    {
        return m_indexes[static_cast<std::size_t>(side)];
    }

    /// Saves the streams, then writes records 110 to 114 and 111.
    Status writeRecords(CSRecordStream& stream, RDFieldManager& fields);
    /// Reads the records, then the streams; a side stored in a newer form is dropped.
    Status readRecords(CSRecordStream& stream, const RDFieldManager& fields);

    void discard(BurstingSide side);
    void discardAll();
    void releaseStoredStreams();

    BurstingIndexHost& host() const { return m_host; }

    /// A side's scratch file, made on first use, and the base at which the side's data begins.
    Status getScratch(BurstingSide side, Scratch scratch, CSFileBuffer*& file, std::uint32_t& base);
    void setScratchLength(BurstingSide side, Scratch scratch, std::uint32_t length);
    bool batchesSpilled(BurstingSide side) const { return m_batchesSpilled[static_cast<std::size_t>(side)]; }
    void setBatchesSpilled(BurstingSide side) { m_batchesSpilled[static_cast<std::size_t>(side)] = true; }

    /// The stored stream of a side's batch lists or values.
    const DSStreamDescriptor& storedStream(BurstingSide side, Scratch scratch) const;

private:
    struct ScratchStream;

    ScratchStream& scratch(BurstingSide side, Scratch scratch);
    Status makeIndexes(BurstingSide side);
    void closeScratch(BurstingSide side, Scratch scratch);
    Status saveStreams();
    Status loadStreams(std::array<bool, 2>& dropSide);

    BurstingIndexHost& m_host;
    std::array<std::vector<std::unique_ptr<SRFieldBurstingIndex>>, 2> m_indexes;
    std::array<bool, 2> m_batchesSpilled{};
    std::array<std::unique_ptr<ScratchStream>, 8> m_scratch;
    /// Batch lists and values of the database side, then of the formula side, as stored.
    std::array<DSStreamDescriptor, 4> m_stored;
};

} // namespace zentyr
