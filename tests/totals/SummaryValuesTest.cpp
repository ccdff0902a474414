/*
 * Checks how a set of summary values is fed, merged, finished, compared and copied. A test
 * describes its summaries, attaches the list to a DSSummaryValues, feeds it rows or plain amounts,
 * and reads results by the summary's index in that list or by its field. A row holds numbers at a
 * hundred times their worth, so 700.0 shows as 7, while feedAmounts takes them as they are shown.
 * A set refuses records once finish() has run on it, and attaching a list again starts it anew.
 * Several tests feed a second set the simple way and ask that both end alike.
 */
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "tests/totals/SummaryFixture.h"
#include "totals/summaries/DSPercentageSummaryValues.h"

#include <cstring>
#include <optional>

namespace zentyr::test {
namespace {

using enum SummaryOperation;

// gtest builds a new fixture for each test, so both sets start out empty. Loops within a test use
// them again and must attach a list on every pass.
class SummaryValuesTest : public SummaryFixture
{
protected:
    RDRunningTotalFieldDefinition& addRunningTotal(std::wstring_view title, const SummaryKey& key)
    {
        // The helper returns a reference, so it checks with EXPECT_OK: a fatal assertion returns
        // without a value and compiles only in void functions.
        RDRunningTotalFieldDefinition* total = nullptr;
        EXPECT_OK(report.fields().addRunningTotalField(title, key, nullptr, nullptr, total));
        return *total;
    }

