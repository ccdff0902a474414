/*
 * Checks a view that gives saved records in sort-key order, optionally filtered, by comparing it
 * with an order worked out separately in memory. A shared fixture fills a store with numbered
 * records, sets the same keys on store and view, reads records back through the view and recovers
 * each number from the record's bytes. Two numberings run through the tests: the number a record
 * was read with and the place it is stored at, which can differ once batches are sorted. Later
 * tests save a view, reopen it over the same store, and load headers that are outdated or damaged.
 */
#include "records/view/DSDataView.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/GuardPages.h"
#include "tests/records/saved/SavedDataFixture.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace zentyr::test {
namespace {

// The fixture is the owner of its own view: the view is built on *this and reaches the store and
// the streams through the overrides below. A second view built on the same fixture works over the
// same records, which the reopening tests rely on.
struct ViewedRecords : SavedDataHost, DataViewOwner, ::testing::Test
{
    // Gives null until fill or the test itself has made the store.
    SRSavedRecords* getSavedRecords(bool) override { return store.get(); }
    // The qualified name is needed: an unqualified call would enter this override again without
    // end.
    SavedDataStreams* savedDataStreams() override { return SavedDataHost::savedDataStreams(); }
    SpillStreamSource& spillStreams() override { return SavedDataHost::spillStreams(); }

    /// Records with keys from 0 to `keys`, sorted within their batches as they arrive.
    void fill(std::uint32_t count, std::uint32_t keys, std::uint32_t byteLimit = 1'000'000)
    {
        store = makeStore(true, byteLimit);
        SRSortKeyList list;
        list.addUnique(keyOnKey());
        store->setSortKeys(list, true);
        std::mt19937 random(11);
        for (std::uint32_t number = 0; number < count; ++number) {
            // The remainder keeps keys between 0 and keys - 1. With 3500 records and 300 keys many
            // records share a key, so the order of ties is tested too.
            const auto key = static_cast<std::int32_t>(random() % keys);
            // The index is the reading number. The vector is not cleared, so a second fill in the
            // same test would put expectedOrder out of step with the store.
            recordKeys.push_back(key);
            ASSERT_OK(store->addRecord({.database = TestRecord(number, key).bytes}, true));
        }
        ASSERT_OK(store->finishRecords());
        // Says that the records do not lie in key order across batches. A store marked as in order
        // is read as it lies, with nothing merged.
        store->setInOrder(false);
        view.setSortKeys(list);
        // A failed ASSERT leaves only this function, not the calling test. It also compiles only
        // where nothing is returned, so viewedOrder has to use EXPECT.
        ASSERT_TRUE(view.buildCursors());
    }

    /// What the view should give: the selected records by key, ties in reading order.
    std::vector<std::uint32_t> expectedOrder(const std::vector<bool>& selected = {}) const
    {
        std::vector<std::uint32_t> order;
        for (std::uint32_t number = 0; number < recordKeys.size(); ++number) {
            if (selected.empty() || selected[number])
                order.push_back(number);
        }
        // The numbers go in ascending and the sort is stable, so equal keys keep that order: keys
        // 5, 3, 5 give 1, 0, 2.
        std::ranges::stable_sort(order, {}, [&](std::uint32_t number) { return recordKeys[number]; });
        return order;
    }

    /// Selects by reading ordinal: the filter's bits are those of stored places, which sorting within batches moved.
    void select(const std::vector<bool>& selected)
    {
        std::vector<std::byte> database(TestRecord::size);
        for (std::uint32_t stored = 0; stored < selected.size(); ++stored) {
            SRRecordTarget target;
            target.database = database;
            ASSERT_OK(store->getRecord(stored, {.formula = false, .readingOrder = true}, target));
            // The record's bytes give the reading number, which indexes the wanted selection,
            // while the view is told the stored place. The selection needs one entry for each
            // record in the store, or a number read here could lie past its end.
            if (selected[TestRecord::ordinalOf(database)])
                view.selectRecord(stored);
        }
        view.markFilterComplete();
    }

