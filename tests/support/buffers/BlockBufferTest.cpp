/*
 * Tests block buffers, which collect items of a fixed size into blocks, write the blocks to a
 * spill file as images and read single items back from memory or file. TestBuffer makes the
 * buffer's protected decisions (when to spill, how large a block may be, which fields to compact)
 * settable by a test, and the BlockBuffer fixture puts a spill store over files held in memory.
 * Most data takes the path append, close, spill, read. A second path goes through save, which
 * compresses and enciphers the images into `report` and returns descriptions from which
 * createBlocksFromDescriptions builds blocks that are read on demand. The tests also look at the
 * raw file bytes, so the layout of an image is fixed here as well.
 */
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSRecordBlockBuffer.h"
#include "support/buffers/CSSpillStore.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/StatusChecks.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <utility>

namespace zentyr::test {
namespace {

using Bytes = std::vector<std::byte>;

struct MemoryStreams : SpillStreamSource
{
    CSFileBase* openStream(SpillStreamType type, std::uint32_t& length) override
    {
        length = files[type].getLength();
        return &files[type];
    }

    void releaseStream(CSFileBase&, bool discard) override { discarded.push_back(discard); }
    bool keepsClosedStreams() const override { return true; }

    // The store is handed pointers into this map. A std::map does not move its elements when
    // others are added, so a file that is already open stays where it is; clearing the map is only
    // allowed while no store has a file open.
    std::map<SpillStreamType, CSMemFile> files;
    std::vector<bool> discarded;
};

struct EncipheredDocument final : StreamDocument
{
    StreamSettings& streamSettings() override { return settings; }
    bool hasSlipStream(std::uint16_t) const override { return false; }
    std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t, DWORD, const wchar_t*, IStorage*) override { return {}; }

    StreamSettings settings{.encryptionOn = true};
};

// With the two-byte wchar_t of Windows the fields lie at 0, 4, 44, 48 and 560 and the size is 564,
// with no padding, so whole records can be copied and compared as bytes. The defaulted comparison
// covers the full arrays, so what follows the end of a text must come back as zeros too.
struct Record
{
    std::uint32_t id = 0;
    wchar_t name[20] = {};
    std::uint32_t amount = 0;
    wchar_t note[256] = {};
    std::uint32_t ordinal = 0;

    friend bool operator==(const Record&, const Record&) = default;
};

// The fields marked true are texts, which compaction shortens to the longest one in the block;
// `amount` keeps its four bytes. The entries are deliberately usable out of offset order: the
// moves that a block derives from them still run from low to high offsets. Tests that want no
// compaction take the first 0 entries.
constexpr ItemField recordLayout[] = {{true, offsetof(Record, note), sizeof Record::note},
                                      {false, offsetof(Record, amount), sizeof Record::amount},
                                      {true, offsetof(Record, name), sizeof Record::name}};

Record makeRecord(std::uint32_t id)
{
    Record record{.id = id, .amount = id * 7, .ordinal = id};
    std::fill_n(record.name, id % 6, L'n');
    // U+0100 has a zero low byte, so a text measured byte by byte instead of by wchar_t would seem
    // to end at once. The lengths follow from the id: record 5 has a name of 5 and a note of 2
    // characters, record 6 has neither.
    std::fill_n(record.note, id % 3, L'\u0100');
    return record;
}

template <class Item, class Base = CSBlockBuffer>
struct TestBuffer : Base
{
    TestBuffer(CSSpillStore* store, std::uint32_t itemsPerBlock, RegionKind kind = RegionKind::databaseRecords)
    {
        this->setItemSize(sizeof(Item));
        this->setItemsPerBlock(itemsPerBlock);
        this->setSpillStore(store, kind);
    }

    Status append(const Item& item) { return this->appendItem(std::as_bytes(std::span(&item, 1))); }
    Status read(std::uint32_t number, Item& item)
    {
        return this->readItemByNumber(number, std::as_writable_bytes(std::span(&item, 1)));
    }

    Item at(std::uint32_t number)
    {
        Item item{};
        EXPECT_OK(read(number, item));
        return item;
    }

    /// Streams the image in awkward pieces.
    Bytes image(ImageForm form)
    {
        Bytes bytes;
        ImageCursor cursor;
        std::byte piece[7];
        // Starts with `copied` at a full piece so that the first read takes place, and goes on
        // until a piece comes back short. An image of 30 bytes arrives as four pieces of 7 and one
        // of 2; one of 28 needs a fifth read that copies nothing. The bytes are added in the
        // loop's last clause, after the read and before the test of `copied`.
        for (std::size_t copied = sizeof piece; copied == sizeof piece;
             bytes.insert(bytes.end(), piece, piece + copied))
            EXPECT_OK(this->readImage(piece, form, cursor, copied));
        EXPECT_EQ(bytes.size(), this->imageSize(form));
        return bytes;
    }

