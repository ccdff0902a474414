// The saved records of the oldest files, read from record, memo and index streams written here byte by byte:
//
//     record stream   header bytes, then each record: its physical number (u32), then filler bytes of that number
//     memo stream     each value a u32 length, then its bytes
//     sort index      each entry u16 high, u16 low: the physical record high * 1000 + low

#include "records/buffers/DSFieldSlot.h"
#include "records/buffers/DSLongValueHolder.h"
#include "records/saved/DSLegacySavedRecords.h"
#include "records/saved/SavedDataMessages.h"
#include "fields/FieldUse.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "tests/harness/TempFolder.h"
#include "tests/records/buffers/RecordBufferFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <unordered_map>

namespace zentyr::test {
namespace {

// The shifts take the lowest byte first, so the result is little-endian whatever the host's order:
// 0x7FFFFFF0 becomes F0 FF FF 7F. Record numbers and memo lengths both go through here.
void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// A file opened for reading, which the saved records delete when they go.
std::unique_ptr<CSFile> openWritten(const std::wstring& path, std::span<const std::uint8_t> bytes)
{
    // The bytes must be on disk before the open, which is for reading only. A failed open is
    // reported with EXPECT, because ASSERT cannot be used in a function that returns a value.
    writeFileBytes(path, bytes);
    auto file = std::make_unique<CSFile>();
    EXPECT_EQ(file->openFile(path, OpenFlags::read | OpenFlags::shareDenyNone), Status::ok);
    return file;
}

// The record size must be at least 5: four bytes go to the number, and filler has to reach the
// last byte, which readAll compares with the number. Below 4 the unsigned subtraction would wrap
// to a huge count.
std::vector<std::uint8_t> recordStream(std::uint16_t headerLength, std::uint16_t recordSize, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes(headerLength, 0xEE);
    for (std::uint32_t physical = 0; physical < count; ++physical) {
        putWord(bytes, physical);
        // The cast keeps only the number's low byte: record 1000 (0x3E8) is filled with 0xE8.
        bytes.insert(bytes.end(), recordSize - 4u, static_cast<std::uint8_t>(physical));
    }
    return bytes;
}

// Turns a report order into index bytes, both halves low byte first: 1002 becomes high 1, low 2,
// stored as 01 00 02 00, and 7000 becomes 07 00 00 00.
std::vector<std::uint8_t> sortIndex(const std::vector<std::uint32_t>& physicalOrder)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t physical : physicalOrder) {
        const auto high = static_cast<std::uint16_t>(physical / 1000);
        const auto low = static_cast<std::uint16_t>(physical % 1000);
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(high >> 8),
                                   static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(low >> 8)});
    }
    return bytes;
}

/// Copies the old record as it stands, and keeps the formula part it was given.
class CopyingAnalysis final : public DSLegacyRecordAnalysis
{
public:
    Status convertDatabasePart(std::span<const std::uint8_t> record, std::span<std::uint8_t> block) override
    {
        // The smaller of the two sizes bounds the copy, so neither the record nor the block is
        // overrun when they differ.
        std::memcpy(block.data(), record.data(), std::min(record.size(), block.size()));
        return Status::ok;
    }
    // Leaves the block untouched, so whatever a test finds there afterwards was put there by
    // readRecord itself.
    Status convertFormulaPart(std::span<const std::uint8_t> formulas, std::span<std::uint8_t> /*block*/) override
    {
        formulaPart.assign(formulas.begin(), formulas.end());
        return Status::ok;
    }
    // Holds the part from the latest conversion only. It keeps its old bytes when no conversion
    // takes place, so a test has to clear it before checking for that.
    std::vector<std::uint8_t> formulaPart;
};