    /// The reading ordinal of the record at each position of the view.
    std::vector<std::uint32_t> viewedOrder(DSDataView& of)
    {
        std::vector<std::uint32_t> order;
        std::vector<std::byte> database(TestRecord::size);
        for (std::uint32_t position = 0; position < of.getRecordCount(); ++position) {
            SRRecordTarget target;
            target.database = database;
            // After a failed read the loop goes on and still adds an entry, so the result has one
            // entry for each position.
            EXPECT_TRUE(of.readRecord(position, {.formula = false}, target, false)) << position;
            order.push_back(TestRecord::ordinalOf(database));
        }
        return order;
    }

    // Declared before the view, so it is destroyed after it.
    std::shared_ptr<SRSavedRecords> store;
    std::vector<std::int32_t> recordKeys;
    DSDataView view{*this};
};

TEST_F(ViewedRecords, MergesSortedBatchesIntoOneOrderAsFarAsItIsAsked)
{
    fill(3500, 300);
    std::uint32_t number = 0;
    ASSERT_TRUE(view.mapPosition(10, number, false));
    // Positions count from zero, so position 10 needs no more than 11 merged items out of 3500.
    EXPECT_LE(view.mergedOrder()->itemCount(), 11u);
    EXPECT_FALSE(view.isSortComplete());

    EXPECT_EQ(viewedOrder(view), expectedOrder());
    EXPECT_TRUE(view.isSortComplete());
    // A position already merged is read back without merging further.
    std::uint32_t again = 0;
    ASSERT_TRUE(view.mapPosition(10, again, false));
    EXPECT_EQ(again, number);
    EXPECT_FALSE(view.mapPosition(3500, again, false));
}

TEST_F(ViewedRecords, RecordsThatCameInOrderAreReadAsTheyLieWhenTheSameKeysAreSetAgain)
{
    store = makeStore(true, 1'000'000);
    SRSortKeyList keys;
    keys.addUnique(keyOnKey());
    store->setSortKeys(keys, true);
    const std::uint32_t count = 3500;
    // Dividing by ten gives runs of equal keys that never fall: records 0 to 9 have key 0, records
    // 3490 to 3499 have key 349. Key order and reading order are therefore the same, across
    // batches too.
    for (std::uint32_t number = 0; number < count; ++number)
        ASSERT_OK(
            store->addRecord({.database = TestRecord(number, static_cast<std::int32_t>(number / 10)).bytes}, true));
    ASSERT_OK(store->finishRecords());
    ASSERT_GT(store->getBatchCount(), 1u);
    store->setInOrder(true);

    // A later run sets the report's keys again over the records it read before: they are in that order still.
    store->setSortKeys(keys, true);
    EXPECT_TRUE(store->isInOrder());
    view.setSortKeys(keys);
    ASSERT_TRUE(view.buildCursors());
    // This test leaves recordKeys empty, so expectedOrder would give nothing; the expected result
    // is simply 0 to 3499.
    std::vector<std::uint32_t> stored(count);
    std::iota(stored.begin(), stored.end(), 0u);
    EXPECT_EQ(viewedOrder(view), stored);
    EXPECT_EQ(view.mergedOrder(), nullptr) << "nothing was merged";

    // Other keys are another order, which the records need not be in.
    SRSortKeyList other;
    other.addUnique(keyOnName());
    store->setSortKeys(other, true);
    EXPECT_FALSE(store->isInOrder());
}

TEST_F(ViewedRecords, OneBatchWithoutAFilterIsReadThroughItsOwnOrder)
{
    // Fewer than 1,000 records, so they all fit in one batch and its sorted order is the order of
    // the whole view.
    fill(900, 20);
    ASSERT_OK(view.sortBatch(0));
    EXPECT_EQ(viewedOrder(view), expectedOrder());
    EXPECT_EQ(view.mergedOrder(), nullptr);
}

TEST_F(ViewedRecords, AFilterSelectsAndTheMergeNeverSeesWhatItDropped)
{
    fill(3200, 500);
    std::vector<bool> selected(3200);
    for (std::uint32_t number = 0; number < 3200; ++number) {
        // Nothing at all of the second batch, a third of the rest.
        selected[number] = (number < 1000 || number >= 2000) && recordKeys[number] % 3 == 0;
    }
    select(selected);
    EXPECT_EQ(view.getRecordCount(), static_cast<std::uint32_t>(std::ranges::count(selected, true)));
    EXPECT_EQ(viewedOrder(view), expectedOrder(selected));

    // In stored order, the k-th selected record.
    std::vector<std::uint32_t> stored;
    // Here the number is a stored place, not a reading number as in the loop that made the
    // selection.
    for (std::uint32_t number = 0; number < 3200; ++number) {
        if (view.isRecordSelected(number))
            stored.push_back(number);
    }
    for (std::uint32_t position : {0u, 17u, static_cast<std::uint32_t>(stored.size() - 1)}) {
        std::uint32_t number = 0;
        ASSERT_TRUE(view.mapPosition(position, number, true));
        EXPECT_EQ(number, stored[position]);
    }
    std::uint32_t none = 0;
    EXPECT_FALSE(view.mapPosition(static_cast<std::uint32_t>(stored.size()), none, true));
}

TEST_F(ViewedRecords, BurstingBitsBecomeTheFilter)
{
    fill(2500, 10);
    // 125 bytes a batch, whatever the batch holds; bits past a batch's records are not taken.
    std::vector<std::uint8_t> bits(3 * 125, 0);
    // Bits count from the lowest in each byte, so this selects records 5 and 7 of the first batch.
    bits[0] = 0b1010'0000;
    // Byte 124, bit 7 is 124 * 8 + 7 = 999, the last record of the second batch.
    bits[125 + 124] = 0b1000'0000;
    // Byte 62, bit 0 is record 62 * 8 = 496 of the third batch, which holds 500.
    bits[250 + 62] = 0b0000'0001;
    ASSERT_OK(view.setFilterFromBursting(bits));
    EXPECT_EQ(view.getRecordCount(), 4u);
    EXPECT_TRUE(view.isRecordSelectedAt(0, 5));
    EXPECT_TRUE(view.isRecordSelectedAt(1, 999));
    EXPECT_TRUE(view.isRecordSelected(2000 + 496));
    EXPECT_FALSE(view.isRecordSelectedAt(0, 6));
}

TEST(RecordFilterBits, RowsFitPagesOfAtMostSixtyFourKilobytes)
{
    // 1000 bits take 125 bytes a row. 524 rows make 65,500 bytes, and one more would pass 65,536,
    // so 600 rows leave 76 for a second page.
    DSRecordFilterBits filter(600'000, 600, 1000);
    EXPECT_EQ(filter.bytesPerRow(), 125u);
    EXPECT_EQ(filter.rowsPerPage(), 524u);
    EXPECT_EQ(filter.pageCount(), 2);
    EXPECT_EQ(filter.lastPageBytes(), 76u * 125u);
    ASSERT_OK(filter.allocatePages());
    // The last bit of the last row, on the second page. Setting it twice counts once, and row 700
    // of 600 is ignored, which leaves a count of 1.
    filter.set(599, 999);
    filter.set(599, 999);
    filter.set(700, 0);
    EXPECT_EQ(filter.selectedCount(), 1u);
    EXPECT_EQ(filter.findSetBit(599, 0), 999);
}

TEST_F(ViewedRecords, ASavedViewReopensWithItsOrderItsFilterAndWhereTheMergeStood)
{
    fill(2600, 90);
    std::vector<bool> selected(2600);
    for (std::uint32_t number = 0; number < 2600; ++number)
        selected[number] = number % 4 != 0;
    select(selected);
    std::uint32_t number = 0;
    // Stops the merge partway, at position 700 of 1950 selected records, so that an unfinished
    // merge is what gets saved.
    ASSERT_TRUE(view.mapPosition(700, number, false));

    CSMemFile file;
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(view.store(stream));
        ASSERT_OK(stream.flushBuffer());
        view.adoptWrittenStreams();
    }
    ASSERT_OK(file.seekTo(0));
    DSDataView reopened(*this);
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(reopened.load(stream));
    }
    EXPECT_FALSE(reopened.isBulkLoaded());
    ASSERT_OK(reopened.loadBulk());
    EXPECT_EQ(reopened.getRecordCount(), view.getRecordCount());
    reopened.setSortKeys(view.sortKeys());
    const std::vector<std::uint32_t> order = viewedOrder(reopened);
    const std::vector<std::uint32_t> expected = expectedOrder(selected);
    // The lengths must agree first: mismatch stops at the end of the shorter range, so an order
    // cut short could otherwise pass.
    ASSERT_EQ(order.size(), expected.size());
    const auto differs = std::ranges::mismatch(order, expected);
    EXPECT_EQ(differs.in1, order.end()) << "from position " << differs.in1 - order.begin();

