/*
 * getPage turns a block and item into a page number, makes the page's description on first use,
 * loads its bytes if they are absent, and then has touch put it at the recent end of the list.
 * Eviction frees only the bytes; the description stays, and empty data is what marks a page as not
 * in memory. The pages with data are those listed in m_recent, and m_bytes is the sum of their
 * sizes.
 */
#include "records/saved/SRValuePageCache.h"

#include "records/saved/SRRecordStreamFile.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSBlockBuffer.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <new>

namespace zentyr {

SRValuePageCache::SRValuePageCache(CSBlockBuffer& buffer, bool sorted) : m_buffer(buffer), m_sorted(sorted) {}

std::uint16_t SRValuePageCache::getMaxPages() const
{
    return m_sorted ? sortedPageLimit : 1;
}

std::uint32_t SRValuePageCache::getItemsPerPage() const
{
    const std::uint32_t itemSize = m_buffer.storedItemSize();
    if (itemSize == 0)
        return 0;
    std::uint64_t budget = pageBudget;
    if (m_sorted) {
        // The memory budget is shared among the pages that may be held, then raised to five items
        // and capped at pageBudget. With 100 blocks and 200-byte items, 1,048,576 / 100 = 10,485
        // bytes give 52 items; 4,000-byte items are raised to 20,000 bytes, which is 5 items.
        const std::uint32_t pages = std::min<std::uint32_t>(getMaxPages(), m_buffer.getBlockCount());
        budget = pages != 0 ? memoryBudget / pages : 0;
        budget = std::max<std::uint64_t>(budget, std::uint64_t{fewestItemsPerBudget} * itemSize);
        budget = std::min<std::uint64_t>(budget, pageBudget);
    }
    return static_cast<std::uint32_t>(budget / itemSize);
}

Status SRValuePageCache::getPage(std::uint32_t block, std::uint32_t item, const Page*& page)
{
    page = nullptr;
    const CSBufferBlock* stored = m_buffer.getBlock(block);
    if (!stored || item >= stored->count())
        return reportError(BufferError::pastEnd);

    // A page holds at most what one allocation of a page may, and at least one item.
    const std::uint32_t itemSize = std::max<std::uint32_t>(m_buffer.itemSize(), 1);
    // The result can be 0 for very large items, and so can the quotient; both are raised to 1
    // because perPage is a divisor below.
    const std::uint32_t perPage = std::max<std::uint32_t>(
        1, std::min<std::uint32_t>(std::max<std::uint32_t>(getItemsPerPage(), 1), largestPage / itemSize));
    // Extends the running page totals up to the block asked for. With 322 items a page, a first
    // block of 1,000 items takes 4 pages, so block 1 starts at page 4. The numbers hold only while
    // perPage and the counts of earlier blocks stay the same.
    while (m_firstPageOfBlock.size() <= block) {
        const std::uint32_t number = static_cast<std::uint32_t>(m_firstPageOfBlock.size());
        const std::uint32_t previous = number == 0 ? 0 : m_firstPageOfBlock.back();
        const CSBufferBlock* before = number == 0 ? nullptr : m_buffer.getBlock(number - 1);
        m_firstPageOfBlock.push_back(before ? previous + (before->count() + perPage - 1) / perPage : previous);
    }
    const std::size_t number = std::size_t{m_firstPageOfBlock[block]} + item / perPage;
    try {
        if (m_pages.size() <= number)
            m_pages.resize(number + 1);
        if (!m_pages[number]) {
            auto made = std::make_unique<Page>();
            made->block = block;
            // Rounded down to a page start: with 322 items a page, item 970 gives first 966, and
            // in a block of 1,000 items the count is the remaining 34.
            made->first = item / perPage * perPage;
            made->count = std::min(perPage, stored->count() - made->first);
            m_pages[number] = std::move(made);
        }
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }

    Page& found = *m_pages[number];
    const bool wasInMemory = !found.data.empty();
    if (!wasInMemory)
        RETURN_IF_ERROR(loadPage(found));
    // Comes after loading, since touch takes the page's size from its data.
    touch(number);
    page = &found;
    return Status::ok;
}

Status SRValuePageCache::loadPage(Page& page)
{
    const std::uint32_t itemSize = m_buffer.itemSize();
    page.data.resize(std::size_t{page.count} * itemSize);
    for (std::uint32_t index = 0; index < page.count; ++index) {
        const std::span<std::byte> item(page.data.data() + std::size_t{index} * itemSize, itemSize);
        if (const Status status = m_buffer.readItem(page.block, page.first + index, item); failed(status)) {
            // Emptied so that the next getPage reads the page anew and does not take a half-read
            // one as loaded.
            page.data.clear();
            return status;
        }
    }
    return Status::ok;
}

void SRValuePageCache::touch(std::size_t page)
{
    const auto found = std::ranges::find(m_recent.rbegin(), m_recent.rend(), page);
    if (found != m_recent.rend()) {
        // Used again: it becomes the most recent, the others keep their order.
        m_recent.erase(std::next(found).base());
        m_recent.push_back(page);
        return;
    }
    const std::size_t size = m_pages[page]->data.size();
    // A page larger than the whole budget empties the list and is then kept alone.
    while (!m_recent.empty() && (m_bytes + size > memoryBudget || m_recent.size() >= getMaxPages()))
        ignoreStatus(evictOldest()); // the list is not empty, so a page goes
    m_recent.push_back(page);
    m_bytes += size;
}

Status SRValuePageCache::evictOldest()
{
    if (m_recent.empty()) {
        m_bytes = 0;
        return reportError(Status::notSupported);
    }
    Page& oldest = *m_pages[m_recent.front()];
    m_bytes -= std::min(m_bytes, oldest.data.size());
    // Assigning a new vector gives the memory back, where clear() would keep the capacity.
    oldest.data = std::vector<std::byte>();
    m_recent.pop_front();
    return Status::ok;
}

void SRValuePageCache::unloadAll()
{
    for (const std::size_t page : m_recent)
        m_pages[page]->data = std::vector<std::byte>();
    m_recent.clear();
    m_bytes = 0;
}

} // namespace zentyr
