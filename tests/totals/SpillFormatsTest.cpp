// The stored forms of spilled totals, by bytes written out by hand, and what loading makes of damaged ones.
#include "support/files/CSMemFile.h"

#include <filesystem>
#include <windows.h>
#include "support/streams/CSCompressStream.h"
#include "tests/totals/TotallerFixture.h"
#include "totals/spill/DSSpilledRecordArray.h"
#include "totals/spill/DSSpilledTotaller.h"
#include "support/streams/CSImplodeStream.h"
#include "totals/spill/SummaryValuesRecord.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;
using Bytes = std::vector<std::uint8_t>;

// Converts to plain integers so that file content can be compared with byte lists written as
// numbers, and edited by index.
Bytes bytesOf(const CSMemFile& file)
{
    Bytes bytes;
    for (const std::byte each : file.bytes())
        bytes.push_back(std::to_integer<std::uint8_t>(each));
    return bytes;
}

// Takes a result and drops it, for calls of repacked() that are made just for what their callback
// sees of the region.
template <typename Result>
void ignoreResult(Result&&)
{}

// The tests work on the stored region itself. savedTotals() makes a real one, repacked() opens it
// for a look or an edit, and load() tries the outcome. Each test starts with one group level, by
// region, so saved totals have two levels: the report and the regions.
class SpillFormatsTest : public TotallerFixture
{
protected:
    /// Unpacks saved totals, lets `change` edit the region, and packs them again.
    static std::unique_ptr<CSMemFile> repacked(const CSMemFile& saved, std::uint32_t length,
                                               const std::function<void(Bytes&)>& change)
    {
        // The same cipher serves for unpacking and packing. With any other on the way back, an
        // edited region would be refused for its packing and not for the edit under test.
        const Encipherment cipher = CipherSetup{installationStreamKey(), spillFileIV()};
        CSMemFile source(saved.bytes());
        CSMemFile region;
        std::uint32_t size = 0;
        EXPECT_OK(CSCompressStream().decompress(source, 0, length, region, size, cipher));
        Bytes bytes = bytesOf(region);
        change(bytes);
        CSMemFile edited(std::as_bytes(std::span(bytes)));
        auto packed = std::make_unique<CSMemFile>();
        // The packed size is not handed out: the new file holds nothing else, so callers that load
        // it use the file's own size.
        std::uint32_t packedSize = 0;
        EXPECT_OK(CSCompressStream().compress(&edited, 0, static_cast<std::uint32_t>(bytes.size()), *packed, packedSize,
                                              cipher));
        return packed;
    }

    void SetUp() override { group(region); }

    // Totals fifty records in group order and stores them. The start is dropped because load()
    // reads from 0, where the store into an empty file begins. The length goes back to the caller,
    // as loading needs it.
    std::unique_ptr<DSTotallerBase> savedTotals(CSMemFile& saved, std::uint32_t& length, SalesSource& source)
    {
        summary(1, {.field = &amount});
        std::unique_ptr<DSTotallerBase> totaller = total(inGroupOrderOf(sales(50)), true, source);
        std::uint32_t start = 0;
        EXPECT_OK(storeTotaller(totaller, saved, start, length, nullptr));
        return totaller;
    }

    // Reports only the status; the loaded totals are gone on return. Without an info of its own it
    // describes the layout as it stands at the call, so a group added after the save makes the
    // description disagree with the saved totals.
    Status load(CSFileBase& saved, std::uint32_t length, SalesSource& source, RefPtr<DSTotallerInfo> info = nullptr)
    {
        std::unique_ptr<DSTotallerBase> loaded;
        return createSpilledTotaller(loaded, info ? info : describeTotals(), source, saved, 0, length, nullptr);
    }
};

