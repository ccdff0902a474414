/*
 * Writing appends a record's values to the value region and then one item of entries to a batch
 * block buffer. Reading takes that item back and turns its entries into places in the region,
 * without reading the values themselves. Both directions go through the base of the record's page,
 * which is subtracted before an entry is stored and added back when it is read. Loaded data needs
 * its bases from setPageValues or setValuesInOnePart before its records can be read.
 */
#include "records/saved/SRSpilledFieldStore.h"

#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSpillStore.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"

#include <algorithm>
#include <mutex>

namespace zentyr {

namespace {

constexpr std::uint32_t recordsPerFullPage = 1000;
constexpr std::uint32_t countWordSize = 4;

// Where the parts of an entry lie, in bytes from its start.
constexpr std::size_t entryFieldId = 0;
constexpr std::size_t entryCountWord = 4;
constexpr std::size_t entryLength = 8;

} // namespace

SRSpilledFieldStore::SRSpilledFieldStore(BatchQueue& queue, CSSpillStore& store, RegionKind entryKind,
                                         RegionKind valueKind, std::uint16_t fieldCount)
    : m_spillStore(store), m_entries(queue, *this), m_valueKind(valueKind), m_fieldCount(fieldCount)
{
    // One item is the entries of one record, so item numbers are record numbers, and the buffer's
    // blocks are the pages by which m_pages is indexed.
    m_entries.setItemSize(entrySize * fieldCount);
    m_entries.setItemsPerBlock(recordsPerPage(fieldCount));
    m_entries.setSpillStore(&store, entryKind);
}

std::uint32_t SRSpilledFieldStore::recordsPerPage(std::uint16_t fieldCount)
{
    const std::uint32_t blockSize = entrySize * fieldCount;
    if (blockSize == 0 || blockSize * recordsPerFullPage <= largestPage)
        return recordsPerFullPage;
    // Three fields make 36 bytes a record, so a page takes 10,240 / 36 = 284 records; one field
    // gives 853. From 854 fields on the quotient is 0 and is raised to 1, because page numbers are
    // found by dividing by this result.
    return std::max<std::uint32_t>(1, largestPage / blockSize);
}

Status SRSpilledFieldStore::findValueStream()
{
    // The stream is asked for once and then kept for both writing and reading.
    return m_valueStream ? Status::ok : m_spillStore.getRegionStream(m_valueKind, m_valueStream);
}

Status SRSpilledFieldStore::writeRecordValues(std::span<const SpilledFieldValue> values)
{
    const auto fail = [](Status status) { return reportError(SavedDataError::spilledFieldsNotWritten, status); };
    if (m_fieldCount == 0)
        return fail(reportError(Status::notSupported));
    if (const Status status = findValueStream(); failed(status))
        return fail(status);

    // Taken before the item is appended, so it is the page that the new record will go to: with
    // 284 records a page, an item count of 284 gives page 1.
    const std::uint32_t page = m_entries.itemCount() / m_entries.itemsPerBlock();
    std::vector<std::byte> block(std::size_t{entrySize} * m_fieldCount);
    std::uint32_t written = 0;
    {
        // The lock spans the seek and all the writes, because positions are computed as end +
        // written and not asked of the stream. Another write in between would make the entries
        // point at the wrong bytes.
        const std::scoped_lock lock(*m_valueStream);
        std::uint32_t end = 0;
        if (const Status status = m_valueStream->seekToEnd(end); failed(status))
            return fail(status);
        // The first record of a page fixes its base at the present end of the region; later
        // records of the page leave it alone.
        if (page >= m_pages.size())
            m_pages.resize(page + 1, PageValues{.base = end, .bytes = 0});

        for (std::uint16_t field = 0; field < m_fieldCount; ++field) {
            std::byte* entry = block.data() + std::size_t{field} * entrySize;
            // A record may bring fewer values than there are fields. Each missing one is stored as
            // an empty value whose id is the field's index, and still takes a count word.
            const SpilledFieldValue value = field < values.size() ? values[field] : SpilledFieldValue{.fieldId = field};
            // The copied entry points at the bytes already stored, so nothing is written and
            // `written` does not advance. Entries are matched by index, so a field must keep its
            // index from record to record. The first record written has no entry to reuse, and its
            // values are written even when marked unchanged.
            if (value.unchanged && !m_lastBlock.empty()) {
                std::copy_n(m_lastBlock.data() + std::size_t{field} * entrySize, entrySize, entry);
                continue;
            }
            const auto length = static_cast<std::uint32_t>(value.bytes.size());
            std::byte count[countWordSize];
            littleEndian::put32(count, length);
            if (const Status status = m_valueStream->write(count, sizeof count); failed(status))
                return fail(status);
            if (length != 0) {
                if (const Status status = m_valueStream->write(value.bytes.data(), length); failed(status))
                    return fail(status);
            }
            littleEndian::put16(entry + entryFieldId, value.fieldId);
            // Still a position in the whole region. If the region ends at 100, values of 5 and 0
            // bytes get count words at 100 and 109, and `written` ends at 13.
            littleEndian::put32(entry + entryCountWord, end + written);
            littleEndian::put32(entry + entryLength, length);
            written += countWordSize + length;
        }
    }
    m_pages[page].bytes += written;
    if (const Status status = m_spillStore.addRegionUsedLength(m_valueKind, written); failed(status))
        return fail(status);

    // The entries keep their place from the page's first value; a value shared with an earlier page wraps below it.
    m_lastBlock = block;
    // Only the stored block is made relative; m_lastBlock was copied first and keeps absolute
    // positions, which stay right when the next record opens a page with another base. With base
    // 500, a shared value at 480 is stored as 4294967276, and adding 500 on reading gives 480
    // again.
    for (std::uint16_t field = 0; field < m_fieldCount; ++field) {
        std::byte* entry = block.data() + std::size_t{field} * entrySize;
        littleEndian::put32(entry + entryCountWord, littleEndian::get32(entry + entryCountWord) - m_pages[page].base);
    }
    if (const Status status = m_entries.appendItem(block); failed(status))
        return fail(status);
    return Status::ok;
}

Status SRSpilledFieldStore::readRecordValues(std::uint32_t recordNumber, std::vector<SpilledValuePlace>& places)
{
    const auto fail = [](Status status) { return reportError(SavedDataError::spilledFieldsNotRead, status); };
    places.clear();
    // Values in one part are found from where it begins, whatever the pages that an older writer made.
    const std::uint32_t page = recordNumber / m_entries.itemsPerBlock();
    if (!m_onePart && page >= m_pages.size())
        return fail(reportError(BufferError::pastEnd));
    const std::uint32_t base = m_onePart ? m_onePart->base : m_pages[page].base;
    if (const Status status = findValueStream(); failed(status))
        return fail(status);

    std::vector<std::byte> block(m_entries.itemSize());
    if (const Status status = m_entries.readItemByNumber(recordNumber, block); failed(status))
        return fail(status);

    const std::uint32_t streamLength = m_valueStream->getLength();
    for (std::uint16_t field = 0; field < m_fieldCount; ++field) {
        const std::byte* entry = block.data() + std::size_t{field} * entrySize;
        // An entry that reuses a value of an earlier page lies below its base: the sum wraps back to it.
        const std::uint32_t countWord = littleEndian::get32(entry + entryCountWord) + base;
        const std::uint32_t length = littleEndian::get32(entry + entryLength);
        // Summed in 64 bits, so that a damaged position or length near the 32-bit limit cannot
        // wrap round and pass. Passing also means that the 32-bit position computed below does not
        // overflow.
        if (std::uint64_t{countWord} + countWordSize + length > streamLength)
            return fail(reportError(BufferError::damagedBlock));
        places.push_back({littleEndian::get16(entry + entryFieldId), m_valueStream, countWord + countWordSize, length});
    }
    // Entries lie in the order in which the values were handed over. The stable sort keeps that
    // order among entries with the same id.
    std::ranges::stable_sort(places, {}, &SpilledValuePlace::fieldId);
    return Status::ok;
}

Status SRSpilledFieldStore::finish()
{
    const Status status = m_entries.flushCurrentBlock();
    return failed(status) ? reportError(SavedDataError::spilledFieldsNotFlushed, status) : Status::ok;
}

SRSpilledFieldStore::PageValues SRSpilledFieldStore::pageValues(std::uint32_t page) const
{
    return page < m_pages.size() ? m_pages[page] : PageValues{};
}

std::uint64_t SRSpilledFieldStore::totalValueBytes() const
{
    if (m_onePart)
        return m_onePart->bytes;
    std::uint64_t total = 0;
    for (const PageValues& page : m_pages)
        total += page.bytes;
    return total;
}

void SRSpilledFieldStore::setPageValues(std::uint32_t page, PageValues values)
{
    // Pages may be set in any order; those skipped over get base 0 and no bytes until they are set
    // themselves.
    if (page >= m_pages.size())
        m_pages.resize(page + 1);
    m_pages[page] = values;
}

void SRSpilledFieldStore::setValuesInOnePart(PageValues part)
{
    m_onePart = part;
    // At least one page is made, so that front() exists even without entry blocks. The first page
    // carries the bytes of the whole part and the others none, so the pages still add up to the
    // part's length.
    m_pages.assign(std::max<std::size_t>(m_entries.getBlockCount(), 1), PageValues{.base = part.base, .bytes = 0});
    m_pages.front().bytes = part.bytes;
}

void SRSpilledFieldStore::releasePages()
{
    for (std::uint32_t block = 0; block < m_entries.getBlockCount(); ++block)
        m_entries.releaseBlockMemory(block);
}

Status SRSpilledFieldStore::loadBlock(std::uint32_t, std::uint16_t, std::vector<std::byte>&)
{
    // The store holds the items of one key only.
    return reportError(Status::notSupported);
}

} // namespace zentyr
