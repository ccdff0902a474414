/*
 * Drives the store of saved records through its whole life: records are added, cut into batches,
 * put on file by a background writer thread, read back, sorted, saved into permanent streams and
 * reopened by another store. Smaller groups test that writer alone against a fake client, and the
 * record that describes a sort key. Most round trips save first and then swap the stream map into
 * a second host, so the second store has only the description bytes and those streams to read
 * from. For the older layouts the streams and their descriptions are composed by hand.
 */
#include "records/saved/SavedDataMessages.h"
#include "support/buffers/BufferMessages.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSArchive.h"
#include "support/streams/LittleEndian.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/TestReport.h"
#include "tests/records/saved/SavedDataFixture.h"

#include <gmock/gmock.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <random>
#include <thread>

namespace zentyr::test {
namespace {

// Reads one record into a fresh buffer and returns that buffer. A caller's target is pointed at
// the same storage, so its database span is valid only while the returned vector is kept; the
// other results in the target do not depend on it. A failed read is reported and the bytes come
// back as they stand.
std::vector<std::byte> readBack(SRSavedRecords& saved, std::uint32_t number, SRRecordTarget* into = nullptr,
                                SRReadRequest request = {})
{
    std::vector<std::byte> database(TestRecord::size);
    SRRecordTarget local;
    SRRecordTarget& target = into ? *into : local;
    target.database = database;
    EXPECT_OK(saved.getRecord(number, request, target));
    return database;
}

std::wstring longText(std::uint32_t number)
{
    // At 400 to 449 characters each text is longer than the 300-character note slot. Record 1002,
    // for example, gets 402 characters, all of them 'o', since 1002 % 26 is 14.
    return std::wstring(400 + number % 50, static_cast<wchar_t>(L'a' + number % 26));
}

std::span<const std::byte> bytesOf(const std::wstring& text)
{
    // The terminator is counted in, so 400 characters give 802 bytes. The span only views the
    // string, which has to stay alive and unmoved until the bytes have been used.
    return std::as_bytes(std::span(text.c_str(), text.size() + 1));
}

/// 2,500 records in three batches, their names of one to seven characters, added to a store that is then finished.
std::vector<TestRecord> addNamedRecords(SRSavedRecords& saved)
{
    std::vector<TestRecord> records;
    for (std::uint32_t number = 0; number < 2500; ++number) {
        // The name length runs through 1 to 7 and the letter through the alphabet, so neighbouring
        // records differ in both: record 8 is called "ii", record 9 "jjj".
        records.emplace_back(number, number, std::wstring(1 + number % 7, static_cast<wchar_t>(L'a' + number % 26)));
        // The function returns a value, so it uses the EXPECT form; GoogleTest's fatal assertions
        // can only leave a function that returns void.
        EXPECT_OK(saved.addRecord({.database = records.back().bytes}, false));
    }
    EXPECT_OK(saved.finishRecords());
    return records;
}

TEST(SavedRecords, RecordsComeBackFromTheBatchesThatTheWriterPutOnFile)
{
    SavedDataHost host;
    // By bytes alone a batch could take 1,000,000 / 652 = 1,533 records, yet it ends at 1,000. The
    // 2,500 records therefore make batches of 1,000, 1,000 and 500.
    const auto saved = host.makeStore(false, 1'000'000);
    ASSERT_TRUE(saved);
    for (std::uint32_t number = 0; number < 2500; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, number * 3, L"name").bytes}, false));
    ASSERT_OK(saved->finishRecords());

    EXPECT_FALSE(saved->writer().isRunning());
    EXPECT_EQ(saved->getBatchCount(), 3u);
    EXPECT_EQ(saved->getBatchRecordCount(2), 500u);
    // Steps of seven cross all three batches without stopping at the same place in each. Record 7
    // must come back with key 21.
    for (std::uint32_t number = 0; number < 2500; number += 7)
        EXPECT_EQ(TestRecord::keyOf(readBack(*saved, number)), static_cast<std::int32_t>(number * 3)) << number;

    // Number 2,500 is one past the last record. Such a read succeeds and sets endOfData; it is not
    // an error.
    SRRecordTarget target;
    readBack(*saved, 2500, &target);
    EXPECT_TRUE(target.endOfData);
}

TEST(SavedRecords, BatchesGoOnFileWithoutTheUnusedEndsOfTheirTextsAndComeBackWhole)
{
    SavedDataHost host;
    const auto saved = host.makeStore(false, 1'000'000);
    const std::vector<TestRecord> records = addNamedRecords(*saved);

    // A batch keeps 16 bytes of each name (the longest, 7 characters, and its end) and 2 of each empty note.
    std::uint64_t onFile = 0;
    for (const auto& file : host.spill.files)
        onFile += file->getLength();
    // This comes to 652 - 24 - 598 = 30 bytes a record. The bound below allows 2 bytes more for
    // each record and 1,000 for each batch, 83,000 in all, where the full records would take
    // 1,630,000.
    constexpr std::uint64_t compactedRecord =
        TestRecord::size - (TestRecord::nameBytes - 16) - (TestRecord::noteBytes - 2);
    EXPECT_LT(onFile, 2500 * (compactedRecord + 2) + 3 * 1000);
    for (std::uint32_t number = 0; number < 2500; ++number)
        ASSERT_EQ(readBack(*saved, number), records[number].bytes) << number;
}

TEST(SavedRecords, ARecordReadOverOldBytesWritesAllOfItselfAndSaysHowFar)
{
    SavedDataHost host;
    const auto saved = host.makeStore(false, 1'000'000);
    const std::vector<TestRecord> records = addNamedRecords(*saved);

    // A reader may leave its block as the record before left it: the read must write over every byte of the record,
    // the unused ends of its texts too, from batches on file (compacted) and from the last one, still in memory.
    constexpr std::byte old{0xA5};
    // The eight bytes past the record's size must keep the old filler; they show a read that
    // writes beyond the record's end.
    std::vector<std::byte> block(TestRecord::size + 8, old);
    // The numbers take the first and last places of batch 0, the first of batch 1, and an early
    // and the last place of batch 2.
    for (const std::uint32_t number : {0u, 1u, 999u, 1000u, 2001u, 2499u}) {
        std::ranges::fill(block, old);
        SRRecordTarget target;
        target.database = block;
        ASSERT_OK(saved->getRecord(number, {}, target));
        EXPECT_EQ(target.databaseFilled, TestRecord::size) << number;
        EXPECT_EQ(target.formulaFilled, 0u) << number;
        EXPECT_TRUE(std::ranges::equal(std::span(block).first(TestRecord::size), records[number].bytes)) << number;
        EXPECT_TRUE(
            std::ranges::all_of(std::span(block).subspan(TestRecord::size), [&](std::byte b) { return b == old; }));
    }
    // A block shorter than the record takes its first bytes, all of them written.
    std::vector<std::byte> shorter(TestRecord::size / 2, old);
    SRRecordTarget part;
    part.database = shorter;
    ASSERT_OK(saved->getRecord(7, {}, part));
    EXPECT_EQ(part.databaseFilled, shorter.size());
    EXPECT_TRUE(std::ranges::equal(shorter, std::span(records[7].bytes).first(shorter.size())));
    // Past the last record nothing is written, and the read says so.
    std::ranges::fill(block, old);
    SRRecordTarget end;
    end.database = block;
    // A value that no read has left there: the 0 expected below must then come from the call
    // itself and cannot be left over from a fresh target.
    end.databaseFilled = 5;
    ASSERT_OK(saved->getRecord(2500, {}, end));
    EXPECT_TRUE(end.endOfData);
    EXPECT_EQ(end.databaseFilled, 0u);
    EXPECT_TRUE(std::ranges::all_of(block, [&](std::byte b) { return b == old; }));
}

TEST(SavedRecords, ARecordReadIntoTheBlockOfOneBeforeOfItsBatchIsWholeInAnyOrder)
{
    // Batches that keep different lengths of their names: a record of one read over a record of another, with only
    // its parts copied, would keep the other's letters where its own zeros belong.
    SavedDataHost host;
    const auto saved = host.makeStore(false, 1'000'000);
    std::vector<TestRecord> records;
    for (std::uint32_t number = 0; number < 2500; ++number) {
        // Names have 1 to 3 characters in batch 0, 12 to 18 in batch 1 and 1 to 5 in batch 2.
        // Going from record 1500, with 14 characters, to record 6, with one, leaves 13 characters
        // that have to become zeros.
        const std::uint32_t length = number < 1000 ? 1 + number % 3 : number < 2000 ? 12 + number % 7 : 1 + number % 5;
        records.emplace_back(number, number, std::wstring(length, static_cast<wchar_t>(L'a' + number % 26)));
        ASSERT_OK(saved->addRecord({.database = records.back().bytes}, false));
    }
    ASSERT_OK(saved->finishRecords());

    // The order is all records forwards, all backwards, then jumps between the batches. The first
    // two give long runs within a batch, and the jumps change the batch at nearly every read.
    std::vector<std::uint32_t> order;
    for (std::uint32_t number = 0; number < 2500; ++number)
        order.push_back(number);
    for (std::uint32_t number = 2500; number-- > 0;)
        order.push_back(number);
    for (const std::uint32_t number : {5u, 1500u, 6u, 1501u, 1502u, 7u, 2400u, 8u, 999u, 1000u, 998u})
        order.push_back(number);

    // As a record buffer passes it on: what the read before left, while nothing else wrote into the block.
    std::vector<std::byte> block(TestRecord::size, std::byte{0xA5});
    std::uint64_t expansion = 0;
    int partsOnly = 0;
    for (const std::uint32_t number : order) {
        SRRecordTarget target;
        target.database = block;
        // What the last read left is handed back as a claim about the block. It is 0 on the first
        // read, when the block holds filler, and that makes the store write the whole record.
        target.databaseHeld = expansion;
        ASSERT_OK(saved->getRecord(number, {}, target));
        ASSERT_EQ(block, records[number].bytes) << number;
        // Each batch on file says what it left.
        EXPECT_NE(target.databaseExpansion, 0u) << number;
        // A read counts when the claim passed in matches what the read reports for itself, that
        // is, when the block already held a record expanded in the same way.
        partsOnly += expansion != 0 && expansion == target.databaseExpansion ? 1 : 0;
        expansion = target.databaseExpansion;
    }
    // Batches 0 and 1 alone give 999 repeats each in either direction, 3,996 in all, so the bound
    // is met without relying on the last batch. It proves that the shorter path is in fact taken
    // and not just allowed.
    EXPECT_GT(partsOnly, 3900);

    // A caller that wrote into the block says nothing, and has the record whole; so has one that reads with the same
    // target again without saying it anew.
    SRRecordTarget target;
    target.database = block;
    target.databaseHeld = expansion;
    ASSERT_OK(saved->getRecord(11, {}, target));
    // The read sets the claim back to 0. Without that, the second read with this target would
    // trust a block that has been overwritten since, and could leave filler bytes in the record.
    EXPECT_EQ(target.databaseHeld, 0u);
    std::ranges::fill(block, std::byte{0xA5});
    ASSERT_OK(saved->getRecord(10, {}, target));
    EXPECT_EQ(block, records[10].bytes);
}

TEST(SavedRecords, ThousandsOfSmallBatchesPassThroughTheWriterWhole)
{
    SavedDataHost host;
    // Ten records a batch: the producer and the writer meet at every tenth record.
    const auto saved = host.makeStore(true, 10 * TestRecord::size);
    SRSortKeyList keys;
    keys.addUnique(keyOnKey());
    saved->setSortKeys(keys, true);
    for (std::uint32_t number = 0; number < 20'000; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, 19'999 - number).bytes}, true));
    ASSERT_OK(saved->finishRecords());
    EXPECT_EQ(saved->getBatchCount(), 2000u);
    // Finishing must leave no batch waiting to be written and none written but not yet taken back
    // by the producer.
    EXPECT_EQ(saved->writer().queuedCount(), 0u);
    EXPECT_EQ(saved->writer().doneCount(), 0u);
    for (std::uint32_t number = 0; number < 20'000; number += 10) {
        // Each batch holds its ten records in key order: the last one read first.
        EXPECT_EQ(TestRecord::ordinalOf(readBack(*saved, number)), number + 9);
    }
}

TEST(SavedRecords, ABatchFullByItsBytesIsFoundByItsFirstRecord)
{
    SavedDataHost host;
    const auto saved = host.makeStore();
    // No byte limit is given here, so the store's own limit ends each batch before it reaches the
    // thousand records seen elsewhere: 804, 804 and then 2,000 - 1,608 = 392.
    for (std::uint32_t number = 0; number < 2000; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, number).bytes}, false));
    ASSERT_OK(saved->finishRecords());

    // 805 records of 652 bytes would pass the 524,288-byte limit of a batch.
    EXPECT_EQ(saved->getBatchRecordCount(0), 804u);
    EXPECT_EQ(saved->getBatchRecordCount(2), 392u);
    SRRecordPosition position;
    ASSERT_OK(saved->locateRecord(1500, position, true));
    // Batch 0 ends after record 803, so record 1500 is item 1500 - 804 = 696 of batch 1.
    EXPECT_EQ(position, (SRRecordPosition{1, 696}));
    std::vector<std::byte> database;
    std::vector<std::byte> formula;
    ASSERT_TRUE(saved->readRecordPair(position, database, formula));
    EXPECT_EQ(TestRecord::keyOf(database), 1500);
    // There are batches 0 to 2 only; a position in batch 3 is answered with false.
    EXPECT_FALSE(saved->readRecordPair({3, 0}, database, formula));
    for (std::uint32_t number : {0u, 803u, 804u, 1607u, 1608u, 1999u})
        EXPECT_EQ(TestRecord::keyOf(readBack(*saved, number)), static_cast<std::int32_t>(number));

    // Every record is found in its batch whatever was looked up before it: in order, in reverse and by jumps.
    std::vector<std::uint32_t> lookups;
    for (std::uint32_t number = 0; number < 2000; ++number)
        lookups.push_back(number);
    for (std::uint32_t number = 2000; number-- > 0;)
        lookups.push_back(number);
    // The jumps go between the far ends and the records on both sides of the batch borders, 803
    // with 804 and 1607 with 1608, where a remembered batch would mislead a lookup by one.
    lookups.insert(lookups.end(), {1999, 0, 1607, 804, 803, 1608, 5, 805, 1606, 1999});
    for (const std::uint32_t number : lookups) {
        // The expected place is worked out here from the borders alone, apart from the store:
        // record 1607 is batch 1, item 803, and record 1608 is batch 2, item 0.
        const std::uint16_t batch = number < 804 ? 0 : number < 1608 ? 1 : 2;
        const std::uint32_t first = batch == 0 ? 0 : batch == 1 ? 804 : 1608;
        ASSERT_OK(saved->locateRecord(number, position, true));
        ASSERT_EQ(position, (SRRecordPosition{batch, static_cast<std::uint16_t>(number - first)})) << number;
    }
    for (const std::uint32_t number : {1999u, 0u, 1000u, 804u, 803u})
        EXPECT_EQ(TestRecord::keyOf(readBack(*saved, number)), static_cast<std::int32_t>(number));
}