/// The physical numbers of the records read in report order, until the end or `most`.
std::vector<std::uint32_t> readAll(DSLegacySavedRecords& records, bool useIndex, std::size_t most = 0xFFFFFFFF)
{
    CopyingAnalysis analysis;
    std::vector<std::uint8_t> block(records.getRecordSize());
    std::vector<std::uint32_t> read;
    // The count is tested before the read, so stopping at `most` consumes no further record, and
    // the next call on the same records goes on from there.
    while (read.size() < most) {
        // The end of the records is an ok status with this flag false. Resetting it in each round
        // also ends the loop after a failed read that leaves it alone.
        bool got = false;
        EXPECT_EQ(records.readRecord(analysis, block, {}, got, useIndex), Status::ok);
        if (!got)
            break;
        std::uint32_t physical = 0;
        std::memcpy(&physical, block.data(), sizeof physical);
        // The number comes from the record's first four bytes and this from its last, so a record
        // put together from the wrong offsets shows up here.
        EXPECT_EQ(block.back(), static_cast<std::uint8_t>(physical)) << "record " << physical;
        read.push_back(physical);
    }
    return read;
}

TEST(LegacySavedRecords, ARunOfConsecutivePhysicalRecordsIsReadAtOnceAndABreakStartsANewRead)
{
    const TempFolder folder;
    // The physical numbers are 0 to 2000, so the index has entries with a high part of 0, 1 and 2.
    constexpr std::uint32_t count = 2001;
    // Report order: 1000, 1001, 1002, 2000, then every other record.
    std::vector<std::uint32_t> order = {1000, 1001, 1002, 2000};
    // Adds 0 to 999 and 1003 to 1999, which is 1997 numbers; with the four above, each of the 2001
    // records occurs once.
    for (std::uint32_t physical = 0; physical < count; ++physical)
        if (physical < 1000 || (physical > 1002 && physical < 2000))
            order.push_back(physical);
    writeFileBytes(folder.file(L"index.tmp"), sortIndex(order));

    DSLegacySavedRecords records(6, 8);
    records.setStreams(openWritten(folder.file(L"records.tmp"), recordStream(6, 8, count)), nullptr);
    records.setRecordCount(count);
    ASSERT_TRUE(records.openSortIndex(folder.file(L"index.tmp"), count));

    // Three neighbours in the file need a single fill. The limit of 3 stops just before the break
    // in the run, so the fill count can be checked on its own.
    EXPECT_EQ(readAll(records, true, 3), (std::vector<std::uint32_t>{1000, 1001, 1002}));
    EXPECT_EQ(records.getCacheFills(), 1u);
    // Record 2000 does not follow 1002 in the file, so it cannot come from the same run and costs
    // a second fill.
    EXPECT_EQ(readAll(records, true, 1), std::vector<std::uint32_t>{2000});
    EXPECT_EQ(records.getCacheFills(), 2u);
    // The rest come in report order too, the cache filled with each run as long as a buffer holds.
    const std::vector<std::uint32_t> rest = readAll(records, true);
    EXPECT_EQ(rest, std::vector<std::uint32_t>(order.begin() + 4, order.end()));
    // The record size is 8, so the buffer's capacity is the cache's bytes divided by 8.
    EXPECT_EQ(records.getRecordsPerBuffer(), DSLegacySavedRecords::cacheBytes / 8);

    // Without the index, and after the cache is let go, the physical order from the first.
    records.releaseCache();
    const std::vector<std::uint32_t> physical = readAll(records, false);
    // An assertion, because the loop below indexes up to the count and must not run over a shorter
    // result.
    ASSERT_EQ(physical.size(), count);
    for (std::uint32_t index = 0; index < count; ++index)
        ASSERT_EQ(physical[index], index);
}