    // Selects the summary at index 0 for the calls that take a list of summary indexes.
    static constexpr std::uint32_t first[] = {0};
    DSSummaryValues values;
    DSSummaryValues other;
};

// Two zero amounts and no units at all. The sum and average are real zeros and flagged so, the
// count of units is 0 without the flag, and the sum of units has no bytes. The distinct count is 1
// because both zeros are the same value.
TEST_F(SummaryValuesTest, TellsZeroFromNoValue)
{
    values.attach(listOf({describe(sum, amount), describe(average, amount), describe(count, units),
                          describe(sum, units), describe(distinctCount, amount)}));
    feedAmounts(values, {0, 0});
    values.finish();
    EXPECT_TRUE(values.getResultInfo(0).isZero);
    EXPECT_TRUE(values.getResultInfo(1).isZero);
    EXPECT_EQ(valueAs<double>(values.getResultInfo(1).bytes), 0);
    EXPECT_FALSE(values.getResultInfo(2).isZero);
    EXPECT_EQ(valueAs<std::uint32_t>(values.getResultInfo(2).bytes), 0u);
    EXPECT_EQ(values.getResultInfo(3).bytes, nullptr);
    EXPECT_EQ(valueAs<std::uint32_t>(values.getResultInfo(4).bytes), 1u);
}

// The second largest can be taken from an inner list only if that list keeps at least two values.
// From 9, 8, 1 an inner N of 3 keeps enough to give 8; an inner N of 1 keeps just the 9, so the
// merge is refused and no value appears.
TEST_F(SummaryValuesTest, AnNthValueIsNotMergedFromAShorterList)
{
    const auto outer = describe(nthLargest, amount, 2);
    for (const std::uint16_t innerN : {1, 3}) {
        const auto inner = describe(nthLargest, amount, innerN);
        outer->setSourceSummary(inner->getSummaryField(), 1, 1);
        values.attach(listOf({outer}));
        other.attach(listOf({describe(sum, amount), inner}));
        feedAmounts(other, {9, 8, 1});
        EXPECT_EQ(values.mergeFrom(other, first), innerN == 3 ? Status::ok : Status::notSupported);
        EXPECT_EQ(shown(values), innerN == 3 ? std::optional(8.0) : std::nullopt);
    }
}

// After the merge both sets know 1 and 2. Feeding 2 and 4 to the source must bring it to three
// distinct values without the merged set growing past two.
TEST_F(SummaryValuesTest, DistinctCountsThatShareValuesStayIndependent)
{
    const auto list = listOf({describe(distinctCount, amount)});
    values.attach(list);
    other.attach(list);
    feedAmounts(other, {1, 2});
    ASSERT_OK(values.mergeAll(other));
    feedAmounts(other, {2, 4});
    EXPECT_EQ(shown(values), 2);
    EXPECT_EQ(shown(other), 3);
}

TEST_F(SummaryValuesTest, ListsAreSharedOnlyBySummariesOfTheSameRecords)
{
    // The deferred summary is left out of the ordinary feed and gets only the 700.0 given to it by
    // addRecordFor. Had it shared the list of 1 to 4, its percentile 0 would be 1 instead of 7,
    // and the median of all five values would be 3 instead of 2.5.
    const auto deferred = describe(percentile, amount, 0);
    deferred->setDeferred(true);
    values.attach(listOf({describe(median, amount), describe(percentile, amount, 100), deferred}));
    feedAmounts(values, {1, 2, 3, 4});
    ASSERT_OK(values.addRecordFor(*deferred->getSummaryField(), Row().with(amount, 700.0), true));
    EXPECT_EQ(shown(values, 0), 2.5);
    EXPECT_EQ(shown(values, 2), 7);
    // Median and percentile 100 use one list, so resetting the first also empties the second.
    values.resetSummary(*values.getSummaryField(0));
    EXPECT_EQ(shown(values, 1), std::nullopt);

    // Two running totals of the same field and operation may still take different records, so each
    // needs a list of its own: B must show its own 200.0 and nothing of A's 100.0.
    other.attach(
        listOf({DSSummaryInfo::create(addRunningTotal(L"A", {.field = &amount, .operation = mode}), strings),
                DSSummaryInfo::create(addRunningTotal(L"B", {.field = &amount, .operation = mode}), strings)}));
    ASSERT_OK(other.addRecord(0, Row().with(amount, 100.0)));
    ASSERT_OK(other.addRecord(1, Row().with(amount, 200.0)));
    EXPECT_EQ(shown(other, 1), 2);
}

TEST_F(SummaryValuesTest, ValuesFromTheServerAreReadInTheirOwnType)
{
    for (const auto operation : {sum, average, maximum, count}) {
        const auto info = describe(operation, units);
        const auto source = describe(sum, units);
        info->setSourceSummary(source->getSummaryField(), 1, 0);
        values.attach(listOf({info}));
        // The row carries its value under the source summary's field and has no units, so the
        // result can come only from the value already summed.
        feed(values, Row().with(*source->getSummaryField(), 250.0));
        // 250.0 stands for 2.5. A count holds whole numbers, so it keeps 2 of it.
        EXPECT_EQ(shown(values), operation == count ? 2 : 2.5);
    }
}

TEST_F(SummaryValuesTest, ASummaryOfARunningTotalKeepsTheLatestRecord)
{
    // A running total already accumulates, so adding up its values would count records repeatedly.
    // Each operation must show the last value, 3; worked out in the ordinary way the sum would be
    // 13, the maximum 9 and the median 2.
    RDFieldDefinition& total = addRunningTotal(L"Total", {.field = &amount});
    values.attach(
        listOf({describe(sum, total), describe(maximum, total), describe(median, total), describe(mode, total)}));
    for (const double each : {900.0, 0.0, 100.0, 300.0})
        feed(values, Row().with(total, each));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(shown(values, i), 3) << i;
}

// A cross-tab's cell and its column total read each record's inputs once for both; each must end as if fed alone.
TEST_F(SummaryValuesTest, TwoSetsFedTogetherEndAsIfFedApart)
{
    RDFieldDefinition& total = addRunningTotal(L"Total", {.field = &amount});
    const auto list = listOf(
        {describe(sum, amount), describe(count, amount), describe(maximum, total), describe(distinctCount, units)});
    DSSummaryValues cell, column, cellAlone, columnAlone;
    for (DSSummaryValues* set : {&cell, &column, &cellAlone, &columnAlone})
        set->attach(list);
    // The column total has a record of another cell before these.
    feed(column, Row().with(amount, 40.0).with(units, 1.0).with(total, 900.0));
    feed(columnAlone, Row().with(amount, 40.0).with(units, 1.0).with(total, 900.0));
    // The rows leave out different inputs, one of them all. The cell ends with a sum of 12, a
    // count of 2 and one distinct unit; the column, with its earlier record, with 52, 3 and two.
    // The maximum of the running total ends at the latest 1.0 in both, despite the column's 900.0.
    const std::vector<Row> rows{Row(), Row().with(amount, 5.0).with(total, 5.0),
                                Row().with(units, 2.0).with(total, 1.0), Row().with(amount, 7.0).with(units, 2.0)};
    for (const Row& row : rows) {
        Row copy = row;
        ASSERT_OK(cell.addRecordWith(copy, column));
        feed(cellAlone, row);
        feed(columnAlone, row);
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        EXPECT_EQ(shown(cell, i), shown(cellAlone, i)) << i;
        EXPECT_EQ(shown(column, i), shown(columnAlone, i)) << i;
    }

    // A record of none of its values leaves a count at nought, not without a value.
    DSSummaryValues empty, emptyColumn;
    empty.attach(list);
    emptyColumn.attach(list);
    Row none;
    ASSERT_OK(empty.addRecordWith(none, emptyColumn));
    EXPECT_EQ(shown(empty, 1), 0);
    EXPECT_EQ(shown(emptyColumn, 1), 0);
    EXPECT_EQ(shown(empty, 0), std::nullopt);
}

// A level's loop adds its sums and counts in place; each set must end as the one fed summary by summary, its zeros
// told from its numbers and its empty sums from both.
TEST_F(SummaryValuesTest, ALevelsLoopEndsAsEachSummaryFedAlone)
{
    RDFieldDefinition& total = addRunningTotal(L"Total", {.field = &amount});
    // Sums and counts stand among a maximum and a sum of a running total, so the loop meets
    // summaries that it cannot simply add up.
    const auto list = listOf({describe(sum, amount), describe(count, amount), describe(sum, units),
                              describe(count, units), describe(maximum, amount), describe(sum, total)});
    static constexpr std::uint32_t all[] = {0, 1, 2, 3, 4, 5};
    // Null stands for a record without the amount.
    const std::vector<std::vector<std::optional<double>>> runs{
        {},
        {std::nullopt},
        {0.0, 0.0},
        {0.0, std::nullopt, 0.0},
        {0.0, 250.0, 0.0},
        {std::nullopt, 0.0, 125.0},
        {125.0, -125.0, 0.0},
        {300.0, 0.0, std::nullopt, 700.0},
    };
    for (std::size_t run = 0; run < runs.size(); ++run) {
        DSSummaryValues looped, alone;
        looped.attach(list);
        alone.attach(list);
        for (std::size_t i = 0; i < runs[run].size(); ++i) {
            Row row;
            // A record without an amount lacks the total and units too. The first record's units
            // are 0 as well, so the units also go through zeros.
            if (const std::optional<double> amountOf = runs[run][i])
                row.with(amount, *amountOf).with(total, *amountOf).with(units, static_cast<double>(i) * numberScale);
            Row copy = row;
            ASSERT_OK(looped.addRecordForIndexes(copy, all));
            feed(alone, row);
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            EXPECT_EQ(shown(looped, i), shown(alone, i)) << run << ", " << i;
            EXPECT_EQ(looped.getRawValue(i).isZero(), alone.getRawValue(i).isZero()) << run << ", " << i;
            EXPECT_EQ(looped.getRawValue(i).isEmpty(), alone.getRawValue(i).isEmpty()) << run << ", " << i;
        }
        // Raw values are compared while the sets are still open, and the stored results once both
        // are finished.
        looped.finish();
        alone.finish();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const SummaryResultInfo mine = looped.getResultInfo(i);
            const SummaryResultInfo theirs = alone.getResultInfo(i);
            EXPECT_EQ(mine.isZero, theirs.isZero) << run << ", " << i;
            // Fatal, because the byte comparison below may run only when both results exist or
            // neither does.
            ASSERT_EQ(mine.bytes == nullptr, theirs.bytes == nullptr) << run << ", " << i;
            if (mine.bytes)
                EXPECT_EQ(std::memcmp(mine.bytes, theirs.bytes, sizeof(double)), 0) << run << ", " << i;
        }
    }
}

TEST_F(SummaryValuesTest, PercentagesOfABaseGroup)
{
    // All three operations give a quarter: the sum is 3 of 12, the count 1 of 4, and the distinct
    // count 1 of 4. So one expected value, 2500 for 25 percent, serves them all.
    for (const auto operation : {sum, count, distinctCount}) {
        const auto info = describe({.field = &amount, .operation = operation, .isPercentage = true});
        const auto copy = info->clone();
        copy->setPercentageBaseCopy(true);
        const RDFieldDefinition& summary = *info->getSummaryField();
        values.attach(listOf({info}));
        other.attach(listOf({copy}));
        feedAmounts(values, {3});
        feedAmounts(other, {3, 1, 2, 6});
        values.finish();
        other.finish();
        EXPECT_TRUE(other.getResultInfo(0).isPercentageBaseCopy);

        const double zero = 0;
        const void* base = nullptr;
        // A base of zero must neither fail nor spoil the number, since the real base is applied to
        // the same set right after it.
        ASSERT_OK(values.makePercentage(summary, &zero));
        ASSERT_OK(other.getResultPointer(summary, base));
        ASSERT_OK(values.makePercentage(summary, base));

        // It stays a number through a copy, and through being saved and loaded.
        const DSSummaryValues saved(values);
        other.setList(listOf({info}));
        ASSERT_OK(other.setResult(0, saved.getResultInfo(0).bytes, sizeof(double), false));
        // The percentage is read as a double even for the counts, whose plain results are 32-bit
        // integers.
        EXPECT_EQ(valueAs<double>(other.getResultInfo(0).bytes), 2500);
    }
}

TEST_F(SummaryValuesTest, RunningPercentages)
{
    const auto share = describe({.field = &amount, .operation = count, .isPercentage = true});
    RDFieldDefinition& summary = *share->getSummaryField();
    DSPercentageSummaryValues running;
    running.attach(listOf({describe(sum, amount), share}));
    // Only the percentage needs a base; the plain sum beside it gets none.
    ASSERT_EQ(running.getBaseValues().size(), 1u);
    feedAmounts(running.getBaseValues(), {5, 5, 5, 5});
    feedAmounts(running, {5});

    // The copy must have its own count and base: one of four records is 25 percent, and it stays
    // so after the original's share is reset. The reset must also leave the sum beside it alone.
    DSPercentageSummaryValues copy;
    copy.assign(running);
    running.resetSummary(summary);
    EXPECT_EQ(shown(running, 0), 5);
    EXPECT_EQ(shown(running, 1), std::nullopt);
    EXPECT_EQ(shown(copy, 1), 25);
}

TEST_F(SummaryValuesTest, GroupsCompareByResultWithNoValueFirst)
{
    const auto list = listOf({describe(sum, amount), describe(count, amount), describe(distinctCount, amount),
                              describe(minimum, amount), describe(median, amount), describe(nthSmallest, amount, 2),
                              describe(sampleVariance, amount), describe(maximum, name)});
    DSSummaryValues empty;
    for (DSSummaryValues* each : {&empty, &values, &other})
        each->attach(list);
    // The texts are chosen to test case: by character code "B" comes before "a", but the groups
    // must compare as a before B.
    feed(values, Row().with(amount, 0.0).withText(name, L"a"));
    feed(other, Row().with(amount, 100.0).withText(name, L"B"));
    feedAmounts(other, {2});
    for (const auto& info : *list) {
        const RDFieldDefinition& summary = *info->getSummaryField();
        SCOPED_TRACE(static_cast<int>(info->getOperation()));
        EXPECT_EQ(empty.compareSummary(values, summary), -1);
        EXPECT_EQ(values.compareSummary(other, summary), -1);
        EXPECT_EQ(other.compareSummary(values, summary), 1);
        EXPECT_EQ(other.compareSummary(other, summary), 0);
    }

    // The sum is 100 + 200 and the count of 2 comes as 200, both in hundredths, while the distinct
    // count comes as a plain 2. A minimum offers no number here, though it has a value.
    const std::optional<double> numbers[] = {300, 200, 2, std::nullopt};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        std::optional<double> number;
        ASSERT_OK(other.getNumericValue(*other.getSummaryField(i), number));
        EXPECT_EQ(number, numbers[i]);
    }
}

