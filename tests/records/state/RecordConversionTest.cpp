#include "tests/records/state/ReportStateFixture.h"

#include "records/buffers/DSRecordValues.h"
#include "tests/harness/GuardPages.h"

#include <cstring>

namespace zentyr::test {
namespace {

/// Saved records with 8-bit texts: Amount, then Customer (82 bytes as 16-bit text, 41 as 8-bit), then Date.
class RecordConversionTest : public ReportStateTest
{
protected:
    RecordConversionTest()
    {
        for (const wchar_t* name : {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"})
            report.placeField(report.detail(), report.column(name));
        makeState();
        analyse();
        for (const DSFieldSlotItem* item : state->recordDatabaseView())
            oldOffsets.push_back(item->getByteOffset());
        oldLength = state->getCounts().databaseLength;
    }

    std::vector<std::uint32_t> oldOffsets;
    std::uint32_t oldLength = 0;
};

TEST_F(RecordConversionTest, TextsGrowByHalfTheirLengthAndWhatFollowsMoves)
{
    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true));
    ASSERT_NE(converter, nullptr);
    const auto& view = state->recordDatabaseView();
    EXPECT_EQ(view[0]->getByteOffset(), oldOffsets[0]);
    EXPECT_EQ(view[1]->getByteOffset(), oldOffsets[1]);
    // Half of 82 bytes: the values stay packed.
    EXPECT_EQ(view[2]->getByteOffset(), oldOffsets[2] + 41);
    EXPECT_EQ(state->getCounts().databaseLength, oldLength + 41 + 1);

    // An old record: all three present, a text in the code page, a date, and the reader's trailer.
    std::vector<std::uint8_t> old(oldLength, 0);
    old[0] = 0b111;
    const double amount = 1250;
    std::memcpy(old.data() + oldOffsets[0], &amount, sizeof amount);
    std::memcpy(old.data() + oldOffsets[1], "Ann", 4);
    const std::int32_t day = 45000;
    std::memcpy(old.data() + oldOffsets[2], &day, sizeof day);
    const std::uint32_t trailer = 0xA1B2C3D4;
    std::memcpy(old.data() + old.size() - 4, &trailer, sizeof trailer);

    std::vector<std::uint8_t> converted(state->getCounts().databaseLength, 0);
    converter->convertRecord(SavedRecordKind::database, converted, old, true);
    EXPECT_EQ(converted[0], 0b111);
    EXPECT_EQ(valueAs<double>(converted.data() + view[0]->getByteOffset()), 1250.0);
    EXPECT_EQ(valueAsText(converted.data() + view[1]->getByteOffset()), L"Ann");
    EXPECT_EQ(valueAs<std::int32_t>(converted.data() + view[2]->getByteOffset()), 45000);
    EXPECT_EQ(valueAs<std::uint32_t>(converted.data() + converted.size() - 4), trailer);
}

TEST_F(RecordConversionTest, AConvertedTextNeverRunsPastTheNewRecord)
{
    GuardPages guard;
    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true));
    const std::uint32_t textAt = state->recordDatabaseView()[1]->getByteOffset();

    // A text without a terminator fills its old slot, and the new record ends ten bytes into the text's slot.
    std::vector<std::uint8_t> old(oldLength, 'x');
    old[0] = 0b010;
    std::fill(old.end() - 4, old.end(), 0);
    for (const std::size_t size : {std::size_t{textAt} + 10, std::size_t{textAt} + 1, std::size_t{textAt}}) {
        auto* bytes = new std::uint8_t[size];
        std::memset(bytes, 0, size);
        converter->convertRecord(SavedRecordKind::database, std::span(bytes, size), old, true);
        // The text ends within the record (the trailer that the record ends with may cut it shorter).
        if (size >= textAt + 2) {
            const std::wstring_view text(reinterpret_cast<const wchar_t*>(bytes + textAt), (size - textAt) / 2);
            const std::size_t end = text.find(L'\0');
            ASSERT_NE(end, std::wstring_view::npos);
            EXPECT_EQ(text.substr(0, end), std::wstring(end, L'x'));
            EXPECT_GE(end, 1u);
        }
        delete[] bytes;
    }
}

} // namespace
} // namespace zentyr::test
