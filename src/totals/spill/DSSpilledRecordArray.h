// Fixed-size records in pages of at most 64512 bytes, as a spilled level keeps the records of its groups. An array is
// filled, then sealed (its last page cut to size), written and read back page by page.
//
// Group record (16 bytes, little-endian): the position word (bits 0-29 the position of the group's first record, or for
// a merged group the index of its first subgroup record; bit 30 merged; bit 31 the Others group), the first record
// number, the record count, and the offset of the group's summary-values record in its level's summary region (-1 for
// none; for a merged group the index of its last subgroup record). A subgroup record has the same form.
// Hierarchy record (6 bytes): the hierarchy depth (16-bit) and the number of hierarchy children (32-bit).
#pragma once

#include "support/Status.h"
#include "totals/totallers/GroupIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class CSFileBase;

class DSSpilledRecordArray
{
public:
    static constexpr std::uint32_t maxPageBytes = 64512;
    static constexpr std::uint32_t openCount = 0xFFFFFFFF;

    explicit DSSpilledRecordArray(std::uint16_t recordSize) { setRecordSize(recordSize); }

    void setRecordSize(std::uint16_t size);
    std::uint16_t getRecordSize() const { return m_recordSize; }
    std::uint32_t size() const { return m_count; }
    /// Set by sealing or by a level header; openCount while the array is open.
    void setFinalCount(std::uint32_t count) { m_finalCount = count; }
    std::uint32_t getFinalCount() const { return m_finalCount; }

    /// Null beyond the count.
    const std::byte* getRecord(std::uint32_t index) const;
    /// Status::notSupported past a known final count.
    Status append(const void* record);
    void seal();
    void clear();

    /// Writes every page, the last one only as far as its last record. TotallerError::recordPagesWrite on failure.
    Status writePages(CSFileBase& file) const;
    /// Reads the final count's records. TotallerError::recordPagesRead on failure or a short file.
    Status readPages(CSFileBase& file);
    /// The number of bytes that writePages writes.
    std::uint64_t byteSize() const { return std::uint64_t{m_count} * m_recordSize; }

protected:
    std::uint32_t recordsPerPage() const { return m_pageBytes / m_recordSize; }

private:
    std::vector<std::unique_ptr<std::byte[]>> m_pages;
    std::uint32_t m_count = 0;
    std::uint32_t m_finalCount = openCount;
    std::uint16_t m_recordSize = 0;
    std::uint32_t m_pageBytes = 0;
};

/// A group or subgroup record, read out of its bytes.
struct SpilledGroupRecord
{
    static constexpr std::uint32_t mergedBit = 0x40000000;
    static constexpr std::uint32_t othersBit = 0x80000000;
    static constexpr std::uint32_t positionMask = 0x3FFFFFFF;
    static constexpr std::uint32_t noSummaries = 0xFFFFFFFF;
    /// The bytes of a group or subgroup record.
    static constexpr std::uint16_t size = 16;

    std::uint32_t positionWord = 0;
    std::uint32_t firstRecordNumber = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t summaryOffset = noSummaries;

    std::uint32_t position() const { return positionWord & positionMask; }
    bool isMerged() const { return (positionWord & mergedBit) != 0; }
    bool isOthers() const { return (positionWord & othersBit) != 0; }
    bool holdsRecordNumber(std::uint32_t n) const
    {
        return n >= firstRecordNumber && n - firstRecordNumber < recordCount;
    }
    bool holdsPosition(std::uint32_t p) const { return p >= position() && p - position() < recordCount; }

    static SpilledGroupRecord read(const std::byte* bytes);
    void write(std::byte* bytes) const;
};

/// The records of a level's groups, or of its merged groups' ranges, with the searches of a finished level.
class DSSpilledGroupArray final : public DSSpilledRecordArray
{
public:
    DSSpilledGroupArray() : DSSpilledRecordArray(SpilledGroupRecord::size) {}

    SpilledGroupRecord at(std::uint32_t index) const { return SpilledGroupRecord::read(getRecord(index)); }
    Status append(const SpilledGroupRecord& record);

    /// The group that holds the record number, trying the last one found and its successor first; noIndex for none.
    /// `found`, if given, receives the group's record.
    std::uint32_t findByRecordNumber(std::uint32_t recordNumber, SpilledGroupRecord* found = nullptr);
    /// The group that holds the position, or the first Others group; binary when `sorted`.
    std::uint32_t findByPosition(std::uint32_t position, bool sorted) const;
    /// Among subgroups `first` to `last`, the one that holds the record number; noIndex for none.
    std::uint32_t findSubgroup(std::uint32_t recordNumber, std::uint32_t first, std::uint32_t last) const;
    /// The groups that hold the records from `firstRecordNumber` for `count`: the first one and how many.
    void coverRange(std::uint32_t firstRecordNumber, std::uint32_t count, std::uint32_t& firstIndex,
                    std::uint32_t& groupCount);

private:
    std::uint32_t m_cursor = noIndex;
};

} // namespace zentyr
