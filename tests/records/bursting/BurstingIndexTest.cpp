/*
 * Checks that indexes built over batches of made-up records find the same records as a plain scan.
 * The fixture is itself the host that the index set calls for fields, offsets, scratch files and
 * saved streams. In most tests that use it, fill feeds the batches and finishes the set, and only
 * then are values looked up, either directly through indexedPlaces or through a filter in
 * evaluate. Both answers become sets of (batch, record) pairs, compared with what placesOf works
 * out from the generating formulas. Later tests save the indexes, reopen them and read them back
 * with single bytes changed.
 */
#include "records/bursting/DSBurstingRecordFilter.h"
#include "records/bursting/SRBurstingIndexSet.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/TestReport.h"
#include "tests/records/saved/SavedDataFixture.h"

#include <cstring>
#include <random>
#include <set>

namespace zentyr::test {
namespace {

using Operator = ConditionOperator;
using Kind = DSFilterNode::Kind;

/// Bursting on the date (the records' key) and the customer (their name); the amount has no index.
struct BurstingRecords : BurstingIndexHost, ::testing::Test
{
    // Nineteen full batches and a last one of 640 give 19 * 1000 + 640 = 19,640 records. Only the
    // last batch may be short, because the numbering batch * 1000 + record leaves no gaps only
    // while the earlier ones are full.
    static constexpr std::uint32_t recordsPerBatch = 1000;
    static constexpr std::uint32_t batchCount = 20;
    static constexpr std::uint32_t lastBatch = 640;
    static constexpr const wchar_t* names[] = {L"Ann", L"Ann  ", L"bob", L"Cy", L"dee"};

    std::vector<BurstingFieldInfo> burstingFields() const override
    {
        return {{date, BurstingSide::database, ValueType::date, 0},
                {customer, BurstingSide::database, ValueType::string, 0}};
    }
    Status locateField(const RDFieldDefinition& field, std::uint32_t& offset, std::uint16_t& bit) override
    {
        if (failLocating)
            return reportError(Status::notSupported);
        // Fields are told apart by address, so a field other than the report's own date column is
        // taken for the customer.
        offset = &field == date ? TestRecord::keyOffset : TestRecord::nameOffset;
        bit = &field == date ? 0 : 1;
        return Status::ok;
    }
    StringComparison stringComparison() const override { return {}; }
    CSFileBase* getScratchFile(std::uint32_t kind, std::uint32_t& base) override
    {
        auto& file = scratch[kind];
        if (!file)
            file = std::make_unique<CSMemFile>();
        // The base is the length at the time of the call: 0 for a new file, otherwise just behind
        // the bytes that an earlier user of the same kind has written.
        base = file->getLength();
        return file.get();
    }
    // Only notes the kind. The file stays in scratch, so a test can ask afterwards what was given
    // back.
    void releaseScratchFile(std::uint32_t kind, CSFileBase&) override { released.insert(kind); }
    SavedDataStreams* savedDataStreams() override { return &streams; }
    bool holdsUnicodeText() const override { return unicode; }

    static std::optional<std::int32_t> dateOf(std::uint32_t number)
    {
        // 7919 and 6000 share no factor, so 6000 consecutive numbers run through each value from 0
        // to 5999 once, in scattered order: number 1 gives 1919, number 2 gives 3838. Multiples of
        // 97, number 0 among them, have no date.
        return number % 97 == 0 ? std::nullopt : std::optional<std::int32_t>(number * 7919 % 6000);
    }
    static std::wstring_view nameOf(std::uint32_t number) { return names[number % 5]; }
    static std::uint32_t countOf(std::uint32_t batch) { return batch + 1 == batchCount ? lastBatch : recordsPerBatch; }

    void fill(SRBurstingIndexSet& set)
    {
        for (std::uint32_t batch = 0; batch < batchCount; ++batch) {
            std::vector<TestRecord> records;
            std::vector<const std::byte*> pointers;
            for (std::uint32_t record = 0; record < countOf(batch); ++record) {
                const std::uint32_t number = batch * recordsPerBatch + record;
                records.emplace_back(number, dateOf(number), nameOf(number));
            }
            // The pointers are taken in a second loop because records may move its elements while
            // it grows. They end with this round, so the set cannot lean on them once
            // updateFromBatch has returned.
            for (const TestRecord& record : records)
                pointers.push_back(record.bytes.data());
            ASSERT_OK(set.updateFromBatch(
                {RegionKind::databaseRecords, static_cast<std::uint16_t>(batch), TestRecord::size, pointers}));
        }
        ASSERT_OK(set.finish());
    }

