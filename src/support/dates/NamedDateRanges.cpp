/*
 * Turns a named range into its first and last day, both included, relative to the `today` passed
 * in; the clock is never read. Ranges of fixed length are plain sums on day numbers, while those
 * tied to a month, quarter, half year or year take their bounds from getDatePeriodRange.
 */
#include "support/dates/NamedDateRanges.h"

#include <algorithm>

namespace zentyr {
namespace {

enum Month { january = 1, april = 4, july = 7, october = 10 };

/// The same date a year earlier; 29 February becomes the 28th.
DayNumber yearBefore(const CalendarDate& date)
{
    const int year = date.year - 1;
    // daysInMonth counts months from 0, hence the - 1. For 29 February 2024 the smaller of 29 and
    // 28 is taken.
    return dateToDayNumber(year, date.month, std::min(date.day, daysInMonth(year, date.month - 1)));
}

} // namespace

DayRange getNamedDateRange(NamedDateRange range, DayNumber today)
{
    const CalendarDate date = dayNumberToDate(today);
    const DayNumber sunday = getDatePeriodRange(today, Period::week).first;
    const auto upTo = [](DayNumber last, Period period) {
        return DayRange{getDatePeriodRange(last, period).first, last};
    };
    const auto thisYears = [&date](Period period, Month firstMonth) {
        return getDatePeriodRange(dateToDayNumber(date.year, firstMonth, 1), period);
    };

    using enum NamedDateRange;
    switch (range) {
    case weekToDateFromSun: return {sunday, today};
    case monthToDate: return upTo(today, Period::month);
    case yearToDate: return upTo(today, Period::year);
    // Both ends count, so 6 is subtracted to get seven days.
    case last7Days: return {today - 6, today};
    case last4WeeksToSun: return {sunday - 27, sunday};
    case lastFullWeek: return {sunday - 7, sunday - 1};
    // Going back by the day of the month reaches the last day of the month before: 15 March less
    // 15 days is the end of February.
    case lastFullMonth: return upTo(today - date.day, Period::month);
    case allDatesToToday: return {firstDayNumber, today};
    case allDatesToYesterday: return {firstDayNumber, today - 1};
    case allDatesFromToday: return {today, lastDayNumber};
    case allDatesFromTomorrow: return {today + 1, lastDayNumber};
    case aged0To30Days: return {today - 30, today};
    // Starts one day before the previous range begins, so that no day falls into two of the aged
    // ranges or between them.
    case aged31To60Days: return {today - 60, today - 31};
    case aged61To90Days: return {today - 90, today - 61};
    case over90Days: return {firstDayNumber, today - 91};
    case next30Days: return {today, today + 30};
    case next31To60Days: return {today + 31, today + 60};
    case next61To90Days: return {today + 61, today + 90};
    case next91To365Days: return {today + 91, today + 365};
    case calendar1stQtr: return thisYears(Period::quarter, january);
    case calendar2ndQtr: return thisYears(Period::quarter, april);
    case calendar3rdQtr: return thisYears(Period::quarter, july);
    case calendar4thQtr: return thisYears(Period::quarter, october);
    case calendar1stHalf: return thisYears(Period::halfYear, january);
    case calendar2ndHalf: return thisYears(Period::halfYear, july);
    case lastYearMTD: return upTo(yearBefore(date), Period::month);
    case lastYearYTD: return upTo(yearBefore(date), Period::year);
    }
    // A value without a case gives a default DayRange.
    return {};
}

} // namespace zentyr
