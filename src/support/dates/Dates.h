// The engine's dates and times: a date is a day number, a time a second of the day, and -1 is "none" for both.
//
// Day 0 is 1 January of the year -4713, and 1 January 2000 is day 2451544. The calendar is Julian up to 4 October 1582
// and Gregorian from 15 October 1582, and has no year 0. "None" passes through these functions as an ordinary number,
// so callers test for it first.
#pragma once

#include <compare>
#include <cstdint>

namespace zentyr {

using DayNumber = std::int32_t;
using SecondOfDay = std::int32_t;

constexpr DayNumber invalidDay = -1;
constexpr DayNumber firstDayNumber = 0;
constexpr DayNumber lastDayNumber = 5373483; ///< 31 December 9999.
constexpr SecondOfDay invalidTime = -1;

constexpr int monthsPerYear = 12;
constexpr int daysPerWeek = 7;
constexpr int secondsPerMinute = 60;
constexpr int secondsPerHour = 3600;
constexpr int secondsPerDay = 86400;

struct CalendarDate
{
    int year = 0;
    int month = 0; ///< 1 to 12.
    int day = 0;   ///< From 1.

    auto operator<=>(const CalendarDate&) const = default;
};

struct ClockTime
{
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const ClockTime&) const = default;
};

struct DateTime
{
    DayNumber day = invalidDay;
    SecondOfDay second = invalidTime;

    auto operator<=>(const DateTime&) const = default;
};

/// invalidDay for a date that does not exist.
DayNumber dateToDayNumber(int year, int month, int day);
CalendarDate dayNumberToDate(DayNumber day);

/// invalidTime for a time that does not exist.
SecondOfDay timeToSecondOfDay(int hour, int minute, int second);
ClockTime secondOfDayToTime(SecondOfDay second);

// The local clock.

CalendarDate getTodayDate();
ClockTime getNowTime();
DayNumber getTodayDayNumber();
SecondOfDay getNowSecondOfDay();
/// Both from one reading, so that they agree at midnight.
DateTime getNow();

/// Brings the second into 0..86399, moving whole days into the day.
void normalizeDateTime(DateTime& value);

/// A date-time as one number: the day, and the time as its fraction.
double makeDateTimeValue(DayNumber day, SecondOfDay second);
/// The inverse of makeDateTimeValue. Parts of a second are dropped; a value beyond any day number gives "none".
DateTime splitDateTimeValue(double value);

/// Gives the whole days in |seconds|, and leaves in `seconds` the time of day reached by going that far from midnight.
std::int32_t splitSignedSeconds(std::int32_t& seconds);

// The calendar of the day numbers: Julian years before 1582, whose every fourth year is a leap year, and Gregorian
// ones from then on.

bool isLeapYear(int year);
int daysInYear(int year);
/// `monthIndex` is 0 for January.
int daysInMonth(int year, int monthIndex);

/// Weeks and fortnights are counted from the Sunday before day 0.
constexpr std::int64_t daysSinceFirstSunday(DayNumber day)
{
    return std::int64_t{day} + 2;
}

/// 1 for Sunday to 7 for Saturday.
int dayOfWeek(DayNumber day);

// Serial values of the 1900 spreadsheet system, which counts a 29 February 1900.

double dayNumberToSerial(DayNumber day);
double secondsToDayFraction(SecondOfDay second);
/// "None" gives 1.
double dateTimeToSerial(DayNumber day, SecondOfDay second);

} // namespace zentyr