// One value for each way of storing: 0.5 fits a float exactly and shrinks to four bytes, 0.1 does
// not and keeps its eight, an empty text has a length and its terminator, a missing value and a
// zero take no bytes beyond their state.
TEST_F(SpillFormatsTest, SummaryValuesAreWrittenCompactlyWhereTheyCanBe)
{
    RefPtr<DSSummaryInfoList> list = listOf({describe(maximum, amount), describe(minimum, amount),
                                             describe(maximum, name), describe(sum, amount), describe(sum, units)});
    DSSummaryValues values;
    values.attach(list);
    const double half = 0.5;
    const double tenth = 0.1;
    const wchar_t empty[] = L"";
    ASSERT_OK(values.setResult(0, &half, 8, false));
    ASSERT_OK(values.setResult(1, &tenth, 8, false));
    // The size is in bytes: an empty wide text is still two bytes long for its terminator.
    ASSERT_OK(values.setResult(2, empty, 2, false));
    ASSERT_OK(values.setResult(3, nullptr, 0, false));
    // The flag for zero wins over the bytes passed with it: the expected bytes hold no second 0.5,
    // just the marker.
    ASSERT_OK(values.setResult(4, &half, 8, true));

    CSMemFile file;
    SummaryScratch scratch;
    ASSERT_OK(writeSummaryValues(values, scratch, file));
    // States, two bits each from the lowest: compact, full, full, no value | zero marker.
    const Bytes expected = {0b01'00'00'11, 0b10, 0x00, 0x00, 0x00, 0x3F,             // 0.5 as a float
                            0x9A,          0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, // 0.1 as a double
                            0x02,          0x00, 0x00, 0x00, 0x00, 0x00}; // the empty text: length and terminator
    EXPECT_EQ(bytesOf(file), expected);

    DSSummaryValues read;
    read.setList(list);
    CSMemFile again(file.bytes());
    ASSERT_OK(readSummaryValues(read, scratch, again, nullptr, true));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SummaryResultInfo a = values.getResultInfo(i);
        const SummaryResultInfo b = read.getResultInfo(i);
        EXPECT_EQ(a.isZero, b.isZero) << i;
        // Stops the test at a mismatch, because the lines after the loop read through these
        // pointers.
        ASSERT_EQ(a.bytes == nullptr, b.bytes == nullptr) << i;
    }
    EXPECT_EQ(valueAs<double>(read.getResultInfo(1).bytes), 0.1);
    EXPECT_EQ(valueAsText(read.getResultInfo(2).bytes), L"");

    // The last text takes six bytes, four of length and two of terminator, so losing three cuts
    // into its length. The read has to fail and not return a shorter text.
    CSMemFile truncated(file.bytes().first(file.bytes().size() - 3));
    EXPECT_EQ(readSummaryValues(read, scratch, truncated, nullptr, true), TotallerError::summaryRead);
}