    bool shouldSpill() override { return this->memoryInUse() >= memoryLimit; }
    std::span<const ItemField> getFieldLayout() const override { return layout; }
    StreamDocument* getDocument() const override { return document; }
    // Plays a machine short of memory: a block of more than `mostItems` items is refused before
    // the real allocation is tried, and the buffer has to settle for fewer items or fail.
    bool tryAllocateCurrentBlock() override
    {
        return this->itemsPerBlock() <= mostItems && Base::tryAllocateCurrentBlock();
    }

    std::size_t memoryLimit = SIZE_MAX;
    std::uint32_t mostItems = UINT32_MAX;
    std::span<const ItemField> layout;
    StreamDocument* document = nullptr;
};

using Words = TestBuffer<std::uint16_t>;
using Records = TestBuffer<Record, CSRecordBlockBuffer>;

// The functions under test return an outer code such as itemNotRead and keep the reason in the
// current error, so a test checks both: the code returned, and with this the cause behind it.
bool causedBy(Status cause)
{
    return getCurrentError() && getCurrentError()->hasCode(cause);
}

struct BlockBuffer : testing::Test
{
    CSMemFile& spillFile() { return streams.files[SpillStreamType::databaseRecords]; }

    /// Saves each block as a report does, and gives the descriptions after a trip through a record stream.
    std::vector<BlockDescription> save(CSBlockBuffer& buffer)
    {
        CSMemFile directory;
        CSRecordStream stream(directory, 0x0700);
        for (std::uint32_t number = 0; CSBufferBlock* block = buffer.getBlock(number); ++number) {
            // The compaction has to be known before the compacted image can be measured or read.
            // The image may come from memory or from the spill file, so blocks whose data has been
            // freed can be saved too.
            block->buildCompaction();
            Bytes image(block->imageSize(ImageForm::compacted));
            ImageCursor cursor;
            std::size_t copied = 0;
            EXPECT_OK(block->readImageBytes(image, ImageForm::compacted, cursor, copied));

            CSMemFile source(image);
            BlockDescription description = block->describe();
            // seekToEnd and compress fill in the position and size of the description, so it can
            // be written to the directory only after both. Images of several blocks, and of
            // several calls, follow one another in `report`.
            EXPECT_OK(report.seekToEnd(description.source.position));
            // Each block supplies its own initial vector, while the key is that of the fixture's
            // document. A buffer that reads these blocks back needs the same document in its
            // `document` field.
            const CipherSetup cipher{document.settings.key, std::bit_cast<CipherIV>(block->getIvWords())};
            EXPECT_OK(CSCompressStream().compress(&source, 0, copied, report, description.source.size, cipher));
            EXPECT_OK(writeBlockDescription(stream, description));
        }
        EXPECT_OK(stream.finishWrite());
        EXPECT_OK(stream.rewind());
        std::vector<BlockDescription> descriptions(buffer.getBlockCount());
        for (BlockDescription& description : descriptions) {
            EXPECT_OK(readBlockDescription(stream, description));
            // The file is set by hand after reading, because the stream gives back where the image
            // lies but not the object that holds it.
            description.source.file = &report;
        }
        return descriptions;
    }

    /// Appends `count` records to `buffer` and closes them into its first block, whose image is then prepared as a
    /// batch's is when it is queued.
    CSBufferBlock& preparedBlockOf(Records& buffer, std::uint32_t count)
    {
        buffer.layout = recordLayout;
        for (std::uint32_t i = 0; i < count; ++i)
            EXPECT_OK(buffer.append(makeRecord(i)));
        EXPECT_OK(buffer.flushCurrentBlock());
        CSBufferBlock& block = *buffer.getBlock(0);
        block.prepareImage();
        return block;
    }

