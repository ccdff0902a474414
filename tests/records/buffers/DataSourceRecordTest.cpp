/*
 * Checks how DSDataSourceRecord packs the values of its "others" side into one block and gets them
 * back. A shared fixture declares three fields to a fake source and to the record, with the same
 * null bits and offsets for both. A typical test sets value blocks, packs the side, empties or
 * unpacks it, and reads the fields again. The remaining tests hand the record a block built by
 * hand, either with other offsets or with contents that cannot be unpacked.
 */
#include "tests/records/buffers/RecordBufferFixture.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "support/streams/StreamMessages.h"

#include <cstring>

namespace zentyr::test {
namespace {

using Side = DSDataSourceRecord::Side;

/// Bytes of a text with its terminator.
std::vector<std::uint8_t> textBytes(std::wstring_view text)
{
    // The vector starts as zeros and a view need not end in a terminator, so only the characters
    // are copied and the extra element stays zero. L"North" takes 6 characters, 12 bytes with a
    // two-byte wchar_t.
    std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    return bytes;
}

std::vector<std::uint8_t> numberBytes(double number)
{
    std::vector<std::uint8_t> bytes(sizeof number);
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

// The other side of a data source with two columns known before reading (a rate at 8, a region of up to 40 bytes at
// 16) and the report's title among its special fields (bit 8, at 64).
class DataSourceRecordTest : public ::testing::Test
{
protected:
    // The last field, the title, starts at 64 and is given 40 bytes, so a packed side is 104 bytes
    // long.
    static constexpr std::uint32_t blockLength = 64 + 40;

    DataSourceRecordTest()
    {
        report.database.columns.push_back({.tableName = L"Orders",
                                           .name = L"Rate",
                                           .valueType = ValueType::number,
                                           .length = 8,
                                           .isKnownBeforeReading = true});
        report.database.columns.push_back({.tableName = L"Orders",
                                           .name = L"Region",
                                           .valueType = ValueType::string,
                                           .length = 40,
                                           .isKnownBeforeReading = true});
        rate = &report.column(L"Orders.Rate");
        region = &report.column(L"Orders.Region");
        RDSpecialVarFieldDefinition* special = nullptr;
        EXPECT_EQ(report.fields().getSpecialVarField(SpecialVarType::reportTitle, special), Status::ok);
        title = special;
        // Braced initialisers run left to right, so the indexes come out as 0, 1 and 2, which
        // agrees with otherSlotCount. The title's index is 2 but its null bit is 8, and the value
        // block calls below go by the bit.
        SourceLevelFields fields{.constants = {add(*rate, 0, 8), add(*region, 1, 16)},
                                 .specials = {add(*title, 8, 64)},
                                 .otherSlotCount = 3,
                                 .otherBlockLength = blockLength};
        record->addRef();
        record->setDataSource(&source);
        record->setFields(std::move(fields));
        EXPECT_EQ(record->resetSide(Side::others), Status::ok);
    }
    ~DataSourceRecordTest() override { record->release(); }

    // Registers the slot with the source and returns a copy of it for the record's own field list,
    // so both describe the field alike. The source finds it by the field's address.
    DSFieldSlot add(RDFieldDefinition& field, std::uint16_t bit, std::uint32_t offset)
    {
        DSFieldSlot& slot = source.slots[&field];
        slot = {.field = &field,
                .kind = FieldSlotKind::sourceLevel,
                .index = source.counts.sourceLevelSlotCount++,
                .nullBit = bit,
                .recordOffset = offset};
        return slot;
    }

    // A null field is no error here: the status must still be ok, and the returned reference is
    // empty.
    FieldValueRef get(RDFieldDefinition& field)
    {
        FieldValueRef value;
        EXPECT_EQ(record->getFieldValue(field, value), Status::ok);
        return value;
    }

    void fill()
    {
        // The second argument is the field's null bit: 0 for the rate, 1 for the region and 8 for
        // the title.
        record->setValueBlock(Side::others, 0, numberBytes(1250.0));
        record->setValueBlock(Side::others, 1, textBytes(L"North"));
        record->setValueBlock(Side::others, 8, textBytes(L"Q1"));
    }

    TestReport report;
    FakeRecordSource source;
    DSDataSourceRecord* record = new DSDataSourceRecord;
    RDFieldDefinition* rate;
    RDFieldDefinition* region;
    RDFieldDefinition* title;
};

TEST_F(DataSourceRecordTest, PackedValuesComeBackUnpackedAsTheyWere)
{
    fill();
    EXPECT_TRUE(record->isUnpacked(Side::others));
    EXPECT_EQ(numberOf(get(*rate)), 1250.0);
    EXPECT_EQ(textOf(get(*region)), L"North");

    std::vector<std::uint8_t> block;
    ASSERT_EQ(record->packSide(Side::others, block), Status::ok);
    ASSERT_EQ(block.size(), blockLength);
    // Bits 0 and 1 fall in the first byte. The title's bit 8 is the lowest bit of the second byte,
    // as 8 / 8 = 1 and 8 % 8 = 0.
    EXPECT_EQ(block[0], 0b11);
    EXPECT_EQ(block[1], 0b1);
    EXPECT_EQ(std::vector(block.begin() + 16, block.begin() + 28), textBytes(L"North"));

    // Emptying the side first proves that the values read below come from the block and are not
    // left over from fill().
    ASSERT_EQ(record->resetSide(Side::others), Status::ok);
    EXPECT_EQ(get(*region), nullptr);
    ASSERT_EQ(record->unpackSide(Side::others, &block), Status::ok);
    EXPECT_EQ(numberOf(get(*rate)), 1250.0);
    EXPECT_EQ(textOf(get(*region)), L"North");
    EXPECT_EQ(textOf(get(*title)), L"Q1");
    // A text shorter than its field takes what it needs, not what the field declares.
    ASSERT_NE(record->getValueBlock(Side::others, 1), nullptr);
    EXPECT_EQ(record->getValueBlock(Side::others, 1)->size(), textBytes(L"North").size());
}

TEST_F(DataSourceRecordTest, AValueMissingFromTheBlockIsNullOrItsDefaultWhenNullsAreConverted)
{
    // Only bit 0 gets a value, so the packed block marks the region as null.
    record->setValueBlock(Side::others, 0, numberBytes(1250.0));
    std::vector<std::uint8_t> block;
    ASSERT_EQ(record->packSide(Side::others, block), Status::ok);
    ASSERT_EQ(record->unpackSide(Side::others, &block), Status::ok);
    EXPECT_EQ(record->getValueBlock(Side::others, 1), nullptr);
    EXPECT_EQ(get(*region), nullptr);

    // Dropping the values before the setting changes makes the next read of the region start from
    // a missing value.
    record->clear();
    source.nulls.databaseNullsToDefault = true;
    EXPECT_EQ(textOf(get(*region)), L"");
    // The default is kept as the field's value.
    EXPECT_NE(record->getValueBlock(Side::others, 1), nullptr);
}

TEST_F(DataSourceRecordTest, ASideWithoutValuesPacksToNothing)
{
    // The block starts with three bytes in it, so the test also shows that packing empties what
    // the caller passes in.
    std::vector<std::uint8_t> block{1, 2, 3};
    ASSERT_EQ(record->packSide(Side::others, block), Status::ok);
    EXPECT_TRUE(block.empty());
}

TEST_F(DataSourceRecordTest, APackedBlockIsReadThroughTheSidesOwnOffsets)
{
    // Offsets of an earlier layout, which the side holds in place of the analysis's.
    std::vector<std::int32_t> offsets(9, DSDataSourceRecord::noOffset);
    // Entries are indexed by null bit, hence nine of them for bits 0 to 8. Bits without a value
    // here keep noOffset.
    offsets[0] = 24;
    offsets[1] = 40;
    record->setOffsets(Side::others, offsets);
    std::vector<std::uint8_t> block(blockLength);
    block[0] = 0b11;
    const std::vector<std::uint8_t> number = numberBytes(-300.0);
    const std::vector<std::uint8_t> text = textBytes(L"West");
    std::ranges::copy(number, block.begin() + 24);
    std::ranges::copy(text, block.begin() + 40);
    // No unpackSide call follows: reading a field is enough to unpack the stored block. Had the
    // analysis's offsets 8 and 16 been used, the zero bytes there would read as 0.0 and an empty
    // text.
    record->setStoredBlock(StoredBlock::values, block);
    EXPECT_EQ(numberOf(get(*rate)), -300.0);
    EXPECT_EQ(textOf(get(*region)), L"West");
}

TEST_F(DataSourceRecordTest, AGarbledBlockClearsTheSide)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> block;
    };
    // Bit 1 alone is set in the first byte, so the region is read from offset 16, where 'x' bytes
    // run to the end with no terminator. The second byte is 'x' too (0x78), whose lowest bit is
    // clear, so the title counts as null.
    std::vector<std::uint8_t> unterminated(blockLength, 'x');
    unterminated[0] = 0b10;
    // The rate starts at 8 and needs 8 bytes, up to 16, but the block ends at 12.
    std::vector<std::uint8_t> shortBlock(12);
    shortBlock[0] = 0b1;
    const Case cases[] = {{"a text that runs to the end", unterminated}, {"a number past the end", shortBlock}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A failed unpacking leaves the side without offsets, so each case begins from a reset
        // side.
        ASSERT_EQ(record->resetSide(Side::others), Status::ok);
        EXPECT_EQ(record->unpackSide(Side::others, &each.block), StreamError::invalidData);
        EXPECT_EQ(record->getOffsets(Side::others), nullptr);
        EXPECT_FALSE(record->isUnpacked(Side::others));
        // After the failure a read still succeeds and answers null; no part of the bad block shows
        // through.
        EXPECT_EQ(get(*rate), nullptr);
    }
}

TEST_F(DataSourceRecordTest, WithoutKeepAllTheSpecialFieldsAreLeftToBeFilledAfresh)
{
    fill();
    std::vector<std::uint8_t> block;
    ASSERT_EQ(record->packSide(Side::others, block), Status::ok);
    // The third argument is the keep-all choice. With false, the title's block stays absent
    // although its bit is set in the packed block, while the region, a constant, is restored.
    ASSERT_EQ(record->unpackSide(Side::others, &block, false), Status::ok);
    EXPECT_EQ(textOf(get(*region)), L"North");
    EXPECT_EQ(record->getValueBlock(Side::others, 8), nullptr);
}

} // namespace
} // namespace zentyr::test
