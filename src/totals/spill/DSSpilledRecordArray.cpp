/*
 * Keeps fixed-size records in separately allocated pages, so appending never moves earlier records
 * and plain arithmetic on the index finds any of them. Two counts steer it: m_count is the records
 * held, while m_finalCount limits appends and sizes the last page once it is known. Pages carry no
 * count of their own, so a reader must call setFinalCount before readPages. The group array adds
 * the 16-byte encoding and searches, which rely on first record numbers rising with the index.
 */
#include "totals/spill/DSSpilledRecordArray.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"
#include "totals/totallers/TotallerMessages.h"

#include <cstring>

namespace zentyr {

// Sets the layout that every index calculation uses, so it must not change while records are held.
// Size 0 becomes 1 to keep the divisions valid.
void DSSpilledRecordArray::setRecordSize(std::uint16_t size)
{
    m_recordSize = size == 0 ? 1 : size;
    // Rounds down to whole records so that none straddles two pages: 100-byte records give 645 a
    // page and 64500 bytes.
    m_pageBytes = maxPageBytes / m_recordSize * m_recordSize;
}

const std::byte* DSSpilledRecordArray::getRecord(std::uint32_t index) const
{
    if (index >= m_count)
        return nullptr;
    const std::uint32_t perPage = recordsPerPage();
    // With 16-byte records a page holds 4032, so index 5000 is slot 968 of page 1, at byte 15488.
    return m_pages[index / perPage].get() + std::size_t{index % perPage} * m_recordSize;
}

Status DSSpilledRecordArray::append(const void* record)
{
    if (m_finalCount != openCount && m_count >= m_finalCount)
        return Status::notSupported;
    const std::uint32_t perPage = recordsPerPage();
    const std::uint32_t page = m_count / perPage;
    const std::uint32_t slot = m_count % perPage;
    if (page == m_pages.size()) {
        std::size_t bytes = m_pageBytes;
        // Only the page that will hold the final record is cut short. A final count of 0 can't
        // underflow here, since the check at the top has already refused the record.
        if (m_finalCount != openCount && page == (m_finalCount - 1) / perPage)
            bytes = std::size_t{(m_finalCount - 1) % perPage + 1} * m_recordSize;
        m_pages.push_back(std::make_unique<std::byte[]>(bytes));
    }
    std::memcpy(m_pages[page].get() + std::size_t{slot} * m_recordSize, record, m_recordSize);
    ++m_count;
    return Status::ok;
}

// Ends filling: later appends return notSupported. The last page may be reallocated, so pointers
// from getRecord into it don't survive this call.
void DSSpilledRecordArray::seal()
{
    // An empty array has no last page to cut, and sealing a second time changes nothing.
    if (m_count != 0 && m_count != m_finalCount) {
        const std::uint32_t perPage = recordsPerPage();
        const std::size_t lastBytes = std::size_t{(m_count - 1) % perPage + 1} * m_recordSize;
        auto last = std::make_unique<std::byte[]>(lastBytes);
        std::memcpy(last.get(), m_pages.back().get(), lastBytes);
        m_pages.back() = std::move(last);
    }
    m_finalCount = m_count;
}

// Reopens the array for appends but keeps the record size. The final count is lost too, so
// readPages would then read nothing until it is set again.
void DSSpilledRecordArray::clear()
{
    m_pages.clear();
    m_count = 0;
    m_finalCount = openCount;
}

Status DSSpilledRecordArray::writePages(CSFileBase& file) const
{
    const std::uint32_t perPage = recordsPerPage();
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        const bool isLast = page + 1 == m_pages.size();
        // An open array's last page is allocated at full size, so its length comes from m_count,
        // leaving unused slots out of the file.
        const std::size_t bytes = isLast ? std::size_t{(m_count - 1) % perPage + 1} * m_recordSize : m_pageBytes;
        if (const Status status = file.write(m_pages[page].get(), bytes); failed(status))
            return reportError(TotallerError::recordPagesWrite, status);
    }
    return Status::ok;
}

Status DSSpilledRecordArray::readPages(CSFileBase& file)
{
    // An open count means that no length was given, and is read as an empty array rather than as
    // 4294967295 records.
    const std::uint32_t count = m_finalCount == openCount ? 0 : m_finalCount;
    m_pages.clear();
    m_count = 0;
    const std::uint32_t perPage = recordsPerPage();
    // The count comes from the file: every page is read before the next is made, so a false count costs no more memory
    // than the file holds.
    for (std::uint32_t first = 0; first < count; first += perPage) {
        const std::uint32_t records = std::min(perPage, count - first);
        const std::size_t bytes = std::size_t{records} * m_recordSize;
        auto page = std::make_unique<std::byte[]>(bytes);
        if (const Status status = file.readExactly(page.get(), bytes); failed(status)) {
            m_pages.clear();
            return reportError(TotallerError::recordPagesRead, status);
        }
        m_pages.push_back(std::move(page));
        m_count += records;
    }
    return Status::ok;
}

