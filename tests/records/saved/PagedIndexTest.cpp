// The sort index of the oldest files' saved records: entries paged in blocks from a file written here byte by byte.

#include "records/saved/DSPagedIndex.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zentyr::test {
namespace {

/// Entry i names the physical record 7 * i + 3, as high * 1000 + low, written little-endian: high, then low.
DSPagedIndexEntry entryOf(std::uint32_t index)
{
    // Neighbouring entries differ by 7, so a lookup that is off by one entry shows. Entry 999 is
    // 6996, or 6 and 996; entry 16000 is 112003, or 112 and 3.
    const std::uint32_t physical = 7 * index + 3;
    return {static_cast<std::uint16_t>(physical / 1000), static_cast<std::uint16_t>(physical % 1000)};
}

// A count of 0 still creates the file, empty, which is not the same case as a missing one.
std::wstring writeIndex(const TempFolder& folder, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t index = 0; index < count; ++index) {
        const DSPagedIndexEntry entry = entryOf(index);
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(entry.high), static_cast<std::uint8_t>(entry.high >> 8),
                                   static_cast<std::uint8_t>(entry.low), static_cast<std::uint8_t>(entry.low >> 8)});
    }
    const std::wstring path = folder.file(L"index.tmp");
    writeFileBytes(path, bytes);
    return path;
}

// The assertion keeps a null entry from being dereferenced, but it leaves only this helper; the
// calling test goes on.
void expectEntry(DSPagedIndex& index, std::uint32_t at)
{
    const DSPagedIndexEntry* entry = index.getEntry(at);
    ASSERT_NE(entry, nullptr) << "entry " << at;
    EXPECT_EQ(entry->high, entryOf(at).high) << "entry " << at;
    EXPECT_EQ(entry->low, entryOf(at).low) << "entry " << at;
}

TEST(PagedIndex, FullBlocksOfTheMostEntriesAndOneMoreEntryMakeANewBlock)
{
    const struct
    {
        std::uint32_t entries;
        std::size_t blocks;
    } cases[] = {{0, 0}, {1, 1}, {16000, 1}, {16001, 2}};
    for (const auto& each : cases) {
        const TempFolder folder;
        // The third argument is the entries per block, where 0 stands for the most allowed; the
        // last limits the buffers.
        DSPagedIndex index(writeIndex(folder, each.entries), 0, 0, 6);
        ASSERT_TRUE(index.loadAll(each.entries)) << each.entries;
        EXPECT_EQ(index.getEntriesPerBlock(), DSPagedIndex::mostEntriesPerBlock);
        EXPECT_EQ(index.getBlockCount(), each.blocks) << each.entries;
        // The last entry of a full block and the first of the next are among these; positions past
        // the case's end are skipped.
        for (const std::uint32_t at : {0u, 999u, 15999u, 16000u})
            if (at < each.entries)
                expectEntry(index, at);
        EXPECT_EQ(index.getEntry(each.entries), nullptr);
    }
}

TEST(PagedIndex, MoreBlocksThanBuffersArePagedBackInEitherOrderAndTheFileGoesWithTheIndex)
{
    const TempFolder folder;
    const std::wstring path = writeIndex(folder, 11);
    {
        // Eleven entries at three a block make blocks of 3, 3, 3 and 2, with buffers for only two
        // of them.
        DSPagedIndex index(path, 0, 3, 2);
        ASSERT_TRUE(index.loadAll(11));
        EXPECT_EQ(index.getBlockCount(), 4u);
        EXPECT_EQ(index.getBuffersAllocated(), 2);
        for (std::uint32_t at = 0; at < 11; ++at)
            expectEntry(index, at);
        // The decrement is part of the test, so entry 0 is still visited and the unsigned counter
        // does not wrap inside the loop.
        for (std::uint32_t at = 11; at-- > 0;)
            expectEntry(index, at);
        EXPECT_EQ(index.getBuffersAllocated(), 2);
        EXPECT_EQ(index.getEntry(11), nullptr);
    }
    // The folder is still alive here, so it was the index that deleted the file on leaving its
    // scope.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(PagedIndex, AMissingFileLoadsNothing)
{
    const TempFolder folder;
    DSPagedIndex index(folder.file(L"absent.tmp"), 0, 0, 0);
    // The missing file is reported by the load, not the constructor, and lookups afterwards give
    // null.
    EXPECT_FALSE(index.loadAll(5));
    EXPECT_EQ(index.getBlockCount(), 0u);
    EXPECT_EQ(index.getEntry(0), nullptr);
}

TEST(PagedIndex, ABlockWhoseBufferIsTakenWritesItsEntriesAtTheEndOfTheFileFirst)
{
    const TempFolder folder;
    const std::wstring path = writeIndex(folder, 0);
    DSPagedIndex index(path, 0, 2, 1);
    ASSERT_TRUE(index.loadAll(0));
    DSPagedIndexBlock* first = index.appendBlock();
    ASSERT_NE(first, nullptr);
    // Each byte has a different value, so the file's contents show both the order of the entries
    // and the byte order within them.
    first->getBuffer()[0] = {0x0102, 0x0304};
    first->getBuffer()[1] = {0x0506, 0x0708};
    first->setEntriesToWrite(2);
    // The only buffer belongs to the first block, so this append must write that block's two
    // entries and take its buffer.
    DSPagedIndexBlock* second = index.appendBlock();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->hasBuffer());
    EXPECT_TRUE(first->isWritten());
    EXPECT_TRUE(second->hasBuffer());
    EXPECT_EQ(index.getBuffersAllocated(), 1);
    // A written block gives its buffer up as it is: nothing more is written.
    second->setWritten(true);
    second->setEntriesToWrite(2);
    ASSERT_NE(index.appendBlock(), nullptr);
    // Just the first block's 8 bytes are there, high before low and low byte first; the second
    // block added nothing.
    EXPECT_EQ(readFileBytes(path), (std::vector<std::uint8_t>{0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07}));
}

} // namespace
} // namespace zentyr::test
