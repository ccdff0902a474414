#include "formula/library/CalendarNames.h"

#include "support/dates/Dates.h"
#include "support/system/Locale.h"

namespace zentyr {
namespace {

std::wstring localeName(LCTYPE first, int index, int count)
{
    std::wstring name;
    return index >= 0 && index < count && getLocaleString(first + index, name) ? name : std::wstring();
}

} // namespace

std::wstring localeMonthName(int month, bool abbreviated)
{
    return localeName(abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1, month - 1, monthsPerYear);
}

std::wstring localeWeekdayName(int weekday, bool abbreviated)
{
    // The locale's list starts with Monday.
    const int index = (weekday + daysPerWeek - 2) % daysPerWeek;
    return localeName(abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1, index, daysPerWeek);
}

} // namespace zentyr