TEST(SavedRecords, FullBatchesAndAShortLastOneAreFoundAsTheyGrowAndOnceFinished)
{
    SavedDataHost host;
    // Room for a thousand records a batch: the batches are full but the last, which is short only once finished.
    const auto saved = host.makeStore(false, 1000 * TestRecord::size);
    const auto expectFound = [&](std::uint32_t count) {
        // Numbers at or past the count are skipped. With 500 records only 0, 499 and 1 are looked
        // up; with 2,400 all of them are, and record 2399 must be item 399 of batch 2.
        for (const std::uint32_t number : {0u, 999u, 1000u, count - 1, 1999u, 2000u, 1u, count - 1}) {
            if (number >= count)
                continue;
            SRRecordPosition position;
            ASSERT_OK(saved->locateRecord(number, position, true));
            ASSERT_EQ(position, (SRRecordPosition{static_cast<std::uint16_t>(number / 1000),
                                                  static_cast<std::uint16_t>(number % 1000)}))
                << number << " of " << count;
        }
    };
    std::uint32_t count = 0;
    // The steps stop with a batch half full, just full, one record into the next, two batches full
    // and a short third one. Adding goes on from the last count, so the lookups run on a store
    // that is still being written.
    for (const std::uint32_t upTo : {500u, 1000u, 1001u, 2000u, 2400u}) {
        for (; count < upTo; ++count)
            ASSERT_OK(saved->addRecord({.database = TestRecord(count, count).bytes}, false));
        expectFound(count);
    }
    ASSERT_OK(saved->finishRecords());
    EXPECT_EQ(saved->getBatchCount(), 3u);
    expectFound(count);
    for (const std::uint32_t number : {0u, 999u, 1000u, 2000u, 2399u})
        EXPECT_EQ(TestRecord::keyOf(readBack(*saved, number)), static_cast<std::int32_t>(number));
}

TEST(SavedRecords, LongTextsLieBesideTheirBatchAndOnlyMarkedSlotsAreReadThere)
{
    const GuardPages guard;
    SavedDataHost host;
    const auto saved = host.makeStore();
    std::vector<std::wstring> texts;
    // Only even numbers from 1000 on get a long text. Batch 0 ends at record 803, so it has none
    // and must not claim any, while batch 1 has some.
    for (std::uint32_t number = 0; number < 1500; ++number) {
        TestRecord record(number, number);
        texts.push_back(longText(number));
        std::vector<SRLongValue> longValues;
        // Half the long texts come without their terminator.
        if (number >= 1000 && number % 2 == 0)
            longValues.push_back({TestRecord::noteOffset,
                                  bytesOf(texts.back()).first(texts.back().size() * 2 + (number % 4 == 0 ? 2 : 0))});
        else
            std::memcpy(record.bytes.data() + TestRecord::noteOffset, L"short", 12);
        ASSERT_OK(saved->addRecord({.database = record.bytes, .databaseLongValues = longValues}, false));
    }
    ASSERT_OK(saved->finishRecords());

    EXPECT_FALSE(saved->savedRecordsFile()->batchLongValues(0).present);
    EXPECT_TRUE(saved->savedRecordsFile()->batchLongValues(1).present);
    // Record 3 lies in the batch without long texts, 1001 in the batch with them but with a short
    // text of its own, 1000 came with its terminator and 1498 without.
    for (std::uint32_t number : {3u, 1000u, 1001u, 1498u}) {
        SRRecordTarget target;
        readBack(*saved, number, &target, {.memoValues = true});
        if (number >= 1000 && number % 2 == 0) {
            ASSERT_EQ(target.longStrings.size(), 1u) << number;
            EXPECT_EQ(target.longStrings[0].slotOffset, TestRecord::noteOffset);
            // The string is built from a bare pointer, so it is read up to its terminator. The
            // store must therefore supply one even for the texts that came without it.
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(target.longStrings[0].bytes.data())),
                      texts[number]);
        } else {
            EXPECT_TRUE(target.longStrings.empty()) << number;
        }
    }
    // Long texts alone, without their record.
    SRRecordTarget alone;
    ASSERT_OK(saved->getRecord(1002, {.database = false, .formula = false, .memoValues = true}, alone));
    ASSERT_EQ(alone.longStrings.size(), 1u);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(alone.longStrings[0].bytes.data())), texts[1002]);
}

TEST(SavedRecords, AFullDiskFailsTheRunNotOnlyTheWriterThread)
{
    SavedDataHost host;
    // Records without texts go on file in a few bytes each.
    host.spill.limit = 50'000;
    auto saved = host.makeStore();
    Status status = Status::ok;
    // The writes happen on another thread, so the failure may come back from any later addRecord.
    // The loop ends at the first failure; if none has shown by then, finishRecords has to report
    // it.
    for (std::uint32_t number = 0; number < 6000 && succeeded(status); ++number)
        status = saved->addRecord({.database = TestRecord(number, number).bytes}, false);
    if (succeeded(status))
        status = saved->finishRecords();
    EXPECT_NE(status, Status::ok);

    // The store that goes takes its temporary files with it.
    const auto opened = static_cast<int>(host.spill.files.size());
    saved.reset();
    EXPECT_EQ(host.spill.discarded, opened);
}

TEST(SavedRecords, SortedBatchesKeepTiesInReadingOrderAndMarkThem)
{
    SavedDataHost host;
    const auto saved = host.makeStore(true);
    SRSortKeyList keys;
    keys.addUnique(keyOnKey());
    saved->setSortKeys(keys, true);
    std::mt19937 random(7);
    for (std::uint32_t number = 0; number < 2300; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, random() % 40).bytes}, true));
    ASSERT_OK(saved->finishRecords());

    std::uint32_t first = 0;
    for (std::uint32_t batch = 0; batch < saved->getBatchCount(); ++batch) {
        const std::vector<std::uint8_t> marks = saved->takeEqualKeyBits(batch);
        std::vector<std::byte> before;
        for (std::uint32_t item = 0; item < saved->getBatchRecordCount(batch); ++item) {
            const std::vector<std::byte> record = readBack(*saved, first + item);
            // Bit item % 8 of byte item / 8 marks an item whose key equals that of the item before
            // it: item 10 is bit 2 of byte 1. Bytes past the end of the marks count as clear.
            const bool marked = item / 8 < marks.size() && (marks[item / 8] & (1u << (item % 8))) != 0;
            if (!before.empty()) {
                const auto key = TestRecord::keyOf(record);
                const auto previous = TestRecord::keyOf(before);
                EXPECT_TRUE(key > previous ||
                            (key == previous && TestRecord::ordinalOf(record) > TestRecord::ordinalOf(before)))
                    << batch << ' ' << item;
                EXPECT_EQ(marked, key == previous) << batch << ' ' << item;
            } else {
                // The first item of a batch has nothing before it in that batch, so it is never
                // marked, even if the batch before ended with the same key.
                EXPECT_FALSE(marked);
            }
            before = record;
        }
        // Record numbers run on over the batches, so the start of the next batch is the sum of the
        // counts before it.
        first += saved->getBatchRecordCount(batch);
    }
}

int countingCaseless(const wchar_t* a, const wchar_t* b, const void* context)
{
    // The context must point to the caller's int counter whenever the function is called. The
    // comparison's signature hands it over as const, so the cast is needed to count. A null
    // context will do only where the order is compared as a value and never run.
    ++*static_cast<int*>(const_cast<void*>(context));
    return _wcsicmp(a, b);
}

/// A record of the test layout whose name slot holds exactly these characters, its terminator included where given,
/// and then the filler: what lies past a terminator is no part of the text.
TestRecord recordWithNameBytes(std::uint32_t ordinal, std::int32_t key, std::wstring_view characters, wchar_t filler)
{
    // The name "x" is passed only so that the constructor sets the name's presence bit; the whole
    // slot is overwritten below. The characters given must fit in its 20 places.
    TestRecord record(ordinal, key, L"x");
    std::vector<wchar_t> slot(TestRecord::nameBytes / 2, filler);
    std::ranges::copy(characters, slot.begin());
    std::memcpy(record.bytes.data() + TestRecord::nameOffset, slot.data(), TestRecord::nameBytes);
    return record;
}

TEST(SavedRecords, RecordsCompareByTheirTextsAsTheReportOrdersThem)
{
    int calls = 0;
    SRSortKeyList keys;
    keys.setStrings({countingCaseless, &calls});
    keys.addUnique(keyOnName());
    keys.addUnique(keyOnKey());
    // Twenty characters fill the 40 bytes and leave no room for a terminator, so the comparison
    // has to stop at the slot's end.
    const std::wstring full(TestRecord::nameBytes / 2, L'q');
    struct Case
    {
        const char* what;
        TestRecord a;
        TestRecord b;
        /// Of a against b, by the texts and then the numbers; the ordinals never decide here.
        int order;
        /// Whether the report's order of texts is asked.
        bool asked;
    };
    // A text given with an explicit length keeps its terminator: four characters of "abc" and its
    // end leave 16 places for the filler. The characters U+4E00 have a zero low byte, so a
    // comparison that took one zero byte for the end of the text would stop at the first of them.
    const Case cases[] = {
        {"the same text, the numbers decide", TestRecord(0, 2, L"Region 7"), TestRecord(1, 1, L"Region 7"), 1, false},
        {"the same text, other bytes past its end", recordWithNameBytes(0, 1, {L"abc\0", 4}, L'x'),
         recordWithNameBytes(1, 2, {L"abc\0", 4}, L'y'), -1, false},
        {"a text that fills its slot", recordWithNameBytes(0, 5, full, L'q'), recordWithNameBytes(1, 4, full, L'q'), 1,
         false},
        {"equal only as the report orders them", TestRecord(0, 1, L"ALPHA"), TestRecord(1, 2, L"alpha"), -1, true},
        {"one the start of the other", TestRecord(0, 9, L"ab"), TestRecord(1, 1, L"abc"), -1, true},
        {"the same start, a later difference", TestRecord(0, 1, L"Customer 0457"), TestRecord(1, 9, L"Customer 0456"),
         1, true},
        {"the same text, other characters past its end among its first four",
         recordWithNameBytes(0, 1, {L"ab\0", 3}, L'x'), recordWithNameBytes(1, 2, {L"ab\0", 3}, L'y'), -1, false},
        {"a difference just before the terminator", TestRecord(0, 1, L"abd"), TestRecord(1, 2, L"abc"), 1, true},
        {"the same characters whose low bytes are zero", TestRecord(0, 1, L"\u4e00\u4e00\u4e00\u4e00\u4e00"),
         TestRecord(1, 2, L"\u4e00\u4e00\u4e00\u4e00\u4e00"), -1, false},
        {"a difference in a high byte past the first four", TestRecord(0, 1, L"\u4e00\u4e00\u4e00\u4e00\u4f00"),
         TestRecord(1, 2, L"\u4e00\u4e00\u4e00\u4e00\u4e00"), 1, true},
        {"no text before a text", TestRecord(0, 9), TestRecord(1, 1, L"a"), -1, true},
    };
    for (const Case& each : cases) {
        // The count starts again for each case, so that calls made for an earlier one cannot pass
        // for a question asked by this one.
        calls = 0;
        RecordComparison result;
        ASSERT_OK(
            compareStoredRecords(keys, {.database = each.a.bytes}, {.database = each.b.bytes}, 0, nullptr, result));
        EXPECT_EQ(result.order, each.order) << each.what;
        // The number keys differ in every case, so two records are never equal in all keys, even
        // where their texts are the same.
        EXPECT_FALSE(result.allKeysEqual) << each.what;
        EXPECT_EQ(calls != 0, each.asked) << each.what;
        // With the records exchanged the order must turn round exactly. A shortcut that looked at
        // only one side's bytes would show here.
        ASSERT_OK(
            compareStoredRecords(keys, {.database = each.b.bytes}, {.database = each.a.bytes}, 0, nullptr, result));
        EXPECT_EQ(result.order, -each.order) << each.what << ", the other way round";
    }
}