// Group records

SpilledGroupRecord SpilledGroupRecord::read(const std::byte* bytes)
{
    // The order here must match both the field declarations, which the braces fill in turn, and
    // the offsets in write.
    return {littleEndian::get32(bytes), littleEndian::get32(bytes + 4), littleEndian::get32(bytes + 8),
            littleEndian::get32(bytes + 12)};
}

void SpilledGroupRecord::write(std::byte* bytes) const
{
    littleEndian::put32(bytes, positionWord);
    littleEndian::put32(bytes + 4, firstRecordNumber);
    littleEndian::put32(bytes + 8, recordCount);
    littleEndian::put32(bytes + 12, summaryOffset);
}

Status DSSpilledGroupArray::append(const SpilledGroupRecord& record)
{
    std::byte bytes[SpilledGroupRecord::size];
    record.write(bytes);
    return DSSpilledRecordArray::append(bytes);
}

std::uint32_t DSSpilledGroupArray::findByRecordNumber(std::uint32_t recordNumber, SpilledGroupRecord* found)
{
    const std::uint32_t count = size();
    const auto take = [&](const SpilledGroupRecord& group, std::uint32_t index) {
        if (found)
            *found = group;
        return m_cursor = index;
    };
    // The cursor is only a hint: it is checked against the count and the record's own range, so
    // one left over from earlier contents can't give a false hit.
    if (m_cursor < count) {
        const SpilledGroupRecord hit = at(m_cursor);
        if (hit.holdsRecordNumber(recordNumber))
            return take(hit, m_cursor);
        // After a group of records 10 to 14, number 15 tries the next group directly.
        if (recordNumber == hit.firstRecordNumber + hit.recordCount && m_cursor + 1 < count)
            if (const SpilledGroupRecord next = at(m_cursor + 1); next.holdsRecordNumber(recordNumber))
                return take(next, m_cursor + 1);
    }
    std::uint32_t low = 0;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const SpilledGroupRecord group = at(middle);
        if (group.holdsRecordNumber(recordNumber))
            return take(group, middle);
        if (recordNumber < group.firstRecordNumber)
            high = middle;
        else
            low = middle + 1;
    }
    return noIndex;
}

std::uint32_t DSSpilledGroupArray::findByPosition(std::uint32_t position, bool sorted) const
{
    const std::uint32_t count = size();
    if (!sorted) {
        // An Others record matches whatever the position, so the scan never gets past it.
        for (std::uint32_t i = 0; i < count; ++i) {
            const SpilledGroupRecord group = at(i);
            if (group.holdsPosition(position) || group.isOthers())
                return i;
        }
        return noIndex;
    }
    std::uint32_t low = 0;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const SpilledGroupRecord group = at(middle);
        if (group.holdsPosition(position) || group.isOthers())
            return middle;
        if (position < group.position())
            high = middle;
        else
            low = middle + 1;
    }
    return noIndex;
}

std::uint32_t DSSpilledGroupArray::findSubgroup(std::uint32_t recordNumber, std::uint32_t first,
                                                std::uint32_t last) const
{
    // Both ends are inclusive, and a `last` beyond the array stops at its size.
    for (std::uint32_t i = first; i <= last && i < size(); ++i)
        if (at(i).holdsRecordNumber(recordNumber))
            return i;
    return noIndex;
}

void DSSpilledGroupArray::coverRange(std::uint32_t firstRecordNumber, std::uint32_t count, std::uint32_t& firstIndex,
                                     std::uint32_t& groupCount)
{
    firstIndex = 0;
    groupCount = 0;
    if (count == 0)
        return;
    const std::uint32_t first = findByRecordNumber(firstRecordNumber);
    if (first == noIndex)
        return;
    // Inclusive, hence the early return for a count of 0.
    const std::uint32_t lastRecord = firstRecordNumber + count - 1;
    std::uint32_t last = first;
    // Groups cover the range without gaps, so the last one is found as the first.
    std::uint32_t low = first;
    std::uint32_t high = size();
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        // Keeps the latest group that starts at or before lastRecord. With groups starting at 0,
        // 10 and 25, a range of 12 records from 5 ends at 16, so the result is index 0 and 2
        // groups.
        if (at(middle).firstRecordNumber <= lastRecord) {
            last = middle;
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    firstIndex = first;
    groupCount = last - first + 1;
}

} // namespace zentyr
