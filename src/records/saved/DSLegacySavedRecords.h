// DSLegacySavedRecords reads the saved records of the oldest report files, which keep them in a format of their own.
// The legacy report reader expands the file's streams into temporary files, makes this object on them and hands it to
// the data source, which reads the records through it in report order in place of the current saved-records store.
// It owns the two files and deletes them when it goes.
//
// The record stream: a header of `headerLength` bytes, then `recordCount` records of `recordSize` bytes each;
// physical record i starts at headerLength + i * recordSize.
//
//     offset 0                     the presence bitmap: bit b of byte b / 8 is set when the value of the field whose
//                                  null-bit index is b is there
//     a field's record offset      its value: a number or an amount an 8-byte double in hundredths, a date a 32-bit
//                                  day number, a time 32-bit seconds, a date and time both, a boolean 16 bits, a text
//                                  in the system's ANSI code page, NUL-ended in the field's length, a memo or a BLOB
//                                  the 32-bit position of its value in the memo stream
//     formulaEnd - bitmapBytes + 4 the formula values, laid out as the database values are (with a formula bitmap)
//     the last bitmapBytes         the formula presence bitmap, ceil(formulaCount / 8) bytes
//
// The memo stream: each memo or BLOB value a 32-bit length and that many bytes (a memo's text in the ANSI code page).
// The sort index (DSPagedIndex.h) gives, for each record in report order, its physical record.
//
// With fields constant for the run (setUpConstantFields), the record stream's header is followed by the constant
// fields' presence bitmap, bit i for the i-th constant field in the order of the field list, and then by their values
// in that order, each of its stored length; the records follow them. Every field in use that is constant for the run
// is there, the report's own formulas (its selections, searches and formatting formulas) among them while they are.
//
//     DSLegacySavedRecords records(headerLength, recordSize);
//     records.setStreams(std::move(recordFile), std::move(memoFile));
//     records.setRecordCount(count);
//     while (true) { RETURN_IF_ERROR(records.readRecord(analysis, block, {}, got, true)); if (!got) break; ... }
#pragma once

#include "records/saved/DSLegacyFieldSlotList.h"
#include "records/saved/DSPagedIndex.h"
#include "support/Status.h"
#include "support/files/CSFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

class DSLongValueHolder;
class DSRecordValues;
class RDFieldDefinition;
class RDFieldManagerInterface;
struct DSFieldSlot;

/// What turns one old record into the blocks of a current record: the first-pass analysis, which knows both layouts.
class DSLegacyRecordAnalysis
{
public:
    virtual ~DSLegacyRecordAnalysis() = default;
    /// The old record's database values into the current record's values block.
    virtual Status convertDatabasePart(std::span<const std::uint8_t> record, std::span<std::uint8_t> block) = 0;
    /// The old record's formula values, from where they begin to the record's end, into the formula block, after the
    /// presence bitmap that the block starts with.
    virtual Status convertFormulaPart(std::span<const std::uint8_t> formulas, std::span<std::uint8_t> block) = 0;
};

class DSLegacySavedRecords
{
public:
    /// A cache holds this many bytes of records, and at least one record.
    static constexpr std::uint32_t cacheBytes = 64512;
    /// The sort index is paged in blocks of this many entries, with at most this many blocks in memory.
    static constexpr std::uint16_t sortIndexEntriesPerBlock = 16000;
    static constexpr std::uint16_t sortIndexBuffers = 6;
    /// What the legacy header's two values are until the reader sets them.
    static constexpr std::uint32_t unsetHeaderValue = 0xFFFFFFFF;

    DSLegacySavedRecords(std::uint16_t headerLength, std::uint16_t recordSize);
    /// Closes both streams and deletes their files.
    ~DSLegacySavedRecords();
    DSLegacySavedRecords(const DSLegacySavedRecords&) = delete;
    DSLegacySavedRecords& operator=(const DSLegacySavedRecords&) = delete;

    // What the legacy report reader sets up.

    /// Takes both files over; each is deleted with this object.
    void setStreams(std::unique_ptr<CSFile> records, std::unique_ptr<CSFile> memos);
    void setRecordCount(std::uint32_t count) { m_recordCount = count; }
    /// Where the formula part lies (see above), and how many bits the formula bitmap has.
    void setFormulaLayout(std::uint16_t formulaEnd, std::uint16_t formulaCount)
    {
        m_formulaEnd = formulaEnd;
        m_formulaCount = formulaCount;
    }
    void setHeaderValues(std::uint32_t first, std::uint32_t second, std::uint16_t flag)
    {
        m_headerValues = {first, second};
        m_headerFlag = flag;
    }
    Status addDatabaseFieldSlot(RDFieldDefinition* field, std::uint16_t nullBit, std::uint32_t recordOffset);
    Status addFormulaFieldSlot(RDFieldDefinition* field, std::uint16_t nullBit, std::uint32_t recordOffset);
    /// Counts the used fields whose values are constant for the run (formulas computed before the records are
    /// read), which the header holds after its own bytes, each of the length that `storedLength` gives, with a
    /// presence bit each; fixes the header length, the constant header's length and the record size from them and
    /// from the record stream's length. The file then has no formula bitmap.
    void setUpConstantFields(const RDFieldManagerInterface& fields,
                             const std::unordered_map<const RDFieldDefinition*, std::uint16_t>& storedLength);
    /// Setting it deletes every formula field slot.
    void setNoFormulaBitmap(bool noBitmap);
    /// Replaces the sort index by the one in the file, which this object deletes when it goes; without it the
    /// records are read in their physical order. False when the index cannot be read.
    bool openSortIndex(const std::wstring& fileName, std::uint32_t entryCount);

