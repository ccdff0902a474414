#include "tests/records/buffers/RecordBufferFixture.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDValueRangeList.h"

#include <optional>

namespace zentyr::test {
namespace {

class ComputedValuesTest : public ::testing::Test
{
protected:
    ComputedValuesTest()
    {
        RDFieldDefinition& amount = report.column(L"Orders.Amount");
        RDFieldDefinition& customer = report.column(L"Orders.Customer");
        RDFieldDefinition& date = report.column(L"Orders.Date");
        report.addGroup(customer);
        group2 = &report.addGroup(date);
        grandTotal = &report.addSum(amount);
        group1Total = &report.addSum(amount, report->getGroupAreaPair(0));
        group2Total = &report.addSum(amount, group2);
        // One computed slot a level: the report's, then group 1's, then group 2's.
        source.counts.levels = {{0, 1}, {1, 1}, {2, 1}};
        source.addComputed(*grandTotal, 0);
        source.addComputed(*group1Total, 16);
        source.addComputed(*group2Total, 32);
        source.counts.computedBlockLength = 48;
    }

    double valueOf(DSRecordBuffer& buffer, RDFieldDefinition& field)
    {
        FieldValueRef value;
        EXPECT_EQ(buffer.getFieldValue(field, value), Status::ok);
        return value ? numberOf(value) : -1.0;
    }

