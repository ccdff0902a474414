/*
 * Groups days and seconds into periods in two ways: as a number for comparing, and as the first
 * and last day or second of the period. The compare functions turn both values into period numbers
 * and compare those, while the range functions find the start of a run by taking off a remainder.
 * Weeks and fortnights are counted from the first Sunday of the day numbers, months and longer
 * runs from January of the calendar year. Nothing is kept between calls.
 */
#include "support/dates/Periods.h"

#include "support/dates/DateMessages.h"

namespace zentyr {
namespace {

constexpr int daysPerFortnight = 14;
constexpr int lastDayOfFirstHalf = 15;
constexpr int monthsPerQuarter = 3;
constexpr int monthsPerHalfYear = 6;
constexpr SecondOfDay noon = secondsPerDay / 2;

// Subtracts the outcomes of two comparisons, not the values, so that numbers far apart cannot
// overflow.
int threeWay(std::int32_t a, std::int32_t b)
{
    return (a > b) - (a < b);
}

// `months` must divide the year evenly, or numbers would repeat or skip at the turn of the year.
// For quarters, May 2024 gives 2024 * 4 + 4 / 3 = 8097.
std::int32_t numberOfMonthRun(DayNumber day, int months)
{
    const CalendarDate date = dayNumberToDate(day);
    return date.year * (monthsPerYear / months) + (date.month - 1) / months;
}

// A period of time gives 0 for every day, so that any two days compare as equal by it.
std::int32_t datePeriodNumber(DayNumber day, Period period)
{
    switch (period) {
    case Period::day: return day;
    case Period::week: return weekNumber(day);
    case Period::fortnight: return fortnightNumber(day);
    case Period::halfMonth: return halfMonthNumber(day);
    case Period::month: return monthNumber(day);
    case Period::quarter: return quarterNumber(day);
    case Period::halfYear: return halfYearNumber(day);
    case Period::year: return dayNumberToDate(day).year;
    default: return 0;
    }
}

std::int32_t timePeriodNumber(SecondOfDay second, TimePeriod period)
{
    switch (period) {
    case TimePeriod::second: return second;
    case TimePeriod::minute: return minuteNumber(second);
    case TimePeriod::hour: return hourOfSecond(second);
    case TimePeriod::amPm: return isAfternoon(second);
    }
    return 0;
}

// A day 10 days after the first Sunday lies 10 % 7 = 3 days into its week, so the week starts 3
// days before it.
DayRange runOfDays(DayNumber day, int length)
{
    const std::int64_t first = day - daysSinceFirstSunday(day) % length;
    return {static_cast<DayNumber>(first), static_cast<DayNumber>(first + length - 1)};
}

/// The run of `length` months, counted from January, that contains the day.
DayRange runOfMonths(DayNumber day, int length)
{
    // For May and a length of 3, firstMonth is 4 / 3 * 3 + 1 = 4 and nextMonth is 7, so the run
    // ends on the day before 1 July. A run that reaches December ends on the 31st directly, as
    // there is no month 13 to step back from.
    const CalendarDate date = dayNumberToDate(day);
    const int firstMonth = (date.month - 1) / length * length + 1;
    const int nextMonth = firstMonth + length;
    return {dateToDayNumber(date.year, firstMonth, 1), nextMonth > monthsPerYear
                                                           ? dateToDayNumber(date.year, monthsPerYear, 31)
                                                           : dateToDayNumber(date.year, nextMonth, 1) - 1};
}

DayRange halfOfMonth(DayNumber day)
{
    const CalendarDate date = dayNumberToDate(day);
    const DayRange month = runOfMonths(day, 1);
    const DayNumber middle = dateToDayNumber(date.year, date.month, lastDayOfFirstHalf);
    return date.day > lastDayOfFirstHalf ? DayRange{middle + 1, month.last} : DayRange{month.first, middle};
}

TimeRange runOfSeconds(SecondOfDay second, int length)
{
    // Second 3725 by the hour gives 3725 - 125 = 3600 as the first and 7199 as the last.
    const SecondOfDay first = second - second % length;
    return {first, static_cast<SecondOfDay>(std::int64_t{first} + length - 1)};
}

} // namespace

StringId periodText(Period period)
{
    if (!isDatePeriod(period) && !isTimePeriod(period))
        return StringId::none;
    // The period's value is added to the first text's ID, so the texts must stand in the order of
    // Period, without gaps.
    return static_cast<StringId>(static_cast<int>(DateText::eachDay) + static_cast<int>(period));
}

std::int32_t weekNumber(DayNumber day)
{
    return static_cast<std::int32_t>(daysSinceFirstSunday(day) / daysPerWeek);
}

std::int32_t fortnightNumber(DayNumber day)
{
    return static_cast<std::int32_t>(daysSinceFirstSunday(day) / daysPerFortnight);
}

std::int32_t halfMonthNumber(DayNumber day)
{
    const CalendarDate date = dayNumberToDate(day);
    // Two numbers for each month: 16 March 2024 gives 48581 and 1 April 2024 gives 48582.
    return 2 * (date.year * monthsPerYear + date.month - 1) + (date.day > lastDayOfFirstHalf ? 1 : 0);
}

std::int32_t monthNumber(DayNumber day)
{
    return numberOfMonthRun(day, 1);
}

std::int32_t quarterNumber(DayNumber day)
{
    return numberOfMonthRun(day, monthsPerQuarter);
}

std::int32_t halfYearNumber(DayNumber day)
{
    return numberOfMonthRun(day, monthsPerHalfYear);
}

std::int32_t hourOfSecond(SecondOfDay second)
{
    return second / secondsPerHour;
}

// Counted from midnight, not within the hour: second 3725 is in minute 62.
std::int32_t minuteNumber(SecondOfDay second)
{
    return second / secondsPerMinute;
}

bool isAfternoon(SecondOfDay second)
{
    return second >= noon;
}

int compareDatesByPeriod(DayNumber a, DayNumber b, Period period)
{
    return a == b ? 0 : threeWay(datePeriodNumber(a, period), datePeriodNumber(b, period));
}

int compareTimesByPeriod(SecondOfDay a, SecondOfDay b, TimePeriod period)
{
    return threeWay(timePeriodNumber(a, period), timePeriodNumber(b, period));
}

int compareDateTimesByPeriod(DateTime a, DateTime b, Period period)
{
    if (!isTimePeriod(period))
        return compareDatesByPeriod(a.day, b.day, period);
    // Times are compared only within one day; otherwise the same hour on two days would count as
    // one period.
    return a.day != b.day ? threeWay(a.day, b.day) : compareTimesByPeriod(a.second, b.second, toTimePeriod(period));
}

DayRange getDatePeriodRange(DayNumber day, Period period)
{
    switch (period) {
    case Period::day: return {day, day};
    case Period::week: return runOfDays(day, daysPerWeek);
    case Period::fortnight: return runOfDays(day, daysPerFortnight);
    case Period::halfMonth: return halfOfMonth(day);
    case Period::month: return runOfMonths(day, 1);
    case Period::quarter: return runOfMonths(day, monthsPerQuarter);
    case Period::halfYear: return runOfMonths(day, monthsPerHalfYear);
    case Period::year: return runOfMonths(day, monthsPerYear);
    default: return {};
    }
}

TimeRange getTimePeriodRange(SecondOfDay second, TimePeriod period)
{
    switch (period) {
    case TimePeriod::minute: return runOfSeconds(second, secondsPerMinute);
    case TimePeriod::hour: return runOfSeconds(second, secondsPerHour);
    case TimePeriod::amPm: return runOfSeconds(second, noon);
    // A second is its own range, and so is the result for a value that is no TimePeriod.
    default: return {second, second};
    }
}

} // namespace zentyr