// Dividing the cache by a record larger than itself would give 0 records per buffer; the count
// must be 1 instead, or no record could be read.
TEST(LegacySavedRecords, ARecordLargerThanTheCacheIsReadOneAtATime)
{
    const TempFolder folder;
    constexpr std::uint16_t size = 65000;
    DSLegacySavedRecords records(2, size);
    records.setStreams(openWritten(folder.file(L"records.tmp"), recordStream(2, size, 3)), nullptr);
    records.setRecordCount(3);
    // No index was opened, so asking for it still gives the physical order. readAll also checks
    // the last of the 65000 bytes of each record.
    EXPECT_EQ(readAll(records, true), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(records.getRecordsPerBuffer(), 1u);
    // With one record per buffer, even consecutive records cannot share a fill: three records,
    // three fills.
    EXPECT_EQ(records.getCacheFills(), 3u);
}

TEST(LegacySavedRecords, DamagedStreamsAndIndexesFailTheReadWithoutReadingPastThem)
{
    const TempFolder folder;
    const struct
    {
        const char* what;
        std::uint32_t count;   ///< records said to be there
        std::uint32_t written; ///< records written
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"the stream ends early", 4, 3, {}},
        {"the index names a record past the end", 3, 3, {0, 7000, 1}},
        {"the index has fewer entries than records", 3, 3, {0}},
    };
    for (const auto& each : cases) {
        // Made anew for each case, so that the previous object has let go of its files before the
        // same names are written again.
        DSLegacySavedRecords records(0, 16);
        records.setStreams(openWritten(folder.file(L"records.tmp"), recordStream(0, 16, each.written)), nullptr);
        records.setRecordCount(each.count);
        // The first case lists no order and reads in physical order: 48 bytes of stream for 4
        // records of 16. The other two open an index with as many entries as they list, so the
        // last has 1 entry for 3 records.
        if (!each.order.empty() || std::string_view(each.what).find("index") != std::string_view::npos) {
            writeFileBytes(folder.file(L"index.tmp"), sortIndex(each.order));
            ASSERT_TRUE(
                records.openSortIndex(folder.file(L"index.tmp"), static_cast<std::uint32_t>(each.order.size())));
        }
        CopyingAnalysis analysis;
        std::vector<std::uint8_t> block(16);
        Status status = Status::ok;
        // Reads until the end or the first failure, as records before the damage may still come
        // through: in the second case entry 0 is valid and 7000 is not. Reaching the end without
        // an error leaves the status ok and fails the check below.
        for (bool got = true; got && succeeded(status);)
            status = records.readRecord(analysis, block, {}, got, true);
        EXPECT_EQ(status, SavedDataError::legacyRecordsNotRead) << each.what;
    }
}

TEST(LegacySavedRecords, TheFormulaPartAndItsBitmapComeFromTheRecordsEnd)
{
    const TempFolder folder;
    // A record of 24 bytes: 10 of database values, ending at 12 with the bitmap's two bytes counted in, the formula
    // values from 14 (4 past 12 - 2) to 22, and the bitmap of 10 formulas in the last two.
    std::vector<std::uint8_t> stream(24);
    // Each byte holds its own offset, so the bytes that come back tell where in the record they
    // were taken from.
    for (std::size_t index = 0; index < stream.size(); ++index)
        stream[index] = static_cast<std::uint8_t>(index);
    DSLegacySavedRecords records(0, 24);
    records.setStreams(openWritten(folder.file(L"records.tmp"), stream), nullptr);
    records.setRecordCount(1);
    // The first number is the end of the database values with the bitmap's two bytes included, the
    // second the count of formulas. Ten formulas need 10 bits, hence two bytes, at 24 - 2 = 22.
    records.setFormulaLayout(12, 10);
    CopyingAnalysis analysis;
    std::vector<std::uint8_t> database(24);
    std::vector<std::uint8_t> formulas(12);
    bool got = false;
    ASSERT_EQ(records.readRecord(analysis, database, formulas, got, true), Status::ok);
    ASSERT_TRUE(got);
    // Bytes 14 to 21 only: the bitmap behind them is not handed over as formula values.
    EXPECT_EQ(analysis.formulaPart, (std::vector<std::uint8_t>{14, 15, 16, 17, 18, 19, 20, 21}));
    // The bitmap moves from the record's end to the front of the formula block. The analysis
    // writes nothing there, so readRecord must have copied it.
    EXPECT_EQ(formulas[0], 22);
    EXPECT_EQ(formulas[1], 23);

    // A file without the bitmap leaves the formula block alone.
    records.releaseCache();
    records.setNoFormulaBitmap(true);
    analysis.formulaPart.clear();
    // Zeroed so that the 22 left by the first read cannot be mistaken for a new bitmap.
    std::ranges::fill(formulas, 0);
    ASSERT_EQ(records.readRecord(analysis, database, formulas, got, true), Status::ok);
    EXPECT_TRUE(analysis.formulaPart.empty());
    EXPECT_EQ(formulas[0], 0);
}