    TestReport report;
    FakeRecordSource source;
    RDGroupAreaPair* group2;
    RDSummaryFieldDefinition* grandTotal;
    RDSummaryFieldDefinition* group1Total;
    RDSummaryFieldDefinition* group2Total;
};

TEST_F(ComputedValuesTest, ASummaryIsComputedOnceAndKeptUntilItsGroupBeginsAgain)
{
    HeldBuffer previous(source);
    previous->setRecordNumber(3);
    EXPECT_EQ(valueOf(*previous, *grandTotal), 300.0);
    EXPECT_EQ(valueOf(*previous, *group1Total), 300.0);
    EXPECT_EQ(valueOf(*previous, *group2Total), 300.0);

    // The next record begins a group at level 2: its summaries are computed again, the outer ones carried over.
    HeldBuffer next(source);
    next->setRecordNumber(7);
    next->setGroupsBegin(true);
    next->setGroupBeginLevel(2);
    ASSERT_EQ(next->copyComputedValues(*previous, false), Status::ok);
    EXPECT_EQ(valueOf(*next, *grandTotal), 300.0);
    EXPECT_EQ(valueOf(*next, *group1Total), 300.0);
    EXPECT_EQ(valueOf(*next, *group2Total), 700.0);
}

TEST_F(ComputedValuesTest, ARecordAtTheEndAnswersTheReportsTotalsAndNoGroupsSummary)
{
    HeldBuffer buffer(source);
    buffer->setRecordNumber(5);
    buffer->setAtEnd(true);
    EXPECT_EQ(valueOf(*buffer, *group1Total), -1.0);
    EXPECT_EQ(valueOf(*buffer, *group2Total), -1.0);
    EXPECT_EQ(valueOf(*buffer, *grandTotal), 500.0) << "the source is asked for the report's total";
}

TEST_F(ComputedValuesTest, ALongTextLivesBesideTheBlockAndAShortOneReplacesIt)
{
    // A formula of each record, and a constant one, whose long values are kept apart.
    RDFieldDefinition& name = report.addFormula(L"Name", L"{Orders.Customer}");
    RDFieldDefinition& title = report.addFormula(L"Title", L"'x'");
    ASSERT_FALSE(name.isEvaluatedBeforeReadingRecords());
    ASSERT_TRUE(title.isEvaluatedBeforeReadingRecords());
    for (RDFieldDefinition* field : {&name, &title}) {
        SCOPED_TRACE(field == &title ? "constant" : "of each record");
        // The slot has the room of the longest text that the block holds.
        source.addComputed(*field, 48);
        source.counts.computedBlockLength = 48 + 512;
        HeldBuffer buffer(source);

        const std::wstring exactlyInBlock(255, L'a');
        const std::wstring outside(256, L'b');
        const std::wstring longer(300, L'c');
        for (const std::wstring& text : {outside, exactlyInBlock, longer, std::wstring(L"s")}) {
            ASSERT_EQ(buffer->setComputedValue(*field, text.c_str()), Status::ok);
            FieldValueRef value;
            ASSERT_EQ(buffer->getFieldValue(*field, value), Status::ok);
            ASSERT_TRUE(value);
            EXPECT_EQ(textOf(value), text);
        }
    }
}

/// A buffer that records are read into one after another keeps its computed slots' room: what one record's value
/// or null gave must not answer for the next record's.
TEST_F(ComputedValuesTest, EachRecordReadIntoTheSameBufferAnswersItsOwnComputedValues)
{
    RDFieldDefinition& share = report.addFormula(L"Share", L"{Orders.Amount} / 2");
    ASSERT_FALSE(share.isEvaluatedBeforeReadingRecords());
    source.addComputed(share, 48);
    source.nulls.otherNullsToDefault = true;
    HeldBuffer buffer(source);
    // Each record's value of the formula, null where none is stored: a null reads as the default, 0.
    const std::optional<double> values[] = {std::nullopt, 7, 7, std::nullopt, std::nullopt, 9, 2.5};
    for (bool keepingRoom : {false, true}) {
        SCOPED_TRACE(keepingRoom ? "cleared keeping its room" : "cleared for the next record");
        int record = 0;
        for (const std::optional<double>& value : values) {
            if (keepingRoom)
                buffer->clearKeepingRoom();
            else
                buffer->clearForNextRecord();
            buffer->setRecordNumber(static_cast<std::uint32_t>(++record));
            // A value set again within the record, as the page's numbers are for each section, is the last one.
            const double first = 7;
            if (value) {
                ASSERT_EQ(buffer->setComputedValue(share, &first), Status::ok);
                ASSERT_EQ(buffer->setComputedValue(share, &*value), Status::ok);
            }
            EXPECT_EQ(valueOf(*buffer, share), value.value_or(0)) << "record " << record;
            EXPECT_EQ(valueOf(*buffer, *grandTotal), 100.0 * record) << "record " << record;
        }
    }
}

/// A null's default answered for one record is not the value of the next, even where nothing else of the record was
/// asked for in between.
TEST_F(ComputedValuesTest, ANullsDefaultGoesWithItsRecordWhenNoOtherValueWasRead)
{
    RDFieldDefinition& share = report.addFormula(L"Share", L"{Orders.Amount} / 2");
    source.addComputed(share, 48);
    source.nulls.otherNullsToDefault = true;
    HeldBuffer buffer(source);
    for (bool keepingRoom : {false, true}) {
        SCOPED_TRACE(keepingRoom ? "cleared keeping its room" : "cleared for the next record");
        const auto clear = [&] { keepingRoom ? buffer->clearKeepingRoom() : buffer->clearForNextRecord(); };
        clear();
        EXPECT_EQ(valueOf(*buffer, share), 0.0);
        clear();
        const double seven = 7;
        ASSERT_EQ(buffer->setComputedValue(share, &seven), Status::ok);
        EXPECT_EQ(valueOf(*buffer, share), 7.0);
    }
}

TEST_F(ComputedValuesTest, SnapshotsGiveBackTheComputedValues)
{
    HeldBuffer buffer(source);
    buffer->setRecordNumber(2);
    EXPECT_EQ(valueOf(*buffer, *group2Total), 200.0);
    DSComputedValuesSnapshot snapshot;
    buffer->saveComputedValues(snapshot);
    buffer->invalidateGroupValues(0);
    buffer->setRecordNumber(9);
    EXPECT_EQ(valueOf(*buffer, *group2Total), 900.0);
    buffer->restoreComputedValues(snapshot);
    EXPECT_EQ(valueOf(*buffer, *group2Total), 200.0);
}

/// The name of a group in a specified order, from the number that its order formula gives the record.
TEST_F(ComputedValuesTest, AGroupIsNamedByTheNumberOfItsOrder)
{
    RDGroupOptions options(&report.column(L"Orders.Customer"));
    options.setSortDirection(SortDirection::specified);
    RDValueRangeList groups;
    groups.ranges = {{L"North", L"true"}, {L"South", L"true"}};
    options.setSpecifiedGroups(&groups);
    options.setOthersName(L"Elsewhere");
    RDFormulaFieldDefinition& order = report.addFormula(L"Order", L"1");
    options.setOrderFormula(&order);
    FakeRecordSource::put(source.formulaValues, source.addStored(order, 8), "\0\0\0\0\0\0\0\0", 8);

    struct Case
    {
        double number;
        std::wstring name;
    };
    // Of two named groups, the first yields -3 and the second -2.
    const Case cases[] = {{-3, L"North"}, {-2, L"South"}, {0, L"Elsewhere"}, {1, L""}};
    for (const Case& each : cases) {
        const double hundredths = each.number * 100;
        std::memcpy(source.formulaValues.data() + 8, &hundredths, sizeof hundredths);
        HeldBuffer buffer(source);
        std::wstring name;
        ASSERT_EQ(buffer->getGroupNameText(order, options, name), Status::ok);
        EXPECT_EQ(name, each.name) << each.number;
    }
}

} // namespace
} // namespace zentyr::test
