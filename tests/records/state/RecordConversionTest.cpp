#include "tests/records/state/ReportStateFixture.h"

#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "records/buffers/DSRecordValues.h"
#include "records/state/DSSavedRecordConverter.h"
#include "tests/harness/GuardPages.h"

#include <algorithm>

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

// A text known before reading grows the record of constant values, and the special fields' values that follow it in
// that record move with it: none of them comes to lie over the widened text.
TEST_F(ReportStateTest, TheSpecialFieldsMoveWithTheWidenedConstantTextBeforeThem)
{
    report.database.columns.push_back({.tableName = L"Orders",
                                       .name = L"Region",
                                       .valueType = ValueType::string,
                                       .length = 40,
                                       .isKnownBeforeReading = true});
    report.placeField(report.detail(), report.column(L"Orders.Region"));
    makeState();
    analyse();
    ASSERT_EQ(state->constantDatabaseView().size(), 1u);
    const std::uint32_t oldLength = state->getCounts().constantDatabaseLength;
    std::vector<std::uint32_t> oldSpecials;
    for (const auto& special : state->specialFieldSlots()) {
        ASSERT_GE(special->getByteOffset(), oldLength);
        oldSpecials.push_back(special->getByteOffset());
    }
    ASSERT_FALSE(oldSpecials.empty());

    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true));
    ASSERT_NE(converter, nullptr);
    // Half of 40 bytes.
    EXPECT_EQ(state->getCounts().constantDatabaseLength, oldLength + 20);
    for (std::size_t i = 0; i < oldSpecials.size(); ++i)
        EXPECT_EQ(state->specialFieldSlots()[i]->getByteOffset(), oldSpecials[i] + 20) << i;
}

/// Groups by customer with the sum of the amounts, and a text that the database computes, in the group footer.
class GroupedConversionTest : public ReportStateTest
{
protected:
    GroupedConversionTest()
        : customer(report.column(L"Orders.Customer")),
          group(report.addGroup(customer)),
          footer(*group.getFooterArea()->getSection(0))
    {}

    RDFieldDefinition& customer;
    RDGroupAreaPair& group;
    RDSection& footer;
};

std::uint32_t offsetOf(const std::vector<DSFieldSlotItem*>& view, const RDFieldDefinition& field)
{
    const auto found = std::ranges::find(view, &field, &DSFieldSlotItem::getField);
    EXPECT_NE(found, view.end());
    return found == view.end() ? 0 : (*found)->getByteOffset();
}

