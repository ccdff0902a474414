/*
 * Converts between calendar dates, clock times and the engine's numbers, and from those to
 * date-time values and spreadsheet serials. Dates are checked, then counted in years that start in
 * March; the way back reverses the same arithmetic, so the constants of the two conversions must
 * change together. The leap year rule serves both the check and the month lengths. Integer
 * division and casts cut toward zero, which is why several functions treat negative values
 * separately.
 */
#include "support/dates/Dates.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace zentyr {
namespace {

constexpr int firstYear = -4713;
constexpr int lastYear = std::numeric_limits<std::int16_t>::max();
constexpr int february = 2;
constexpr int hoursPerDay = 24;
constexpr int minutesPerHour = 60;
constexpr CalendarDate firstGregorianDate{1582, 10, 15};
constexpr DayNumber firstGregorianDay = 2299160;
constexpr DayNumber firstDayOfYearOne = 1721423;

// The two conversions are the astronomers' algorithm for Julian days, which are one ahead of day numbers. Its years
// start in March, so that the leap day comes last, and its months are numbered from 3 to 14.
constexpr double daysPerJulianYear = 365.25;
constexpr double daysPerGregorianCentury = 36524.25;
// The excess over 30.6 keeps a product such as 30.6 * 5 = 153 from coming out just below the whole
// number and being cut to 152.
constexpr double daysPerMonth = 30.6001;

// Cuts toward zero, which the years before 1 rely on. For 1 January -4713 the product 365.25 *
// -4713 becomes -1721423 and the day number 0; rounding down would give -1.
std::int64_t truncated(double value)
{
    return static_cast<std::int64_t>(value);
}

int monthLength(int monthIndex, bool leapYear)
{
    constexpr int lengths[monthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[monthIndex] + (leapYear && monthIndex == february - 1 ? 1 : 0);
}

bool dateExists(int year, int month, int day)
{
    // The month must be checked first, because monthLength uses it as an array index without a
    // test.
    if (year < firstYear || year > lastYear || month < 1 || month > monthsPerYear)
        return false;
    return day >= 1 && day <= monthLength(month - 1, isLeapYear(year));
}

SYSTEMTIME localClock()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

} // namespace

DayNumber dateToDayNumber(int year, int month, int day)
{
    constexpr int epochOffset = 1720994;

    if (!dateExists(year, month, day))
        return invalidDay;

    // Decided on the date as given, before the year and month are renumbered below.
    const bool gregorian = CalendarDate{year, month, day} >= firstGregorianDate;
    // Closes the gap of the missing year 0 for the arithmetic: -1 becomes 0, directly before 1.
    if (year < 0)
        ++year;
    if (month <= february) {
        --year;
        month += monthsPerYear;
    }
    const int century = year / 100;
    // The century years that are leap years only in the Julian calendar. 1 January 2000 counts as
    // month 13 of 1999, so 19 - 4 - 2 = 13 days are dropped: 730134 + 428 + 1 - 13 + 1720994 =
    // 2451544.
    const int droppedLeapDays = gregorian ? century - century / 4 - 2 : 0;
    return static_cast<DayNumber>(truncated(daysPerJulianYear * year) + truncated(daysPerMonth * (month + 1)) + day -
                                  droppedLeapDays + epochOffset);
}

CalendarDate dayNumberToDate(DayNumber day)
{
    constexpr double leapCenturyStart = 1867216.25; // The Julian day at which 29 February 400 ends.
    constexpr int epochOffset = 1524;
    constexpr int missingYearZero = 366;
    constexpr double daysBeforeMarch = 122.1;
    constexpr int epochYear = -4716;

    std::int64_t julianDay = std::int64_t{day} + 1;
    if (day >= firstGregorianDay) {
        const std::int64_t centuries = truncated((julianDay - leapCenturyStart) / daysPerGregorianCentury);
        // Puts the dropped leap days back, so that the rest can count in Julian years. 1 January
        // 2000 gets 1 + 15 - 3 = 13.
        julianDay += 1 + centuries - centuries / 4;
    }
    // The arithmetic has a year 0 of 366 days. Skipping it puts 31 December -1, day 1721422, right
    // before 1 January 1.
    const std::int64_t days = julianDay + epochOffset - (day < firstDayOfYearOne ? missingYearZero : 0);
    const std::int64_t years = truncated((days - daysBeforeMarch) / daysPerJulianYear);
    const std::int64_t daysIntoYear = days - truncated(daysPerJulianYear * years);
    const int marchMonth = static_cast<int>(daysIntoYear / daysPerMonth) - 1;
    // Months 13 and 14 are January and February, which belong to the next calendar year.
    const bool inNextYear = marchMonth > monthsPerYear;

    return {.year = static_cast<int>(years) + epochYear + (inNextYear ? 1 : 0),
            .month = inNextYear ? marchMonth - monthsPerYear : marchMonth,
            .day = static_cast<int>(daysIntoYear - truncated(daysPerMonth * (marchMonth + 1)))};
}

SecondOfDay timeToSecondOfDay(int hour, int minute, int second)
{
    const auto isBelow = [](int value, int limit) { return value >= 0 && value < limit; };
    if (!isBelow(hour, hoursPerDay) || !isBelow(minute, minutesPerHour) || !isBelow(second, secondsPerMinute))
        return invalidTime;
    return hour * secondsPerHour + minute * secondsPerMinute + second;
}

ClockTime secondOfDayToTime(SecondOfDay second)
{
    // 45296 gives 12, then 754 % 60 = 34, then 56: 12:34:56.
    return {second / secondsPerHour, second / secondsPerMinute % minutesPerHour, second % secondsPerMinute};
}

CalendarDate getTodayDate()
{
    const SYSTEMTIME now = localClock();
    return {now.wYear, now.wMonth, now.wDay};
}

ClockTime getNowTime()
{
    const SYSTEMTIME now = localClock();
    return {now.wHour, now.wMinute, now.wSecond};
}

DateTime getNow()
{
    const SYSTEMTIME now = localClock();
    return {dateToDayNumber(now.wYear, now.wMonth, now.wDay), timeToSecondOfDay(now.wHour, now.wMinute, now.wSecond)};
}

DayNumber getTodayDayNumber()
{
    return getNow().day;
}

SecondOfDay getNowSecondOfDay()
{
    return getNow().second;
}

void normalizeDateTime(DateTime& value)
{
    std::int64_t days = value.second / secondsPerDay;
    value.second %= secondsPerDay;
    // The remainder takes the sign of the second, so -1 leaves 0 days and -1, which becomes 86399
    // on the day before.
    if (value.second < 0) {
        value.second += secondsPerDay;
        --days;
    }
    value.day = static_cast<DayNumber>(value.day + days);
}

double makeDateTimeValue(DayNumber day, SecondOfDay second)
{
    return day + second * (1.0 / secondsPerDay);
}

DateTime splitDateTimeValue(double value)
{
    // Beside a day number a double holds the time only to some 40 microseconds. Without this allowance every other
    // whole second would come back as the one before it.
    constexpr double allowanceInSeconds = 0.001;

    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // "none".
    if (!(std::fabs(value) < std::numeric_limits<DayNumber>::max()))
        return {};

    double wholeDays = 0;
    const double seconds = std::modf(value, &wholeDays) * secondsPerDay;
    // The cast cuts toward zero, so the allowance has to point away from zero for either sign.
    const auto second = static_cast<SecondOfDay>(seconds + std::copysign(allowanceInSeconds, seconds));
    // The allowance can lift the last moment of a day to 86400, which the division carries into
    // the next day.
    return {static_cast<DayNumber>(wholeDays) + second / secondsPerDay, second % secondsPerDay};
}

std::int32_t splitSignedSeconds(std::int32_t& seconds)
{
    // The days are taken before `seconds` is overwritten. -90000 gives 1 day and leaves -3600 +
    // 86400 = 82800, which is 23:00.
    const std::int32_t days = std::abs(seconds / secondsPerDay);
    seconds = (seconds % secondsPerDay + secondsPerDay) % secondsPerDay;
    return days;
}

bool isLeapYear(int year)
{
    if (year < firstGregorianDate.year)
        return year % 4 == 0;
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int daysInYear(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

int daysInMonth(int year, int monthIndex)
{
    return monthIndex >= 0 && monthIndex < monthsPerYear ? monthLength(monthIndex, isLeapYear(year)) : 0;
}

int dayOfWeek(DayNumber day)
{
    // For 1 January 2000, 2451546 % 7 = 6 gives 7, a Saturday. Below day -2 the remainder would
    // turn negative.
    return static_cast<int>(daysSinceFirstSunday(day) % daysPerWeek) + 1;
}

double dayNumberToSerial(DayNumber day)
{
    constexpr double serialEpoch = 2415019; // 31 December 1899.
    constexpr double imaginedLeapDay = 60;

    const double serial = day - serialEpoch;
    // 28 February 1900 is 59 and 1 March 1900 is 61, which leaves 60 for the day that never was.
    return serial >= imaginedLeapDay ? serial + 1 : serial;
}

double secondsToDayFraction(SecondOfDay second)
{
    return static_cast<double>(second) / secondsPerDay;
}

double dateTimeToSerial(DayNumber day, SecondOfDay second)
{
    if (day == invalidDay && second == invalidTime)
        return 1;

    // Before the epoch the time counts away from zero.
    const double serial = dayNumberToSerial(day);
    return serial >= 0 ? serial + secondsToDayFraction(second) : serial - secondsToDayFraction(second);
}

} // namespace zentyr