    // The store refers to `streams`, so `streams` must be declared first: it is then built before
    // the store and destroyed after it.
    MemoryStreams streams;
    CSSpillStore store{streams};
    EncipheredDocument document;
    CSMemFile report;
};

TEST_F(BlockBuffer, GivesBackAMillionItemsFromLittleMemory)
{
    // The three items beyond the million leave a last block that is only partly filled. All items
    // take 8,000,024 bytes and a full block takes 8,000, so a limit of 100,000 leaves room for
    // about a dozen blocks and sends the rest to the file.
    constexpr std::uint32_t count = 1'000'003;
    TestBuffer<std::uint64_t> buffer(&store, 1000);
    buffer.memoryLimit = 100'000;
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_OK(buffer.append(i * 3));
    EXPECT_LE(buffer.memoryInUse(), buffer.memoryLimit);

    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(buffer.at(i), i * 3);
    // The generator has its default seed, so the jumps between blocks are the same in each run and
    // a failure can be repeated.
    std::mt19937 random;
    for (int round = 0; round < 5000; ++round) {
        const std::uint32_t i = random() % count;
        ASSERT_EQ(buffer.at(i), i * 3);
    }
}

/// A merge reads from every block in turn, and their chunks share the budget; a walk through the items in their order
/// goes from the end of one block to the next, and reads each in one piece once it has gone on from the one before.
TEST_F(BlockBuffer, AWalkInOrderReadsEachBlockInOnePieceWhereAMergeSharesTheBudget)
{
    constexpr std::uint32_t perBlock = 500;
    constexpr std::uint32_t blocks = 2000;
    TestBuffer<std::uint64_t> buffer(&store, perBlock);
    buffer.memoryLimit = 100'000;
    for (std::uint32_t i = 0; i < perBlock * blocks; ++i)
        ASSERT_OK(buffer.append(i * 3));
    const auto chunkOf = [&](std::uint32_t block) {
        return buffer.getReadContext().getCursor(*buffer.getBlock(block)).chunkSize();
    };
    const auto wholeBlock = [&](std::uint32_t block) {
        return std::size_t{buffer.getBlock(block)->count()} * buffer.getBlock(block)->compaction().compactedSize();
    };
    const std::uint32_t spilled[] = {1, 2, blocks / 2};
    // Only blocks that are on file and hold no data are read through a cursor's chunk; a block
    // still in memory would tell nothing about chunk sizes.
    for (std::uint32_t block : spilled)
        ASSERT_TRUE(buffer.getBlock(block)->isOnFile() && !buffer.getBlock(block)->hasData()) << block;

    for (std::uint32_t item = 0; item < 3; ++item)
        for (std::uint32_t block = 0; block < blocks; ++block)
            ASSERT_EQ(buffer.at(block * perBlock + item), (block * perBlock + item) * 3u);
    for (std::uint32_t block : spilled)
        EXPECT_LT(chunkOf(block) * blocks / 2, std::size_t{0x100000}) << block;

    for (std::uint32_t i = 0; i < perBlock * blocks; ++i)
        ASSERT_EQ(buffer.at(i), i * 3u);
    for (std::uint32_t block : spilled)
        EXPECT_EQ(chunkOf(block), wholeBlock(block)) << block;
}

/// A read of the item after the one read last takes it from where that read left it in the cursor's chunk; whatever
/// drops that chunk, changes the image or puts the items in memory or in another order in between sends it the whole
/// way, and each read still gives the item that the block holds now.
TEST_F(BlockBuffer, ReadsTheNextItemWhereTheLastReadLeftItOnlyWhileThatHolds)
{
    const GuardPages guard;
    const auto changedRecord = [](std::uint32_t id) {
        Record record = makeRecord(id);
        std::fill_n(record.note, 200, L'z');
        return record;
    };
    // Changes item 1 in memory only; the image on file stays as it was until somebody rewrites it.
    // An ASSERT that fails in here leaves just the lambda, and the checks after it still run.
    const auto changeInMemory = [&](Records& buffer) {
        CSBufferBlock& block = *buffer.getBlock(0);
        std::byte* item = nullptr;
        ASSERT_OK(block.loadBlockData());
        ASSERT_OK(block.getItemPointer(1, item));
        const Record changed = changedRecord(1);
        std::memcpy(item, &changed, sizeof changed);
    };
    struct Case
    {
        const char* name;
        std::function<void(Records&)> between;
        Record second;
        Record third;
    };
    const Case cases[] = {
        {"nothing", [](Records&) {}, makeRecord(1), makeRecord(2)},
        {"the chunks given up", [](Records& buffer) { buffer.releaseReadContextCache(); }, makeRecord(1),
         makeRecord(2)},
        {"another reader's cursors",
         [](Records& buffer) {
             SRBlockCursorCache cursors(buffer);
             Record other{};
             ASSERT_OK(buffer.readItem(0, 5, std::as_writable_bytes(std::span(&other, 1)), &cursors));
             EXPECT_EQ(other, makeRecord(5));
         },
         makeRecord(1), makeRecord(2)},
        {"the items in memory, changed", changeInMemory, changedRecord(1), makeRecord(2)},
        {"the image rewritten",
         [&](Records& buffer) {
             changeInMemory(buffer);
             ASSERT_OK(buffer.getBlock(0)->rewriteBlockData());
             // Without giving up the memory the next read would take the items from there and
             // never see the new image. That image cannot keep the old places: its items took 30
             // bytes each, and a note of 200 characters does not fit in them.
             buffer.releaseBlockMemory(0);
         },
         changedRecord(1), makeRecord(2)},
        {"the items reordered",
         [](Records& buffer) { ASSERT_OK(buffer.getBlock(0)->setIndexTable({7, 6, 5, 4, 3, 2, 1, 0})); }, makeRecord(6),
         makeRecord(5)},
        {"the blocks replaced",
         [this](Records& buffer) {
             const std::vector<BlockDescription> descriptions = save(buffer);
             ASSERT_OK(buffer.createBlocksFromDescriptions(descriptions));
         },
         makeRecord(1), makeRecord(2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts with empty files. The buffer and store of the case before are gone by
        // now, so nothing still points into the map.
        streams.files.clear();
        CSSpillStore spill{streams};
        Records buffer(&spill, 8);
        buffer.layout = recordLayout;
        buffer.document = &document;
        for (std::uint32_t i = 0; i < 16; ++i)
            ASSERT_OK(buffer.append(makeRecord(i)));
        ASSERT_OK(buffer.spillAll());
        ASSERT_FALSE(buffer.getBlock(0)->hasData());
        EXPECT_EQ(buffer.at(0), makeRecord(0));
        test.between(buffer);
        EXPECT_EQ(buffer.at(1), test.second);
        EXPECT_EQ(buffer.at(2), test.third);
        // The second block was not touched by any case, so its records show whether a larger
        // rewritten image ran into the one behind it.
        for (std::uint32_t i = 8; i < 16; ++i)
            EXPECT_EQ(buffer.at(i), makeRecord(i)) << i;
    }
}

TEST_F(BlockBuffer, WritesTheDocumentedImage)
{
    Words buffer(&store, 5);
    for (const std::uint16_t word : {0x0A0B, 0x0C0D, 0x0E0F})
        ASSERT_OK(buffer.append(word));
    ASSERT_OK(buffer.spillAll());
    std::uint8_t expected[] = {2, 0, 3, 0, 0, 0, 2, 0, 0, 0,  5,  0,  0,  0,  0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 10, 13, 12, 15, 14};
    EXPECT_THAT(buffer.image(ImageForm::full), testing::ElementsAreArray(std::as_bytes(std::span(expected))));
    EXPECT_TRUE(std::ranges::equal(spillFile().bytes(), std::as_bytes(std::span(expected))));

    ASSERT_OK(buffer.getBlock(0)->setIndexTable({2, 0, 1}));
    ASSERT_OK(buffer.spillBlocks());
    // The table goes in as 16-bit values from byte 18 on, so 2, 0 and 1 land at bytes 18, 20 and
    // 22, and byte 20 was 0 already. The items themselves do not move: reading item 0 follows the
    // table to stored item 2, which is 0x0E0F. The new image replaces the old one in place, as the
    // file has not grown.
    expected[14] = 3, expected[18] = 2, expected[22] = 1;
    EXPECT_TRUE(std::ranges::equal(spillFile().bytes(), std::as_bytes(std::span(expected))));
    EXPECT_EQ(buffer.at(0), 0x0E0F);
}

TEST_F(BlockBuffer, RefusesWhatLiesPastTheEnd)
{
    Words buffer(nullptr, 2);
    for (const std::uint16_t word : {1, 2, 3})
        ASSERT_OK(buffer.append(word));
    EXPECT_EQ(buffer.at(2), 3);

    ItemMemory item;
    // Three words at two to a block give a full block and one with a single item. The pairs ask
    // for the place behind a full block, the place behind a partial one, and a block that does not
    // exist.
    for (const auto [block, index] : {std::pair(0, 2), std::pair(1, 1), std::pair(2, 0)}) {
        EXPECT_EQ(buffer.readItem(block, index, item), BufferError::itemNotRead);
        EXPECT_TRUE(causedBy(BufferError::pastEnd));
    }
    ASSERT_OK(buffer.appendItem(item));
    // The first append took the memory out of `item`, so the second finds none and fails; an
    // ItemMemory can be appended once.
    EXPECT_EQ(buffer.appendItem(item), BufferError::itemNotAppended);
    EXPECT_TRUE(causedBy(BufferError::noItem));
    EXPECT_EQ(buffer.spillBlocks(), BufferError::noSpillStore);
}

TEST_F(BlockBuffer, CopesWithShortMemory)
{
    Words buffer(&store, 1000);
    buffer.mostItems = 0;
    EXPECT_EQ(buffer.append(0), BufferError::itemNotAppended);
    EXPECT_TRUE(causedBy(Status::memoryFull));

    // Begins again from 1000 items, so that the 500 found below comes from this attempt and not
    // from the failed one.
    buffer.setItemsPerBlock(1000);
    buffer.mostItems = 500;
    for (std::uint16_t i = 0; i < 19; ++i)
        ASSERT_OK(buffer.append(i));
    EXPECT_EQ(buffer.itemsPerBlock(), 500u);
    // With 19 items the spill is refused as memoryFull, and with the twentieth the same call
    // succeeds: a block this small is not taken to be worth writing.
    EXPECT_EQ(buffer.spillBlocks(), Status::memoryFull);
    ASSERT_OK(buffer.append(19));
    ASSERT_OK(buffer.spillBlocks());
    EXPECT_EQ(buffer.memoryInUse(), 0u);
    EXPECT_TRUE(buffer.hasPartialBlock(false));
    EXPECT_FALSE(buffer.hasPartialBlock(true));
}

TEST_F(BlockBuffer, KeepsItsItemsWhenTheDiskIsFull)
{
    Words buffer(&store, 5);
    ASSERT_OK(buffer.append(42));
    // Memory attached with `false` cannot grow, so the write fails as it does on a full disk. The
    // items must stay in memory until an image is completely written; attaching memory that can
    // grow then lets the same spill go through.
    spillFile().attach({}, false);
    EXPECT_EQ(buffer.spillAll(), BufferError::blockNotSpilled);
    EXPECT_EQ(buffer.at(0), 42);

    spillFile().attach({});
    ASSERT_OK(buffer.spillAll());
    EXPECT_EQ(buffer.at(0), 42);
}

TEST_F(BlockBuffer, FindsItsOwnImagesInASharedRegion)
{
    // Bytes already in the file belong to somebody else. The region starts behind them, so its
    // first image lies at offset 7.
    ASSERT_OK(spillFile().write("earlier", 7));
    Words words(&store, 2, RegionKind::databaseSpilledFields);
    TestBuffer<std::uint32_t> others(&store, 2);
    for (std::uint16_t i = 0; i < 3; ++i) {
        ASSERT_OK(words.append(i));
        ASSERT_OK(others.append(99));
        ASSERT_OK(words.spillAll());
        ASSERT_OK(others.spillAll());
    }

    Words found(&store, 2, RegionKind::databaseSpilledFields);
    // With the item size cleared, only the images can tell the buffer that its items have two
    // bytes.
    found.setItemSize(0);
    ASSERT_OK(found.loadRegion());
    ASSERT_EQ(found.itemCount(), 3u);
    EXPECT_EQ(found.at(2), 2);

    ASSERT_OK(spillFile().seekTo(7 + offsetof(BlockImageHeader, count)));
    ASSERT_OK(spillFile().write("\xFF\xFF\xFF\x7F", 4));
    // The damaged image is of the other kind, but this buffer still has to step over it to find
    // its own, and the step depends on the count. A count of 0x7FFFFFFF must therefore be refused
    // whoever owns the image.
    EXPECT_EQ(Words(&store, 2).loadRegion(), BufferError::damagedBlock);

    CSFileBase* index = nullptr;
    ASSERT_OK(store.getRegionStream(RegionKind::recordIndex, index));
    EXPECT_TRUE(store.removeRegionByStream(*index));
    store.closeAllRegions();
    // The index had a stream of its own, which was discarded. The single `false` shows that the
    // two kinds of blocks above shared one stream, which was closed and kept.
    EXPECT_THAT(streams.discarded, testing::ElementsAre(true, false));
}

TEST_F(BlockBuffer, CompactsTextsAndStreamsTheSameImageFromMemoryAndFile)
{
    const GuardPages guard;
    Records buffer(&store, 10);
    buffer.layout = recordLayout;
    std::vector<Record> records;
    for (std::uint32_t i = 0; i < 25; ++i)
        records.push_back(makeRecord(i));
    // Fills the name to its last character, so there is no closing zero to find and the field
    // cannot be shortened in this block.
    std::fill_n(records[12].name, 20, L'x');
    // A zero at the start does not end this text: the characters behind it must survive, so the
    // note counts as 7 characters and a closing zero.
    std::ranges::copy(std::initializer_list<wchar_t>{0, 0xFFFF, 0xFFFF, 1, 2, 3, 4}, records[22].note);
    for (const Record& record : records)
        ASSERT_OK(buffer.append(record));
    ASSERT_OK(buffer.flushCurrentBlock());
    for (std::uint32_t number = 0; number < 3; ++number)
        buffer.getBlock(number)->buildCompaction();
    // Each move is three numbers: offset in the record, length, offset in the compacted item.
    // Names here have at most 5 characters, 12 bytes with the zero, so what follows them moves
    // from 44 to 16. The 10 bytes moved are `amount` and a note of 2 characters with its zero;
    // `ordinal` then goes from 560 to 26, which makes an item of 30 bytes.
    EXPECT_THAT(buffer.getBlock(0)->describe().compactionMoves, testing::ElementsAre(44, 10, 16, 560, 4, 26));

    const Bytes full = buffer.image(ImageForm::full);
    const Bytes compacted = buffer.image(ImageForm::compacted);
    ASSERT_OK(buffer.spillAll());
    // Each image has 18 bytes of header and 2 bytes of table per item. The items take 30 bytes in
    // the first block, 58 in the second, where one name needs all 40 bytes, and 40 in the third,
    // where the longest note needs 16.
    EXPECT_EQ(spillFile().getLength(), 3 * 18 + 25 * 2 + 10 * 30 + 10 * 58 + 5 * 40u);
    EXPECT_EQ(buffer.image(ImageForm::full), full);
    EXPECT_EQ(buffer.image(ImageForm::compacted), compacted);
    for (std::uint32_t i = 0; i < 25; ++i)
        EXPECT_EQ(buffer.at(i), records[i]) << i;
}

TEST_F(BlockBuffer, RewritesChangedItemsWithoutHarmingTheNextImage)
{
    for (const bool compact : {false, true}) {
        Records buffer(&store, 2);
        buffer.layout = std::span(recordLayout).first(compact ? 3 : 0);
        for (std::uint32_t i = 0; i < 4; ++i)
            ASSERT_OK(buffer.append(makeRecord(i)));
        ASSERT_OK(buffer.spillAll());
        Record changed = buffer.at(1);
        std::fill_n(changed.note, 200, L'z');

        CSBufferBlock& block = *buffer.getBlock(0);
        std::byte* item = nullptr;
        EXPECT_EQ(block.getItemPointer(1, item), BufferError::blockHasNoItems);
        ASSERT_OK(block.loadBlockData());
        ASSERT_OK(block.getItemPointer(1, item));
        std::memcpy(item, &changed, sizeof changed);
        ASSERT_OK(block.rewriteBlockData());
        buffer.releaseBlockMemory(0);
        EXPECT_EQ(buffer.at(1), changed);
        // Record 2 opens the next block. With compaction the items of the first block grow from 20
        // to 418 bytes, so writing them over the old image would destroy this record.
        EXPECT_EQ(buffer.at(2), makeRecord(2));
    }
}

TEST_F(BlockBuffer, PutsAnImagePreparedBeforeTheWritingOnFileAsTheWritingWouldHaveMadeIt)
{
    // What the appending thread prepares is what the writer would have compacted: the same file, the same items back.
    // A change to the items or their order after the preparing is written as the writer would find it.
    enum class After { nothing, itemLent, reordered };
    for (const bool compact : {false, true}) {
        for (const After after : {After::nothing, After::itemLent, After::reordered}) {
            SCOPED_TRACE(testing::Message() << compact << ' ' << static_cast<int>(after));
            MemoryStreams plainStreams;
            CSSpillStore plainStore{plainStreams};
            Records plain(&plainStore, 4);
            MemoryStreams preparedStreams;
            CSSpillStore preparedStore{preparedStreams};
            Records prepared(&preparedStore, 4);
            Record changed = makeRecord(5);
            std::fill_n(changed.note, 100, L'z');
            for (Records* buffer : {&plain, &prepared}) {
                buffer->layout = std::span(recordLayout).first(compact ? 3 : 0);
                for (std::uint32_t i = 0; i < 10; ++i)
                    ASSERT_OK(buffer->append(makeRecord(i)));
                ASSERT_OK(buffer->flushCurrentBlock());
                if (buffer == &prepared) {
                    for (std::uint32_t number = 0; number < 3; ++number)
                        buffer->getBlock(number)->prepareImage();
                }
                if (after == After::itemLent) {
                    std::byte* item = nullptr;
                    ASSERT_OK(buffer->getBlock(1)->getItemPointer(1, item));
                    std::memcpy(item, &changed, sizeof changed);
                } else if (after == After::reordered) {
                    // Item 4 is the first of block 1, and the table sends it to stored item 3,
                    // which is record 7. An image prepared with the old order would still give
                    // record 4.
                    ASSERT_OK(buffer->getBlock(1)->setIndexTable({3, 1, 0, 2}));
                }
                ASSERT_OK(buffer->spillAll());
                for (std::uint32_t number = 0; number < 3; ++number)
                    buffer->releaseBlockMemory(number);
            }
            const std::span<const std::byte> written = preparedStreams.files[SpillStreamType::databaseRecords].bytes();
            EXPECT_TRUE(std::ranges::equal(written, plainStreams.files[SpillStreamType::databaseRecords].bytes()));
            EXPECT_EQ(written.size() < 10 * sizeof(Record), compact);
            for (std::uint32_t i = 0; i < 10; ++i)
                EXPECT_EQ(prepared.at(i), plain.at(i)) << i;
            if (after == After::itemLent)
                EXPECT_EQ(prepared.at(5), changed);
            if (after == After::reordered)
                EXPECT_EQ(prepared.at(4), makeRecord(7));
        }
    }
}

TEST_F(BlockBuffer, WritesAPreparedImageOnceTheDiskHasRoomAgain)
{
    Records buffer(&store, 5);
    preparedBlockOf(buffer, 5);
    spillFile().attach({}, false);
    EXPECT_EQ(buffer.spillAll(), BufferError::blockNotSpilled);
    // The failed spill leaves no part of an image behind, so the retry starts with an empty file.
    EXPECT_EQ(spillFile().getLength(), 0u);
    EXPECT_EQ(buffer.at(3), makeRecord(3));

    spillFile().attach({});
    ASSERT_OK(buffer.spillAll());
    buffer.releaseBlockMemory(0);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(buffer.at(i), makeRecord(i)) << i;
}

TEST_F(BlockBuffer, KeepsAPreparedImageWhileItsItemsAreOnlyRead)
{
    // The bursting indexes read each batch on the writer's thread before it is written: the image prepared as the
    // batch was queued must outlast that read, or the writer compacts the batch a second time.
    Records buffer(&store, 4);
    CSBufferBlock& block = preparedBlockOf(buffer, 4);
    ASSERT_TRUE(block.hasPreparedImage());

    const std::byte* read = nullptr;
    // The const overload only lends the item for reading and keeps the prepared image. The other
    // one, used below, lets the caller write through the pointer at any later time, so it has to
    // drop the image at once.
    ASSERT_OK(std::as_const(block).getItemPointer(2, read));
    const Record expected = makeRecord(2);
    EXPECT_EQ(std::memcmp(read, &expected, sizeof expected), 0);
    EXPECT_EQ(std::as_const(block).getItemPointer(4, read), BufferError::pastEnd);
    EXPECT_TRUE(block.hasPreparedImage());

    std::byte* lent = nullptr;
    ASSERT_OK(block.getItemPointer(2, lent));
    EXPECT_FALSE(block.hasPreparedImage());

    block.prepareImage();
    ASSERT_OK(buffer.spillAll());
    EXPECT_FALSE(block.hasPreparedImage());
    buffer.releaseBlockMemory(0);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(buffer.at(i), makeRecord(i)) << i;
}

TEST_F(BlockBuffer, MovesTheMarksOutOfRecordsThatWereSorted)
{
    TestBuffer<std::uint32_t, CSRecordBlockBuffer> buffer(&store, 5);
    ASSERT_OK(buffer.append(0x80000001));
    ASSERT_OK(buffer.append(2));
    // Reversing stands for a sort: the top bit, which marks a record, travels with the value. Only
    // the spill takes it out, so the mark must end up with item 1, where the value now is, and the
    // value must read as 1.
    std::ranges::reverse(buffer.currentItems());
    ASSERT_OK(buffer.spillAll());
    EXPECT_EQ(buffer.at(1), 1u);
    EXPECT_FALSE(buffer.getRecordBlock(0)->isItemFlagged(0));
    EXPECT_TRUE(buffer.getRecordBlock(0)->isItemFlagged(1));
}

TEST_F(BlockBuffer, LoadsSavedBlocksWhenTheyAreFirstReadAndRefusesDamagedOnes)
{
    const GuardPages guard;
    Records saved(&store, 10);
    saved.layout = recordLayout;
    for (std::uint32_t i = 0; i < 15; ++i)
        ASSERT_OK(saved.append(makeRecord(i)));
    ASSERT_OK(saved.flushCurrentBlock());
    // One block is saved from its image on file and the other from memory, and both must load
    // alike.
    ASSERT_OK(saved.spillBlock(0, AfterWriting::freeData));
    const std::vector<BlockDescription> descriptions = save(saved);

    Records loaded(&store, 10);
    loaded.document = &document;
    ASSERT_OK(loaded.createBlocksFromDescriptions(descriptions));
    EXPECT_EQ(loaded.at(14), makeRecord(14));
    // Reading item 14 needs block 1 only, so block 0 must not have been touched yet.
    EXPECT_FALSE(loaded.isBlockHeaderLoaded(0));
    EXPECT_EQ(loaded.image(ImageForm::full), saved.image(ImageForm::full));

    const std::function<void(BlockDescription&)> faults[] = {
        [](auto& d) { d.count = 11; },
        [](auto& d) { d.count = 0x7FFFFFFF; },
        [](auto& d) { d.compactedItemSize = 500; },
        [](auto& d) { d.compactedItemSize = 5000; },
        [](auto& d) { d.compactionMoves[1] = 0xFFFFFFF0; },
        [](auto& d) { d.compactionMoves[2] = 5000; },
        [](auto& d) { d.compactionMoves.pop_back(); },
        [](auto& d) { d.source.size /= 2; },
        [](auto& d) { d.source.file = nullptr; },
    };
    for (const auto& fault : faults) {
        std::vector<BlockDescription> damaged = descriptions;
        fault(damaged[0]);
        Record record;
        // Damage may come to light when the blocks are created or only when the first item is
        // read; either will do, as long as no record is given out.
        EXPECT_TRUE(failed(loaded.createBlocksFromDescriptions(damaged)) || failed(loaded.read(0, record)))
            << &fault - faults;
    }
}

TEST_F(BlockBuffer, ExpandsTheLongValuesOfABlockOnce)
{
    CSMemFile values(std::as_bytes(std::span("long")));
    BlockDescription description;
    description.hasLongValues = true;
    description.longValues.file = &report;
    ASSERT_OK(CSCompressStream().compress(&values, 0, 4, report, description.longValues.size, std::nullopt));

    Records buffer(&store, 5);
    ASSERT_OK(buffer.createBlocksFromDescriptions({&description, 1}));
    ASSERT_OK(spillFile().write("be", 2));
    CSRecordBlock::ExpandedRange range;
    // The values are put behind the two bytes already in the file. The second call must return the
    // same range and add nothing, or the file would be longer than "belong".
    for (int round = 0; round < 2; ++round)
        ASSERT_OK(buffer.getRecordBlock(0)->expandLongValues(spillFile(), range));
    EXPECT_EQ(std::pair(range.position, range.size), std::pair(2u, 4u));
    EXPECT_TRUE(std::ranges::equal(spillFile().bytes(), std::as_bytes(std::span("belong", 6))));
}

TEST_F(BlockBuffer, WidensTheRecordsOfOlderFiles)
{
    struct : SpilledItemProcessor
    {
        // The stored bytes 02 01 are widened with zeros to 02 01 00 00, and copying the first byte
        // to the last gives 0x02000102. The value shows that the processor ran after the widening.
        void postProcessSpilledItem(RegionKind, std::span<std::byte> item) override { item[3] = item[0]; }
    } processor;

    Words saved(&store, 5);
    ASSERT_OK(saved.append(0x0102));
    ASSERT_OK(saved.flushCurrentBlock());

    TestBuffer<std::uint32_t, CSRecordBlockBuffer> loaded(&store, 5);
    loaded.document = &document;
    loaded.setStoredItemSize(2);
    loaded.setItemProcessor(&processor);
    ASSERT_OK(loaded.createBlocksFromDescriptions(save(saved)));
    EXPECT_EQ(loaded.at(0), 0x02000102u);
    ASSERT_OK(loaded.getBlock(0)->loadBlockData());
    EXPECT_EQ(loaded.at(0), 0x02000102u);
    // Though the items in memory now have four bytes, the image keeps the stored form with two.
    EXPECT_EQ(loaded.image(ImageForm::full), saved.image(ImageForm::full));
}

TEST_F(BlockBuffer, LetsASecondThreadWriteBlocksWhileItGrows)
{
    constexpr std::uint32_t blockCount = 500;
    Records buffer(&store, 4);
    buffer.layout = recordLayout;
    // Opened before the writer starts, so that neither thread has to open the stream while the
    // other uses the buffer.
    ASSERT_OK(buffer.openRegionStream());

    std::atomic<std::uint32_t> closed = 0;
    std::thread writer([&] {
        for (std::uint32_t number = 0; number < blockCount; ++number) {
            while (closed <= number)
                std::this_thread::yield();
            EXPECT_OK(buffer.spillBlock(number, AfterWriting::keepData));
        }
    });
    // One record more than 500 blocks hold, so that the last of them is surely closed; otherwise
    // the writer could wait for it without end. The checks in this loop are EXPECTs because an
    // ASSERT would return before the join, and destroying a thread that can still be joined ends
    // the program.
    for (std::uint32_t i = 0; i <= blockCount * 4; ++i) {
        EXPECT_OK(buffer.append(makeRecord(i)));
        closed = buffer.getBlockCount();
        EXPECT_EQ(buffer.at(i / 2), makeRecord(i / 2));
    }
    writer.join();

    for (std::uint32_t number = 0; number < blockCount; ++number)
        buffer.releaseBlockMemory(number);
    // Only the one extra record is still in memory, so the reads that follow come from what the
    // writer put on file.
    EXPECT_LT(buffer.memoryInUse(), 2 * sizeof(Record));
    for (std::uint32_t i = 0; i < blockCount * 4; ++i)
        ASSERT_EQ(buffer.at(i), makeRecord(i));
}

} // namespace
} // namespace zentyr::test
