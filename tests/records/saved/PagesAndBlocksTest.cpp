/*
 * Checks how a page cache cuts the blocks of a spilled item buffer into pages, and how that buffer
 * queues finished blocks and reads those of another key. ItemBatches is at once the test fixture,
 * the queue and the block store that its own buffer calls: fill appends the items, finished blocks
 * come back through queueBatch, and loadBlock supplies blocks of a key other than the current one.
 * The page tests build their cache over the same buffer, so fill has to run first.
 */
#include "records/saved/SRBatchBlockBuffer.h"
#include "records/saved/SRValuePageCache.h"
#include "support/buffers/CSSpillStore.h"
#include "tests/records/saved/SavedDataFixture.h"

namespace zentyr::test {
namespace {

/// Batches of items whose bytes say their block and index, queued nowhere.
struct ItemBatches : BatchQueue, BatchBlockStore, ::testing::Test
{
    Status queueBatch(RegionKind, std::uint32_t batch) override
    {
        queued.push_back(batch);
        return Status::ok;
    }
    std::uint16_t currentKey() const override { return 0; }
    Status loadBlock(std::uint32_t block, std::uint16_t key, std::vector<std::byte>& items) override
    {
        if (block >= 2)
            return reportError(Status::notSupported);
        // Every byte is key * 10 + block, so a read shows its source: key 1 gives 10 for block 0
        // and 11 for block 1.
        items.assign(16, static_cast<std::byte>(key * 10 + block));
        return Status::ok;
    }

    void fill(std::uint32_t itemSize, std::uint32_t blocks, std::uint32_t perBlock)
    {
        buffer.setItemSize(itemSize);
        buffer.setItemsPerBlock(perBlock);
        buffer.setSpillStore(&store, RegionKind::databaseSpilledFields);
        std::vector<std::byte> item(itemSize);
        for (std::uint32_t block = 0; block < blocks; ++block) {
            for (std::uint32_t index = 0; index < perBlock; ++index) {
                item[0] = static_cast<std::byte>(block);
                // The remainder keeps the index within a byte; item 700 of a block carries 700 - 2
                // * 251 = 198. The two marks need items of at least two bytes.
                item[1] = static_cast<std::byte>(index % 251);
                ASSERT_OK(buffer.appendItem(item));
            }
        }
        ASSERT_OK(buffer.flushCurrentBlock());
    }

    MemorySpillStreams spill;
    CSSpillStore store{spill};
    SRBatchBlockBuffer buffer{*this, *this};
    std::vector<std::uint32_t> queued;
};

TEST_F(ItemBatches, PagesAreSizedByTheBudgetAndByWhatOneAllocationMayHold)
{
    fill(100, 4, 1000);
    SRValuePageCache sorted(buffer, true);
    EXPECT_EQ(sorted.getItemsPerPage(), 2621u);
    const SRValuePageCache::Page* page = nullptr;
    ASSERT_OK(sorted.getPage(2, 100, page));
    EXPECT_EQ(page->first, 0u);
    EXPECT_EQ(page->count, 645u);
    EXPECT_EQ(page->data[std::size_t{100} * 100], std::byte{2});
    EXPECT_EQ(page->data[std::size_t{100} * 100 + 1], std::byte{100});
    // Block 2 has 1,000 items and its first page took 645, so item 700 lies on a second page of
    // 1,000 - 645 = 355 items, at place 700 - 645 = 55.
    ASSERT_OK(sorted.getPage(2, 700, page));
    EXPECT_EQ(page->first, 645u);
    EXPECT_EQ(page->count, 355u);
    EXPECT_EQ(page->data[std::size_t{55} * 100 + 1], std::byte{700 % 251});

    SRValuePageCache unsorted(buffer, false);
    EXPECT_EQ(unsorted.getItemsPerPage(), 2621u);
    ASSERT_OK(unsorted.getPage(0, 0, page));
    ASSERT_OK(unsorted.getPage(1, 0, page));
    EXPECT_EQ(unsorted.pagesInMemory(), 1u);
}

TEST_F(ItemBatches, LargeItemsOfManyBatchesGetAtLeastFiveToAPage)
{
    fill(4000, 200, 1);
    EXPECT_EQ(SRValuePageCache(buffer, true).getItemsPerPage(), 5u);
}

TEST_F(ItemBatches, TheLeastRecentlyUsedPageGoesFirst)
{
    fill(100, 40, 700);
    SRValuePageCache cache(buffer, true);
    const SRValuePageCache::Page* page = nullptr;
    ASSERT_OK(cache.getPage(0, 0, page));
    ASSERT_OK(cache.getPage(1, 0, page));
    ASSERT_OK(cache.getPage(0, 1, page)); // block 0 is used again, so block 1 is now the oldest
    // A block has 700 * 100 = 70,000 bytes, an upper bound for one page, so the loop stops before
    // a load could pass the budget.
    for (std::uint32_t block = 2; cache.bytesInMemory() + 70'000 <= SRValuePageCache::memoryBudget; ++block)
        ASSERT_OK(cache.getPage(block, 0, page));
    ASSERT_OK(cache.getPage(39, 0, page));
    const std::size_t before = cache.pagesInMemory();
    ASSERT_OK(cache.evictOldest());
    EXPECT_EQ(cache.pagesInMemory(), before - 1);
    cache.unloadAll();
    // An empty cache has nothing to evict and answers with an error status, not with ok.
    EXPECT_EQ(cache.evictOldest(), Status::notSupported);
    EXPECT_EQ(cache.bytesInMemory(), 0u);
}

TEST_F(ItemBatches, FinishedBlocksAreQueuedAndAnotherKeysBlocksLoadedOnDemand)
{
    fill(16, 3, 4);
    EXPECT_EQ(queued, (std::vector<std::uint32_t>{0, 1, 2}));
    // Nothing was appended since the last flush, so no block is queued a second time.
    ASSERT_OK(buffer.flushCurrentBlock());
    EXPECT_EQ(queued.size(), 3u);

    std::vector<std::byte> read(40);
    BatchBlockCursor cursor;
    std::size_t count = 0;
    ASSERT_OK(buffer.readItems(read, 1, cursor, count));
    // Two blocks of 16 bytes can be loaded; the third cannot, so the read ends with what it had.
    EXPECT_EQ(count, 0u);
    cursor = {};
    read.resize(32);
    ASSERT_OK(buffer.readItems(read, 1, cursor, count));
    EXPECT_EQ(count, 32u);
    EXPECT_EQ(read[15], std::byte{10});
    EXPECT_EQ(read[16], std::byte{11});

    // The current key reads the buffer's own items.
    cursor = {};
    // Key 0 is what currentKey gives, so the items of fill are expected: byte 16 starts item 1,
    // whose marks are block 0 and index 1.
    ASSERT_OK(buffer.readItems(read, 0, cursor, count));
    EXPECT_EQ(read[16], std::byte{0});
    EXPECT_EQ(read[17], std::byte{1});
}

} // namespace
} // namespace zentyr::test
