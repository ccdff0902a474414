// The date ranges that formulas call by name, each relative to today.
#pragma once

#include "support/dates/Periods.h"

#include <cstdint>

namespace zentyr {

/// In the order of their function codes.
enum class NamedDateRange : std::uint8_t {
    weekToDateFromSun,
    monthToDate,
    yearToDate,
    last7Days,
    last4WeeksToSun,
    lastFullWeek,
    lastFullMonth,
    allDatesToToday,
    allDatesToYesterday,
    allDatesFromToday,
    allDatesFromTomorrow,
    aged0To30Days,
    aged31To60Days,
    aged61To90Days,
    over90Days,
    next30Days,
    next31To60Days,
    next61To90Days,
    next91To365Days,
    calendar1stQtr,
    calendar2ndQtr,
    calendar3rdQtr,
    calendar4thQtr,
    calendar1stHalf,
    calendar2ndHalf,
    lastYearMTD,
    lastYearYTD,
};

constexpr int namedDateRangeCount = static_cast<int>(NamedDateRange::lastYearYTD) + 1;

DayRange getNamedDateRange(NamedDateRange range, DayNumber today);

} // namespace zentyr
