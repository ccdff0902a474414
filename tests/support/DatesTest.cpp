/*
 * Checks calendar arithmetic from single days up to named ranges. Dates written as yyyymmdd
 * literals pass through day() into day numbers, which are then compared as numbers or as first and
 * last days of a range. Sweeps cover whole spans of days and the seconds of one day, while tables
 * hold cases picked at boundaries. The tests share no state.
 */
#include "support/dates/NamedDateRanges.h"

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

namespace zentyr {
namespace {

/// From a date written as yyyymmdd.
DayNumber day(int date)
{
    // 20000229 splits into 2000, 2 and 29. Nothing is checked here, so an impossible date comes
    // back as invalidDay from dateToDayNumber.
    return dateToDayNumber(date / 10000, date / 100 % 100, date % 100);
}

TEST(Dates, EveryDayConvertsBothWaysAndGregorianOnesAgreeWithTheStandardCalendar)
{
    const DayNumber firstGregorian = day(15821015);
    for (DayNumber number = firstDayNumber; number <= lastDayNumber; ++number) {
        const CalendarDate date = dayNumberToDate(number);
        // ASSERT stops at the first bad day, where EXPECT could report millions.
        ASSERT_EQ(dateToDayNumber(date.year, date.month, date.day), number);
        if (number >= firstGregorian) {
            const std::chrono::sys_days standard = std::chrono::year(date.year) / date.month / date.day;
            // sys_days counts from 1 January 1970, whose day number is therefore 2440587.
            ASSERT_EQ(standard.time_since_epoch().count(), number - 2440587);
        }
    }
    EXPECT_EQ(dayNumberToDate(firstDayNumber), (CalendarDate{-4713, 1, 1}));
    // 4 October 1582 is followed directly by 15 October, so their numbers are neighbours.
    EXPECT_EQ(day(15821004) + 1, firstGregorian);
    EXPECT_EQ(dayOfWeek(day(20000101)), 7);
}

TEST(Dates, RefuseWhatDoesNotExist)
{
    for (int date : {19000229, 20011301, 20010431, 20010001, 20010100})
        EXPECT_EQ(day(date), invalidDay) << date;
    EXPECT_EQ(dateToDayNumber(-4714, 1, 1), invalidDay);
    // 1500 is a leap year under the Julian rule that holds before the 1582 change; 1900 is not one
    // under the Gregorian rule.
    EXPECT_NE(day(15000229), invalidDay);
    EXPECT_EQ(timeToSecondOfDay(23, 59, 59), 86399);
    EXPECT_EQ(timeToSecondOfDay(24, 0, 0), invalidTime);
    // Parts do not borrow from each other: 1:-1:00 is refused, not read as 0:59:00.
    EXPECT_EQ(timeToSecondOfDay(1, -1, 0), invalidTime);
}

TEST(Dates, EverySecondSurvivesBeingHeldAsOneNumber)
{
    // The last day has the largest whole part and so leaves the fewest bits for the time.
    for (SecondOfDay second = 0; second < secondsPerDay; ++second)
        ASSERT_EQ(splitDateTimeValue(makeDateTimeValue(lastDayNumber, second)), (DateTime{lastDayNumber, second}));
    // Part of a second is cut off, not rounded: 1.9 gives 1.
    EXPECT_EQ(splitDateTimeValue(10 + 1.9 / secondsPerDay), (DateTime{10, 1}));
    EXPECT_EQ(splitDateTimeValue(NAN), DateTime{});
}

TEST(Dates, SecondsCarryIntoDays)
{
    // 172801 is two days and one second, so day 10 becomes 12.
    const std::pair<SecondOfDay, DateTime> cases[] = {{-1, {9, 86399}}, {-86400, {9, 0}}, {172801, {12, 1}}};
    for (const auto& [second, expected] : cases) {
        DateTime value{10, second};
        normalizeDateTime(value);
        EXPECT_EQ(value, expected);
    }
    std::int32_t seconds = -86401;
    EXPECT_EQ(splitSignedSeconds(seconds), 1);
    EXPECT_EQ(seconds, 86399);
}

TEST(Dates, SerialValuesSkipTheImaginedLeapDay)
{
    EXPECT_EQ(dateTimeToSerial(day(19000228), 0), 59);
    // Serial 60 belongs to 29 February 1900, which never existed, so real dates jump from 59 to
    // 61.
    EXPECT_EQ(dateTimeToSerial(day(19000301), 0), 61);
    EXPECT_EQ(dateTimeToSerial(day(20000101), 43200), 36526.5);
    // Before day 0 the time is subtracted: 6:00 on day -1 gives -1.25, not -0.75.
    EXPECT_EQ(dateTimeToSerial(day(18991230), 21600), -1.25);
    EXPECT_EQ(dateTimeToSerial(invalidDay, invalidTime), 1);
}

TEST(Periods, RangesHoldExactlyTheDaysThatCompareEqual)
{
    const std::tuple<Period, int, int> cases[] = {
        {Period::day, 20000222, 20000222},       {Period::week, 20000220, 20000226},
        {Period::fortnight, 20000220, 20000304}, {Period::halfMonth, 20000216, 20000229},
        {Period::month, 20000201, 20000229},     {Period::quarter, 20000101, 20000331},
        {Period::halfYear, 20000101, 20000630},  {Period::year, 20000101, 20001231},
    };
    for (const auto& [period, first, last] : cases) {
        EXPECT_EQ(getDatePeriodRange(day(20000222), period), (DayRange{day(first), day(last)})) << first;
        // The sweep crosses two year ends and a leap day. For each day, the neighbours just
        // outside its range must compare as earlier and later.
        for (DayNumber number = day(19991201); number < day(20010201); ++number) {
            const DayRange range = getDatePeriodRange(number, period);
            ASSERT_EQ(compareDatesByPeriod(range.first - 1, number, period), -1);
            ASSERT_EQ(compareDatesByPeriod(range.first, range.last, period), 0);
            ASSERT_EQ(compareDatesByPeriod(range.last + 1, number, period), 1);
        }
    }
    EXPECT_EQ(getDatePeriodRange(day(20000222), Period::hour), DayRange{});
}

TEST(Periods, TimesCountOnlyWithinOneDay)
{
    // 36300 is 10:05:00 and 39599 is 10:59:59. The next case shows that the day decides before the
    // hour does.
    EXPECT_EQ(compareDateTimesByPeriod({5, 36300}, {5, 39599}, Period::hour), 0);
    EXPECT_EQ(compareDateTimesByPeriod({5, 36300}, {6, 100}, Period::hour), -1);
    EXPECT_EQ(compareDateTimesByPeriod({5, 43200}, {5, 43199}, Period::amPm), 1);
    EXPECT_EQ(compareDateTimesByPeriod({5, 43200}, {5, 0}, Period::day), 0);
    EXPECT_EQ(getTimePeriodRange(3725, TimePeriod::minute), (TimeRange{3720, 3779}));
    EXPECT_EQ(getTimePeriodRange(50000, TimePeriod::amPm), (TimeRange{43200, 86399}));
}

TEST(NamedDateRanges, FollowTheCalendar)
{
    using enum NamedDateRange;
    // 27 February 2000 is a Sunday, so its week to date is one day long. For lastYearMTD, 29
    // February is cut to the 28th in 1999.
    const std::tuple<NamedDateRange, int, int, int> cases[] = {
        {weekToDateFromSun, 20000227, 20000227, 20000227}, {last4WeeksToSun, 20000229, 20000131, 20000227},
        {lastFullWeek, 20000229, 20000220, 20000226},      {lastFullMonth, 20010115, 20001201, 20001231},
        {yearToDate, 20000229, 20000101, 20000229},        {allDatesFromTomorrow, 20000229, 20000301, 99991231},
        {calendar4thQtr, 20000229, 20001001, 20001231},    {calendar2ndHalf, 20000229, 20000701, 20001231},
        {lastYearMTD, 20000229, 19990201, 19990228},       {lastYearYTD, 20010331, 20000101, 20000331},
    };
    for (const auto& [range, today, first, last] : cases)
        EXPECT_EQ(getNamedDateRange(range, day(today)), (DayRange{day(first), day(last)})) << static_cast<int>(range);
}

} // namespace
} // namespace zentyr