// In this older form a text carries no length: it runs to its terminator inside a block whose
// length is given. The block bounds the search, and the length itself is checked against what the
// summaries could need.
TEST_F(SpillFormatsTest, OlderBlocksOfSummaryValuesHoldTerminatedTexts)
{
    RefPtr<DSSummaryInfoList> list = listOf({describe(maximum, name), describe(minimum, amount)});
    DSSummaryValues values;
    values.setList(list);
    SummaryScratch scratch;
    // A 16-bit length, the states (full, no value), and an 8-bit text up to its terminator.
    const Bytes block = {7, 0, 0b01'00'00'00 | 0b0100, 'a', 'b', 'c', 0, 0xEE, 0xEE};
    CSMemFile file(std::as_bytes(std::span(block)));
    ASSERT_OK(readSummaryValuesBlock(values, scratch, file, nullptr, false, true));
    EXPECT_EQ(valueAsText(values.getResultInfo(0).bytes), L"abc");
    EXPECT_FALSE(values.getResultInfo(1).bytes);

    // Three bytes follow the length: the states and two letters. The block ends before a
    // terminator is found, which is an error and not a text of two letters.
    const Bytes unterminated = {3, 0, 0, 'a', 'b'};
    CSMemFile cut(std::as_bytes(std::span(unterminated)));
    EXPECT_EQ(readSummaryValuesBlock(values, scratch, cut, nullptr, false, true), TotallerError::summaryRead);
    // A block longer than any record of its summaries could be.
    DSSummaryValues numbers;
    numbers.setList(listOf({describe(minimum, amount)}));
    // One number needs at most a byte of states and eight of value, 9 in all, so a length of 10 is
    // refused. The ten bytes are really there, so it is the length that fails and not the end of
    // the file.
    const Bytes tooLong = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CSMemFile longer(std::as_bytes(std::span(tooLong)));
    EXPECT_EQ(readSummaryValuesBlock(numbers, scratch, longer, nullptr, false, true), TotallerError::summaryWrite);
}

TEST_F(SpillFormatsTest, RecordPagesHoldWholeRecordsAndTheLastIsCutToSize)
{
    DSSpilledGroupArray groups;
    for (std::uint32_t i = 0; i < 4033; ++i)
        ASSERT_OK(groups.append(SpilledGroupRecord{i, i * 2, 2, i}));
    // Sealing ends the appending, as the refused append below shows.
    groups.seal();
    CSMemFile file;
    ASSERT_OK(groups.writePages(file));
    EXPECT_EQ(file.bytes().size(), 4033u * 16);
    EXPECT_EQ(groups.at(4032).firstRecordNumber, 8064u);
    EXPECT_EQ(groups.append(SpilledGroupRecord{}), Status::notSupported);

    // Lookups step from the last one found, and fall back on a search; each hands out the record of the group found.
    SpilledGroupRecord found;
    // Resets the record after each look, so a lookup that fails to fill it cannot pass with what
    // the previous one left there.
    const auto foundFirst = [&] { return std::exchange(found, SpilledGroupRecord{}).firstRecordNumber; };
    EXPECT_EQ(groups.findByRecordNumber(4000, &found), 2000u);
    EXPECT_EQ(foundFirst(), 4000u);
    EXPECT_EQ(groups.findByRecordNumber(4001, &found), 2000u);
    EXPECT_EQ(foundFirst(), 4000u);
    EXPECT_EQ(groups.findByRecordNumber(4002, &found), 2001u);
    EXPECT_EQ(foundFirst(), 4002u);
    // A jump far back from group 2001, where stepping from the last group found gives way to the
    // search. Record 7 is the second of group 3, which starts at 6.
    EXPECT_EQ(groups.findByRecordNumber(7, &found), 3u);
    EXPECT_EQ(foundFirst(), 6u);
    // The last group holds records 8064 and 8065, so 9000 lies past the end. The result is then
    // the highest 32-bit value and the record handed out is blank, without summaries.
    EXPECT_EQ(groups.findByRecordNumber(9000, &found), 0xFFFFFFFFu);
    EXPECT_EQ(found.summaryOffset, SpilledGroupRecord::noSummaries);
    EXPECT_EQ(groups.findByRecordNumber(9), 4u);
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Six records from number 5 are 5 to 10. They touch group 2 with its second record, groups 3
    // and 4 in full, and group 5 with its first: four groups from 2 on.
    groups.coverRange(5, 6, first, count);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 4u);

    DSSpilledGroupArray read;
    // The pages hold records and no count, so the expected number has to be set before they are
    // read.
    read.setFinalCount(4033);
    CSMemFile again(file.bytes());
    ASSERT_OK(read.readPages(again));
    EXPECT_EQ(read.at(4032).summaryOffset, 4032u);
    // 64512 bytes are 4032 records of 16 bytes, and the 8 more are half of the last record. A part
    // of a record is refused.
    CSMemFile shorter(file.bytes().first(64512 + 8));
    read.setFinalCount(4033);
    EXPECT_EQ(read.readPages(shorter), TotallerError::recordPagesRead);

    DSSpilledGroupArray ten;
    for (std::uint32_t i = 0; i < 10; ++i)
        ASSERT_OK(ten.append(SpilledGroupRecord{i, i, 1, SpilledGroupRecord::noSummaries}));
    ten.seal();
    CSMemFile small;
    ASSERT_OK(ten.writePages(small));
    // Ten records of 16 bytes each: a page that is not full is written without padding.
    EXPECT_EQ(small.bytes().size(), 160u);
}