    /// The (batch, record) places of the records that hold a value.
    static std::set<std::pair<std::uint32_t, std::uint32_t>> placesOf(auto&& holds)
    {
        std::set<std::pair<std::uint32_t, std::uint32_t>> places;
        for (std::uint32_t batch = 0; batch < batchCount; ++batch) {
            for (std::uint32_t record = 0; record < countOf(batch); ++record) {
                // Asks the formula, not the index, so the expectation is independent of the code
                // under test. Number 2017 becomes the place (2, 17).
                if (holds(batch * recordsPerBatch + record))
                    places.emplace(batch, record);
            }
        }
        return places;
    }

    // Bit n stands for record number n, lowest bit first: bit 2017 is bit 1 of byte 252 and gives
    // (2, 17). A bit set past record 19,639 yields a place that placesOf never produces, so
    // comparing the two for equality also checks the tail.
    static std::set<std::pair<std::uint32_t, std::uint32_t>> placesIn(const std::vector<std::uint8_t>& bits)
    {
        std::set<std::pair<std::uint32_t, std::uint32_t>> places;
        for (std::uint32_t bit = 0; bit < bits.size() * 8; ++bit) {
            if (bits[bit / 8] & (1u << (bit % 8)))
                places.emplace(bit / recordsPerBatch, bit % recordsPerBatch);
        }
        return places;
    }

    // Looks a value up directly, without a filter; a null pointer asks for the records without a
    // value. A value that is not found gives an empty set, which is not a failure.
    std::set<std::pair<std::uint32_t, std::uint32_t>> indexedPlaces(SRFieldBurstingIndex& index, const void* value)
    {
        std::uint32_t position = 0;
        bool found = false;
        EXPECT_OK(index.findInFinalRun(static_cast<const std::byte*>(value), value == nullptr, position, found));
        std::set<std::pair<std::uint32_t, std::uint32_t>> places;
        if (!found)
            return places;
        std::vector<SRBatchBurstingIndex> batches;
        EXPECT_OK(index.batchesAt(position, batches));
        for (const SRBatchBurstingIndex& entry : batches) {
            // Runs to 1000 even for the short last batch, so an entry that claims a record beyond
            // 639 there shows up as a wrong place.
            for (std::uint32_t record = 0; record < 1000; ++record) {
                // An entry is either a range with both ends included or a bit map. A range that
                // holds nothing is marked in first, which has to be tested before the bounds mean
                // anything.
                const bool set = entry.isRange ? entry.first != SRBatchBurstingIndex::empty && record >= entry.first &&
                                                     record <= entry.last
                                               : (entry.bits[record / 8] & (1u << (record % 8))) != 0;
                if (set)
                    places.emplace(entry.batch, record);
            }
        }
        return places;
    }

    DSFilterNode condition(RDFieldDefinition* field, Operator test, std::vector<FieldBound> values = {})
    {
        return {.kind = Kind::condition, .condition = FieldCondition(field, test, std::move(values))};
    }
    // The flag says whether the bound itself belongs: day(120, false) as an upper end stops at
    // 119.
    FieldBound day(std::int32_t value, bool inclusive = true) { return makeFieldValue(*date, &value, inclusive); }
    // The number does not decide any result here, since no index covers the amount and a condition
    // on it stays unanswered.
    FieldBound fiveAmount()
    {
        const double five = 500.0;
        return makeFieldValue(*amount, &five);
    }

    // Runs one condition tree through a filter over the filled indexes. savedRecords is passed
    // apart from the real batch counts, so a test can move the size limit without filling again.
    // For an unusable result the callers look at the kind alone and ignore the bits.
    std::vector<std::uint8_t> evaluate(DSFilterNode root, std::uint32_t savedRecords, BurstingResultKind& kind)
    {
        DSSelectionFilter selection;
        selection.andNode(std::move(root));
        DSBurstingRecordFilter filter(*indexes, batchCount, savedRecords, false);
        EXPECT_OK(filter.update(selection));
        kind = filter.resultKind();
        std::vector<std::uint32_t> counts;
        for (std::uint32_t batch = 0; batch < batchCount; ++batch)
            counts.push_back(countOf(batch));
        std::vector<std::uint8_t> bits;
        EXPECT_OK(filter.evaluate(counts, bits));
        return bits;
    }