// Records kept sorted as they arrive, by two texts in the locale's order and then a number: the order check of a
// record that arrives in order holds the keys of its texts for the next one, which must never take the keys of
// another record. Mostly in order, with runs of equal texts and records out of order, as a report's rows come. The
// second text lies on its characters' boundary and, as records pack their values, off it.
TEST(SavedRecords, RecordsKeptSortedByTextsAsTheyArriveFollowTheLocaleOrder)
{
    // The texts include pairs that differ only in case, in a hyphen or an apostrophe, or in a
    // ligature, where an order by character codes and the locale's order can part, and an empty
    // text as the shortest of all.
    const std::vector<std::wstring> texts = {L"",
                                             L"a",
                                             L"A",
                                             L"ab",
                                             L"co-op",
                                             L"coop",
                                             L"O'Brien",
                                             L"OBrien",
                                             L"Customer 0010",
                                             L"customer 0001",
                                             L"\u00E6",
                                             L"ae",
                                             L"Region 7"};
    for (const DWORD flags : {DWORD{0}, DWORD{NORM_IGNORECASE}})
        for (const SortDirection direction : {SortDirection::ascending, SortDirection::descending})
            for (const std::uint32_t noteOffset : {TestRecord::noteOffset, TestRecord::noteOffset + 1}) {
                // CompareStringW gives 1, 2 or 3 for less, equal and greater; subtracting
                // CSTR_EQUAL, which is 2, turns that into -1, 0 or 1. The lengths are passed, so
                // no terminator is needed.
                const auto locale = [flags](const std::wstring& a, const std::wstring& b) {
                    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                          static_cast<int>(b.size())) -
                           CSTR_EQUAL;
                };
                // The seed depends on the settings of the run, so a failure that prints it names
                // its run: ignoring case adds 2, and a note that starts at byte 49 adds 4.
                const std::uint32_t seed =
                    11 + static_cast<std::uint32_t>(direction) + 2 * flags + 4 * (noteOffset - TestRecord::noteOffset);
                std::mt19937 random(seed);
                SavedDataHost host;
                const auto saved = host.makeStore(true);
                SRSortKeyList keys;
                const StringComparison caseless{
                    [](const wchar_t* a, const wchar_t* b, const void*) { return compareStringsNoCase(a, b); }};
                // The comparison and the flags have to describe the same order, since the expected
                // order below is worked out from the flags alone.
                keys.setStrings(flags == 0 ? StringComparison{} : caseless, flags);
                SRSortKey byName = keyOnName();
                byName.direction = direction;
                keys.addUnique(byName);
                // Of another length than the name's: keys of the same rule and length count as one.
                keys.addUnique({.valueType = ValueType::string,
                                .length = TestRecord::nameBytes - 2,
                                .byteOffset = noteOffset,
                                .slotIndex = 2});
                keys.addUnique(keyOnKey());
                saved->setSortKeys(keys, true);

                struct Row
                {
                    // A row keeps the places of its texts in the list, not the texts themselves.
                    // The ordinal is what the stored record is recognised by when it is read back.
                    std::uint32_t ordinal;
                    std::size_t name;
                    std::size_t note;
                    std::int32_t key;
                };
                std::vector<Row> rows;
                std::size_t name = 0;
                std::size_t note = 0;
                for (std::uint32_t number = 0; number < 2300; ++number) {
                    // One draw in eight picks a name and two in eight pick a note; the other five
                    // leave both as they were. This gives the runs of equal texts, in which only
                    // the number, drawn from 0 to 2, can put a record out of order.
                    switch (random() % 8) {
                    case 0: name = random() % texts.size(); break;
                    case 1:
                    case 2: note = random() % texts.size(); break;
                    default: break;
                    }
                    rows.push_back({number, name, note, static_cast<std::int32_t>(random() % 3)});
                    TestRecord record(number, rows.back().key, texts[name]);
                    // No terminator is copied. The slot is zero in a new record and the longest
                    // text has 13 characters, 26 bytes, so zeros always follow the text.
                    std::memcpy(record.bytes.data() + noteOffset, texts[note].data(), texts[note].size() * 2);
                    // Bit 2 marks the note as present, and it is set for an empty note too. An
                    // empty name, in contrast, leaves its bit clear in the constructor.
                    record.bytes[0] |= std::byte{4};
                    ASSERT_OK(saved->addRecord({.database = record.bytes}, true)) << "seed " << seed;
                }
                ASSERT_OK(saved->finishRecords());

                // Each batch sorted on its own, ties in the order of arrival.
                const auto before = [&](const Row& a, const Row& b) {
                    // The direction turns round only the first key; the note and the number always
                    // ascend. If all three are equal neither row comes first, and the stable sort
                    // keeps them as they arrived.
                    const int byName = locale(texts[a.name], texts[b.name]);
                    if (byName != 0)
                        return direction == SortDirection::descending ? byName > 0 : byName < 0;
                    const int byNote = locale(texts[a.note], texts[b.note]);
                    return byNote != 0 ? byNote < 0 : a.key < b.key;
                };
                std::uint32_t first = 0;
                for (std::uint32_t batch = 0; batch < saved->getBatchCount(); ++batch) {
                    const std::uint32_t count = saved->getBatchRecordCount(batch);
                    // Batches take the records in the order of arrival, so the rows of one batch
                    // are a run of consecutive rows, which can be cut out before they are sorted.
                    std::vector<Row> expected(rows.begin() + first, rows.begin() + first + count);
                    std::ranges::stable_sort(expected, before);
                    for (std::uint32_t item = 0; item < count; ++item)
                        EXPECT_EQ(TestRecord::ordinalOf(readBack(*saved, first + item)), expected[item].ordinal)
                            << "seed " << seed << ", batch " << batch << ", item " << item;
                    first += count;
                }
                // The counts of the batches must add up to every row; otherwise the loop above
                // could have passed over records without a failure.
                EXPECT_EQ(first, rows.size());
            }
}

TEST(SavedRecords, SortingABatchRanksItsTextsInsteadOfComparingEveryPair)
{
    SavedDataHost host;
    const auto saved = host.makeStore(false, 1'000'000);
    const wchar_t* names[] = {L"delta", L"Alpha", L"charlie", L"ALPHA", L"Bravo", L"echo", L"bravo"};
    // The step of five through seven names mixes them: the records begin delta, echo, ALPHA,
    // Alpha, bravo, Bravo, charlie and then repeat. Every number key is 0, so only the name can
    // order them.
    for (std::uint32_t number = 0; number < 1000; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, 0, names[(number * 5) % 7]).bytes}, false));
    ASSERT_OK(saved->finishRecords());

    int calls = 0;
    SRSortKeyList keys;
    keys.setStrings({countingCaseless, &calls});
    keys.addUnique(keyOnName());
    std::vector<std::uint16_t> order;
    std::vector<std::uint8_t> marks;
    // The store itself was made unsorted. The call gives the order as item numbers of batch 0 and,
    // beside it, a mark for each place that ties with the one before.
    ASSERT_OK(saved->sortBatch(0, keys, order, marks));

    std::vector<std::uint16_t> expected(1000);
    for (std::uint16_t item = 0; item < 1000; ++item)
        expected[item] = item;
    // The stable sort gives the one order allowed: by name without case, and by item number within
    // equal names. It begins with item 2, ALPHA, and item 3, Alpha.
    std::ranges::stable_sort(expected, [&](std::uint16_t a, std::uint16_t b) {
        return _wcsicmp(names[(a * 5) % 7], names[(b * 5) % 7]) < 0;
    });
    const auto differs = std::ranges::mismatch(order, expected);
    EXPECT_EQ(differs.in1, order.end()) << (differs.in1 - order.begin()) << ": " << *differs.in1 << " for "
                                        << *differs.in2;
    // A sort that asked for each pair would need about 1,000 * 10 comparisons. Fewer than 200 are
    // possible only if the seven spellings are ranked once and the ranks are sorted.
    EXPECT_LT(calls, 200);
    // "Alpha" and "ALPHA" are one run under this order.
    EXPECT_EQ(marks[0] & 1, 0);
    EXPECT_NE(marks[0] & 2, 0);
}

TEST(SavedRecords, SpilledFieldsComeBackWhereTheirValuesLie)
{
    SavedDataHost host;
    // Two spilled fields belong to each record, and each addRecord below passes a value for both.
    host.layout.databaseSpilledFieldCount = 2;
    const auto saved = host.makeStore();
    std::vector<std::string> memos;
    for (std::uint32_t number = 0; number < 2100; ++number) {
        // Lengths run from 0 to 299, so record 0 has an empty memo, and record 852 has 852 - 600 =
        // 252 characters.
        memos.push_back(std::string(number % 300, static_cast<char>('A' + number % 26)));
        // Field 7 is passed before field 3, yet the read below finds 3 first: the values come back
        // in the order of their ids. Field 3 is called unchanged in every record but the first,
        // which has to supply a value to refer back to.
        const SpilledFieldValue values[] = {
            {.fieldId = 7, .bytes = std::as_bytes(std::span(memos.back()))},
            {.fieldId = 3, .bytes = {}, .unchanged = number != 0},
        };
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, number).bytes, .spilledFields = values}, false));
    }
    ASSERT_OK(saved->finishRecords());

    for (std::uint32_t number : {0u, 1u, 852u, 2099u}) {
        SRRecordTarget target;
        readBack(*saved, number, &target, {.spilledFields = true});
        ASSERT_EQ(target.spilledFields.size(), 2u);
        EXPECT_EQ(target.spilledFields[0].fieldId, 3);
        const SpilledValuePlace& memo = target.spilledFields[1];
        EXPECT_EQ(memo.fieldId, 7);
        ASSERT_EQ(memo.size, memos[number].size()) << number;
        std::string read(memo.size, '\0');
        // The read gives a place, not the bytes: the caller seeks to the position in the stream
        // named and reads the stated size itself.
        ASSERT_OK(memo.stream->seekTo(memo.position));
        ASSERT_OK(memo.stream->readExactly(read.data(), read.size()));
        EXPECT_EQ(read, memos[number]);
    }
}

TEST(SavedRecords, EightBitTextsOfOldSavedDataAreWidened)
{
    // Each byte becomes a character of two bytes, the terminator included, so five bytes grow to
    // ten in the same vector.
    std::vector<std::byte> text{std::byte{'M'}, std::byte{'e'}, std::byte{'m'}, std::byte{'o'}, std::byte{0}};
    ASSERT_OK(SRSavedRecords::widenSpilledText(text));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text.data())), L"Memo");
    EXPECT_EQ(text.size(), 10u);
    // A text of nothing but its terminator comes back as no bytes at all, not as a lone two-byte
    // terminator.
    std::vector<std::byte> onlyTerminator{std::byte{0}};
    ASSERT_OK(SRSavedRecords::widenSpilledText(onlyTerminator));
    EXPECT_TRUE(onlyTerminator.empty());
}

// The background writer on its own

struct FakeBatches : BatchWriterClient
{
    // Runs on the writer's thread. The wait for the test comes first, so that a held writer can
    // neither fail nor throw; the priority is looked at after both waits, to give the producer
    // time to raise it.
    Status writeBatch(BatchEntry entry) override
    {
        while (held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (slowly)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_ABOVE_NORMAL)
            sawRaisedPriority = true;
        if (entry.batch == failing)
            return Status::memoryFull;
        if (entry.batch == throwing)
            throw std::runtime_error("lost");
        return Status::ok;
    }
    Status finishWrittenBatch(BatchEntry entry) override
    {
        // This vector has no lock. The tests look at it only after a flush, when no batch is left
        // to be finished.
        finished.push_back(entry.batch);
        return Status::ok;
    }
    std::size_t getBatchBytes(BatchEntry) const override { return bytesEach; }

    std::size_t bytesEach = 1000;
    // The plain members are read by the writer's thread without a lock, so a test sets them before
    // it queues the first batch. The two that change or are written while the writer runs are
    // atomic.
    bool slowly = false;
    // Keeps the writer from taking a batch until the test lets go, so that a failure cannot reach a queue call
    // that the test expects to succeed.
    std::atomic<bool> held = false;
    std::atomic<bool> sawRaisedPriority = false;
    // No test queues a batch of this number, so by default nothing fails and nothing throws.
    std::uint16_t failing = 0xFFFF;
    std::uint16_t throwing = 0xFFFF;
    std::vector<std::uint16_t> finished;
};