TEST_F(SummaryValuesTest, FailuresReachTheCaller)
{
    RDFieldDefinition& notes = report.column(L"Orders.Notes");
    values.attach(listOf({describe({.field = &amount, .operation = covariance, .secondField = &units}),
                          describe(distinctCount, notes)}));
    Row row = Row().with(amount, 1.0).withText(notes, L"memo");
    // Covariance reads two fields, and a failure to read either one must come back unchanged.
    for (const RDFieldDefinition* field : {&amount, &units}) {
        row.unreadable = field;
        EXPECT_EQ(values.addRecordForIndexes(row, first), Status::userCancelled);
    }
    EXPECT_EQ(values.addRecord(1, row), Status::memoryFull);
    // The amount is a field of the report but not a summary of this set, so there is nothing to
    // feed.
    EXPECT_EQ(values.addRecordFor(amount, row), Status::notSupported);

    other.takeOver(values);
    // The row's units are still unreadable, and the same call failed before. It succeeds now
    // because the summaries have moved to the other set and nothing is left here to read them.
    EXPECT_OK(values.addRecordForIndexes(row, first));
    other.finish();
    EXPECT_EQ(other.addRecord(0, row), Status::notSupported);
}

TEST_F(SummaryValuesTest, ADescriptionOutlivesItsFields)
{
    const auto info = describe({.field = &amount, .operation = covariance, .secondField = &units});
    values.attach(listOf({info}));
    // Covariance needs both inputs, so losing the second one clears the first as well. Feeding the
    // set afterwards must be harmless and leave the value empty.
    units.announceRemoval();
    EXPECT_EQ(info->getSummarizedField(), nullptr);
    EXPECT_EQ(info->getSecondField(), nullptr);
    feedAmounts(values, {1});
    EXPECT_TRUE(values.getRawValue(0).isEmpty());
}

} // namespace
} // namespace zentyr::test
