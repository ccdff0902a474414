/*
 * Asks Windows for the user's calendars, once for their numbers and once for their names, and
 * pairs the two lists by position. The result is kept in a static, which the count and the support
 * test read as well.
 */
#include "support/dates/Calendars.h"

#include "support/strings/NumberText.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

BOOL CALLBACK collectCalendar(LPWSTR text, CALID, LPWSTR, LPARAM list)
{
    reinterpret_cast<std::vector<std::wstring>*>(list)->emplace_back(text);
    return TRUE;
}

/// One item of each of the user's calendars.
std::vector<std::wstring> enumerateCalendars(CALTYPE item)
{
    std::vector<std::wstring> texts;
    EnumCalendarInfoExEx(collectCalendar, LOCALE_NAME_USER_DEFAULT, ENUM_ALL_CALENDARS, nullptr, item,
                         reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::vector<OfferedCalendar> findOfferedCalendars()
{
    const std::vector<std::wstring> numbers = enumerateCalendars(CAL_ICALINTVALUE);
    std::vector<std::wstring> names = enumerateCalendars(CAL_SCALNAME);
    // Names are matched to numbers by index. A shorter list of names is padded with empty ones, so
    // that names[i] below stays in range.
    names.resize(numbers.size());

    std::vector<OfferedCalendar> calendars;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto type = static_cast<CalendarType>(textToInt(numbers[i]));
        // A number outside 1 to 12 has no CalendarType, so that calendar is left out together with
        // its name.
        if (type >= CalendarType::gregorian && type <= CalendarType::last)
            calendars.push_back({type, std::move(names[i])});
    }
    return calendars;
}

} // namespace

std::span<const OfferedCalendar> getOfferedCalendars()
{
    static const std::vector<OfferedCalendar> calendars = findOfferedCalendars();
    return calendars;
}

std::size_t getCalendarCount()
{
    return getOfferedCalendars().size();
}

bool isCalendarSupported(CalendarType calendar)
{
    return std::ranges::count(getOfferedCalendars(), calendar, &OfferedCalendar::type) > 0;
}

} // namespace zentyr