TEST(LegacySavedRecords, TheConstantHeaderIsTheHeadersFirstBytesAndFixesTheRecordSize)
{
    const TempFolder folder;
    TestReport report;
    // The flag on this column makes its value a constant of the whole run, one that is kept in the
    // header and not in each record.
    report.database.columns.push_back({.tableName = L"Orders",
                                       .name = L"Region",
                                       .valueType = ValueType::string,
                                       .length = 20,
                                       .isKnownBeforeReading = true});
    RDFieldDefinition& region = report.column(L"Orders.Region");
    const FieldUse use(&region);
    // The header of 10 bytes, then a presence bitmap of one byte for the report's few constant fields, then the
    // region's 20 bytes; then 5 records of 12 bytes.
    std::vector<std::uint8_t> stream = recordStream(31, 12, 5);
    for (std::uint8_t index = 0; index < 10; ++index)
        stream[index] = index;
    // The region is there, and was "North" when the records were saved.
    stream[10] = 0x01;
    // The filler 0xEE has to go first: the zeros left behind the five letters end the text within
    // its 20 bytes.
    std::ranges::fill(std::span(stream).subspan(11, 20), std::uint8_t{0});
    std::ranges::copy(std::string_view("North"), stream.begin() + 11);
    // Made with a record size that the stream's length corrects: (91 - 31) / 5.
    DSLegacySavedRecords records(10, 99);
    records.setStreams(openWritten(folder.file(L"records.tmp"), stream), nullptr);
    records.setRecordCount(5);
    // Added before the constants are set up, so that there is a formula slot to be dropped: the
    // checks below expect none, and no formula bitmap either.
    ASSERT_EQ(records.addFormulaFieldSlot(&report.column(L"Orders.Amount"), 0, 4), Status::ok);
    records.setUpConstantFields(report.fields(), {{&region, std::uint16_t{20}}});
    EXPECT_EQ(records.getHeaderLength(), 31);
    // The constant header is the original 10 bytes plus the presence bitmap; the region's 20 bytes
    // count only towards the full header length.
    EXPECT_EQ(records.getConstantHeaderLength(), 11);
    EXPECT_EQ(records.getRecordSize(), 12);
    EXPECT_FALSE(records.hasFormulaBitmap());
    EXPECT_TRUE(records.formulaSlots().empty());

    std::vector<std::uint8_t> header;
    bool ok = false;
    ASSERT_EQ(records.readConstantHeader(header, ok), Status::ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    // The records start at 31, past the constant values. Starting at the 10 first given would read
    // header bytes as record numbers.
    EXPECT_EQ(readAll(records, true), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));

    // The constant's value comes in its current form; a field that is not constant has none.
    std::vector<std::uint8_t> value;
    bool present = false;
    ASSERT_TRUE(records.constantValue(&region, value, present));
    EXPECT_TRUE(present);
    const std::wstring_view north = L"North";
    // The size follows the text and not the 20 bytes of its field: five letters and a terminator,
    // 12 bytes with the two-byte wchar_t of Windows.
    ASSERT_EQ(value.size(), (north.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(std::wstring_view(reinterpret_cast<const wchar_t*>(value.data())), north);
    EXPECT_FALSE(records.constantValue(&report.column(L"Orders.Amount"), value, present));
}

TEST(LegacySavedRecords, TheReportsOwnFormulasAreAmongTheConstantsWhileTheyAreConstantForTheRun)
{
    const TempFolder folder;
    TestReport report;
    RDFormulaFieldDefinition* selection = nullptr;
    // The cast to a formula field is valid because only fields of the formula kind are visited.
    for (RDFieldDefinition* field : report.fields().fieldsOfKind(FieldKind::formula)) {
        if (static_cast<RDFormulaFieldDefinition*>(field)->getKind() == FormulaKind::recordSelection)
            selection = static_cast<RDFormulaFieldDefinition*>(field);
    }
    ASSERT_TRUE(selection);
    const FieldUse use(selection);
    // Each field's value takes 3 bytes, so that the header's length tells which fields it holds.
    std::unordered_map<const RDFieldDefinition*, std::uint16_t> lengths;
    for (std::size_t kind = 0; kind < fieldKindCount; ++kind)
        for (const RDFieldDefinition* field : report.fields().fieldsOfKind(static_cast<FieldKind>(kind)))
            lengths.emplace(field, std::uint16_t{3});
    // Compiles the selection, then sets up the constants in fresh records. The difference returned
    // is the room of the constant values alone, as the constant header already includes the
    // presence bitmap.
    const auto headerLength = [&](std::wstring text) {
        report.definition().setFormulaText(*selection, std::move(text), FormulaSyntax::zentyrScript);
        EXPECT_EQ(selection->compile(), Status::ok);
        DSLegacySavedRecords records(10, 12);
        records.setStreams(openWritten(folder.file(L"records.tmp"), recordStream(10, 12, 5)), nullptr);
        records.setRecordCount(5);
        records.setUpConstantFields(report.fields(), lengths);
        return records.getHeaderLength() - records.getConstantHeaderLength();
    };
    // Only the difference between the two texts is checked, so the report's other constant fields
    // cancel out. The selection itself accounts for one value of 3 bytes.
    const int constant = headerLength(L"1 = 1");
    const int computed = headerLength(L"{Orders.Amount} > 0");
    EXPECT_EQ(constant - computed, 3) << "a selection computed for each record has no value in the header";
}

TEST(LegacySavedRecords, FieldSlotsAreKeptOnceAFieldAndHandedOverInOrder)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    DSLegacySavedRecords records(0, 16);
    ASSERT_EQ(records.addDatabaseFieldSlot(&amount, 0, 2), Status::ok);
    ASSERT_EQ(records.addDatabaseFieldSlot(&customer, 1, 10), Status::ok);
    // A second slot for the same field is accepted with ok but changes nothing: the first one's
    // offset 2 and index 0 are found again below.
    ASSERT_EQ(records.addDatabaseFieldSlot(&amount, 5, 50), Status::ok);
    // Formula slots are held apart from database slots, so the same field can have one of each.
    ASSERT_EQ(records.addFormulaFieldSlot(&amount, 3, 4), Status::ok);
    EXPECT_EQ(records.countFieldSlots(
                  [](const RDFieldDefinition& field) { return field.getValueType() == ValueType::string; }),
              1u);

    // Taking a slot hands over its ownership and removes it, so a second call for the same field
    // gives null.
    std::unique_ptr<DSFieldSlotItem> formula = records.takeFormulaFieldSlot(&amount);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getByteOffset(), 4u);
    EXPECT_EQ(records.takeFormulaFieldSlot(&amount), nullptr);

    std::vector<std::unique_ptr<DSFieldSlotItem>> moved;
    // Moves the slots in the order they were added and leaves the records' own list empty.
    records.moveDatabaseFieldSlots(moved);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0]->getField(), &amount);
    EXPECT_EQ(moved[0]->getByteOffset(), 2u);
    EXPECT_EQ(moved[0]->getIndex(), 0);
    EXPECT_EQ(moved[1]->getField(), &customer);
    EXPECT_TRUE(records.databaseSlots().empty());
}