TEST(BatchWriter, ThrottlesAboveThreeBatchesAndAMegabyteAndRaisesTheWriter)
{
    FakeBatches batches;
    // Thirty milliseconds a batch make the writer slower than the producer, so the queue can fill
    // up to the throttle.
    batches.slowly = true;
    batches.bytesEach = 600'000;
    SRBatchWriter writer(batches);
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 0}));
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 1}));
    // Two batches of 600,000 bytes already pass a megabyte, but there are fewer than three of
    // them, and both conditions are needed to throttle.
    EXPECT_FALSE(writer.isPriorityRaised());
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 2}));
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 3}));
    // The producer waited each time until fewer than three were queued.
    EXPECT_LT(writer.queuedCount(), SRBatchWriter::throttleBatchCount);
    ASSERT_OK(writer.flush());
    EXPECT_FALSE(writer.isRunning());
    EXPECT_TRUE(batches.sawRaisedPriority);
    // The numbers are sorted because only the set of finished batches is tested here; the order in
    // which they were finished is left open.
    std::ranges::sort(batches.finished);
    EXPECT_EQ(batches.finished, (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(BatchWriter, AProducerThatWaitsGoesOnAsSoonAsABatchIsWritten)
{
    FakeBatches batches;
    batches.bytesEach = 600'000;
    batches.held = true;
    // Steps without a time limit: only a batch written, or the writer's end, lets the producer go on.
    SRBatchWriter writer(batches, INFINITE);
    // The producer is about to block in queue, so another thread has to release the writer, and it
    // must exist before the first batch is queued. It waits for the raised priority, the sign that
    // the producer has met the throttle.
    std::thread letGo([&] {
        while (!writer.isPriorityRaised())
            SwitchToThread();
        batches.held = false;
    });
    // The writer holds one of them at most, so that three or more wait by the fourth.
    for (std::uint16_t batch = 0; batch < 4; ++batch)
        EXPECT_OK(writer.queue({RegionKind::databaseRecords, batch}));
    // The loop before this uses the EXPECT form on purpose: a fatal assertion would leave the test
    // with the thread not joined, and destroying such a std::thread ends the program.
    letGo.join();
    EXPECT_LT(writer.queuedCount(), SRBatchWriter::throttleBatchCount);
    ASSERT_OK(writer.flush());
    std::ranges::sort(batches.finished);
    EXPECT_EQ(batches.finished, (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(BatchWriter, SmallBatchesNeverMakeTheProducerWait)
{
    FakeBatches batches;
    SRBatchWriter writer(batches);
    // Twenty batches are far more than three, but at 1,000 bytes each they hold only 20,000 bytes,
    // so the second condition of the throttle is never met.
    for (std::uint16_t batch = 0; batch < 20; ++batch)
        ASSERT_OK(writer.queue({RegionKind::databaseRecords, batch}));
    EXPECT_FALSE(writer.isPriorityRaised());
    ASSERT_OK(writer.flush());
    EXPECT_EQ(batches.finished.size(), 20u);
    // A stopped writer starts again with the next batch.
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 20}));
    EXPECT_TRUE(writer.isRunning());
    ASSERT_OK(writer.flush());
}

TEST(BatchWriter, WakesTheWriterOnceEachTimeTheQueueStopsBeingEmpty)
{
    FakeBatches batches;
    // Held, the writer cannot finish the first batch, so it has no chance to empty the queue and
    // reset its event while the other four are added.
    batches.held = true;
    SRBatchWriter writer(batches);
    for (std::uint16_t batch = 0; batch < 5; ++batch)
        ASSERT_OK(writer.queue({RegionKind::databaseRecords, batch}));
    // The writer was woken by the first and has the rest to find while it is busy.
    EXPECT_EQ(writer.workSignalCount(), 1u);
    EXPECT_TRUE(writer.isWorkSignalled());
    batches.held = false;
    // Until the writer has found the queue empty and let its event go.
    while (writer.doneCount() < 5 || writer.isWorkSignalled())
        SwitchToThread();
    // Draining takes back the five written batches, so that the rest of the test starts with
    // nothing done and nothing signalled.
    ASSERT_OK(writer.drain());
    // A batch queued then must wake it again, and is written.
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 5}));
    // The wait above matters for this count. Had the event still been set when batch 5 came, no
    // second signal would have been needed and the count would have stayed at 1.
    EXPECT_EQ(writer.workSignalCount(), 2u);
    ASSERT_OK(writer.flush());
    std::ranges::sort(batches.finished);
    EXPECT_EQ(batches.finished, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(BatchWriter, WakesTheWriterOnlyWhereItSleeps)
{
    FakeBatches batches;
    batches.held = true;
    // A writer that sleeps until it is woken, so that it cannot be found awake by its own time-out.
    SRBatchWriter writer(batches, SRBatchWriter::producerWaitMilliseconds, INFINITE);
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 0}));
    // The writer has taken the first and is busy with it: the batches queued meanwhile wait for it unannounced.
    while (writer.queuedCount() != 0)
        SwitchToThread();
    // The count is taken only now because it depends on timing whether the writer already slept
    // when batch 0 came. From here on only the difference is tested.
    const std::size_t woken = writer.writerWakeCount();
    for (std::uint16_t batch = 1; batch < 5; ++batch)
        ASSERT_OK(writer.queue({RegionKind::databaseRecords, batch}));
    EXPECT_EQ(writer.writerWakeCount(), woken);
    // Releasing the writer lets it work through the batches left in the queue. It must find all
    // four by itself, for none of them was announced.
    batches.held = false;
    // With nothing left the writer goes to sleep, and the next batch wakes it.
    while (!writer.isWriterAsleep())
        SwitchToThread();
    ASSERT_OK(writer.drain());
    ASSERT_OK(writer.queue({RegionKind::databaseRecords, 5}));
    // The writer was seen asleep before batch 5 was queued, so exactly one wake-up has to follow.
    // With no time limit on its sleep it would otherwise never write the batch.
    EXPECT_EQ(writer.writerWakeCount(), woken + 1);
    ASSERT_OK(writer.flush());
    std::ranges::sort(batches.finished);
    EXPECT_EQ(batches.finished, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(BatchWriter, AFailedWriteReachesTheProducerAndIsNotFinished)
{
    FakeBatches batches;
    batches.failing = 2;
    // While the writer is held, the failure of batch 2 cannot reach the queue calls for batches 3
    // and 4, which are expected to succeed.
    batches.held = true;
    SRBatchWriter writer(batches);
    for (std::uint16_t batch = 0; batch < 5; ++batch)
        ASSERT_OK(writer.queue({RegionKind::formulaRecords, batch}));
    batches.held = false;
    // The failure happened on the writer's thread and is returned by the flush. The writer goes on
    // after it: batches 0, 1, 3 and 4 are written and finished, and only batch 2 is left out.
    EXPECT_EQ(writer.flush(), Status::memoryFull);
    EXPECT_THAT(batches.finished, ::testing::Not(::testing::Contains(2)));
    EXPECT_EQ(batches.finished.size(), 4u);
}

TEST(BatchWriter, AWriterThatDiedLeavesItsBatchesQueuedAndSaysSo)
{
    FakeBatches batches;
    batches.throwing = 0;
    batches.held = true;
    // Steps without a time limit: the writer's end itself must let the waiting producer go.
    SRBatchWriter writer(batches, INFINITE);
    for (std::uint16_t batch = 0; batch < 3; ++batch)
        ASSERT_OK(writer.queue({RegionKind::databaseRecords, batch}));
    batches.held = false;
    // The exception ends the thread on the first batch. The flush must notice this and return a
    // failure, where waiting for the queue to empty would never end.
    EXPECT_NE(writer.flush(), Status::ok);
    // Batch 0 had already been taken from the queue when the writer died; batches 1 and 2 are
    // still in it.
    EXPECT_EQ(writer.queuedCount(), 2u);
}

TEST(BatchWriter, NoHandOverIsLostWhereEitherSideDecidesToSleep)
{
    // Neither side ever wakes by its own time: a batch queued as the writer goes to sleep, a stop or a reset while it
    // sleeps or just after a batch came, and a producer that starts to wait as the batch it waits for is written, each
    // would hang here if its wake-up were lost.
    FakeBatches batches;
    batches.bytesEach = 600'000;
    SRBatchWriter writer(batches, INFINITE, INFINITE);
    // The batches that must be finished in the end. A batch dropped by clear takes a number too
    // but is not entered here, so the numbers rise with gaps.
    std::vector<std::uint16_t> kept;
    // Each round uses five numbers and two rounds in ten use one more, 5,200 in all, which fits
    // the 16 bits and stays clear of the number that stands for no failure.
    std::uint16_t next = 0;
    for (int round = 0; round < 1000; ++round) {
        // One batch at a time: the writer has just found the queue empty, or sleeps already.
        kept.push_back(next);
        ASSERT_OK(writer.queue({RegionKind::databaseRecords, next++}));
        while (writer.doneCount() == 0)
            SwitchToThread();
        // Draining brings the count of done batches back to 0, which the wait above relies on in
        // the next round.
        ASSERT_OK(writer.drain());
        // Four large ones: the producer waits for the writer from the third on.
        for (int batch = 0; batch < 4; ++batch) {
            kept.push_back(next);
            ASSERT_OK(writer.queue({RegionKind::databaseRecords, next++}));
        }
        // After the fourth large batch the producer has waited until fewer than three were in the
        // queue, just as in the tests of the throttle alone.
        EXPECT_LT(writer.queuedCount(), SRBatchWriter::throttleBatchCount);
        if (round % 10 == 0) {
            // The flush finishes the kept batches of this round first. Without it the clear below
            // would drop some of them, and they would be missing at the end.
            ASSERT_OK(writer.flush());
            // A reset just after a batch came: whatever became of it, it is dropped unfinished.
            ASSERT_OK(writer.queue({RegionKind::databaseRecords, next++}));
            writer.clear();
            EXPECT_FALSE(writer.isRunning());
        } else if (round % 10 == 5) {
            // The flush ends the running writer, so the batch queued next starts a new one, which
            // then goes to sleep with nothing to do.
            ASSERT_OK(writer.flush());
            kept.push_back(next);
            ASSERT_OK(writer.queue({RegionKind::databaseRecords, next++}));
            // The written batch is waited for and drained before the stop, so the stop meets a
            // writer with no work left and tests only its waking up.
            while (writer.doneCount() == 0)
                SwitchToThread();
            ASSERT_OK(writer.drain());
            while (!writer.isWriterAsleep())
                SwitchToThread();
            // A stop while the writer sleeps, then a new writer with the next batch.
            writer.stop();
            EXPECT_FALSE(writer.isRunning());
        }
    }
    ASSERT_OK(writer.flush());
    std::ranges::sort(batches.finished);
    // The kept numbers were entered in rising order, so they need no sorting. A batch lost,
    // finished twice or finished after a clear would all show here.
    EXPECT_EQ(batches.finished, kept);
}

// The saved form

std::vector<std::byte> saveRecords(SRSavedRecords& saved, RDFieldManager& fields)
{
    CSMemFile file;
    CSRecordStream stream(file, 0x0700, SavedFormat::current);
    // The records themselves go to the host's permanent streams; the stream given here receives
    // only the description that names them. The bytes returned are that description, and reading
    // them back needs the streams as well.
    EXPECT_OK(saved.writeRecords(stream, fields));
    // The stream buffers what it is given, so it is flushed before the file's length is taken
    // below.
    EXPECT_OK(stream.flushBuffer());
    // As the document does once the whole save has succeeded.
    EXPECT_OK(saved.adoptWrittenStreams());
    std::vector<std::byte> bytes(file.getLength());
    // Writing left the position at the end of the file, so the read must go back to the start
    // first.
    EXPECT_OK(file.seekTo(0));
    EXPECT_OK(file.readExactly(bytes.data(), bytes.size()));
    return bytes;
}

Status loadRecords(SRSavedRecords& saved, const std::vector<std::byte>& bytes, const RDFieldManager& fields)
{
    CSMemFile file;
    // Every failure is returned and not asserted, because the tests with damaged data pass in
    // bytes that are meant to fail. The description is loaded first, since it names the streams
    // that loadStreams then reads.
    RETURN_IF_ERROR(file.write(bytes.data(), bytes.size()));
    RETURN_IF_ERROR(file.seekTo(0));
    CSRecordStream stream(file, 0x0700, SavedFormat::current);
    RETURN_IF_ERROR(saved.load(stream, fields));
    return saved.loadStreams();
}

struct SavedDataRoundTrip : ::testing::Test
{
    void fill(SRSavedRecords& saved, std::uint32_t count)
    {
        for (std::uint32_t number = 0; number < count; ++number) {
            // The text is kept for every record, long value or not, so that texts[number] always
            // belongs to that record. A second call on the same fixture would break this, as its
            // texts would go behind the first ones.
            texts.push_back(longText(number));
            std::vector<SRLongValue> longValues;
            // The first long text belongs to record 1002. With batches of a thousand, batch 0
            // therefore has none.
            if (number >= 1000 && number % 3 == 0)
                longValues.push_back({TestRecord::noteOffset, bytesOf(texts.back())});
            ASSERT_OK(saved.addRecord(
                {.database = TestRecord(number, number * 2, L"n").bytes, .databaseLongValues = longValues}, false));
        }
        ASSERT_OK(saved.finishRecords());
    }

    TestReport report;
    SavedDataHost writing;
    std::vector<std::wstring> texts;
};

struct CountingSink : CSStatusSink
{
    void onProgress(std::uint32_t done, std::uint32_t total, std::uint32_t) override
    {
        ++reports;
        // The done count may reach the total but not pass it. The test that uses the sink then
        // asks only that some progress was reported.
        EXPECT_LE(done, total);
    }
    int reports = 0;
};

TEST_F(SavedDataRoundTrip, RecordsAndLongTextsReopenFromThePermanentStreamsAlone)
{
    // With this limit a batch takes a thousand records, so 2,000 records make exactly the two
    // batches whose descriptions are looked at below.
    const auto saved = writing.makeStore(false, 1'000'000);
    fill(*saved, 2000);
    CountingSink sink;
    saved->setStatusSink(&sink);
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
    EXPECT_GT(sink.reports, 0);

    // Only batch 1 spilled long texts; only its description says so.
    const auto& descriptions = saved->descriptions(DescriptionList::records);
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_FALSE(descriptions[0].hasLongValues);
    EXPECT_TRUE(descriptions[1].hasLongValues);

    SavedDataHost reading;
    // The whole map changes hosts while the spill files stay behind, so the second store can only
    // read what the save put into the permanent streams.
    reading.saved.streams.swap(writing.saved.streams);
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, bytes, report.fields()));
    ASSERT_EQ(loaded->getRecordCount(), 2000u);
    // Of these only 1998 has a long text: 999 lies below the limit, and 1000 and 1001 do not
    // divide by three. The key shows that each record is the right one, long text or not.
    for (std::uint32_t number : {0u, 999u, 1000u, 1001u, 1998u}) {
        SRRecordTarget target;
        EXPECT_EQ(TestRecord::keyOf(readBack(*loaded, number, &target, {.memoValues = true})),
                  static_cast<std::int32_t>(number * 2));
        EXPECT_EQ(target.longStrings.size(), number >= 1000 && number % 3 == 0 ? 1u : 0u) << number;
        if (!target.longStrings.empty())
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(target.longStrings[0].bytes.data())),
                      texts[number]);
    }
}

