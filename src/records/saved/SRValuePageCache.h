// SRValuePageCache reads the items of a block buffer in pages, runs of consecutive items of one block, and keeps at
// most 1 MB of pages in memory: at most 100 for a buffer whose records are sorted (read at random), one otherwise (read
// in order). The compression of spilled values makes one over the buffer that it walks.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class CSBlockBuffer;

class SRValuePageCache
{
public:
    static constexpr std::size_t memoryBudget = 1'048'576;
    static constexpr std::uint16_t sortedPageLimit = 100;
    static constexpr std::uint32_t pageBudget = 262'144;
    static constexpr std::uint32_t largestPage = 64'512;
    static constexpr std::uint32_t fewestItemsPerBudget = 5;

    /// `sorted` says how the buffer's records are read. The buffer must outlive the cache.
    SRValuePageCache(CSBlockBuffer& buffer, bool sorted);

    /// The items of one page: `count` items of a block from its item `first` on.
    struct Page
    {
        std::uint32_t block = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::vector<std::byte> data;
    };

    std::uint16_t getMaxPages() const;
    std::uint32_t getItemsPerPage() const;

    /// The page that holds an item, read into memory if it is not there. The page stays valid until the next call.
    Status getPage(std::uint32_t block, std::uint32_t item, const Page*& page);

    /// Drops the least recently used page; Status::notSupported when none is in memory.
    Status evictOldest();
    void unloadAll();

    std::size_t pagesInMemory() const { return m_recent.size(); }
    std::size_t bytesInMemory() const { return m_bytes; }

private:
    /// Records that a page in memory has been used: it becomes the most recent, evicting the oldest to make room.
    void touch(std::size_t page);
    Status loadPage(Page& page);

    CSBlockBuffer& m_buffer;
    bool m_sorted;
    /// By page number: the pages of block b are numbered from the sum of the page counts of the blocks before it.
    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<std::uint32_t> m_firstPageOfBlock;
    /// Page numbers in memory, least recently used first.
    std::deque<std::size_t> m_recent;
    std::size_t m_bytes = 0;
};

} // namespace zentyr