// Looks into an unpacked region without loading it. The fixed offsets are the point: a change of
// the stored form shows up here even if writing and reading still agree with each other.
TEST_F(SpillFormatsTest, TheRegionStartsWithItsHeaderAndOneLevelHeaderALevel)
{
    SalesSource source;
    CSMemFile saved;
    std::uint32_t length = 0;
    savedTotals(saved, length, source);
    ignoreResult(repacked(saved, length, [](Bytes& region) {
        // A region header of 38 bytes and two level headers of 44 come to 126 bytes. The check
        // keeps the indexing that follows inside the region.
        ASSERT_GE(region.size(), 38u + 2 * 44);
        const Bytes header(region.begin(), region.begin() + 8);
        EXPECT_EQ(header, (Bytes{0x01, 0x09, 38, 0, 2, 0, 0, 0})); // version, size, two levels, no grid records
        EXPECT_EQ(region[38], 44);                                 // the first level header's size
        // The group count lies 8 bytes into a level header, and its low byte is enough for a count
        // of 1.
        EXPECT_EQ(region[38 + 8], 1);                              // the report is one group
    }));
}

// Damage is tried at each stage: in the unpacked region, in the packed bytes, in the length, in
// the choice of packing, and in a layout that no longer matches.
TEST_F(SpillFormatsTest, DamagedOrForeignSavedTotalsAreRefused)
{
    SalesSource source;
    CSMemFile saved;
    std::uint32_t length = 0;
    std::unique_ptr<DSTotallerBase> totaller = savedTotals(saved, length, source);
    // The unedited totals must load first, or the refusals below would prove nothing.
    ASSERT_OK(load(saved, length, source));

    const auto withVersion = [](std::uint16_t version) {
        return [version](Bytes& region) {
            region[0] = static_cast<std::uint8_t>(version);
            region[1] = static_cast<std::uint8_t>(version >> 8);
        };
    };
    const auto loadEdited = [&](const std::function<void(Bytes&)>& change) {
        const std::unique_ptr<CSMemFile> edited = repacked(saved, length, change);
        return load(*edited, static_cast<std::uint32_t>(edited->bytes().size()), source);
    };
    EXPECT_EQ(loadEdited(withVersion(0x0900)), TotallerError::loadingSpilled);
    EXPECT_TRUE(getCurrentError()->hasCode(TotallerError::layoutVersion));
    EXPECT_EQ(loadEdited(withVersion(0x0902)), TotallerError::loadingSpilled);
    // Writes the version that is there already. It loads, so unpacking and packing again does no
    // harm and the two refusals before it are due to the version.
    EXPECT_OK(loadEdited(withVersion(0x0901)));

    // A group count that the pages cannot hold, and an offset beyond the region.
    for (const std::size_t at : {38u + 44 + 8, 38u + 44 + 12, 38u + 44 + 24})
        EXPECT_EQ(loadEdited([at](Bytes& region) { region[at + 3] = 0x7F; }), TotallerError::loadingSpilled) << at;
    CSMemFile flipped(saved.bytes());
    Bytes bytes = bytesOf(flipped);
    // Changes a byte of the packed form, so the damage is met while unpacking or in whatever comes
    // out of it, unlike the edits above, which are packed again correctly.
    bytes[bytes.size() / 2] ^= 0x5A;
    CSMemFile damaged(std::as_bytes(std::span(bytes)));
    EXPECT_EQ(load(damaged, length, source), TotallerError::loadingSpilled);
    EXPECT_EQ(load(saved, length / 2, source), TotallerError::loadingSpilled);

    // Totals of the current packing are not in the implode format of the earliest one.
    std::unique_ptr<DSTotallerBase> unpacked;
    EXPECT_EQ(createSpilledTotaller(unpacked, describeTotals(), source, saved, 0, length, nullptr, true),
              TotallerError::loadingSpilled);

    // The layout now describes three levels while the saved totals have two. The error chain names
    // the header, so the mismatch is found there.
    group(customer);
    EXPECT_EQ(load(saved, length, source), TotallerError::loadingSpilled);
    EXPECT_TRUE(getCurrentError()->hasCode(TotallerError::spillHeaderRead));
}