// Two million records fill 2,000 batches, whose descriptions alone outgrow the 64 KiB that the word-wide length of
// the records' description holds: they are saved and come back all the same.
TEST_F(SavedDataRoundTrip, TwoMillionRecordsSaveAndReopen)
{
    // The count makes 2,000 batches. Descriptions of 33 bytes each would already come to 66,000
    // bytes, more than the 65,536 that a 16-bit length can span.
    constexpr std::uint32_t count = 2'000'000;
    // A key, then the trailer with the record's ordinal.
    constexpr std::uint32_t size = 8;
    // The largest key is 1,999,999 * 7 + 3 = 13,999,996, well within a signed 32-bit number.
    const auto keyOf = [](std::uint32_t number) { return static_cast<std::int32_t>(number * 7 + 3); };
    SavedDataHost reading;
    for (SavedDataHost* host : {&writing, &reading}) {
        host->layout.databaseRecordSize = size;
        // The default fields lie at offsets 8 and 48, beyond the end of a record of eight bytes,
        // so they have to be removed from both hosts before a store is made.
        host->longStrings.clear();
        host->texts.clear();
    }
    const auto saved = writing.makeStore();
    std::array<std::byte, size> record{};
    for (std::uint32_t number = 0; number < count; ++number) {
        const std::int32_t key = keyOf(number);
        std::memcpy(record.data(), &key, sizeof key);
        std::memcpy(record.data() + sizeof key, &number, sizeof number);
        ASSERT_OK(saved->addRecord({.database = record}, false));
    }
    ASSERT_OK(saved->finishRecords());
    // A batch of a thousand such records has only 8,000 bytes, so the number of records and not
    // the byte limit ends each batch.
    ASSERT_EQ(saved->getBatchCount(), count / 1000);
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());

    reading.saved.streams.swap(writing.saved.streams);
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, bytes, report.fields()));
    ASSERT_EQ(loaded->getRecordCount(), count);
    // Records 999,999 and 1,000,000 lie on the two sides of a batch border in the middle; the
    // others are the two ends and a place inside a batch.
    for (const std::uint32_t number : {0u, 999'999u, 1'000'000u, 1'654'321u, count - 1}) {
        // The record is read by hand because readBack supplies a buffer of the usual 652 bytes and
        // keyOf looks for the key at offset 4, while here it lies at 0.
        std::array<std::byte, size> read{};
        SRRecordTarget target;
        target.database = read;
        ASSERT_OK(loaded->getRecord(number, {}, target));
        std::int32_t key = 0;
        std::memcpy(&key, read.data(), sizeof key);
        EXPECT_EQ(key, keyOf(number)) << number;
    }
}

TEST_F(SavedDataRoundTrip, MemoValuesReopenWithTheirRecords)
{
    writing.layout.databaseSpilledFieldCount = 1;
    const auto saved = writing.makeStore(false, 1'000'000);
    std::vector<std::string> memos;
    for (std::uint32_t number = 0; number < 2300; ++number) {
        memos.push_back(std::string(number % 700, static_cast<char>('a' + number % 26)));
        // The value only views the string at the end of memos. It is used up by the call below,
        // before a later push_back can move the strings.
        const SpilledFieldValue value{.fieldId = 4, .bytes = std::as_bytes(std::span(memos.back()))};
        ASSERT_OK(
            saved->addRecord({.database = TestRecord(number, number).bytes, .spilledFields = {&value, 1}}, false));
    }
    ASSERT_OK(saved->finishRecords());
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
    EXPECT_NE(saved->getKindLength(RegionKind::memoValues), 0u);
    // The 2,300 records make three batches, and the length of the kind must be the sum of theirs,
    // with nothing else counted in.
    EXPECT_EQ(saved->getKindLength(RegionKind::databaseRecords),
              saved->getBatchLength(RegionKind::databaseRecords, 0) +
                  saved->getBatchLength(RegionKind::databaseRecords, 1) +
                  saved->getBatchLength(RegionKind::databaseRecords, 2));

    SavedDataHost reading;
    reading.layout.databaseSpilledFieldCount = 1;
    reading.saved.streams.swap(writing.saved.streams);
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, bytes, report.fields()));
    for (std::uint32_t number : {0u, 853u, 854u, 1500u, 2299u}) {
        SRRecordTarget target;
        readBack(*loaded, number, &target, {.spilledFields = true});
        ASSERT_EQ(target.spilledFields.size(), 1u) << number;
        const SpilledValuePlace& memo = target.spilledFields[0];
        // Memo lengths are number % 700, so record 0 has none, record 853 has 153 characters and
        // record 2299 has 199.
        ASSERT_EQ(memo.size, memos[number].size()) << number;
        std::string read(memo.size, '\0');
        ASSERT_OK(memo.stream->seekTo(memo.position));
        ASSERT_OK(memo.stream->readExactly(read.data(), read.size()));
        EXPECT_EQ(read, memos[number]) << number;
    }
}

TEST_F(SavedDataRoundTrip, ACopySavedElsewhereLeavesTheStoreAsItWas)
{
    const auto saved = writing.makeStore(false, 1'000'000);
    fill(*saved, 1800);
    saveRecords(*saved, report.fields());
    // This is a copy of the reference and the next line copies the list, so the comparisons after
    // the second save are with the old values and not with the store's current ones.
    const SRStreamRef before = saved->streamRef(PermanentStream::records);
    const auto descriptions = saved->descriptions(DescriptionList::records);

    // Both flags are cleared: the save goes into another storage, and the document does not go on
    // with the file written. The store must then keep reading from its first streams.
    writing.saved.ownStorage = false;
    writing.saved.continues = false;
    const std::vector<std::byte> copy = saveRecords(*saved, report.fields());
    EXPECT_EQ(saved->streamRef(PermanentStream::records), before);
    ASSERT_EQ(saved->descriptions(DescriptionList::records).size(), descriptions.size());
    for (std::size_t batch = 0; batch < descriptions.size(); ++batch)
        EXPECT_EQ(saved->descriptions(DescriptionList::records)[batch].source.position,
                  descriptions[batch].source.position);

    // The copy reads on its own, from the streams that it names.
    SavedDataHost reading;
    reading.saved.streams.swap(writing.saved.streams);
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, copy, report.fields()));
    // The copy's description names a stream of its own. Had it named the first one, the copy could
    // not be opened without the file it was made from.
    EXPECT_NE(loaded->streamRef(PermanentStream::records).id, before.id);
    EXPECT_EQ(TestRecord::keyOf(readBack(*loaded, 1700)), 3400);
}

TEST_F(SavedDataRoundTrip, RecordsBroughtInBeforeTheirStreamsGoStayReadable)
{
    const auto saved = writing.makeStore(false, 1'000'000);
    fill(*saved, 2100);
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());

    SavedDataHost reading;
    reading.saved.streams.swap(writing.saved.streams);
    // In a file just opened nothing uses the streams yet. The count left by the store that wrote
    // them would keep them alive when the loaded store lets go.
    for (auto& [id, entry] : reading.saved.streams)
        entry.uses = 0;
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, bytes, report.fields()));
    // The store has to bring its records into its own spill files before the streams are released,
    // since they are erased from the map here. The reads below can then be answered only from
    // those files.
    ASSERT_OK(loaded->releaseStreams(true));
    EXPECT_TRUE(reading.saved.streams.empty());
    EXPECT_FALSE(loaded->streamRef(PermanentStream::records).exists());
    // Record 1002 has a long text, so the texts must have been brought in as well. Record 2099 has
    // none, because 2099 % 3 is 2.
    for (std::uint32_t number : {0u, 1002u, 2099u}) {
        SRRecordTarget target;
        EXPECT_EQ(TestRecord::keyOf(readBack(*loaded, number, &target, {.memoValues = true})),
                  static_cast<std::int32_t>(number * 2));
        EXPECT_EQ(target.longStrings.size(), number % 3 == 0 && number >= 1000 ? 1u : 0u);
    }
}

TEST_F(SavedDataRoundTrip, AStoreThatGoesOnWithACopyReadsFromItAndAClosingDocumentKeepsTheStreams)
{
    const auto saved = writing.makeStore(false, 1'000'000);
    fill(*saved, 1600);
    saveRecords(*saved, report.fields());
    const SRStreamRef first = saved->streamRef(PermanentStream::records);

    // Saved as another file that the document goes on with: the bytes are copied and the store takes the copy.
    writing.saved.ownStorage = false;
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
    const SRStreamRef copy = saved->streamRef(PermanentStream::records);
    EXPECT_NE(copy.id, first.id);
    // Equal lengths go with copying the stream's bytes as they are, without packing the records
    // again.
    EXPECT_EQ(copy.length, first.length);
    EXPECT_EQ(TestRecord::keyOf(readBack(*saved, 1500)), 3000);

    SavedDataHost reading;
    reading.saved.streams.swap(writing.saved.streams);
    for (auto& [id, entry] : reading.saved.streams)
        entry.uses = 0;
    // With keep set the host says that released streams stay. The release below must then leave
    // both the stream and the store's reference to it in place, and need not bring the records in.
    reading.saved.keep = true;
    const auto loaded = SRSavedRecords::createEmpty(reading);
    ASSERT_OK(loadRecords(*loaded, bytes, report.fields()));
    EXPECT_EQ(TestRecord::keyOf(readBack(*loaded, 1500)), 3000);
    ASSERT_OK(loaded->releaseStreams(false));
    EXPECT_TRUE(reading.saved.streams.contains(copy.id));
    EXPECT_EQ(loaded->streamRef(PermanentStream::records).id, copy.id);
}

TEST_F(SavedDataRoundTrip, SavingAgainIntoTheSameStorageWritesNothing)
{
    const auto saved = writing.makeStore();
    fill(*saved, 1200);
    saveRecords(*saved, report.fields());
    const auto ref = saved->streamRef(PermanentStream::records);
    // The length is kept beside the reference: a save that wrote the same batches again behind the
    // old ones would show in the length even if the reference stayed the same.
    const std::uint32_t length = writing.saved.streams.at(ref.id).file->getLength();
    saveRecords(*saved, report.fields());
    EXPECT_EQ(saved->streamRef(PermanentStream::records), ref);
    EXPECT_EQ(writing.saved.streams.at(ref.id).file->getLength(), length);
}

TEST_F(SavedDataRoundTrip, DamagedSavedDataGivesAStatusAndNoRecords)
{
    const GuardPages guard;
    const auto saved = writing.makeStore();
    fill(*saved, 1500);
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
    const std::uint32_t records = saved->streamRef(PermanentStream::records).id;

    // Builds a fresh host with copies of all streams, applies the damage to the records' stream
    // alone and reads the result. The original streams stay whole, so each kind of damage starts
    // from good data.
    const auto reopen = [&](auto damage) {
        SavedDataHost reading;
        for (const auto& [id, entry] : writing.saved.streams) {
            auto& copy = reading.saved.streams[id];
            copy.name = entry.name;
            copy.uses = 0;
            std::vector<std::byte> content(entry.file->getLength());
            EXPECT_OK(entry.file->seekTo(0));
            EXPECT_OK(entry.file->readExactly(content.data(), content.size()));
            if (id == records)
                damage(content);
            // The content is written at whatever length the damage left it, so a stream cut in
            // half is really shorter and not filled up with zeros.
            EXPECT_OK(copy.file->write(content.data(), content.size()));
        }
        const auto loaded = SRSavedRecords::createEmpty(reading);
        // An error left from an earlier run would otherwise be taken for the one that this damage
        // caused when the test asks for it afterwards.
        clearCurrentError();
        Status status = loadRecords(*loaded, bytes, report.fields());
        std::vector<std::byte> database(TestRecord::size);
        // Damage may show only when a batch is expanded, so reading goes on over the whole store
        // in steps of 100, which reach every batch, and ends at the first failure.
        for (std::uint32_t number = 0; succeeded(status) && number < loaded->getRecordCount(); number += 100) {
            SRRecordTarget target;
            target.database = database;
            status = loaded->getRecord(number, {}, target);
        }
        return status;
    };

    // The undamaged copy must load and read without a failure. This shows that the refusals below
    // come from the damage and not from the copying.
    EXPECT_OK(reopen([](std::vector<std::byte>&) {}));
    const std::pair<const char*, void (*)(std::vector<std::byte>&)> damages[] = {
        {"cut in half", [](std::vector<std::byte>& content) { content.resize(content.size() / 2); }},
        {"bytes changed",
         [](std::vector<std::byte>& content) {
             // The first 40 bytes stay as they are and then one byte in 97 is changed, so the
             // damage is spread over the whole stream.
             for (std::size_t at = 40; at < content.size(); at += 97)
                 content[at] ^= std::byte{0x5A};
         }},
        {"zeroed", [](std::vector<std::byte>& content) { std::ranges::fill(content, std::byte{0}); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        EXPECT_NE(reopen(damage), Status::ok);
        // The user is told that the file is damaged, not that memory ran out.
        const CSErrorRef error = getCurrentError();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->hasCode(StreamError::invalidData) || error->hasCode(BufferError::damagedBlock));
        // Lengths taken from damaged bytes can be huge. The refusal must come from checking them
        // and not from an allocation that failed.
        EXPECT_FALSE(error->hasCode(Status::memoryFull));
    }
}

TEST_F(SavedDataRoundTrip, NoChangedByteOfSavedDataCrashesTheReader)
{
    const auto saved = writing.makeStore(false, 1'000'000);
    fill(*saved, 1300);
    const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
    const GuardPages guard;
    // The fixed seed makes every run change the same bytes, so a failure can be repeated.
    std::mt19937 random(5);
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        // Even rounds change the description, odd ones a permanent stream.
        std::vector<std::byte> garbled = bytes;
        // The value drawn lies between 1 and 255 and never is 0, so the exclusive or always
        // changes the byte.
        if (round % 2 == 0)
            garbled[random() % garbled.size()] ^= static_cast<std::byte>(1 + random() % 255);
        SavedDataHost reading;
        for (const auto& [id, entry] : writing.saved.streams) {
            auto& copy = reading.saved.streams[id];
            copy.name = entry.name;
            std::vector<std::byte> content(entry.file->getLength());
            ASSERT_OK(entry.file->seekTo(0));
            ASSERT_OK(entry.file->readExactly(content.data(), content.size()));
            // In an odd round each stream that is not empty gets one changed byte. The test for
            // emptiness comes first, since a remainder by a size of zero is undefined.
            if (round % 2 == 1 && !content.empty())
                content[random() % content.size()] ^= static_cast<std::byte>(1 + random() % 255);
            ASSERT_OK(copy.file->write(content.data(), content.size()));
        }
        const auto loaded = SRSavedRecords::createEmpty(reading);
        Status status = loadRecords(*loaded, garbled, report.fields());
        // The record size may itself come from a changed byte, so the buffer takes its size from
        // the loaded store. At least one byte is kept, so that the buffer is never empty.
        std::vector<std::byte> database(std::max<std::uint32_t>(loaded->databaseRecordSize(), 1));
        for (std::uint32_t number = 0; succeeded(status) && number < loaded->getRecordCount(); number += 97) {
            SRRecordTarget target;
            target.database = database;
            status = loaded->getRecord(number, {.memoValues = true}, target);
        }
        refused += failed(status) ? 1 : 0;
    }
    // Many changes are caught; the rest change a value that nothing checks, such as a key.
    EXPECT_GT(refused, 100);
}