/// A row that the server grouped holds the database fields, the SQL expressions, then the summaries. A reopened
/// state lists the summaries first; its converter still moves each value by the texts that lie before it.
TEST_F(GroupedConversionTest, AReadStateMovesTheServersSummaryPastTheTextOfAnSqlExpression)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDSummaryFieldDefinition& sum = report.addSum(amount, &group);
    report.placeField(footer, sum);
    report.database.expressionType = ValueType::string;
    report.database.expressionLength = 60;
    RDSQLExpressionFieldDefinition& region = report.fields().addSQLExpressionField(L"Region");
    ASSERT_OK(report->setSqlExpressionText(region, L"Orders.Customer || 'x'"));
    report.placeField(footer, region);
    report.placeField(footer, customer);
    report->getDetailArea()->getHeaderArea()->getOptions().showArea = false;
    const LevelRange grouped{0, 1, false};
    makeState(grouped);
    DSReportChangeSet changes;
    ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
    ASSERT_EQ(region.getValueType(), ValueType::string);

    // Written out: customer (82), the amount that the sum adds (8), expression (60), the sum (8), each followed by a
    // byte, and 4 at the end.
    const auto& built = state->recordDatabaseView();
    ASSERT_EQ(built.size(), 4u);
    const std::uint32_t customerAt = offsetOf(built, customer);
    EXPECT_EQ(customerAt, 1u);
    const std::uint32_t amountAt = customerAt + 83;
    EXPECT_EQ(offsetOf(built, amount), amountAt);
    EXPECT_EQ(offsetOf(built, region), amountAt + 9);
    const std::uint32_t sumAt = amountAt + 9 + 61;
    EXPECT_EQ(offsetOf(built, sum), sumAt);
    const std::uint32_t oldLength = state->getCounts().databaseLength;
    EXPECT_EQ(oldLength, sumAt + 9 + 4);

    Status status = Status::ok;
    DSReportState& read = readState(storedState(), status, grouped);
    ASSERT_OK(status);
    ASSERT_OK(read.buildFirstPassAnalysis(nullptr, changes, 0, false));
    const auto& view = read.recordDatabaseView();
    ASSERT_EQ(view.size(), 4u);
    ASSERT_EQ(view[2]->getField(), &sum) << "the read view lists the summary before the expression";
    EXPECT_EQ(offsetOf(view, sum), sumAt);

    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(read.getRecordConverter(converter, true));
    ASSERT_NE(converter, nullptr);
    // Half of 82 after the customer, and half of 60 more after the expression.
    EXPECT_EQ(offsetOf(view, customer), customerAt);
    EXPECT_EQ(offsetOf(view, amount), amountAt + 41);
    EXPECT_EQ(offsetOf(view, region), amountAt + 9 + 41);
    EXPECT_EQ(offsetOf(view, sum), sumAt + 41 + 30);
    EXPECT_EQ(read.getCounts().databaseLength, oldLength + 41 + 30 + 1);
    // The server's summary is the database record's, not one of the summaries laid out apart.
    EXPECT_TRUE(converter->layoutOf(SavedRecordKind::summaries).entries.empty());

    // An old row: its texts in the code page, the sum after them; each value is found where the buffers look.
    std::vector<std::uint8_t> old(oldLength, 0);
    old[0] = 0b1111;
    std::memcpy(old.data() + customerAt, "Ann", 4);
    const double one = 617.25;
    std::memcpy(old.data() + amountAt, &one, sizeof one);
    std::memcpy(old.data() + amountAt + 9, "North", 6);
    const double total = 1234.5;
    std::memcpy(old.data() + sumAt, &total, sizeof total);
    std::vector<std::uint8_t> converted(read.getCounts().databaseLength, 0);
    converter->convertRecord(SavedRecordKind::database, converted, old, true);
    const DSFieldSlot* slot = read.findFieldSlot(sum);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(valueAs<double>(converted.data() + slot->recordOffset), 1234.5);
    EXPECT_EQ(valueAsText(converted.data() + read.findFieldSlot(region)->recordOffset), L"North");
    EXPECT_EQ(valueAsText(converted.data() + read.findFieldSlot(customer)->recordOffset), L"Ann");
    EXPECT_EQ(valueAs<double>(converted.data() + read.findFieldSlot(amount)->recordOffset), 617.25);
}

/// Summaries computed here have their places among the values computed while printing: a text summary moves those
/// that lie after it in that record, whatever order the summaries were made in, and the record grows with them.
TEST_F(GroupedConversionTest, TheSummariesAreLaidOutAnewInTheOrderOfTheirRecord)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDSummaryFieldDefinition* last = nullptr;
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &group, .field = &customer, .operation = SummaryOperation::maximum}, last));
    report.placeField(footer, *last);
    RDSummaryFieldDefinition& sum = report.addSum(amount, &group);
    report.placeField(footer, sum);
    // Made last, but the whole report's level comes first in the plan.
    RDSummaryFieldDefinition& grand = report.addSum(amount);
    report.placeField(*report->getReportAreaPair()->getFooterArea()->getSection(0), grand);
    makeState();
    analyse();
    ASSERT_EQ(last->getValueType(), ValueType::string);
    const auto planOffset = [&](const RDFieldDefinition& field) {
        const DSFieldSlotItem* item = state->findPlanItem(field);
        EXPECT_NE(item, nullptr);
        return item ? item->getByteOffset() : 0;
    };
    const std::uint32_t lastAt = planOffset(*last);
    const std::uint32_t sumAt = planOffset(sum);
    const std::uint32_t grandAt = planOffset(grand);
    ASSERT_LT(grandAt, lastAt);
    ASSERT_LT(lastAt, sumAt);
    const std::uint32_t length = state->getEvaluationPlan().printTimeLength;

    DSSavedRecordConverter* converter = nullptr;
    ASSERT_OK(state->getRecordConverter(converter, true, static_cast<std::uint8_t>(SavedRecordKind::summaries)));
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->layoutOf(SavedRecordKind::summaries).entries.size(), 3u);
    EXPECT_EQ(planOffset(grand), grandAt);
    EXPECT_EQ(planOffset(*last), lastAt);
    EXPECT_EQ(planOffset(sum), sumAt + 41);
    EXPECT_EQ(state->getEvaluationPlan().printTimeLength, length + 41);
    EXPECT_EQ(converter->layoutOf(SavedRecordKind::summaries).oldLength, length);
    // Only the summaries were asked for: the database record keeps its layout.
    EXPECT_TRUE(converter->layoutOf(SavedRecordKind::database).entries.empty());
}

} // namespace
} // namespace zentyr::test