TEST(LegacySavedRecords, MemosAndBlobsComeFromTheMemoStreamByTheirPositionInTheRecord)
{
    const TempFolder folder;
    TestReport report;
    report.database.columns.push_back({L"Orders", L"Logo", ValueType::blob, 0});
    RDFieldDefinition& notes = report.column(L"Orders.Notes");
    RDFieldDefinition& logo = report.column(L"Orders.Logo");

    // The values at these positions: an empty text, a bare terminator, one character, a longer text, a BLOB, and a
    // length that runs past the stream's end.
    std::vector<std::uint8_t> memos;
    std::vector<std::uint32_t> at;
    // The position is noted before the length is written, so it points at the length and not at
    // the value. The six positions come out as 0, 4, 9, 15, 25 and 34.
    const auto add = [&](std::vector<std::uint8_t> bytes) {
        at.push_back(static_cast<std::uint32_t>(memos.size()));
        putWord(memos, static_cast<std::uint32_t>(bytes.size()));
        memos.insert(memos.end(), bytes.begin(), bytes.end());
    };
    add({});
    add({0});
    add({'x', 0});
    // The byte after the terminator must not become part of the text.
    add({'N', 'o', 't', 'e', 0, 'z'});
    add({1, 2, 3, 4, 5});
    at.push_back(static_cast<std::uint32_t>(memos.size()));
    // Only the length is written, with no bytes behind it, so the stream ends at 38.
    putWord(memos, 0x7FFFFFF0);
    DSLegacySavedRecords records(0, 8);
    records.setStreams(nullptr, openWritten(folder.file(L"memos.tmp"), memos));

    FakeRecordSource source;
    HeldBuffer buffer(source);
    // Builds a record of 8 bytes with the presence bit and the memo position, loads the value and
    // returns its holder, also after an expected failure. Each call below uses its own memo index,
    // so a reference returned earlier is not overwritten by a later load.
    const auto load = [&](RDFieldDefinition& field, std::uint32_t position, bool present, Status expected,
                          std::uint16_t memoIndex) -> DSLongValueHolder& {
        std::span<std::uint8_t> block = buffer->allocateStoredBlock(StoredBlock::values, 8);
        // The mask 0x02 is bit 1, the same bit the slot names as its null bit.
        block[0] = present ? 0x02 : 0x00;
        std::memcpy(block.data() + 4, &position, sizeof position);
        const DSFieldSlot slot{.field = &field, .nullBit = 1, .recordOffset = 4, .memoIndex = memoIndex};
        EXPECT_EQ(records.loadMemoValue(slot, *buffer), expected) << "at " << position;
        return buffer->getMemoHolder(slot);
    };
    EXPECT_EQ(load(notes, at[0], true, Status::ok, 0).getLength(), 0u);
    // A lone terminator counts as an empty text, with length 0 and not the 2 bytes of a wide
    // terminator.
    EXPECT_EQ(load(notes, at[1], true, Status::ok, 1).getLength(), 0u);
    const DSLongValueHolder& one = load(notes, at[2], true, Status::ok, 2);
    ASSERT_EQ(one.getLength(), 4u);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(one.getBytes())), L"x");
    const DSLongValueHolder& text = load(notes, at[3], true, Status::ok, 3);
    // Four letters and the terminator at two bytes each; the stored length of 6 has no say in it.
    EXPECT_EQ(text.getLength(), 10u);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text.getBytes())), L"Note");
    // The position is that of a real text, but the cleared presence bit wins and the holder stays
    // empty.
    EXPECT_EQ(load(notes, at[3], false, Status::ok, 4).getLength(), 0u);

    const DSLongValueHolder& blob = load(logo, at[4], true, Status::ok, 5);
    ASSERT_NE(blob.getGlobalHandle(), nullptr);
    // GlobalSize may be larger than the size asked for, so the length is compared with it and only
    // the first five bytes with the value.
    EXPECT_EQ(blob.getLength(), GlobalSize(blob.getGlobalHandle()));
    {
        const LockedGlobal<std::uint8_t> bytes(blob.getGlobalHandle());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.get(), bytes.get() + 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    }
    // The claimed length must be checked against the stream before it is used; the failure leaves
    // an empty holder.
    EXPECT_EQ(load(notes, at[5], true, SavedDataError::legacyMemoNotRead, 6).getLength(), 0u);
    // Here the position itself, 138, lies beyond the 38 bytes, so not even a length can be read.
    EXPECT_EQ(load(notes, static_cast<std::uint32_t>(memos.size()) + 100, true, SavedDataError::legacyMemoNotRead, 7)
                  .getLength(),
              0u);
}

} // namespace
} // namespace zentyr::test