// Takes the region out of current totals and implodes it without the cipher. The content is then
// the current one and only the packing is old, which the last argument of createSpilledTotaller()
// selects.
TEST_F(SpillFormatsTest, TotalsOfTheEarliestPackingAreImplodedInAStreamOfTheirOwn)
{
    SalesSource source;
    CSMemFile saved;
    std::uint32_t length = 0;
    const std::unique_ptr<DSTotallerBase> totaller = savedTotals(saved, length, source);
    CSMemFile imploded;
    ignoreResult(repacked(saved, length, [&](Bytes& region) {
        CSMemFile plain(std::as_bytes(std::span(region)));
        EXPECT_TRUE(CSImplodeStream(&plain, &imploded).implode());
    }));

    std::unique_ptr<DSTotallerBase> loaded;
    // The length is given as 0 and the totals still load: this packing does not depend on it.
    ASSERT_OK(createSpilledTotaller(loaded, describeTotals(), source, imploded, 0, 0, nullptr, true));
    EXPECT_EQ(loaded->getRecordCount(), totaller->getRecordCount());
    GroupAccessorPtr original;
    GroupAccessorPtr report;
    ASSERT_OK(totaller->getGroupAccessorByPath({}, original));
    ASSERT_OK(loaded->getGroupAccessorByPath({}, report));
    // Makes sure there are several groups, so the equal counts below cannot come from two empty
    // reports.
    EXPECT_GT(report->getChildCount(), 1u);
    EXPECT_EQ(report->getChildCount(), original->getChildCount());

    // Cut short, they are refused.
    std::vector<std::byte> cut(imploded.bytes().begin(), imploded.bytes().end() - 3);
    CSMemFile damaged(cut);
    std::unique_ptr<DSTotallerBase> refused;
    EXPECT_EQ(createSpilledTotaller(refused, describeTotals(), source, damaged, 0, 0, nullptr, true),
              TotallerError::loadingSpilled);
}