    // Saved again into its own file, the view keeps its streams; into another, it takes new ones.
    const SRStreamRef filterStream = reopened.filterStream();
    CSMemFile again;
    CSRecordStream stream(again, 0x0700);
    ASSERT_OK(reopened.store(stream));
    reopened.adoptWrittenStreams();
    EXPECT_EQ(reopened.filterStream(), filterStream);
    // This flag, not the stream passed to store, makes the next save count as one into another
    // file; both saves write to the same stream.
    SavedDataHost::saved.ownStorage = false;
    ASSERT_OK(reopened.store(stream));
    // Until the save is known to have succeeded, the view keeps to its own streams.
    EXPECT_EQ(reopened.filterStream(), filterStream);
    reopened.adoptWrittenStreams();
    EXPECT_NE(reopened.filterStream().id, filterStream.id);
}

/// Record 95 as an older or a damaged writer left it: two cursors, a merge list and a filter record of `filterVersion`.
std::vector<std::byte> viewHeader(std::uint16_t secondCount, std::uint16_t heapIndex, std::uint16_t filterVersion)
{
    CSMemFile file;
    CSRecordStream stream(file, 0x0700);
    EXPECT_OK(stream.beginRecord(95, 2049, LengthWidth::dword));
    EXPECT_OK(stream.write(std::uint16_t{2}, 0u, 0u, 0u, std::uint16_t{2048}));
    // The braces around secondCount widen it to int so that both tuples have one type, which the
    // list in the loop needs.
    for (const auto [batch, first, count] : {std::tuple{0, 0u, 1000}, std::tuple{1, 1000u, int{secondCount}}}) {
        EXPECT_OK(stream.beginRecord(94, 2048, LengthWidth::dword));
        EXPECT_OK(stream.write(static_cast<std::uint16_t>(batch), first, std::uint16_t{0xFFFF},
                               static_cast<std::uint16_t>(count), std::uint16_t{0xFFFF}, std::uint16_t{0},
                               std::uint16_t{0}));
        EXPECT_OK(stream.endRecord());
    }
    EXPECT_OK(stream.write(std::uint16_t{2}, std::uint16_t{0}, heapIndex, std::uint16_t{1}));
    EXPECT_OK(stream.beginRecord(96, filterVersion, LengthWidth::dword));
    EXPECT_OK(stream.write(1500u, 1500u, 250u, 2u, 125u, 250u, std::uint16_t{1}));
    EXPECT_OK(stream.endRecord());
    EXPECT_OK(stream.write(std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{1}));
    EXPECT_OK(stream.endRecord());
    EXPECT_OK(stream.flushBuffer());
    std::vector<std::byte> bytes(file.getLength());
    EXPECT_OK(file.seekTo(0));
    EXPECT_OK(file.readExactly(bytes.data(), bytes.size()));
    return bytes;
}

