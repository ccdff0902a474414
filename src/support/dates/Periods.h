// The periods by which dates and times are grouped.
#pragma once

#include "support/Status.h"
#include "support/dates/Dates.h"

#include <cstdint>

namespace zentyr {

/// The values are stored in report files.
enum class Period : std::int16_t {
    day,
    week, ///< Sunday to Saturday.
    fortnight,
    halfMonth, ///< Up to the 15th, and from the 16th.
    month,
    quarter,
    halfYear,
    year,
    second,
    minute,
    hour,
    amPm,
};

/// The periods of a time without a date, which have stored values of their own.
enum class TimePeriod : std::int16_t { second, minute, hour, amPm };

/// Both ends are included.
struct DayRange
{
    DayNumber first = invalidDay;
    DayNumber last = invalidDay;

    bool operator==(const DayRange&) const = default;
};

struct TimeRange
{
    SecondOfDay first = invalidTime;
    SecondOfDay last = invalidTime;

    bool operator==(const TimeRange&) const = default;
};

constexpr bool isDatePeriod(Period period)
{
    return period >= Period::day && period <= Period::year;
}

constexpr bool isTimePeriod(Period period)
{
    return period >= Period::second && period <= Period::amPm;
}

constexpr TimePeriod toTimePeriod(Period period)
{
    return static_cast<TimePeriod>(static_cast<int>(period) - static_cast<int>(Period::second));
}

/// "for each day." and so on.
StringId periodText(Period period);

// Numbers that are equal within a period and grow from one period to the next.

std::int32_t weekNumber(DayNumber day);
std::int32_t fortnightNumber(DayNumber day);
std::int32_t halfMonthNumber(DayNumber day);
std::int32_t monthNumber(DayNumber day);
std::int32_t quarterNumber(DayNumber day);
std::int32_t halfYearNumber(DayNumber day);
std::int32_t hourOfSecond(SecondOfDay second);
std::int32_t minuteNumber(SecondOfDay second);
bool isAfternoon(SecondOfDay second);

// -1, 0 or 1 as a's period is before, the same as or after b's. A period that does not apply gives 0.

int compareDatesByPeriod(DayNumber a, DayNumber b, Period period);
int compareTimesByPeriod(SecondOfDay a, SecondOfDay b, TimePeriod period);
int compareDateTimesByPeriod(DateTime a, DateTime b, Period period);

/// The period that contains the day; both ends are invalidDay unless it is a date period.
DayRange getDatePeriodRange(DayNumber day, Period period);
TimeRange getTimePeriodRange(SecondOfDay second, TimePeriod period);

} // namespace zentyr
