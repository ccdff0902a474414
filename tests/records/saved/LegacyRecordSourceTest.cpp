// Old records as the first pass's source: a record stream of two records written here byte by byte,
//
//     0  presence bitmap (bit 0 amount, 1 date, 2 customer, 3 notes)
//     2  amount, a double in hundredths        10  date, a day number (u32)
//     14 customer, ANSI, NUL-ended in 20       34  notes, the position of its value in the memo stream (u32)
//
// read into current records whose fields lie elsewhere.

#include "records/saved/DSLegacyRecordSource.h"
#include "tests/harness/TempFolder.h"
#include "tests/records/buffers/RecordBufferFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

constexpr std::uint16_t oldRecordSize = 40;

template <typename Value>
void putAt(std::vector<std::uint8_t>& bytes, std::size_t offset, Value value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename Value>
Value valueAt(std::span<const std::uint8_t> block, std::size_t offset)
{
    Value value{};
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

std::unique_ptr<CSFile> openWritten(const std::wstring& path, std::span<const std::uint8_t> bytes)
{
    writeFileBytes(path, bytes);
    auto file = std::make_unique<CSFile>();
    EXPECT_EQ(file->openFile(path, OpenFlags::read | OpenFlags::shareDenyNone), Status::ok);
    return file;
}

TEST(LegacyRecordSource, OldValuesMoveToTheCurrentLayoutWithTextsInUtf16AndMemosFromTheirStream)
{
    const TempFolder folder;
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& notes = report.column(L"Orders.Notes");

    std::vector<std::uint8_t> memos = {6, 0, 0, 0, 'P', 'a', 'i', 'd', '.', 0};
    std::vector<std::uint8_t> stream(2 * oldRecordSize);
    // The first record has every value; the second only its amount.
    putAt<std::uint8_t>(stream, 0, 0x0F);
    putAt(stream, 2, 1250.0);
    putAt<std::int32_t>(stream, 10, 730000);
    std::memcpy(stream.data() + 14, "Bj\xF6rk & Co", 11);
    putAt<std::uint32_t>(stream, 34, 0);
    putAt<std::uint8_t>(stream, oldRecordSize, 0x01);
    putAt(stream, oldRecordSize + 2, -75.0);
    putAt<std::int32_t>(stream, oldRecordSize + 10, 12345);
    std::memcpy(stream.data() + oldRecordSize + 14, "ignored", 8);

    DSLegacySavedRecords legacy(0, oldRecordSize);
    legacy.setStreams(openWritten(folder.file(L"records.tmp"), stream), openWritten(folder.file(L"memos.tmp"), memos));
    legacy.setRecordCount(2);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&amount, 0, 2), Status::ok);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&date, 1, 10), Status::ok);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&customer, 2, 14), Status::ok);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&notes, 3, 34), Status::ok);

    // The current record: the amount at 8 (bit 0), the customer at 16 in 82 bytes (bit 1), the date at 100 (bit 2).
    FakeRecordSource fake;
    fake.addStored(notes, 120).memoIndex = 0;
    DSLegacyRecordSource source(legacy, {{.field = &amount, .presenceBit = 0, .offset = 8},
                                         {.field = &customer, .presenceBit = 1, .offset = 16},
                                         {.field = &date, .presenceBit = 2, .offset = 100},
                                         {.field = &notes, .presenceBit = 3, .offset = 120}});
    HeldBuffer buffer(fake);
    bool taken = false;

    buffer->allocateStoredBlock(StoredBlock::values, 128);
    ASSERT_EQ(source.fetch(*buffer, taken), Status::ok);
    ASSERT_TRUE(taken);
    std::span<const std::uint8_t> block = buffer->getStoredBlock(StoredBlock::values);
    // The notes' bit too: their value comes beside the record.
    EXPECT_EQ(block[0], 0x0F);
    ASSERT_EQ(source.spilledValues().size(), 1u);
    EXPECT_EQ(source.spilledValues()[0].fieldId, 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(source.spilledValues()[0].bytes.data())), L"Paid.");
    EXPECT_EQ(valueAt<double>(block, 8), 1250.0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block.data() + 16)), L"Bj\u00F6rk & Co");
    EXPECT_EQ(valueAt<std::int32_t>(block, 100), 730000);
    ASSERT_EQ(source.fetchMemoAndBlobFields(*buffer), Status::ok);
    const DSLongValueHolder* memo = buffer->findMemoHolder(0);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(memo->getBytes())), L"Paid.");

    buffer->allocateStoredBlock(StoredBlock::values, 128);
    ASSERT_EQ(source.fetch(*buffer, taken), Status::ok);
    ASSERT_TRUE(taken);
    block = buffer->getStoredBlock(StoredBlock::values);
    EXPECT_EQ(block[0], 0x01);
    EXPECT_TRUE(source.spilledValues().empty());
    EXPECT_EQ(valueAt<double>(block, 8), -75.0);
    EXPECT_EQ(valueAt<std::uint16_t>(block, 16), 0);
    EXPECT_EQ(valueAt<std::int32_t>(block, 100), 0);
    ASSERT_EQ(source.fetchMemoAndBlobFields(*buffer), Status::ok);
    EXPECT_EQ(buffer->findMemoHolder(0)->getLength(), 0u);

    buffer->allocateStoredBlock(StoredBlock::values, 128);
    ASSERT_EQ(source.fetch(*buffer, taken), Status::ok);
    EXPECT_FALSE(taken);
    // Rewound, the first record comes again.
    ASSERT_EQ(source.rewind(), Status::ok);
    buffer->allocateStoredBlock(StoredBlock::values, 128);
    ASSERT_EQ(source.fetch(*buffer, taken), Status::ok);
    EXPECT_EQ(valueAt<double>(buffer->getStoredBlock(StoredBlock::values), 8), 1250.0);
}