// The file is gone when this returns, so a later loadBulk cannot read from it.
Status loadView(DSDataView& view, const std::vector<std::byte>& bytes)
{
    CSMemFile file;
    RETURN_IF_ERROR(file.write(bytes.data(), bytes.size()));
    RETURN_IF_ERROR(file.seekTo(0));
    CSRecordStream stream(file, 0x0700);
    return view.load(stream);
}

TEST_F(ViewedRecords, AnOldOrDamagedHeaderLoadsWithoutWhatItCannotVouchFor)
{
    const GuardPages guard;
    fill(1500, 40);
    // A filter record of the older version, and a merge list naming a seventh cursor of two.
    DSDataView reopened(*this);
    // The header describes batches of 1000 and 500 records, matching the 1500 just filled. Both
    // the filter and the merge list are given up, yet the whole order can still be rebuilt.
    ASSERT_OK(loadView(reopened, viewHeader(500, 7, 2048)));
    EXPECT_EQ(reopened.cursorCount(), 2u);
    EXPECT_EQ(reopened.filter(), nullptr);
    ASSERT_OK(reopened.loadBulk());
    reopened.setSortKeys(view.sortKeys());
    EXPECT_EQ(viewedOrder(reopened), expectedOrder());

    // A batch cannot hold more than 1,000 records.
    DSDataView damaged(*this);
    EXPECT_NE(loadView(damaged, viewHeader(1001, 0, 2049)), Status::ok);
    // A filter whose shape is not that of its batches is damage too.
    DSDataView misshapen(*this);
    // viewHeader writes the same filter fields as for the first view; under version 2049 they are
    // no longer passed over.
    EXPECT_NE(loadView(misshapen, viewHeader(500, 0, 2049)), Status::ok);
}

