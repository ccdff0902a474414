/*
 * Keeps a bit matrix with one row for each batch, cut into pages that hold whole rows. The
 * constructor or `makeFromShape` fixes the shape, `allocatePages` then gives the pages their
 * bytes, and only after that do the bit methods have any effect. They all find their bytes through
 * `row`, which gives an empty span for a batch out of range. `set` and `clear` keep the selected
 * count in step, but bytes written through `row` or `page` do not change it until `recount` runs.
 */
#include "records/view/DSRecordFilterBits.h"

#include "support/buffers/BufferMessages.h"
#include "support/errors/ErrorChain.h"

#include <bit>
#include <new>

namespace zentyr {

// With a largest batch of 1,000, a row takes 125 bytes, 65,536 / 125 gives 524 rows, and a page is
// 65,500 bytes. 600 batches then need 2 pages, the last holding 76 rows or 9,500 bytes. If the
// largest batch is 0, the zero tests avoid a division by zero and there are no pages.
DSRecordFilterBits::DSRecordFilterBits(std::uint32_t recordTotal, std::uint32_t batchCount, std::uint32_t largestBatch)
    : m_recordTotal(recordTotal), m_batchCount(batchCount)
{
    m_bytesPerRow = (largestBatch + 7) / 8;
    m_rowsPerPage = m_bytesPerRow != 0 ? largestPage / m_bytesPerRow : 0;
    m_pageBytes = m_bytesPerRow * m_rowsPerPage;
    const std::uint32_t pages = m_rowsPerPage != 0 ? (batchCount + m_rowsPerPage - 1) / m_rowsPerPage : 0;
    m_lastPageBytes = pages != 0 ? (batchCount - (pages - 1) * m_rowsPerPage) * m_bytesPerRow : 0;
    m_pages.resize(pages);
}

std::uint32_t DSRecordFilterBits::pageSize(std::size_t number) const
{
    return number + 1 == m_pages.size() ? m_lastPageBytes : m_pageBytes;
}

// Zeroes the pages but leaves `m_selectedCount` alone, so the count that `makeFromShape` sets
// first is still there to be compared after the saved pages are read.
Status DSRecordFilterBits::allocatePages()
{
    try {
        for (std::size_t number = 0; number < m_pages.size(); ++number)
            m_pages[number].assign(pageSize(number), 0);
    } catch (const std::bad_alloc&) {
        m_pages.clear();
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

Status DSRecordFilterBits::makeFromShape(std::uint32_t recordTotal, std::uint32_t selectedCount,
                                         std::uint32_t pageBytes, std::uint32_t rowsPerPage, std::uint32_t bytesPerRow,
                                         std::uint32_t lastPageBytes, std::uint16_t pageCount, std::uint32_t batchCount,
                                         DSRecordFilterBits& filter)
{
    // The shape comes from a file: it must be the one that the batches would give, before anything is allocated.
    const bool sound =
        bytesPerRow != 0 && rowsPerPage == largestPage / bytesPerRow && pageBytes == bytesPerRow * rowsPerPage &&
        pageCount == (batchCount + rowsPerPage - 1) / rowsPerPage &&
        (pageCount == 0 || lastPageBytes == (batchCount - (pageCount - 1u) * rowsPerPage) * bytesPerRow) &&
        selectedCount <= recordTotal;
    if (!sound)
        return reportError(BufferError::damagedBlock);
    // Built aside and moved at the end, so that a failure leaves the caller's `filter` unchanged.
    DSRecordFilterBits made;
    made.m_recordTotal = recordTotal;
    made.m_selectedCount = selectedCount;
    made.m_batchCount = batchCount;
    made.m_pageBytes = pageBytes;
    made.m_rowsPerPage = rowsPerPage;
    made.m_bytesPerRow = bytesPerRow;
    made.m_lastPageBytes = lastPageBytes;
    made.m_pages.resize(pageCount);
    RETURN_IF_ERROR(made.allocatePages());
    filter = std::move(made);
    return Status::ok;
}

std::span<std::uint8_t> DSRecordFilterBits::row(std::uint32_t batch)
{
    if (m_rowsPerPage == 0 || batch >= m_batchCount)
        return {};
    std::vector<std::uint8_t>& page = m_pages[batch / m_rowsPerPage];
    // With 524 rows of 125 bytes to a page, batch 600 is row 76 of page 1 and starts at byte
    // 9,500.
    const std::size_t start = std::size_t{batch % m_rowsPerPage} * m_bytesPerRow;
    // Also true for a page that has no bytes yet, so a row is empty before `allocatePages`.
    if (start + m_bytesPerRow > page.size())
        return {};
    return std::span(page).subspan(start, m_bytesPerRow);
}

std::span<const std::uint8_t> DSRecordFilterBits::row(std::uint32_t batch) const
{
    return const_cast<DSRecordFilterBits*>(this)->row(batch);
}

// Index 10 is bit 2 of byte 1, mask 0x04. The limit is the row's length, not the batch's own
// record count, so the caller must keep `index` below that count in a shorter batch.
void DSRecordFilterBits::set(std::uint32_t batch, std::uint32_t index)
{
    const std::span<std::uint8_t> bits = row(batch);
    if (index / 8 >= bits.size())
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    // Counted only when it changes, so that selecting twice cannot inflate the count.
    if ((bits[index / 8] & mask) == 0) {
        bits[index / 8] |= mask;
        ++m_selectedCount;
    }
}

void DSRecordFilterBits::clear(std::uint32_t batch, std::uint32_t index)
{
    const std::span<std::uint8_t> bits = row(batch);
    if (index / 8 >= bits.size())
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    if ((bits[index / 8] & mask) != 0) {
        bits[index / 8] &= static_cast<std::uint8_t>(~mask);
        --m_selectedCount;
    }
}

bool DSRecordFilterBits::test(std::uint32_t batch, std::uint32_t index) const
{
    const std::span<const std::uint8_t> bits = row(batch);
    return index / 8 < bits.size() && (bits[index / 8] & (1u << (index % 8))) != 0;
}

std::uint32_t DSRecordFilterBits::countRow(std::uint32_t batch) const
{
    std::uint32_t count = 0;
    for (const std::uint8_t byte : row(batch))
        count += static_cast<std::uint32_t>(std::popcount(byte));
    return count;
}

// Skips whole bytes by their bit count, then walks the byte that holds the answer. For bytes 0x05
// and 0x12 with k = 3, the first byte takes 2 and leaves k = 1; in the second, bit 1 uses that up
// and bit 4 is the answer, index 12.
std::int32_t DSRecordFilterBits::findSetBit(std::uint32_t batch, std::uint32_t k) const
{
    const std::span<const std::uint8_t> bits = row(batch);
    for (std::size_t byte = 0; byte < bits.size(); ++byte) {
        const auto count = static_cast<std::uint32_t>(std::popcount(bits[byte]));
        if (k >= count) {
            k -= count;
            continue;
        }
        for (int bit = 0; bit < 8; ++bit) {
            if ((bits[byte] & (1u << bit)) != 0 && k-- == 0)
                return static_cast<std::int32_t>(byte * 8 + static_cast<std::size_t>(bit));
        }
    }
    return -1;
}

void DSRecordFilterBits::recount()
{
    m_selectedCount = 0;
    for (const auto& page : m_pages) {
        for (const std::uint8_t byte : page)
            m_selectedCount += static_cast<std::uint32_t>(std::popcount(byte));
    }
}

} // namespace zentyr
