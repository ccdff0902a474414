/*
 * Measures the time between two days under a basis, and finds the two coupon dates around a day.
 * countDays takes either real days or 30-day months and pairs the count with a year length, so
 * that dividing the two gives years. CouponTerms::read fills the terms that findPeriod uses;
 * findPeriod counts coupon steps from the anchor day and measures both parts of the period with
 * countDays.
 */
#include "formula/library/finance/DayCounts.h"

#include "formula/library/Intervals.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr int daysPerBankersMonth = 30;
constexpr int longestMonth = 31;
constexpr int march = 3;

bool isEndOfMonth(const CalendarDate& date)
{
    return date.day == daysInMonth(date.year, date.month - 1);
}

// Dividing the result by 12 gives back the year, and the remainder is the month less one: March
// 2024 is 24290, or 2024 * 12 + 2.
int monthsSinceYearZero(const CalendarDate& date)
{
    return date.year * monthsPerYear + date.month - 1;
}

/// The day in another month that matches `date`: the end of one month matches the end of any other.
DayNumber matchingDay(const CalendarDate& date, int year, int month)
{
    const int monthLength = daysInMonth(year, month - 1);
    return dateToDayNumber(year, month, isEndOfMonth(date) ? monthLength : std::min(date.day, monthLength));
}

double daysOfBankersMonths(CalendarDate from, CalendarDate to, DayCountBasis basis)
{
    // Without this, 28 February 2023 to itself would count -2 days under the US basis, because
    // only the start is raised to day 30.
    if (from == to)
        return 0;
    const bool isEuropean = basis == DayCountBasis::european30By360;
    if (from.day == longestMonth || (!isEuropean && isEndOfMonth(from)))
        from.day = daysPerBankersMonth;
    // Needs `from` already adjusted. The US basis shortens a closing 31st only after a start on
    // day 30: 15 January to 31 March is 76 days there, but 75 under the European basis.
    if (to.day == longestMonth && (isEuropean || from.day == daysPerBankersMonth))
        to.day = daysPerBankersMonth;
    return (monthsSinceYearZero(to) - monthsSinceYearZero(from)) * daysPerBankersMonth + to.day - from.day;
}

/// Within a year, 366 when a leap day is at stake; over a longer time, the average of the years touched.
double actualYearLength(DayNumber fromDay, DayNumber toDay)
{
    const CalendarDate from = dayNumberToDate(fromDay);
    const CalendarDate to = dayNumberToDate(toDay);
    if (from.year == to.year)
        return daysInYear(from.year);
    // One year apart to the day: the stretch is its own year length, so the quotient is 1 with or
    // without a leap day.
    if (to.year < from.year + 2 && to.month == from.month && to.day == from.day)
        return (toDay - fromDay) / (to.year - from.year);
    // Less than a year, but across New Year. From 1 July 2023, an end on 29 February 2024 gives
    // 366 and one on 28 February gives 365.
    if (to.year == from.year + 1 && matchingDay(from, to.year, from.month) > toDay) {
        if (toDay >= dateToDayNumber(to.year, march, 1) - 1)
            return daysInYear(to.year);
        return fromDay > dateToDayNumber(from.year, march, 1) ? daysPerCommonYear : daysInYear(from.year);
    }
    const double days = dateToDayNumber(to.year + 1, 1, 1) - dateToDayNumber(from.year, 1, 1);
    return days / (to.year - from.year + 1);
}

/// The coupon date that many months after the anchor; none outside the years that formulas know.
std::optional<DayNumber> couponDate(const CalendarDate& anchor, int monthsAfter)
{
    // Reckoned from the anchor, not from a neighbouring coupon: six months before 30 August is 28
    // February, and six months on from there would be 31 August.
    const int months = monthsSinceYearZero(anchor) + monthsAfter;
    if (!isFormulaYear(months / monthsPerYear))
        return std::nullopt;
    return matchingDay(anchor, months / monthsPerYear, months % monthsPerYear + 1);
}

} // namespace

DayCount countDays(DayNumber from, DayNumber to, DayCountBasis basis)
{
    const double actualDays = static_cast<double>(to) - from;
    switch (basis) {
    case DayCountBasis::actualByActual: return {actualDays, actualYearLength(from, to)};
    case DayCountBasis::actualBy360: return {actualDays, daysPerBankersYear};
    case DayCountBasis::actualBy365: return {actualDays, daysPerCommonYear};
    default: return {daysOfBankersMonths(dayNumberToDate(from), dayNumberToDate(to), basis), daysPerBankersYear};
    }
}

Status readBasis(FLCall& call, int n, DayCountBasis& basis)
{
    // Written before the check, so after a failure `basis` may hold a value outside the
    // enumeration.
    basis = static_cast<DayCountBasis>(call.has(n) ? call.floored(n) : 0);
    return call.require(basis >= DayCountBasis::us30By360 && basis <= DayCountBasis::european30By360, n);
}

Status CouponTerms::read(FLCall& call, int frequencyArgument)
{
    m_frequencyArgument = frequencyArgument;
    m_frequency = call.floored(frequencyArgument);
    // Each of these divides 12, which gives findPeriod a step of 12, 6 or 3 whole months.
    RETURN_IF_ERROR(call.require(m_frequency == 1 || m_frequency == 2 || m_frequency == 4, frequencyArgument));
    return readBasis(call, frequencyArgument + 1, m_basis);
}

Status CouponTerms::findPeriod(FLCall& call, DayNumber day, DayNumber anchorDay, CouponPeriod& period) const
{
    // The first coupon date in or after the day's month is the next one, unless the day has already reached it.
    const int step = monthsPerYear / m_frequency;
    const CalendarDate anchor = dayNumberToDate(anchorDay);
    const int monthsToDay = monthsSinceYearZero(dayNumberToDate(day)) - monthsSinceYearZero(anchor);
    // Division truncates towards zero, which already rounds up for a day before the anchor; only a
    // positive remainder needs the extra period. At a step of 6, -80 months give -13.
    int periodsToNext = monthsToDay / step + (monthsToDay % step > 0 ? 1 : 0);
    if (const std::optional<DayNumber> candidate = couponDate(anchor, periodsToNext * step);
        candidate && *candidate <= day)
        ++periodsToNext;

    const std::optional<DayNumber> next = couponDate(anchor, periodsToNext * step);
    const std::optional<DayNumber> previous = couponDate(anchor, (periodsToNext - 1) * step);
    if (!next || !previous) {
        ignoreStatus(call.fail(EvaluatorError::yearOutOfRange)); // becomes the cause of the error below
        return call.outOfRange(m_frequencyArgument);
    }

    // Outside actual/actual, a period is a nominal part of the year: 184 days at two coupons a
    // year on a 360-day year make 1.02 periods.
    const auto partOfPeriod = [&](DayNumber from, DayNumber to) {
        const DayCount count = countDays(from, to, m_basis);
        return m_basis == DayCountBasis::actualByActual ? count.days / (*next - *previous)
                                                        : count.days * m_frequency / count.yearLength;
    };
    // On a coupon date the whole period lies ahead, so the parts are set to exactly 0 and 1
    // instead of being measured.
    const bool isCouponDate = day == *previous;
    period = {*previous, *next, isCouponDate ? 0 : partOfPeriod(*previous, day),
              isCouponDate ? 1 : partOfPeriod(day, *next), 1 - periodsToNext};
    return Status::ok;
}

} // namespace zentyr