    TestReport report;
    RDFieldDefinition* date = &report.column(L"Orders.Date");
    RDFieldDefinition* customer = &report.column(L"Orders.Customer");
    RDFieldDefinition* amount = &report.column(L"Orders.Amount");
    std::map<std::uint32_t, std::unique_ptr<CSMemFile>> scratch;
    MemorySavedStreams streams;
    std::set<std::uint32_t> released;
    bool failLocating = false;
    bool unicode = true;
    // Must stay the last member. Its constructor receives this object as host, so the columns,
    // files and streams have to exist by then, and being destroyed first it never outlives them.
    std::unique_ptr<SRBurstingIndexSet> indexes = std::make_unique<SRBurstingIndexSet>(*this);
};

TEST(BatchBurstingIndex, ARangeBecomesABitMapWhenARecordSkips)
{
    SRBatchBurstingIndex entry{.batch = 3};
    for (const std::uint16_t record : {5, 6, 7})
        entry.addRecord(record);
    EXPECT_TRUE(entry.isRange);
    EXPECT_EQ(entry.storedSize(), 8u);
    // Record 8 is missing, so first and last can no longer describe the entry. In the map, 5 to 7
    // are the top three bits of byte 0, and 9 is bit 1 of byte 1.
    entry.addRecord(9);
    EXPECT_FALSE(entry.isRange);
    EXPECT_EQ(entry.storedSize(), 129u);
    EXPECT_EQ(entry.bits[0], 0b1110'0000);
    EXPECT_EQ(entry.bits[1], 0b0000'0010);
}

TEST(RecordBitWindow, TestsAndCollectsOnlyWithinItsRecords)
{
    // Bits 0, 2, 15 and 19 are set, which are the records 100, 102, 115 and 119. The window ends
    // at 119, although the third byte has room for four more bits.
    const RecordBitWindow window{.first = 100, .bitCount = 20, .bits = {0b0000'0101, 0b1000'0000, 0b0000'1000}};
    bool bit = false;
    EXPECT_FALSE(window.testRecord(99, bit));
    // The return value tells whether the record lies in the window; the bit's own value comes back
    // through the second argument.
    EXPECT_FALSE(window.testRecord(120, bit));
    ASSERT_TRUE(window.testRecord(102, bit));
    EXPECT_TRUE(bit);
    ASSERT_TRUE(window.testRecord(101, bit));
    EXPECT_FALSE(bit);

    std::vector<std::uint32_t> records;
    window.collectSetRecords(101, 2, records);
    EXPECT_EQ(records, (std::vector<std::uint32_t>{102, 115}));
    // A negative count walks downwards and keeps that order. Five are asked for and four exist, so
    // the walk ends at the window's start. The earlier contents of records are replaced, not added
    // to.
    window.collectSetRecords(119, -5, records);
    EXPECT_EQ(records, (std::vector<std::uint32_t>{119, 115, 102, 100}));
    window.collectSetRecords(130, 3, records);
    EXPECT_TRUE(records.empty());
}

TEST_F(BurstingRecords, EveryRecordOfAValueIsFoundAfterTheIndexSpilledAndMerged)
{
    fill(*indexes);
    SRFieldBurstingIndex* byDate = indexes->findIndexForField(date);
    ASSERT_NE(byDate, nullptr);
    EXPECT_TRUE(byDate->hasNull());
    // The 6000 dates and the null. No date is lost to the nulls: its numbers lie 6000 apart, and
    // 6000 is not a multiple of 97, so two neighbours are never both null.
    EXPECT_EQ(byDate->distinctValueCount(), 6001u);
    EXPECT_TRUE(released.contains(11)); // the spilled runs are given back once merged
    // 0 and 5999 are the ends of the value range. The formula would also give 0 for record 0, but
    // that one is null, so it must not turn up under the value 0.
    for (const std::int32_t value : {0, 1, 17, 2999, 5999}) {
        EXPECT_EQ(indexedPlaces(*byDate, &value),
                  placesOf([&](std::uint32_t number) { return dateOf(number) == value; }))
            << value;
    }
    EXPECT_EQ(indexedPlaces(*byDate, nullptr), placesOf([](std::uint32_t number) { return !dateOf(number); }));
    const std::int32_t absent = 7000;
    EXPECT_TRUE(indexedPlaces(*byDate, &absent).empty());

    // Trailing blanks do not make a value of their own.
    SRFieldBurstingIndex* byName = indexes->findIndexForField(customer);
    EXPECT_EQ(byName->distinctValueCount(), 4u);
    // The prefix test gathers both spellings, numbers 0 and 1 of each five, which the index keeps
    // under one value.
    EXPECT_EQ(indexedPlaces(*byName, L"Ann"),
              placesOf([](std::uint32_t number) { return nameOf(number).starts_with(L"Ann"); }));
}

TEST_F(BurstingRecords, ConditionsSelectExactlyTheirRecordsAndNegationsNoNulls)
{
    fill(*indexes);
    // A null date fails whatever the test is, so the "not equal" case expects the nulls to be left
    // out.
    const auto dateIs = [](auto test) {
        return [test](std::uint32_t number) { return dateOf(number) && test(*dateOf(number)); };
    };
    struct Case
    {
        const char* name;
        DSFilterNode node;
        std::function<bool(std::uint32_t)> judge;
    };
    const Case cases[] = {
        {"equal", condition(date, Operator::equal, {day(17)}), dateIs([](int v) { return v == 17; })},
        {"absent", condition(date, Operator::equal, {day(6500)}), [](std::uint32_t) { return false; }},
        {"range", condition(date, Operator::between, {day(100), day(120, false)}),
         dateIs([](int v) { return v >= 100 && v < 120; })},
        {"above all", condition(date, Operator::greater, {day(7000, false)}), [](std::uint32_t) { return false; }},
        {"at most", condition(date, Operator::lessOrEqual, {day(5)}), dateIs([](int v) { return v <= 5; })},
        {"not equal", condition(date, Operator::notEqual, {day(17)}), dateIs([](int v) { return v != 17; })},
        {"is null", condition(date, Operator::isNull), [](std::uint32_t number) { return !dateOf(number); }},
    };
    for (const Case& each : cases) {
        BurstingResultKind kind{};
        const auto bits = evaluate(each.node, 19640, kind);
        // "Not equal" must be exact as well, although 5,999 dates match it, far more than a range
        // over so few records may cover.
        EXPECT_EQ(kind, BurstingResultKind::exact) << each.name;
        EXPECT_EQ(placesIn(bits), placesOf(each.judge)) << each.name;
    }
}

TEST_F(BurstingRecords, WhatNoIndexAnswersWidensTheSelectionAndNeverLosesRecords)
{
    fill(*indexes);
    const auto has = [](std::int32_t value) {
        return [value](std::uint32_t number) { return dateOf(number) == value; };
    };
    // Needs both sides sorted, which the sets of pairs are by nature.
    const auto includes = [](const auto& bits, const auto& places) { return std::ranges::includes(bits, places); };

    // 17 and an unknown amount, or 18: the records of 17 may belong, so they stay.
    DSFilterNode either{.kind = Kind::anyOf};
    DSFilterNode both{.kind = Kind::allOf};
    both.children = {condition(date, Operator::equal, {day(17)}), condition(amount, Operator::equal, {fiveAmount()})};
    either.children = {both, condition(date, Operator::equal, {day(18)})};
    BurstingResultKind kind{};
    auto bits = placesIn(evaluate(either, 19640, kind));
    EXPECT_NE(kind, BurstingResultKind::exact);
    EXPECT_TRUE(includes(bits, placesOf(has(17))));
    EXPECT_TRUE(includes(bits, placesOf(has(18))));
    // Guards against an answer that simply selects everything, which would pass the two checks
    // above.
    EXPECT_FALSE(includes(bits, placesOf(has(19))));

    // 17 or an unknown amount: nothing can be left out.
    DSFilterNode open{.kind = Kind::anyOf};
    open.children = {condition(date, Operator::equal, {day(17)}), condition(amount, Operator::isNull)};
    DSFilterNode under{.kind = Kind::allOf};
    under.children = {condition(date, Operator::between, {day(10), day(30)}), open};
    bits = placesIn(evaluate(under, 19640, kind));
    // The open part cannot narrow the selection, so it drops out of the "all of" and the range
    // from 10 to 30 decides alone. The unanswered amount keeps the kind from being exact.
    EXPECT_EQ(kind, BurstingResultKind::reducedAnd);
    EXPECT_EQ(bits, placesOf([](std::uint32_t number) {
                  return dateOf(number) && *dateOf(number) >= 10 && *dateOf(number) <= 30;
              }));

    // Nothing answered at all.
    evaluate(condition(amount, Operator::equal, {fiveAmount()}), 19640, kind);
    EXPECT_EQ(kind, BurstingResultKind::unusable);
}

TEST_F(BurstingRecords, AConditionOverTooManyValuesForItsRecordsIsNotUsed)
{
    fill(*indexes);
    BurstingResultKind kind{};
    // 501 values: 33 times as many is above 15,000 records, below 20,000.
    evaluate(condition(date, Operator::between, {day(0), day(500)}), 15'000, kind);
    // 501 * 33 = 16,533, which is more than 15,000 but less than 20,000. The indexes are the same
    // in both calls; only the record count given to the filter changes.
    EXPECT_EQ(kind, BurstingResultKind::unusable);
    evaluate(condition(date, Operator::between, {day(0), day(500)}), 20'000, kind);
    EXPECT_EQ(kind, BurstingResultKind::exact);
}

TEST_F(BurstingRecords, AFailedUpdateOnTheWriterThreadFailsTheRun)
{
    // Makes locateField fail. The records below must still be accepted one by one, and the error
    // has to come out of finishRecords instead.
    failLocating = true;
    SavedDataHost host;
    const auto saved = host.makeStore(false, 1'000'000);
    saved->setBurstingIndexes(indexes.get());
    for (std::uint32_t number = 0; number < 2500; ++number)
        ASSERT_OK(saved->addRecord({.database = TestRecord(number, 1).bytes}, false));
    EXPECT_NE(saved->finishRecords(), Status::ok);
}

TEST_F(BurstingRecords, IndexesReopenFromTheirSavedStreams)
{
    // Only fields that the report uses are written by reference.
    report.placeField(report.detail(), *date);
    report.placeField(report.detail(), *customer);
    fill(*indexes);
    CSMemFile file;
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(indexes->writeRecords(stream, report.fields()));
        ASSERT_OK(stream.flushBuffer());
    }
    // Shares the host with the first set, and so finds the streams that writeRecords left there.
    SRBurstingIndexSet reopened(*this);
    ASSERT_OK(file.seekTo(0));
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(reopened.readRecords(stream, report.fields()));
    }
    SRFieldBurstingIndex* byDate = reopened.findIndexForField(date);
    ASSERT_NE(byDate, nullptr);
    EXPECT_EQ(byDate->distinctValueCount(), 6001u);
    const std::int32_t value = 4242;
    EXPECT_EQ(indexedPlaces(*byDate, &value), placesOf([&](std::uint32_t number) { return dateOf(number) == value; }));
    EXPECT_EQ(indexedPlaces(*reopened.findIndexForField(customer), L"dee"),
              placesOf([](std::uint32_t number) { return nameOf(number) == L"dee"; }));

    // Saved data whose texts are still 8-bit keeps no index.
    unicode = false;
    SRBurstingIndexSet narrow(*this);
    ASSERT_OK(file.seekTo(0));
    CSRecordStream stream(file, 0x0700);
    // Reading must succeed even so: the indexes are dropped without an error, and the look-up
    // below gets null.
    ASSERT_OK(narrow.readRecords(stream, report.fields()));
    EXPECT_EQ(narrow.findIndexForField(date), nullptr);
}

TEST_F(BurstingRecords, TextsUpToTheLongestAreReadBackFromTheFinishedIndex)
{
    // The name's slot holds the longest text with its terminator.
    const std::size_t recordSize = TestRecord::nameOffset + maxStringBytes;
    // 32,769 characters are one more than 2^15, and with two-byte characters they take 65,538
    // bytes, more than a 16-bit size can count.
    const std::vector<std::wstring> texts = {std::wstring(32'769, L'a'), std::wstring(maxStringLength, L'b'), L"c"};
    std::vector<std::vector<std::byte>> records;
    std::vector<const std::byte*> pointers;
    for (const std::wstring& text : texts) {
        auto& record = records.emplace_back(recordSize);
        // Sets bit 1, the one locateField names for the customer; bit 0, the date's, stays clear.
        record[0] = std::byte{2};
        std::memcpy(record.data() + TestRecord::nameOffset, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        // Can be taken while records still grows: moving a vector keeps its heap buffer, so the
        // address stays valid.
        pointers.push_back(record.data());
    }
    ASSERT_OK(
        indexes->updateFromBatch({RegionKind::databaseRecords, 0, static_cast<std::uint32_t>(recordSize), pointers}));
    ASSERT_OK(indexes->finish());
    SRFieldBurstingIndex* byName = indexes->findIndexForField(customer);
    ASSERT_NE(byName, nullptr);
    for (std::uint32_t record = 0; record < texts.size(); ++record) {
        const std::set<std::pair<std::uint32_t, std::uint32_t>> expected = {{0, record}};
        EXPECT_EQ(indexedPlaces(*byName, texts[record].c_str()), expected) << texts[record].size();
    }
}

TEST_F(BurstingRecords, NoChangedByteOfSavedIndexesCrashesALookUp)
{
    report.placeField(report.detail(), *date);
    report.placeField(report.detail(), *customer);
    fill(*indexes);
    CSMemFile file;
    {
        CSRecordStream stream(file, 0x0700);
        ASSERT_OK(indexes->writeRecords(stream, report.fields()));
        ASSERT_OK(stream.flushBuffer());
    }
    // Keeps an intact copy of the records and, below, of each saved stream, so every round starts
    // from good data and differs from it in one byte.
    std::vector<std::byte> bytes(file.getLength());
    ASSERT_OK(file.seekTo(0));
    ASSERT_OK(file.readExactly(bytes.data(), bytes.size()));
    std::map<std::uint32_t, std::vector<std::byte>> stored;
    // Hides the fixture's array of customer names within this test.
    std::map<std::uint32_t, std::wstring> names;
    for (const auto& [id, entry] : streams.streams) {
        names[id] = entry.name;
        auto& content = stored[id];
        content.resize(entry.file->getLength());
        ASSERT_OK(entry.file->seekTo(0));
        ASSERT_OK(entry.file->readExactly(content.data(), content.size()));
    }

    const GuardPages guard;
    // The fixed seed repeats the same changes on each run, so a failing round can be reproduced.
    std::mt19937 random(13);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::byte> garbled = bytes;
        std::map<std::uint32_t, std::vector<std::byte>> contents = stored;
        if (round % 2 == 0) {
            // The mask is between 1 and 255, never 0, so the byte really changes. Even rounds
            // touch the records, odd rounds one of the streams.
            garbled[random() % garbled.size()] ^= static_cast<std::byte>(1 + random() % 255);
        } else {
            // Both remainders rely on the filled indexes having saved at least one stream and none
            // of them being empty.
            auto& content = std::next(contents.begin(), random() % contents.size())->second;
            content[random() % content.size()] ^= static_cast<std::byte>(1 + random() % 255);
        }
        // Rebuilt under the same ids and names, so the references in the records still lead
        // somewhere and the last round's change does not linger.
        streams.streams.clear();
        for (const auto& [id, content] : contents) {
            auto& entry = streams.streams[id];
            entry.name = names[id];
            ASSERT_OK(entry.file->write(content.data(), content.size()));
        }
        CSMemFile input;
        ASSERT_OK(input.write(garbled.data(), garbled.size()));
        ASSERT_OK(input.seekTo(0));
        SRBurstingIndexSet reopened(*this);
        CSRecordStream stream(input, 0x0700);
        Status status = reopened.readRecords(stream, report.fields());
        // A refusal while reading, a missing index and a completed look-up are all acceptable
        // outcomes. The places found are not compared, since a changed byte may rightly lead to
        // other records.
        if (SRFieldBurstingIndex* byDate = succeeded(status) ? reopened.findIndexForField(date) : nullptr) {
            std::vector<SRBatchBurstingIndex> entries;
            for (const std::int32_t value : {0, 17, 4242, 5999}) {
                std::uint32_t position = 0;
                bool found = false;
                status = byDate->findInFinalRun(reinterpret_cast<const std::byte*>(&value), false, position, found);
                if (succeeded(status) && found)
                    status = byDate->batchesAt(position, entries);
                // Stops here so that the next value's success does not overwrite the failure that
                // is counted below.
                if (failed(status))
                    break;
            }
        }
        refused += failed(status) ? 1 : 0;
    }
    // Shows that some changes were noticed. How many is left open, because a changed byte may also
    // go unseen.
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace zentyr::test
