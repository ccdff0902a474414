/*
 * Does the arithmetic of date and time intervals: adding them, counting them between two moments,
 * and reading one part of a moment. `findInterval` turns a code into the `Interval` that the other
 * functions switch on. They treat time units apart from date units, because either half of a
 * `DateTime` may be missing. Week results depend on the `WeekRules` passed in.
 */
#include "formula/library/Intervals.h"

#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/RuntimeMessages.h"
#include "support/dates/Periods.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

constexpr int monthsPerQuarter = 3;

// The codes have to be in lower case, since `findInterval` lowers only the text it is given.
constexpr std::pair<std::wstring_view, Interval> intervalCodes[] = {
    {L"d", Interval::day},       {L"m", Interval::month},   {L"yyyy", Interval::year}, {L"q", Interval::quarter},
    {L"y", Interval::dayOfYear}, {L"w", Interval::weekday}, {L"ww", Interval::week},   {L"h", Interval::hour},
    {L"n", Interval::minute},    {L"s", Interval::second},
};

bool isTimeInterval(Interval interval)
{
    // Relies on hour, minute and second coming after all date units in the enumeration.
    return interval >= Interval::hour;
}

int secondsIn(Interval timeInterval)
{
    return timeInterval == Interval::hour ? secondsPerHour : timeInterval == Interval::minute ? secondsPerMinute : 1;
}

// 0 on the first day of the week, up to 6. Adding a week before the remainder keeps it from going
// negative: day 1 in a week that starts on day 2 gives (1 - 2 + 7) % 7 = 6.
int daysIntoWeek(DayNumber day, WeekRules weeks)
{
    return (dayOfWeek(day) - weeks.firstDay + daysPerWeek) % daysPerWeek;
}

DayNumber startOfFirstWeek(int year, WeekRules weeks)
{
    const DayNumber newYear = dateToDayNumber(year, 1, 1);
    const int daysInOldYear = daysIntoWeek(newYear, weeks);
    constexpr int fourDays = 4;
    const int daysNeeded = weeks.firstWeek == FirstWeekOfYear::january1   ? 1
                           : weeks.firstWeek == FirstWeekOfYear::fourDays ? fourDays
                                                                          : daysPerWeek;
    // The week that holds 1 January is the first one if enough of its days lie in the new year,
    // otherwise the next week is. With 3 days in the old year, 4 remain: enough for `fourDays`, so
    // the start is 3 days before 1 January, but too few for a full week, which moves it to 4 days
    // after.
    const bool counts = daysPerWeek - daysInOldYear >= daysNeeded;
    return newYear - daysInOldYear + (counts ? 0 : daysPerWeek);
}

/// The days before a year's first week belong to the last week of the year before.
int weekOfYear(DayNumber day, WeekRules weeks)
{
    const int year = dayNumberToDate(day).year;
    DayNumber start = startOfFirstWeek(year, weeks);
    if (day < start)
        start = startOfFirstWeek(year - 1, weeks);
    return (day - start) / daysPerWeek + 1;
}

std::int64_t countTimeIntervals(Interval interval, DateTime start, DateTime end)
{
    // Moments can be compared only if they lack the same halves. A half that both lack cancels out
    // in the subtractions below.
    if ((start.day == invalidDay) != (end.day == invalidDay) ||
        (start.second == invalidTime) != (end.second == invalidTime))
        return 0;
    const int unit = secondsIn(interval);
    // Each time is divided before subtracting, so this counts the boundaries crossed, not full
    // units: from 10:59:59 to 11:00:00 is 11 - 10 = 1 hour.
    return (std::int64_t{end.day} - start.day) * (secondsPerDay / unit) + end.second / unit - start.second / unit;
}

} // namespace

std::optional<Interval> findInterval(std::wstring_view code)
{
    const std::wstring lowerCode = toLower(code);
    for (const auto& [text, interval] : intervalCodes) {
        if (text == lowerCode)
            return interval;
    }
    return std::nullopt;
}