TEST(SavedRecords, RecordSizesPastSixteenBitsWidenTheDescription)
{
    TestReport report;
    // The number 65,535 is the largest that 16 bits hold and keeps version 0x0701; one more needs
    // 32 bits, and the record is then written as 0x0702.
    for (const auto [size, version] : {std::pair{65'535u, 0x0701}, std::pair{65'536u, 0x0702}}) {
        SavedDataHost host;
        host.layout.databaseRecordSize = size;
        host.layout.formulaRecordSize = 10;
        // No records are added: the description of an empty store already holds the record size,
        // which is all that this test reads.
        const auto saved = SRSavedRecords::createForLayout(host.layout, host);
        ASSERT_TRUE(saved);
        const std::vector<std::byte> bytes = saveRecords(*saved, report.fields());
        CSMemFile file;
        ASSERT_OK(file.write(bytes.data(), bytes.size()));
        ASSERT_OK(file.seekTo(0));
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(stream.openRecord(45, 0x0702, 101));
        EXPECT_EQ(stream.currentRecord().version, version);
        std::uint32_t stored = 0;
        // The size comes first in the record, and the version decides its width. Reading four
        // bytes from the narrow form would take in the field that follows.
        if (version == 0x0702) {
            ASSERT_OK(stream.readLong(stored));
        } else {
            std::uint16_t narrow = 0;
            ASSERT_OK(stream.readWord(narrow));
            stored = narrow;
        }
        EXPECT_EQ(stored, size);
    }
}

// The two older forms of a permanent stream, their bytes made and read here by hand. A stream of its own is one zlib
// stream under no key, written here in stored blocks: the header 78 01, then blocks of at most 65,535 bytes (a byte 0,
// or 1 for the last, the u16 length and its complement, little-endian, then the bytes), then the Adler-32 of all the
// bytes, big-endian. A part is one zlib stream enciphered in cipher feedback of whole blocks under the installation's
// key and the block lists' vector.
struct OlderStreams
{
    static std::vector<std::byte> ownStream(std::span<const std::byte> bytes)
    {
        std::vector<std::byte> out{std::byte{0x78}, std::byte{0x01}};
        constexpr std::size_t mostStored = 0xFFFF;
        std::size_t start = 0;
        // The loop runs at least once, so that empty input still gives one last block, 01 00 00 FF
        // FF. Input of 100,000 bytes gives a block of 65,535 and a last one of 34,465.
        do {
            const std::size_t length = std::min(mostStored, bytes.size() - start);
            const bool last = start + length == bytes.size();
            std::byte head[5];
            head[0] = std::byte{last ? std::uint8_t{1} : std::uint8_t{0}};
            littleEndian::put16(head + 1, static_cast<std::uint16_t>(length));
            // The complement lets a reader check the length: 5 is written as 05 00 and followed by
            // FA FF.
            littleEndian::put16(head + 3, static_cast<std::uint16_t>(~length));
            out.insert(out.end(), std::begin(head), std::end(head));
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
            start += length;
        } while (start < bytes.size());
        // Adler-32 keeps two sums: a starts at 1 and adds each byte, b adds each new value of a,
        // both modulo 65,521. The single byte 0x61 gives 98 for both, and the four bytes are 00 62
        // 00 62.
        std::uint32_t a = 1;
        std::uint32_t b = 0;
        for (const std::byte each : bytes) {
            a = (a + std::to_integer<std::uint32_t>(each)) % 65521;
            b = (b + a) % 65521;
        }
        for (const std::uint32_t shift : {24u, 16u, 8u, 0u})
            out.push_back(static_cast<std::byte>((b << 16 | a) >> shift));
        return out;
    }

    static void writeOwnStream(std::span<const std::byte> bytes, CSFileBase& stream)
    {
        const std::vector<std::byte> packed = ownStream(bytes);
        EXPECT_OK(stream.write(packed.data(), packed.size()));
    }

    /// The bytes that a part holds; empty when it does not decipher and expand.
    static std::vector<std::byte> openPart(std::span<const std::byte> part)
    {
        std::vector<std::uint8_t> plain(part.size());
        // The vector stands in for the cipher block before the first one. Each later round puts
        // the cipher bytes just read in its place.
        std::array<std::uint8_t, 16> feedback = blockListIV();
        CSAesCipher cipher(installationStreamKey());
        for (std::size_t start = 0; start < part.size(); start += feedback.size()) {
            std::array<std::uint8_t, 16> keystream = feedback;
            // Cipher feedback encrypts the block before in both directions, so deciphering calls
            // encryptBlocks as well. The plain bytes are the cipher bytes combined with this key
            // stream by exclusive or.
            EXPECT_OK(cipher.encryptBlocks(keystream));
            // The last block may be short: a part of 20 bytes is read as 16 and 4, and only the
            // first four bytes of the second key stream are used.
            const std::size_t length = std::min(feedback.size(), part.size() - start);
            for (std::size_t i = 0; i < length; ++i) {
                feedback[i] = std::to_integer<std::uint8_t>(part[start + i]);
                plain[start + i] = static_cast<std::uint8_t>(feedback[i] ^ keystream[i]);
            }
        }
        return inflated(plain);
    }

    static std::vector<std::byte> inflated(std::span<const std::uint8_t> packed)
    {
        z_stream zlib{};
        if (inflateInit(&zlib) != Z_OK)
            return {};
        std::vector<std::byte> out;
        std::array<std::byte, 4096> window;
        // The zlib field is not const in its default declaration, though inflate only reads its
        // input.
        zlib.next_in = const_cast<Bytef*>(packed.data());
        zlib.avail_in = static_cast<uInt>(packed.size());
        int result = Z_OK;
        // The loop ends at the stream's end or at any error. Input cut short gives Z_BUF_ERROR
        // once nothing more can be read or written, so it cannot loop for ever.
        while (result == Z_OK) {
            zlib.next_out = reinterpret_cast<Bytef*>(window.data());
            zlib.avail_out = static_cast<uInt>(window.size());
            result = inflate(&zlib, Z_NO_FLUSH);
            // zlib counts down the room left in the window, so only the part before that room was
            // written in this step and is taken over.
            out.insert(out.end(), window.begin(), window.end() - zlib.avail_out);
        }
        inflateEnd(&zlib);
        // Bytes count only if the stream came to its proper end, checksum included, and used up
        // all its input. Anything left behind it makes the result empty, like a stream that does
        // not expand.
        return result == Z_STREAM_END && zlib.avail_in == 0 ? out : std::vector<std::byte>{};
    }

    /// The bytes of a stream's range.
    static std::vector<std::byte> range(CSFileBase& stream, std::uint32_t offset, std::uint32_t length)
    {
        std::vector<std::byte> bytes(length);
        EXPECT_OK(stream.seekTo(offset));
        EXPECT_OK(stream.readExactly(bytes.data(), bytes.size()));
        return bytes;
    }
};

TEST(SavedRecords, TheOldestFilesAreReadFromTheirArchiveAndAStreamOfItsOwn)
{
    // Saved data as the oldest files hold it: block images compressed whole into one stream.
    SavedDataHost writing;
    const auto old = writing.makeStore(false, 1'000'000);
    for (std::uint32_t number = 0; number < 1500; ++number)
        ASSERT_OK(old->addRecord({.database = TestRecord(number, 5 * number).bytes}, false));
    ASSERT_OK(old->finishRecords());

    SavedDataHost reading;
    constexpr std::uint32_t streamId = 7;
    CSFileBase* stream = reading.saved.openStream(streamId, L"SavedRecordsStream", StreamAccess::create);
    CSBlockBuffer* files[] = {old->savedRecordsFile()};
    CSMemFile part;
    std::uint32_t compressed = 0;
    // The store's blocks are first compressed into one enciphered part. That part is then opened
    // and its plain images are packed again as a stream of its own, so both forms hold the same
    // images.
    ASSERT_OK(CSSegmentedFile().compressBlockList(files, ImageForm::full, part, compressed));
    const std::vector<std::byte> images = OlderStreams::openPart(part.bytes());
    // openPart gives nothing when the part does not decipher and expand; going on would write an
    // empty stream and fail much later, far from the cause.
    ASSERT_FALSE(images.empty());
    OlderStreams::writeOwnStream(images, *stream);
    reading.saved.streams.at(streamId).uses = 0; // as in a file just opened

    CSMemFile file;
    {
        CSArchive archive(file, ArchiveMode::store);
        // The reader takes these values by position and width, which is why each has its type
        // spelled out. The first is the marker that data follow, and the third the layout version;
        // the record size, the count of 1,500 and the stream's id stand further on.
        ASSERT_OK(archive.write(std::int16_t{0}, std::int16_t{1}, std::uint16_t{0x0500},
                                std::uint16_t{TestRecord::size}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0},
                                std::uint32_t{1500}, std::int16_t{1}, std::int16_t{0}, std::int16_t{0}, std::int16_t{1},
                                std::int16_t{1}, std::int16_t{0}, std::uint16_t{0}, streamId, 0u, 0u, 0u, 0u,
                                std::int16_t{0}));
        ASSERT_OK(archive.close());
    }
    // The position is at the end after storing, so it goes back to the start before the same file
    // is read as an archive.
    ASSERT_OK(file.seekTo(0));
    std::shared_ptr<SRSavedRecords> loaded;
    {
        CSArchive archive(file, ArchiveMode::load);
        ASSERT_OK(SRSavedRecords::loadFromArchive(archive, loaded, reading));
    }
    ASSERT_TRUE(loaded);
    ASSERT_OK(loaded->loadStreams());
    EXPECT_EQ(loaded->getRecordCount(), 1500u);
    for (std::uint32_t number : {0u, 999u, 1000u, 1499u})
        EXPECT_EQ(TestRecord::keyOf(readBack(*loaded, number)), static_cast<std::int32_t>(5 * number));
    // The stream of its own has gone to the spill file, and from the storage.
    EXPECT_FALSE(reading.saved.streams.contains(streamId));

    // Saved again, the old records take the batch layout, and reopen from it.
    TestReport report;
    CSMemFile saved;
    {
        CSRecordStream stream(saved, 0x0700, SavedFormat::current);
        ASSERT_OK(loaded->writeRecords(stream, report.fields()));
        ASSERT_OK(stream.flushBuffer());
    }
    ASSERT_OK(loaded->adoptWrittenStreams());
    EXPECT_EQ(loaded->savedFormat(), SavedFormat::current);
    // The 1,500 records take two batches, 1,000 and 500, each with a description, where the old
    // form had one stream for them all.
    EXPECT_EQ(loaded->descriptions(DescriptionList::records).size(), 2u);
    SavedDataHost again;
    again.saved.streams.swap(reading.saved.streams);
    const auto converted = SRSavedRecords::createEmpty(again);
    ASSERT_OK(saved.seekTo(0));
    {
        CSRecordStream stream(saved, 0x0700, SavedFormat::current);
        ASSERT_OK(converted->load(stream, report.fields()));
    }
    ASSERT_OK(converted->loadStreams());
    EXPECT_EQ(TestRecord::keyOf(readBack(*converted, 1234)), 5 * 1234);

    // Another layout version is refused; an absent marker loads nothing.
    for (const auto [marker, layout, expected] : {std::tuple{std::int16_t{0}, std::uint16_t{0x0400}, false},
                                                  std::tuple{std::int16_t{1}, std::uint16_t{0}, true}}) {
        // Only the first three values are written. The marker or the version must settle the
        // matter before anything else is read, for nothing follows them.
        CSMemFile other;
        {
            CSArchive archive(other, ArchiveMode::store);
            ASSERT_OK(archive.write(marker, std::int16_t{1}, layout));
            ASSERT_OK(archive.close());
        }
        ASSERT_OK(other.seekTo(0));
        std::shared_ptr<SRSavedRecords> none;
        CSArchive archive(other, ArchiveMode::load);
        // The two cases differ in their status but not in the store: a refused version fails, an
        // absent marker succeeds, and neither leaves a store behind.
        EXPECT_EQ(succeeded(SRSavedRecords::loadFromArchive(archive, none, reading)), expected);
        EXPECT_FALSE(none);
    }
}

