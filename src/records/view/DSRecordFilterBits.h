// The record filter of a data view: one bit for each saved record, set when the record passes record selection.
//
// Each batch owns a row of (largest batch + 7) / 8 bytes; rows are gathered in pages of at most 64 KB, so that no block
// is larger. Record i of batch b is bit i % 8 of byte i / 8 of row b. The view owns the filter.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zentyr {

class DSRecordFilterBits
{
public:
    static constexpr std::uint32_t largestPage = 65'536;

    /// The shape for a count of records and batches, and the largest batch; the pages are not made yet.
    DSRecordFilterBits(std::uint32_t recordTotal, std::uint32_t batchCount, std::uint32_t largestBatch);

    /// Makes the pages, zeroed; Status::memoryFull if one cannot be had.
    Status allocatePages();
    /// Takes pages of the filter's shape, as a saved filter is read; Status::memoryFull or, for a shape that does not
    /// hold together, the damaged-data status.
    static Status makeFromShape(std::uint32_t recordTotal, std::uint32_t selectedCount, std::uint32_t pageBytes,
                                std::uint32_t rowsPerPage, std::uint32_t bytesPerRow, std::uint32_t lastPageBytes,
                                std::uint16_t pageCount, std::uint32_t batchCount, DSRecordFilterBits& filter);

    /// Nothing past the last page. The count follows only real changes.
    void set(std::uint32_t batch, std::uint32_t index);
    void clear(std::uint32_t batch, std::uint32_t index);
    bool test(std::uint32_t batch, std::uint32_t index) const;

    /// A batch's row; empty past the last page.
    std::span<std::uint8_t> row(std::uint32_t batch);
    std::span<const std::uint8_t> row(std::uint32_t batch) const;

    /// The set bits of a row, and the index of the k-th of them (counting from 0), or -1.
    std::uint32_t countRow(std::uint32_t batch) const;
    std::int32_t findSetBit(std::uint32_t batch, std::uint32_t k) const;

    /// Counts the set bits again, after rows were copied in.
    void recount();

    std::uint32_t recordTotal() const { return m_recordTotal; }
    std::uint32_t selectedCount() const { return m_selectedCount; }
    std::uint32_t pageBytes() const { return m_pageBytes; }
    std::uint32_t rowsPerPage() const { return m_rowsPerPage; }
    std::uint32_t bytesPerRow() const { return m_bytesPerRow; }
    std::uint32_t lastPageBytes() const { return m_lastPageBytes; }
    std::uint16_t pageCount() const { return static_cast<std::uint16_t>(m_pages.size()); }
    std::span<std::uint8_t> page(std::size_t number) { return m_pages[number]; }
    std::span<const std::uint8_t> page(std::size_t number) const { return m_pages[number]; }

    bool isComplete() const { return m_complete; }
    void markComplete() { m_complete = true; }

    DSRecordFilterBits() = default;

private:
    std::uint32_t pageSize(std::size_t number) const;

    std::uint32_t m_recordTotal = 0;
    std::uint32_t m_selectedCount = 0;
    std::uint32_t m_batchCount = 0;
    std::uint32_t m_pageBytes = 0;
    std::uint32_t m_rowsPerPage = 0;
    std::uint32_t m_bytesPerRow = 0;
    std::uint32_t m_lastPageBytes = 0;
    std::vector<std::vector<std::uint8_t>> m_pages;
    bool m_complete = false;
};

} // namespace zentyr