Status addMonths(DayNumber& day, std::int64_t count)
{
    const CalendarDate date = dayNumberToDate(day);
    // Months are counted from year 0 with January as 0, so that division and remainder give the
    // new year and month. One month after 31 January 2023 is 24276 + 0 + 1 = 24277, which is year
    // 2023 and index 1, and the day is cut from 31 to 28.
    const std::int64_t months = std::int64_t{date.year} * monthsPerYear + date.month - 1 + count;
    // Checked while still in 64 bits, before the narrowing below. On failure `day` keeps its old
    // value.
    if (!isFormulaYear(months / monthsPerYear))
        return EvaluatorError::yearOutOfRange;
    const auto year = static_cast<int>(months / monthsPerYear);
    const auto monthIndex = static_cast<int>(months % monthsPerYear);
    day = dateToDayNumber(year, monthIndex + 1, std::min(date.day, daysInMonth(year, monthIndex)));
    return Status::ok;
}

Status addInterval(Interval interval, std::int32_t count, DateTime& value)
{
    // Widened so that a large count times 12 months or 3600 seconds does not overflow.
    const std::int64_t n = count;
    if (isTimeInterval(interval))
        return addSeconds(value, n * secondsIn(interval));
    // A null date stays null without an error. Time units have been dealt with above, as they do
    // not depend on this test.
    if (value.day == invalidDay)
        return Status::ok;
    switch (interval) {
    case Interval::year: return addMonths(value.day, n * monthsPerYear);
    case Interval::quarter: return addMonths(value.day, n * monthsPerQuarter);
    case Interval::month: return addMonths(value.day, n);
    case Interval::week: return addDays(value.day, n * daysPerWeek);
    // Day, day of year and weekday all add single days.
    default: return addDays(value.day, n);
    }
}

std::int64_t countIntervals(Interval interval, DateTime start, DateTime end, WeekRules weeks)
{
    if (isTimeInterval(interval))
        return countTimeIntervals(interval, start, end);
    if (start.day == invalidDay || end.day == invalidDay)
        return 0;
    const std::int64_t days = std::int64_t{end.day} - start.day;
    switch (interval) {
    // Years, quarters and months count changes of the calendar unit: 31 December to 1 January is
    // one year.
    case Interval::year: return dayNumberToDate(end.day).year - dayNumberToDate(start.day).year;
    case Interval::quarter: return quarterNumber(end.day) - quarterNumber(start.day);
    case Interval::month: return monthNumber(end.day) - monthNumber(start.day);
    // Full spans of seven days from the start, whatever the first day of the week: 13 days give 1.
    case Interval::weekday: return days / daysPerWeek;
    // Counts the starts of weeks that are crossed, by moving both days back to the start of their
    // week. From 5 days into a week to the first day of the next is (2 - 0 + 5) / 7 = 1, although
    // only 2 days have passed.
    case Interval::week: return (days - daysIntoWeek(end.day, weeks) + daysIntoWeek(start.day, weeks)) / daysPerWeek;
    default: return days;
    }
}

int intervalPart(Interval interval, DateTime value, WeekRules weeks)
{
    // Only the half that the interval needs has to be present; without it the part is 0.
    if (isTimeInterval(interval) ? value.second == invalidTime : value.day == invalidDay)
        return 0;
    const CalendarDate date = dayNumberToDate(value.day);
    const ClockTime time = secondOfDayToTime(value.second);
    switch (interval) {
    case Interval::year: return date.year;
    case Interval::quarter: return (date.month - 1) / monthsPerQuarter + 1;
    case Interval::month: return date.month;
    // Counts from 1, so 1 February is 31 + 1 = 32.
    case Interval::dayOfYear: return value.day - dateToDayNumber(date.year, 1, 1) + 1;
    case Interval::day: return date.day;
    // 1 is the first day of the week by the given rules, not a fixed weekday.
    case Interval::weekday: return daysIntoWeek(value.day, weeks) + 1;
    case Interval::week: return weekOfYear(value.day, weeks);
    case Interval::hour: return time.hour;
    case Interval::minute: return time.minute;
    case Interval::second: return time.second;
    }
    return 0;
}

} // namespace zentyr