TEST(SavedRecords, SavedDataOfTheOneCompressedPartLayoutIsRead)
{
    // Without memo values here: those of the layout of parts have a test of their own below.
    for (const std::uint32_t memoStreamId : {0u}) {
        SavedDataHost writing;
        const auto old = writing.makeStore(false, 1'000'000);
        for (std::uint32_t number = 0; number < 1500; ++number)
            ASSERT_OK(old->addRecord({.database = TestRecord(number, number + 9).bytes}, false));
        ASSERT_OK(old->finishRecords());

        // The part lies behind another store's bytes in the same stream.
        SavedDataHost reading;
        constexpr std::uint32_t streamId = 3;
        constexpr std::uint32_t offset = 13;
        CSFileBase* stream = reading.saved.openStream(streamId, L"SavedRecordsStream", StreamAccess::create);
        // Thirteen zero bytes go first, so the part starts at offset 13. A reader that took the
        // stream from its beginning would meet bytes that are not part of it.
        ASSERT_OK(stream->write(std::vector<std::byte>(offset).data(), offset));
        CSBlockBuffer* files[] = {old->savedRecordsFile()};
        std::uint32_t length = 0;
        ASSERT_OK(CSSegmentedFile().compressBlockList(files, ImageForm::full, *stream, length));
        // Opening the stream for writing counted one use; a file just opened has none, so the
        // count is set back.
        reading.saved.streams.at(streamId).uses = 0;
        if (memoStreamId != 0) {
            ASSERT_NE(reading.saved.openStream(memoStreamId, L"MemoValuesStream", StreamAccess::create), nullptr);
            reading.saved.streams.at(memoStreamId).uses = 0;
        }

        constexpr std::uint16_t partFormat = 0x0701;
        CSMemFile file;
        {
            CSRecordStream records(file, 0x0700, partFormat);
            ASSERT_OK(
                records.writeRecord({.tag = 44, .version = 0x0701, .width = LengthWidth::byte}, std::uint16_t{0}));
            ASSERT_OK(records.beginRecord(45, 0x0701, LengthWidth::word));
            // With memo values the records have a memo field.
            ASSERT_OK(records.write(std::uint16_t{TestRecord::size},
                                    static_cast<std::uint16_t>(memoStreamId != 0 ? 1 : 0), std::uint16_t{0},
                                    std::uint32_t{1500}, std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{1},
                                    std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{0}));
            // Each id is followed by a 16-bit version of its stream's form. An id of 0 says that
            // there is no such stream.
            ASSERT_OK(records.write(streamId, std::uint16_t{0x0700}, memoStreamId, std::uint16_t{0x0700}, 0u,
                                    std::uint16_t{0}, 0u, std::uint16_t{0}, std::uint16_t{0}));
            // Places follow as pairs of offset and length. The records' pair comes first, 13 and
            // the length just written, and the pairs of the streams that do not exist are zero.
            ASSERT_OK(records.write(offset, length, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u));
            // A layout of parts has no batch descriptions: what follows the memo totals are the spill streams.
            ASSERT_OK(records.write(0u, std::uint16_t{0}, 0u, 0u, 0u, std::uint16_t{0}, 0u, 0u));
            ASSERT_OK(records.endRecord());
            ASSERT_OK(records.writeRecord({.tag = 46, .version = 0x0701, .width = LengthWidth::none}));
            ASSERT_OK(records.flushBuffer());
        }
        ASSERT_OK(file.seekTo(0));
        TestReport report;
        const auto loaded = SRSavedRecords::createEmpty(reading);
        {
            CSRecordStream records(file, 0x0700, partFormat);
            ASSERT_OK(loaded->load(records, report.fields()));
        }
        EXPECT_EQ(loaded->savedFormat(), partFormat);

        // Saved into a file of this system before anything read them, the parts go as they are, memo values and all,
        // and read back as they did.
        const std::vector<std::byte> copied = saveRecords(*loaded, report.fields());
        for (const PermanentStream which : {PermanentStream::records, PermanentStream::memoValues}) {
            const SRStreamRef& from = loaded->streamRef(which);
            if (!from.exists())
                continue;
            EXPECT_NE(from.id, which == PermanentStream::records ? streamId : memoStreamId);
            EXPECT_EQ(from.version, 0x0700);
            // The copy has to end where its part ends. Bytes of the other store behind or after it
            // would make the file longer than the offset and the length together.
            EXPECT_EQ(reading.saved.streams.at(from.id).file->getLength(), from.offset + from.length);
        }
        SavedDataHost again;
        again.saved.streams.swap(reading.saved.streams);
        const auto reopened = SRSavedRecords::createEmpty(again);
        {
            CSMemFile copy;
            ASSERT_OK(copy.write(copied.data(), copied.size()));
            ASSERT_OK(copy.seekTo(0));
            CSRecordStream records(copy, 0x0700, SavedFormat::current);
            ASSERT_OK(reopened->load(records, report.fields()));
        }
        EXPECT_EQ(loaded->savedFormat(), partFormat) << "the store keeps the layout of what it copied";
        // The description says the current layout when it is opened, but the stream's version
        // still says that it holds a part, and the store has to act on that.
        EXPECT_EQ(reopened->savedFormat(), SavedFormat::lastPartLayout)
            << "the reader tells the parts by their streams";
        ASSERT_OK(reopened->loadStreams());
        for (std::uint32_t number : {0u, 1000u, 1499u})
            EXPECT_EQ(TestRecord::keyOf(readBack(*reopened, number)), static_cast<std::int32_t>(number + 9));
    }
}

// Saved data of the older layouts with memo values, its bytes written out here: the pages of block images that a part
// or a stream of its own expands to (each image a u16 kind, u32 count, u32 item size, u32 capacity, u32 index count,
// a u16 slot for each item and the items), and the memo values as one run of u32 counts and their bytes, which every
// entry counts from.
struct OnePartMemos
{
    static constexpr std::uint32_t count = 1500;
    static constexpr std::uint32_t recordsPerImage = 1000;
    // 853 entries of 12 bytes fill a page of 10,240 bytes.
    static constexpr std::uint32_t entriesPerImage = 853;
    static constexpr std::uint16_t memoFieldId = 4;

    // The text can be worked out again from the number alone, so none has to be stored: record 853
    // has 153 times the letter 'v'. Records 0, 700 and 1400 have an empty one.
    static std::string memo(std::uint32_t number) { return std::string(number % 700, char('a' + number % 26)); }
    static std::int32_t key(std::uint32_t number) { return static_cast<std::int32_t>(3 * number + 1); }

    static void image(std::vector<std::byte>& out, RegionKind kind, std::uint32_t capacity,
                      const std::vector<std::vector<std::byte>>& items)
    {
        // The size is taken from the first item, so the list must not be empty and all its items
        // must have the same length.
        const std::uint32_t itemSize = static_cast<std::uint32_t>(items.front().size());
        // Eighteen bytes are one 16-bit number and four of 32 bits, written one after another
        // without padding, which is why a structure is not copied here.
        std::byte header[18];
        littleEndian::put16(header, static_cast<std::uint16_t>(kind));
        littleEndian::put32(header + 2, static_cast<std::uint32_t>(items.size()));
        littleEndian::put32(header + 6, itemSize);
        littleEndian::put32(header + 10, capacity);
        littleEndian::put32(header + 14, 0);
        out.insert(out.end(), std::begin(header), std::end(header));
        // The slots, two bytes an item, are left zero by the resize. An image of 1,000 records has
        // 18 + 2,000 + 652,000 = 654,018 bytes.
        out.resize(out.size() + 2 * items.size());
        for (const auto& item : items)
            out.insert(out.end(), item.begin(), item.end());
    }

    /// The records' pages, then the pages of their memo entries.
    static std::vector<std::byte> records()
    {
        std::vector<std::byte> out;
        std::vector<std::vector<std::byte>> items;
        for (std::uint32_t number = 0; number < count; ++number) {
            items.push_back(TestRecord(number, key(number)).bytes);
            // The second condition writes out the last items, which do not fill a page: the images
            // hold 1,000 and 500 records.
            if (items.size() == recordsPerImage || number + 1 == count) {
                image(out, RegionKind::databaseRecords, recordsPerImage, items);
                items.clear();
            }
        }
        std::uint32_t offset = 0;
        for (std::uint32_t number = 0; number < count; ++number) {
            // An entry is the field id in two bytes, two bytes left zero, then the offset and the
            // size in four bytes each.
            std::vector<std::byte> entry(12);
            littleEndian::put16(entry.data(), memoFieldId);
            littleEndian::put32(entry.data() + 4, offset);
            littleEndian::put32(entry.data() + 8, static_cast<std::uint32_t>(memo(number).size()));
            // The offset points to the value's count, not to its first byte, and the next one lies
            // 4 bytes and the value's size further on. Record 0 is empty, so record 1 starts at 4
            // and, with one character, record 2 at 9.
            offset += 4 + static_cast<std::uint32_t>(memo(number).size());
            items.push_back(std::move(entry));
            if (items.size() == entriesPerImage || number + 1 == count) {
                image(out, RegionKind::databaseSpilledFields, entriesPerImage, items);
                items.clear();
            }
        }
        return out;
    }

    static std::vector<std::byte> memos()
    {
        std::vector<std::byte> out;
        // This must write exactly what the entries in records count on: four bytes of length, then
        // the characters without a terminator, in the order of the records. It comes to 500,250
        // bytes.
        for (std::uint32_t number = 0; number < count; ++number) {
            const std::string value = memo(number);
            std::byte length[4];
            littleEndian::put32(length, static_cast<std::uint32_t>(value.size()));
            out.insert(out.end(), std::begin(length), std::end(length));
            for (const char c : value)
                out.push_back(static_cast<std::byte>(c));
        }
        return out;
    }

    /// Compresses bytes to the end of a stream, as the older writers did; gives where they went.
    static std::pair<std::uint32_t, std::uint32_t> compress(const std::vector<std::byte>& bytes, CSFileBase& stream)
    {
        CSMemFile source(bytes);
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        // The part goes behind whatever the stream already holds, and the end found here is the
        // offset that the description has to name.
        EXPECT_OK(stream.seekToEnd(offset));
        EXPECT_OK(CSSegmentedFile().compressFile(source, 0, static_cast<std::uint32_t>(bytes.size()), stream, length,
                                                 installationStreamKey(), blockListIV()));
        return {offset, length};
    }

    static void expectRecordsAndMemos(SRSavedRecords& saved)
    {
        ASSERT_EQ(saved.getRecordCount(), count);
        // Record 699 has the longest memo, 852 and 853 lie on both sides of the border between two
        // pages of entries, and 1000 starts the second page of records.
        for (const std::uint32_t number : {0u, 1u, 699u, 852u, 853u, 1000u, 1499u}) {
            SRRecordTarget target;
            EXPECT_EQ(TestRecord::keyOf(readBack(saved, number, &target, {.spilledFields = true})), key(number));
            ASSERT_EQ(target.spilledFields.size(), 1u) << number;
            const SpilledValuePlace& place = target.spilledFields[0];
            EXPECT_EQ(place.fieldId, memoFieldId);
            std::string read(place.size, '\0');
            ASSERT_OK(place.stream->seekTo(place.position));
            ASSERT_OK(place.stream->readExactly(read.data(), read.size()));
            EXPECT_EQ(read, memo(number)) << number;
        }
    }

    /// Opens saved data written by `saveRecords` from the streams of another host alone, as a report reopened with its
    /// database gone.
    static std::shared_ptr<SRSavedRecords> reopen(SavedDataHost& from, SavedDataHost& into,
                                                  const std::vector<std::byte>& bytes, RDFieldManager& fields)
    {
        into.layout.databaseSpilledFieldCount = 1;
        // The swap leaves the first host without streams, so a store made on it should not be read
        // after this. Both hosts may be the same, and then the swap changes nothing.
        into.saved.streams.swap(from.saved.streams);
        // New streams must not take the id of one that came over, so the counter moves along with
        // the map.
        into.saved.nextId = from.saved.nextId;
        auto store = SRSavedRecords::createEmpty(into);
        CSMemFile file(bytes);
        CSRecordStream stream(file, 0x0700, SavedFormat::current);
        // Only the description is loaded. The callers look at the format first and call
        // loadStreams themselves, since that call may change what the store holds.
        EXPECT_OK(store->load(stream, fields));
        return store;
    }
};

/// A store's streams written as the older writers wrote them, into the storage of a file about to be opened.
struct OnePartMemosFile : ::testing::Test
{
    OnePartMemosFile() { reading.layout.databaseSpilledFieldCount = 1; }

    /// As in a file just opened: nothing uses the streams yet, and new ones take ids past theirs.
    void asOpened(std::initializer_list<std::uint32_t> ids)
    {
        for (const std::uint32_t id : ids)
            reading.saved.streams.at(id).uses = 0;
        // Ten lies above every id that these tests give out by hand, 3, 4, 7 and 8, so a copy
        // never meets one of the streams it is made from.
        reading.saved.nextId = 10;
    }

    TestReport report;
    SavedDataHost reading;
};

