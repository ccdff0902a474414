// The calendars that the user's locale offers, with their names, enumerated once for the process.
//
// Calendar type numbers 0 and 13 and above are left out: they name no calendar that dates can be shown in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::ui {

struct CalendarEntry
{
    std::uint32_t id;
    std::wstring name;
};

/// Keeps the entries whose type number is a usable calendar, in their order.
std::vector<CalendarEntry> keepUsableCalendars(std::vector<CalendarEntry> entries);

std::uint16_t getCalendarCount();
std::uint32_t getCalendarId(std::size_t index);
/// False when the index is past the list.
bool getCalendarName(std::size_t index, std::wstring& name);
bool isCalendarSupported(std::uint32_t calendar);
bool isJapanOrTaiwanCalendar(std::uint32_t calendar);

} // namespace zentyr::ui