// A text longer than its current slot, laid out by hand: two 8-bit texts of 600 bytes' room (fields 1200 bytes long),
// the first followed by an amount, the second the record's last value. Each becomes 255 characters and a terminator
// in its 512 bytes; the amount after the first and the 4 bytes after the last keep what they hold.
TEST(LegacyRecordSource, ALongTextIsCutToItsSlotAndLeavesTheValuesAfterItAlone)
{
    const TempFolder folder;
    TestReport report;
    report.database.columns.push_back({L"Orders", L"Remarks", ValueType::string, 1200});
    report.database.columns.push_back({L"Orders", L"Terms", ValueType::string, 1200});
    RDFieldDefinition& remarks = report.column(L"Orders.Remarks");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& terms = report.column(L"Orders.Terms");

    // Old record: bitmap at 0, remarks at 2 (600), amount at 602, terms at 610 (600).
    constexpr std::uint16_t size = 1210;
    std::vector<std::uint8_t> stream(size);
    putAt<std::uint8_t>(stream, 0, 0x07);
    const std::string first(400, 'r');
    const std::string last(599, 't');
    std::memcpy(stream.data() + 2, first.c_str(), first.size() + 1);
    putAt(stream, 602, 4321.0);
    std::memcpy(stream.data() + 610, last.data(), last.size());

    DSLegacySavedRecords legacy(0, size);
    legacy.setStreams(openWritten(folder.file(L"records.tmp"), stream), nullptr);
    legacy.setRecordCount(1);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&remarks, 0, 2), Status::ok);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&amount, 1, 602), Status::ok);
    ASSERT_EQ(legacy.addDatabaseFieldSlot(&terms, 2, 610), Status::ok);

    // Current record: remarks at 2 in 512 bytes, amount at 514, terms at 522 in 512, then 4 bytes of trailer.
    FakeRecordSource fake;
    DSLegacyRecordSource source(legacy, {{.field = &remarks, .presenceBit = 0, .offset = 2},
                                         {.field = &terms, .presenceBit = 2, .offset = 522},
                                         {.field = &amount, .presenceBit = 1, .offset = 514}});
    HeldBuffer buffer(fake);
    bool taken = false;
    constexpr std::uint32_t length = 522 + 512 + 4;
    buffer->allocateStoredBlock(StoredBlock::values, length);
    std::span<const std::uint8_t> block = buffer->getStoredBlock(StoredBlock::values);
    std::memset(const_cast<std::uint8_t*>(block.data()) + length - 4, 0xAB, 4);
    ASSERT_EQ(source.fetch(*buffer, taken), Status::ok);
    ASSERT_TRUE(taken);
    block = buffer->getStoredBlock(StoredBlock::values);
    EXPECT_EQ(block[0], 0x07);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block.data() + 2)), std::wstring(255, L'r'));
    EXPECT_EQ(valueAt<double>(block, 514), 4321.0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block.data() + 522)), std::wstring(255, L't'));
    EXPECT_EQ(valueAt<std::uint32_t>(block, length - 4), 0xABABABABu);
}

} // namespace
} // namespace zentyr::test