TEST_F(ViewedRecords, NoChangedByteOfASavedViewCrashesIt)
{
    fill(2200, 60);
    std::vector<bool> selected(2200);
    for (std::uint32_t number = 0; number < 2200; ++number)
        selected[number] = number % 5 != 1;
    select(selected);
    std::uint32_t number = 0;
    ASSERT_TRUE(view.mapPosition(300, number, false));
    CSMemFile file;
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(view.store(stream));
        ASSERT_OK(stream.flushBuffer());
        view.adoptWrittenStreams();
    }
    std::vector<std::byte> bytes(file.getLength());
    ASSERT_OK(file.seekTo(0));
    ASSERT_OK(file.readExactly(bytes.data(), bytes.size()));

    const GuardPages guard;
    std::mt19937 random(9);
    int refused = 0;
    int mappedWhole = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::byte> garbled = bytes;
        // The mask is 1 to 255, never 0, so the chosen byte really changes. The right side is
        // evaluated first, so the first random number makes the mask and the second picks the
        // byte.
        garbled[random() % garbled.size()] ^= static_cast<std::byte>(1 + random() % 255);
        DSDataView reopened(*this);
        if (failed(loadView(reopened, garbled)) || failed(reopened.loadBulk())) {
            ++refused;
            continue;
        }
        reopened.setSortKeys(view.sortKeys());
        std::uint32_t mapped = 0;
        bool whole = true;
        // Samples every 37th position and stops at the first that fails or names a place outside
        // the 2200 stored records.
        for (std::uint32_t position = 0; whole && position < reopened.getRecordCount(); position += 37)
            whole = reopened.mapPosition(position, mapped, false) && mapped < 2200;
        mappedWhole += whole ? 1 : 0;
    }
    // A single refused or badly mapped round is no failure. Over the 400 rounds both outcomes must
    // occur, so that neither refusing everything nor accepting everything passes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(mappedWhole, 0);
}

} // namespace
} // namespace zentyr::test