    // What the data source and its analysis read.

    /// The constant header's bytes into `block`; ok stays set and the block empty when there is none. The constant
    /// fields' values, which follow it, are kept for `constantValue`.
    Status readConstantHeader(std::vector<std::uint8_t>& block, bool& ok);
    /// The value that the records were saved with of a field constant for the run, in its current form (a text in
    /// UTF-16 with its terminator); false when the records hold none for it. `present` false is the null value.
    bool constantValue(const RDFieldDefinition* field, std::vector<std::uint8_t>& bytes, bool& present) const;
    /// The next record in report order into the blocks; `got` stays false past the last. `useIndex` false reads in
    /// physical order even with a sort index. An empty formula block leaves the formulas alone.
    Status readRecord(DSLegacyRecordAnalysis& analysis, std::span<std::uint8_t> databaseBlock,
                      std::span<std::uint8_t> formulaBlock, bool& got, bool useIndex);
    /// The physical record of report record `number`, and how many report records from it on, up to `last`, lie one
    /// after the other in the stream.
    Status findRun(std::uint32_t number, std::uint32_t& physical, std::uint32_t& runLength, std::uint32_t last);
    /// The memo or BLOB of `slot` (its field, the offset and presence bit of its position in the record's values
    /// block, and its memo index) into the record's holder, which is made when absent.
    Status loadMemoValue(const DSFieldSlot& slot, DSRecordValues& record);
    /// The memo or BLOB of the field at that position of the memo stream into the holder; no value when it is not
    /// present, or when the field is of neither type.
    Status loadMemoValue(const RDFieldDefinition* field, std::uint32_t position, bool present,
                         DSLongValueHolder& holder);
    /// The next read starts at the first record again, with the cache gone.
    void releaseCache();

    /// Takes the field's formula slot over; null when there is none.
    std::unique_ptr<DSFieldSlotItem> takeFormulaFieldSlot(const RDFieldDefinition* field)
    {
        return m_formulaSlots.take(field);
    }
    /// Every database slot, first to last, appended to `destination`.
    void moveDatabaseFieldSlots(std::vector<std::unique_ptr<DSFieldSlotItem>>& destination);
    std::size_t countFieldSlots(const std::function<bool(const RDFieldDefinition&)>& predicate) const;
    /// Whether the records can give every database field its value: each slot's presence bit and value (a text at
    /// least its terminator, a memo or BLOB its 32-bit position) lie inside one record.
    bool layOutColumns() const;

    const DSLegacyFieldSlotList& databaseSlots() const { return m_databaseSlots; }
    const DSLegacyFieldSlotList& formulaSlots() const { return m_formulaSlots; }
    std::uint16_t getHeaderLength() const { return m_headerLength; }
    std::uint16_t getConstantHeaderLength() const { return m_constantHeaderLength; }
    std::uint16_t getRecordSize() const { return m_recordSize; }
    std::uint32_t getRecordCount() const { return m_recordCount; }
    std::uint32_t getRecordsPerBuffer() const { return m_recordsPerBuffer; }
    bool hasFormulaBitmap() const { return !m_noFormulaBitmap; }
    bool hasSortIndex() const { return m_sortIndex != nullptr; }
    /// How many reads of the record stream filled the cache, for the tests of its runs.
    std::uint32_t getCacheFills() const { return m_cacheFills; }

private:
    Status fillCache(bool useIndex);
    Status readMemoBytes(std::uint32_t position, std::vector<std::uint8_t>& bytes);
    std::uint16_t formulaBitmapBytes() const { return static_cast<std::uint16_t>((m_formulaCount + 7) / 8); }

    std::uint16_t m_headerLength;
    std::uint16_t m_constantValuesLength = 0;
    std::uint16_t m_constantHeaderLength = 0;
    std::uint16_t m_recordSize;
    std::uint16_t m_formulaEnd;
    std::uint16_t m_formulaCount = 0;
    std::uint16_t m_constantFieldCount = 0;
    std::uint32_t m_streamPosition = 0;
    std::uint32_t m_recordCount = 0;
    DSLegacyFieldSlotList m_databaseSlots;
    DSLegacyFieldSlotList m_formulaSlots;
    std::unique_ptr<CSFile> m_records;
    std::unique_ptr<CSFile> m_memos;
    std::array<std::uint32_t, 2> m_headerValues{unsetHeaderValue, unsetHeaderValue};
    std::uint16_t m_headerFlag = 0;
    bool m_noFormulaBitmap = false;
    std::unique_ptr<DSPagedIndex> m_sortIndex;
    std::uint32_t m_currentRecord = 0;
    std::vector<std::uint8_t> m_cache;
    std::uint32_t m_firstCached = 0;
    std::uint32_t m_lastCached = 0;
    bool m_cacheValid = false;
    std::uint32_t m_recordsPerBuffer = 0;
    std::uint32_t m_cacheFills = 0;
    /// The constant fields in the order of their values, with their stored lengths; their bitmap and values as read.
    std::vector<std::pair<const RDFieldDefinition*, std::uint16_t>> m_constantFields;
    std::vector<std::uint8_t> m_constantBitmap;
    std::vector<std::uint8_t> m_constantValues;
};

} // namespace zentyr
