/*
 * Turns group values into record conditions and checks the bounds that result. The tests build
 * group options on a field of the fixture's report, pass pointers to raw values of the field's
 * type and read the bounds back through boundValue. Periods give a range with its lower bound
 * included and its upper bound excluded, except where a time of day would run into midnight.
 */
#include "records/state/DrillDownConditions.h"

#include "model/groups/RDGroupOptions.h"
#include "support/dates/Periods.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// A missing bound fails the test but yields a default value, so the remaining checks still run and
// an empty optional is not dereferenced. Value has to be the type stored in the bound's bytes.
template <typename Value>
Value boundValue(const FieldBound& bound)
{
    EXPECT_TRUE(bound.has_value());
    return bound ? valueAs<Value>(bound->bytes.get()) : Value{};
}

class DrillDownConditionsTest : public ::testing::Test
{
protected:
    // The tests look these two columns up by name, so they have to exist before a test body runs.
    DrillDownConditionsTest()
    {
        report.database.columns.push_back({L"Orders", L"Placed", ValueType::dateTime, 8});
        report.database.columns.push_back({L"Orders", L"Hour", ValueType::time, 4});
    }
    TestReport report;
};

/// The group of a month takes its last day, and not the first day of the next month.
TEST_F(DrillDownConditionsTest, AMonthRunsToTheNextMonthsFirstDayExcluded)
{
    const RDGroupOptions monthly(&report.column(L"Orders.Date"), static_cast<GroupCondition>(Period::month));
    const DayNumber day = dateToDayNumber(2024, 2, 17);
    const std::optional<FieldCondition> condition = buildGroupValueCondition(monthly, 1, &day);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->test, ConditionOperator::between);
    ASSERT_EQ(condition->values.size(), 2u);
    EXPECT_EQ(boundValue<DayNumber>(condition->values[0]), dateToDayNumber(2024, 2, 1));
    EXPECT_TRUE(condition->values[0]->inclusive);
    EXPECT_EQ(boundValue<DayNumber>(condition->values[1]), dateToDayNumber(2024, 3, 1));
    EXPECT_FALSE(condition->values[1]->inclusive);
}

// Both ranges come from 23:59 on 29 February 2024. By day the range ends at 0:00 on 1 March; by
// hour it runs from 23:00 to that same midnight, so the upper bound must carry over into the next
// day.
TEST_F(DrillDownConditionsTest, ADateTimeGroupCoversWholeDaysOrItsTimePeriod)
{
    const DateTime value{dateToDayNumber(2024, 2, 29), 23 * 3600 + 59 * 60};
    const RDGroupOptions daily(&report.column(L"Orders.Placed"), static_cast<GroupCondition>(Period::day));
    const GroupValueRange day = computeGroupValueRange(daily, 1, &value);
    EXPECT_EQ(boundValue<DateTime>(day.lower), (DateTime{value.day, 0}));
    EXPECT_EQ(boundValue<DateTime>(day.upper), (DateTime{value.day + 1, 0}));
    EXPECT_FALSE(day.upper->inclusive);

    // The last hour of the day ends at the next day's midnight.
    const RDGroupOptions hourly(&report.column(L"Orders.Placed"), static_cast<GroupCondition>(Period::hour));
    const GroupValueRange hour = computeGroupValueRange(hourly, 2, &value);
    EXPECT_EQ(boundValue<DateTime>(hour.lower), (DateTime{value.day, 23 * 3600}));
    EXPECT_EQ(boundValue<DateTime>(hour.upper), (DateTime{value.day + 1, 0}));
}

// The last second of a day is 86399, and 86400 would already be the next midnight. The hour from
// 82800 therefore takes 86399 as an included bound and sets endsAtMidnight, while the hour of
// 9:00:12 ends at 36000 without the flag.
TEST_F(DrillDownConditionsTest, ATimeGroupThatEndsAtMidnightKeepsItsLastSecond)
{
    const RDGroupOptions hourly(&report.column(L"Orders.Hour"), static_cast<GroupCondition>(TimePeriod::hour));
    const SecondOfDay late = 23 * 3600 + 12;
    const GroupValueRange range = computeGroupValueRange(hourly, 1, &late);
    EXPECT_EQ(boundValue<SecondOfDay>(range.lower), 23 * 3600);
    EXPECT_EQ(boundValue<SecondOfDay>(range.upper), 86399);
    EXPECT_TRUE(range.upper->inclusive);
    EXPECT_TRUE(range.endsAtMidnight);

    const SecondOfDay morning = 9 * 3600 + 12;
    const GroupValueRange early = computeGroupValueRange(hourly, 1, &morning);
    EXPECT_EQ(boundValue<SecondOfDay>(early.upper), 10 * 3600);
    EXPECT_FALSE(early.endsAtMidnight);
}

// Without a period, the value is tested with between and both ends included, which comes down to
// equality. A null pointer gives a test for null, and a group on a formula gives no condition.
TEST_F(DrillDownConditionsTest, OtherGroupsSelectTheirValueOrTheNullAndFormulasNothing)
{
    const RDGroupOptions byCustomer(&report.column(L"Orders.Customer"));
    const wchar_t name[] = L"Ann";
    const std::optional<FieldCondition> condition = buildGroupValueCondition(byCustomer, 1, name);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->test, ConditionOperator::between);
    EXPECT_TRUE(condition->values[0]->inclusive && condition->values[1]->inclusive);
    EXPECT_EQ(valueAsText(condition->values[1]->bytes.get()), L"Ann");

    EXPECT_EQ(buildGroupValueCondition(byCustomer, 1, nullptr)->test, ConditionOperator::isNull);
    const RDGroupOptions byFormula(&report.addFormula(L"Region", L"'North'"));
    EXPECT_FALSE(buildGroupValueCondition(byFormula, 1, name));
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// Each value adds a lower and an upper bound, so two values give four: 1 January to 1 February,
// then 1 March to 1 April.
TEST_F(DrillDownConditionsTest, AGroupOfSeveralValuesSelectsEachOfTheirPeriods)
{
    const RDGroupOptions monthly(&report.column(L"Orders.Date"), static_cast<GroupCondition>(Period::month));
    const DayNumber january = dateToDayNumber(2024, 1, 9);
    const DayNumber march = dateToDayNumber(2024, 3, 30);
    const void* values[] = {&january, &march};
    const std::optional<FieldCondition> condition = buildGroupMultiValueCondition(monthly, 1, values);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->test, ConditionOperator::inRanges);
    ASSERT_EQ(condition->values.size(), 4u);
    EXPECT_EQ(boundValue<DayNumber>(condition->values[1]), dateToDayNumber(2024, 2, 1));
    EXPECT_EQ(boundValue<DayNumber>(condition->values[2]), dateToDayNumber(2024, 3, 1));
    EXPECT_FALSE(condition->values[3]->inclusive);

    // One null among the values leaves the whole group without a condition, even though January
    // has a range of its own.
    const void* withNull[] = {&january, nullptr};
    EXPECT_FALSE(buildGroupMultiValueCondition(monthly, 1, withNull));
}

} // namespace
} // namespace zentyr::test