// Builds a region of version 0x0550 byte by byte: 24 bytes of header, two level headers of 32, 15
// bytes of summaries, and three group records of 16. The offsets in the headers count from the
// start of the region and have to be kept in step with these sizes.
TEST_F(SpillFormatsTest, TotalsSavedByOlderVersionsAreRead)
{
    RDSummaryFieldDefinition& byRegion = summary(1, {.field = &amount});
    RDSummaryFieldDefinition& all = summary(0, {.field = &amount});
    // Appends the low byte first; dword builds on it with the low half first, so numbers are
    // stored in little-endian order whatever the layout of structures.
    const auto word = [](Bytes& out, std::uint16_t value) {
        out.insert(out.end(), {std::uint8_t(value), std::uint8_t(value >> 8)});
    };
    const auto dword = [&](Bytes& out, std::uint32_t value) {
        word(out, static_cast<std::uint16_t>(value));
        word(out, static_cast<std::uint16_t>(value >> 16));
    };
    const auto levelHeader = [&](Bytes& out, std::uint32_t groups, std::uint32_t pages, std::uint32_t start,
                                 std::uint32_t size) {
        dword(out, 32); // ends after the summary region: no hierarchy, no name table
        word(out, 16);
        word(out, 16);
        dword(out, groups);
        dword(out, pages);
        dword(out, 0);
        dword(out, 0xFFFFFFFF);
        dword(out, start);
        dword(out, size);
    };
    // The position is written twice, for the place in the delivered records and for the first
    // record number, which are equal here. The offset counts from the start of the level's own
    // summaries.
    const auto group = [&](Bytes& out, std::uint32_t position, std::uint32_t count, std::uint32_t offset) {
        dword(out, position);
        dword(out, position);
        dword(out, count);
        dword(out, offset);
    };
    Bytes image;
    word(image, 0x0550);
    word(image, 24);
    word(image, 2);
    word(image, 0);
    for (int i = 0; i < 4; ++i)
        dword(image, 0);
    // The report has one group record at 103 and nine bytes of summaries at 94. The regions' two
    // records start 16 bytes later, at 119, and their six bytes of summaries come first, at 88.
    levelHeader(image, 1, 103, 94, 9);
    levelHeader(image, 2, 119, 88, 6);
    // Summary blocks: level 1's two groups (12.50 as a float; no value), then the report's (20.00 as a double).
    image.insert(image.end(), {0x03, 0x00, 0x40, 0x9C, 0x44, 0x01, 0x00, 0, 0, 0, 0, 0, 0x40, 0x9F, 0x40});
    group(image, 0, 3, 0);
    group(image, 0, 2, 0);
    group(image, 2, 1, 5);
    // 24 + 2 * 32 + 15 + 3 * 16 = 151. If this fails, the offsets given in the level headers no
    // longer fit what was appended.
    ASSERT_EQ(image.size(), 151u);

    CSMemFile plain(std::as_bytes(std::span(image)));
    CSMemFile saved;
    std::uint32_t length = 0;
    const Encipherment cipher = CipherSetup{installationStreamKey(), spillFileIV()};
    ASSERT_OK(CSCompressStream().compress(&plain, 0, static_cast<std::uint32_t>(image.size()), saved, length, cipher));
    SalesSource source;
    // The image has no name table, so the group names come from these records: positions 0 and 1
    // for the first group, 2 for the second.
    source.delivered = {SalesRecord().withText(region, L"a"), SalesRecord().withText(region, L"a"),
                        SalesRecord().withText(region, L"b")};
    std::unique_ptr<DSTotallerBase> loaded;
    ASSERT_OK(createSpilledTotaller(loaded, describeTotals(), source, saved, 0, length, nullptr));

    EXPECT_EQ(loaded->getRecordCount(), 3u);
    GroupAccessorPtr report;
    ASSERT_OK(loaded->getGroupAccessorByPath({}, report));
    const void* bytes = nullptr;
    ASSERT_OK(report->getSummaryResult(all, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 2000.0);
    ASSERT_EQ(report->getChildCount(), 2u);
    GroupAccessorPtr child;
    ASSERT_OK(report->getChild(0, child));
    ASSERT_OK(child->getSummaryResult(byRegion, bytes));
    EXPECT_EQ(valueAs<double>(bytes), 1250.0);
    std::wstring name;
    ASSERT_OK(child->getName(name));
    EXPECT_EQ(name, L"a");
    ASSERT_OK(report->getChild(1, child));
    ASSERT_OK(child->getSummaryResult(byRegion, bytes));
    // A missing value is not an error: the call succeeds and hands back a null pointer.
    EXPECT_FALSE(bytes);
    RecordGroupInfo info;
    ASSERT_OK(loaded->mapRecordNumber(2, info));
    EXPECT_EQ(info.position, 2u);
    // Record 2 opens the second region, so it begins at level 1. It is also the last record of the
    // report, so what ends with it reaches up to level 0.
    EXPECT_EQ(info.beginLevel, 1);
    EXPECT_EQ(info.endLevel, 0);
}

// Limits the room on the disk for the spill during totalling, for a save of totals in memory, and
// for the spilled copy that a save makes first. The cause, a full disk, has to be found in the
// error chain each time.
TEST_F(SpillFormatsTest, AFullDiskFailsTheSpillAndTheSave)
{
    summary(1, {.field = &amount});
    const std::vector<SalesRecord> records = inGroupOrderOf(sales(300));
    SalesSource roomy;
    // Measured on a run without a limit, so the last two cases lie one byte apart: needed must
    // succeed and needed - 1 must fail.
    const auto needed = static_cast<std::uint32_t>(total(records, true, roomy)->getSpilledSize());
    for (const std::uint32_t room : {0u, needed / 2, needed - 1, needed}) {
        SCOPED_TRACE(room);
        FillingFile full(room);
        SalesSource source;
        source.spillFile = &full;
        source.delivered = records;
        std::unique_ptr<DSTotallerBase> totaller;
        ASSERT_OK(
            createReportTotaller(totaller, describeTotals(), {.dataSource = &source, .recordsInGroupOrder = true}));
        // Adding takes a record that it may change, so each case feeds a copy of its own.
        std::vector<SalesRecord> fed = records;
        for (SalesRecord& record : fed)
            ASSERT_OK(totaller->addRecord(record));
        const Status status = totaller->finishTotalling(nullptr);
        if (room == needed) {
            EXPECT_OK(status);
            continue;
        }
        // Which of the two it is depends on how far the work got before the room ran out; both are
        // accepted.
        EXPECT_TRUE(status == TotallerError::spillingLevels || status == TotallerError::spilling)
            << static_cast<int>(status);
        EXPECT_TRUE(getCurrentError()->hasCode(FileError::diskFull));
    }

    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    FillingFile full(64);
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    EXPECT_EQ(storeTotaller(totaller, full, start, length, nullptr), TotallerError::storing);
    EXPECT_TRUE(getCurrentError()->hasCode(FileError::diskFull));

    // When the spilled copy cannot be made, the slot is left empty rather than with totals half converted.
    std::unique_ptr<DSTotallerBase> again = total(records, false, source);
    FillingFile noRoom(0);
    source.spillFile = &noRoom;
    CSMemFile saved;
    EXPECT_EQ(storeTotaller(again, saved, start, length, nullptr), TotallerError::storing);
    EXPECT_TRUE(getCurrentError()->hasCode(TotallerError::spilledCopy));
    EXPECT_FALSE(again);
}

// Counts all entries of the temporary folder, whoever made them, which is why the test compares
// the counts before and after its work and does not expect zero.
std::size_t temporaryFileCount()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST_F(SpillFormatsTest, NoTemporaryFileOutlivesAStoppedRunAFailedSpillOrAFailedLoad)
{
    group(customer);
    summary(1, {.field = &amount});
    summary(2, {.field = &amount});
    const std::vector<SalesRecord> records = inGroupOrderOf(sales(200));
    const std::size_t before = temporaryFileCount();
    {
        SalesSource source;
        source.delivered = records;
        // Stopped after half of the records: the partner and the levels' files go with the totaller.
        std::unique_ptr<DSTotallerBase> stopped;
        ASSERT_OK(
            createReportTotaller(stopped, describeTotals(), {.dataSource = &source, .recordsInGroupOrder = true}));
        std::vector<SalesRecord> fed = records;
        for (std::size_t i = 0; i < fed.size() / 2; ++i)
            ASSERT_OK(stopped->addRecord(fed[i]));
        // Shows that files do exist half way through the run. Without it, the equal counts at the
        // end could mean that none were ever made.
        EXPECT_GT(temporaryFileCount(), before);
        stopped.reset();

        FillingFile full(0);
        source.spillFile = &full;
        std::unique_ptr<DSTotallerBase> failing;
        ASSERT_OK(
            createReportTotaller(failing, describeTotals(), {.dataSource = &source, .recordsInGroupOrder = true}));
        for (SalesRecord& record : fed)
            ASSERT_OK(failing->addRecord(record));
        EXPECT_NE(failing->finishTotalling(nullptr), Status::ok);
        failing.reset();

        // The raw bytes of a record in memory stand for a file that was never packed totals.
        // Loading has to fail and still clean up after itself.
        CSMemFile garbage(std::as_bytes(std::span(records.data(), 1)));
        EXPECT_EQ(load(garbage, 16, source), TotallerError::loadingSpilled);
    }
    EXPECT_EQ(temporaryFileCount(), before);
}

TEST_F(SpillFormatsTest, LoadedTotalsTakeNoRecordsAndAnswerForAReportWithoutGroups)
{
    // Removes the region group that SetUp() added, leaving the report as the only level.
    layout = {};
    groups.clear();
    summary(0, {.field = &amount});
    summary(0, {.field = &amount, .operation = count});
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(sales(20), true, source);
    ASSERT_TRUE(totaller->isSpilled());
    // From here on the name means this variable and hides the summary operation used above.
    std::uint32_t count = 0;
    std::uint64_t size = 0;
    totaller->getTotalsSize(count, size);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(totaller->getSubtotallerCount(), 1u);
    SalesRecord record;
    // Spilled totals are finished: both a further record and a second finish are turned down with
    // a status.
    EXPECT_EQ(totaller->addRecord(record), Status::notSupported);
    EXPECT_EQ(totaller->finishTotalling(nullptr), Status::notSupported);
    RecordGroupInfo info;
    // Twenty records have the numbers 0 to 19. The number just past them is accepted and marks the
    // end, it is not an error.
    ASSERT_OK(totaller->mapRecordNumber(20, info));
    EXPECT_TRUE(info.atEnd);
    ASSERT_OK(totaller->mapRecordNumber(0, info));
    EXPECT_EQ(info.beginLevel, 0);
}

} // namespace
} // namespace zentyr::test
