// SRSpilledFieldStore keeps the memo and BLOB values of a data source's saved records, outside the fixed-size records.
// The store of saved records owns one for database fields and one for formula fields.
//
// The values are appended to a value region of the spill store, each as a u32 byte count followed by its bytes. Each
// record has an entry block of 12 bytes a field, little-endian:
//
//     0   u16  field id
//     2   u16  0
//     4   u32  offset of the value's count word, from the first value of the record's page
//     8   u32  length of the value in bytes
//
// The entry blocks are the items of a batch block buffer, whose blocks (pages) the background writer puts on file. A
// page holds 1,000 records, or fewer so that it holds at most 10,240 bytes of entries.
//
// Saved data of the older memo layout keeps the values of all pages as one part, and its entries count from the first
// value of that part: once loaded, every page begins where the part begins (`setValuesInOnePart`).
#pragma once

#include "records/saved/SRBatchBlockBuffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class CSSpillStore;
class CSFileBase;

/// One memo or BLOB value of a record, as the record engine hands it over.
struct SpilledFieldValue
{
    std::uint16_t fieldId = 0;
    std::span<const std::byte> bytes;
    /// The value is that of the previous record, whose entry is reused.
    bool unchanged = false;
};

/// Where one value lies, for a value object that reads it when it is asked.
struct SpilledValuePlace
{
    std::uint16_t fieldId = 0;
    CSFileBase* stream = nullptr;
    /// Of the value's bytes, past its count word.
    std::uint32_t position = 0;
    std::uint32_t size = 0;
};

class SRSpilledFieldStore final : BatchBlockStore
{
public:
    static constexpr std::uint32_t entrySize = 12;
    static constexpr std::uint32_t largestPage = 10'240;

    /// `entryKind` is the kind of the entry blocks (database or formula spilled fields), `valueKind` the region of the
    /// values. The queue and the spill store must outlive it.
    SRSpilledFieldStore(BatchQueue& queue, CSSpillStore& store, RegionKind entryKind, RegionKind valueKind,
                        std::uint16_t fieldCount);

    static std::uint32_t recordsPerPage(std::uint16_t fieldCount);

    std::uint16_t fieldCount() const { return m_fieldCount; }
    std::uint32_t recordCount() const { return m_entries.itemCount(); }
    SRBatchBlockBuffer& entries() { return m_entries; }
    RegionKind valueKind() const { return m_valueKind; }

    /// Appends one record's values and its entry block. Failures are SavedDataError::spilledFieldsNotWritten.
    Status writeRecordValues(std::span<const SpilledFieldValue> values);

    /// The places of one record's values, ordered by field id. Failures are SavedDataError::spilledFieldsNotRead.
    Status readRecordValues(std::uint32_t recordNumber, std::vector<SpilledValuePlace>& places);

    /// Closes the last page. Failures are SavedDataError::spilledFieldsNotFlushed.
    Status finish();

    /// Where the values of a page begin in the value region, and their bytes.
    struct PageValues
    {
        std::uint32_t base = 0;
        std::uint32_t bytes = 0;
    };
    PageValues pageValues(std::uint32_t page) const;
    std::uint64_t totalValueBytes() const;

    /// For pages loaded from a report file: where their values now lie.
    void setPageValues(std::uint32_t page, PageValues values);

    /// For values loaded as one part, which every entry counts from: where the part now lies.
    void setValuesInOnePart(PageValues part);
    /// The part that `setValuesInOnePart` gave, if any.
    std::optional<PageValues> valuesInOnePart() const { return m_onePart; }

    /// Lets the pages in memory go, keeping those that are not on file yet.
    void releasePages();

private:
    std::uint16_t currentKey() const override { return 0; }
    Status loadBlock(std::uint32_t block, std::uint16_t key, std::vector<std::byte>& items) override;
    Status findValueStream();

    CSSpillStore& m_spillStore;
    SRBatchBlockBuffer m_entries;
    RegionKind m_valueKind;
    std::uint16_t m_fieldCount;
    CSFileBase* m_valueStream = nullptr;
    std::vector<PageValues> m_pages;
    std::optional<PageValues> m_onePart;
    std::vector<std::byte> m_lastBlock;
};

} // namespace zentyr