TEST_F(OnePartMemosFile, MemoValuesKeptInOnePartAreReadAndKeepTheirLayout)
{
    constexpr std::uint32_t recordsId = 3;
    constexpr std::uint32_t memosId = 4;
    // Each part lies behind another store's bytes in its stream.
    for (const std::uint32_t id : {recordsId, memosId}) {
        CSFileBase* stream = reading.saved.openStream(id, id == recordsId ? L"SavedRecordsStream" : L"MemoValuesStream",
                                                      StreamAccess::create);
        // The filler differs in length, 15 bytes before the records and 20 before the memo values,
        // so that offsets mixed up between the two streams would be noticed.
        ASSERT_OK(stream->write(std::vector<std::byte>(id * 5).data(), id * 5));
    }
    const auto [recordsOffset, recordsLength] =
        OnePartMemos::compress(OnePartMemos::records(), *reading.saved.streams.at(recordsId).file);
    const std::vector<std::byte> memoBytes = OnePartMemos::memos();
    const auto [memosOffset, memosLength] = OnePartMemos::compress(memoBytes, *reading.saved.streams.at(memosId).file);
    asOpened({recordsId, memosId});

    constexpr std::uint16_t partFormat = 0x0701;
    CSMemFile file;
    {
        CSRecordStream records(file, 0x0700, partFormat);
        ASSERT_OK(records.writeRecord({.tag = 44, .version = 0x0701, .width = LengthWidth::byte}, std::uint16_t{0}));
        ASSERT_OK(records.beginRecord(45, 0x0701, LengthWidth::word));
        ASSERT_OK(records.write(std::uint16_t{TestRecord::size}, std::uint16_t{1}, std::uint16_t{0},
                                OnePartMemos::count, std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{1},
                                std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{0}));
        ASSERT_OK(records.write(recordsId, std::uint16_t{0x0700}, memosId, std::uint16_t{0x0700}, 0u, std::uint16_t{0},
                                0u, std::uint16_t{0}, std::uint16_t{0}));
        // The pairs of offset and length have fixed places: the records first, then two that are
        // not used, then the memo values.
        ASSERT_OK(records.write(recordsOffset, recordsLength, 0u, 0u, 0u, 0u, memosOffset, memosLength));
        // The memo total is the length before compression, 500,250 bytes, while the pair above
        // gives the compressed length.
        ASSERT_OK(records.write(static_cast<std::uint32_t>(memoBytes.size()), 0u));
        ASSERT_OK(records.write(0u, std::uint16_t{0}, 0u, 0u, 0u, std::uint16_t{0}, 0u, 0u));
        ASSERT_OK(records.endRecord());
        ASSERT_OK(records.writeRecord({.tag = 46, .version = 0x0701, .width = LengthWidth::none}));
        ASSERT_OK(records.flushBuffer());
    }
    ASSERT_OK(file.seekTo(0));
    const auto loaded = SRSavedRecords::createEmpty(reading);
    {
        CSRecordStream records(file, 0x0700, partFormat);
        ASSERT_OK(loaded->load(records, report.fields()));
    }

    // Saved before anything read them, the parts go as they are; read, they come back with their memo values.
    const std::vector<std::byte> copied = saveRecords(*loaded, report.fields());
    ASSERT_OK(loaded->loadStreams());
    EXPECT_TRUE(loaded->hasMemoValuesInOnePart());
    OnePartMemos::expectRecordsAndMemos(*loaded);
    {
        SavedDataHost again;
        const auto reopened = OnePartMemos::reopen(reading, again, copied, report.fields());
        EXPECT_EQ(reopened->savedFormat(), SavedFormat::lastPartLayout);
        ASSERT_OK(reopened->loadStreams());
        OnePartMemos::expectRecordsAndMemos(*reopened);

        // Once read, the records take batches, and the memo values stay one part, copied as it is: its entries
        // count from its beginning.
        const std::vector<std::byte> batches = saveRecords(*reopened, report.fields());
        const SRStreamRef& memos = reopened->streamRef(PermanentStream::memoValues);
        EXPECT_EQ(reopened->savedFormat(), SavedFormat::current);
        EXPECT_EQ(memos.version, 0x0700);
        // An equal length shows that the part was copied. Splitting it into batches would break
        // the entries, whose offsets count from the start of the one part.
        EXPECT_EQ(memos.length, memosLength);
        EXPECT_TRUE(reopened->descriptions(DescriptionList::memoValues).empty());
        // The 1,500 records make images of 1,000 and 500, and their entries make 853 and 647; each
        // of the four has its own description, while the memo values have none.
        EXPECT_EQ(reopened->descriptions(DescriptionList::records).size(), 4u) << "two of records, two of entries";
        SavedDataHost third;
        const auto batched = OnePartMemos::reopen(again, third, batches, report.fields());
        EXPECT_EQ(batched->savedFormat(), SavedFormat::current);
        ASSERT_OK(batched->loadStreams());
        OnePartMemos::expectRecordsAndMemos(*batched);
    }
}

TEST_F(OnePartMemosFile, StreamsOfTheirOwnBecomePartsAndTheirMemoValuesAreWrittenAsOnePartOnceRead)
{
    constexpr std::uint32_t recordsId = 7;
    constexpr std::uint32_t memosId = 8;
    // Both byte runs are kept in the test, so that what the save makes of the streams can be
    // compared with them byte by byte.
    const std::vector<std::byte> images = OnePartMemos::records();
    const std::vector<std::byte> memoBytes = OnePartMemos::memos();
    OlderStreams::writeOwnStream(images,
                                 *reading.saved.openStream(recordsId, L"SavedRecordsStream", StreamAccess::create));
    OlderStreams::writeOwnStream(memoBytes,
                                 *reading.saved.openStream(memosId, L"MemoValuesStream", StreamAccess::create));
    asOpened({recordsId, memosId});

    CSMemFile archived;
    {
        CSArchive archive(archived, ArchiveMode::store);
        ASSERT_OK(archive.write(std::int16_t{0}, std::int16_t{1}, std::uint16_t{0x0500},
                                std::uint16_t{TestRecord::size}, std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{0},
                                OnePartMemos::count, std::int16_t{1}, std::int16_t{0}, std::int16_t{0}, std::int16_t{1},
                                std::int16_t{1}, std::int16_t{0}, std::uint16_t{0}, recordsId, memosId, 0u, 0u, 0u,
                                std::int16_t{0}));
        ASSERT_OK(archive.close());
    }
    // The archive is opened twice in this test, once for a store that is saved unread and once for
    // one that is read first. Each call therefore starts at the beginning and makes a new store.
    const auto openArchive = [&] {
        std::shared_ptr<SRSavedRecords> store;
        EXPECT_OK(archived.seekTo(0));
        CSArchive archive(archived, ArchiveMode::load);
        EXPECT_OK(SRSavedRecords::loadFromArchive(archive, store, reading));
        return store;
    };

    // Saved before anything read them, each stream of its own becomes the part of its copy: the same bytes,
    // compressed and enciphered as a part is.
    const auto unread = openArchive();
    ASSERT_TRUE(unread);
    const std::vector<std::byte> parts = saveRecords(*unread, report.fields());
    EXPECT_EQ(unread->savedFormat(), SavedFormat::firstPartLayout);
    for (const PermanentStream which : {PermanentStream::records, PermanentStream::memoValues}) {
        SCOPED_TRACE(which == PermanentStream::records ? "records" : "memo values");
        const SRStreamRef& ref = unread->streamRef(which);
        EXPECT_EQ(ref.version, 0x0700);
        // The part starts a new stream, with nothing of another store before it.
        EXPECT_EQ(ref.offset, 0u);
        CSFileBase& copy = *reading.saved.streams.at(ref.id).file;
        EXPECT_EQ(ref.length, copy.getLength());
        const std::vector<std::byte> part = OlderStreams::range(copy, ref.offset, ref.length);
        // The part is expanded without being deciphered first. That must give nothing; if it gave
        // bytes, the save would have stored plain compressed data under the version of a part.
        EXPECT_TRUE(
            OlderStreams::inflated(std::span(reinterpret_cast<const std::uint8_t*>(part.data()), part.size())).empty())
            << "a part is enciphered";
        // Opened properly, the part must give back the very bytes that the stream of its own was
        // made from, so the change of form changes nothing inside.
        EXPECT_EQ(OlderStreams::openPart(part), which == PermanentStream::records ? images : memoBytes);
    }
    // The store goes on from those parts, and so does the copy.
    ASSERT_OK(unread->loadStreams());
    OnePartMemos::expectRecordsAndMemos(*unread);
    {
        SavedDataHost copy;
        copy.saved.streams.swap(reading.saved.streams);
        const auto reopened = OnePartMemos::reopen(copy, copy, parts, report.fields());
        EXPECT_EQ(reopened->savedFormat(), SavedFormat::lastPartLayout);
        ASSERT_OK(reopened->loadStreams());
        OnePartMemos::expectRecordsAndMemos(*reopened);
        // The streams go back because the archive is opened again below, and it names streams 7
        // and 8 of this host.
        reading.saved.streams.swap(copy.saved.streams);
    }

    // Read first, the streams of their own go to the spill files; a save then writes the memo values as one part
    // again, from the spill file, and the records as batches.
    const auto read = openArchive();
    ASSERT_OK(read->loadStreams());
    // Reading has moved the memo values into the store's spill files, so no permanent stream is
    // named until the next save writes one.
    EXPECT_FALSE(read->streamRef(PermanentStream::memoValues).exists());
    const std::vector<std::byte> written = saveRecords(*read, report.fields());
    EXPECT_EQ(read->streamRef(PermanentStream::memoValues).version, 0x0700);
    EXPECT_EQ(read->savedFormat(), SavedFormat::current);
    SavedDataHost again;
    const auto reopened = OnePartMemos::reopen(reading, again, written, report.fields());
    ASSERT_OK(reopened->loadStreams());
    OnePartMemos::expectRecordsAndMemos(*reopened);
}

TEST(SavedRecords, FormulaRecordsAreComputedAgainInTheBatchesOfTheRecords)
{
    SavedDataHost host;
    host.layout.formulaRecordSize = 8;
    const auto saved = host.makeStore();
    std::vector<std::byte> formula(8);
    // The formula bytes added here are all zero, so the values read at the end can only come from
    // the second pass.
    for (std::uint32_t number = 0; number < 2000; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, number).bytes, .formula = formula}, false));
    ASSERT_OK(saved->finishRecords());
    ASSERT_EQ(saved->getBatchRecordCount(0), 804u);

    ASSERT_OK(saved->resetFormulas());
    for (std::uint32_t number = 0; number < 2000; ++number) {
        // The number goes into both halves of the eight bytes. The formula records must be added
        // in the order of the stored records, as nothing but their place ties them to one.
        std::memcpy(formula.data(), &number, sizeof number);
        std::memcpy(formula.data() + 4, &number, sizeof number);
        ASSERT_OK(saved->addFormulaRecord(formula));
    }
    ASSERT_OK(saved->finishFormulaRecords());
    // Formula records of 8 bytes would let far more than 804 into a batch by size. They must still
    // be cut where the records are, or the same position would mean different records in the two
    // files.
    EXPECT_EQ(saved->formulaRecordsFile()->getBlockCount(), saved->getBatchCount());
    for (std::uint32_t batch = 0; batch < saved->getBatchCount(); ++batch)
        EXPECT_EQ(saved->formulaRecordsFile()->getBlock(batch)->count(), saved->getBatchRecordCount(batch));
    // The numbers are the first and last record and the two beside the border between batches 0
    // and 1.
    for (std::uint32_t number : {0u, 803u, 804u, 1999u}) {
        std::vector<std::byte> database(TestRecord::size);
        std::vector<std::byte> read(8);
        SRRecordTarget target{.database = database, .formula = read};
        ASSERT_OK(saved->getRecord(number, {}, target));
        std::uint32_t value = 0;
        std::memcpy(&value, read.data(), sizeof value);
        EXPECT_EQ(value, number);
    }
}

TEST(SortKeys, Record38KeepsItsKeyAndWidensForFarOffsets)
{
    TestReport report;
    // The key refers to a field by pointer, so the field must belong to the report whose field
    // manager writes and reads the record.
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    report.placeField(report.detail(), customer);
    // An offset of 65,535 still fits 16 bits and keeps version 0x0701, while 70,000 does not and
    // asks for the wider 0x0702.
    for (const auto [offset, version] : {std::pair{65'535u, 0x0701}, std::pair{70'000u, 0x0702}}) {
        SRSortKey key = keyOnName();
        key.byteOffset = offset;
        key.direction = SortDirection::descending;
        key.condition = 8;
        key.field = &customer;
        key.marked = true;
        CSMemFile file;
        {
            CSRecordStream stream(file, 0x0700);
            ASSERT_OK(writeSortKeyRecord(stream, key, report.fields()));
            ASSERT_OK(stream.flushBuffer());
        }
        ASSERT_OK(file.seekTo(0));
        {
            CSRecordStream stream(file, 0x0700);
            SRSortKey read;
            ASSERT_OK(readSortKeyRecord(stream, report.fields(), read));
            // The whole key is compared, so a member that the record drops, such as the direction,
            // the condition or the mark, would fail here.
            EXPECT_EQ(read, key);
        }
        ASSERT_OK(file.seekTo(0));
        CSRecordStream stream(file, 0x0700);
        // The record is opened a second time without its reader, since readSortKeyRecord gives
        // back the key and not the version that was written.
        ASSERT_OK(stream.openRecord(38, 0x0702, 101));
        EXPECT_EQ(stream.currentRecord().version, version);
    }

    // A list equals its copy, and not one that orders texts otherwise.
    SRSortKeyList list;
    list.addUnique(keyOnKey());
    list.addUnique(keyOnName());
    // This key is already in the list, so it adds nothing, and two keys remain of three calls.
    list.addUnique(keyOnKey());
    EXPECT_EQ(list.keys().size(), 2u);
    SRSortKeyList copy = list;
    EXPECT_TRUE(list.isEqual(copy));
    // The context may be null here because the comparison is never called; it only has to make the
    // copy differ from the list.
    copy.setStrings({countingCaseless, nullptr});
    EXPECT_FALSE(list.isEqual(copy));
}

} // namespace
} // namespace zentyr::test
