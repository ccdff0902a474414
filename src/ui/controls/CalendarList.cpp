/*
 * Lists the calendars that the system knows for the user's locale and answers look-ups by index or
 * id. The first look-up enumerates them into a static list, and later ones reuse it, so indices
 * stay valid while the program runs.
 */
#include "ui/controls/CalendarList.h"

#include <windows.h>

#include <algorithm>

namespace zentyr::ui {

namespace {

// Type numbers from this one on name no calendar.
constexpr std::uint32_t firstUnusableCalendar = 13;
constexpr std::uint32_t japaneseEmperorEra = 3;
constexpr std::uint32_t taiwanCalendar = 4;

// Filled by the enumeration callbacks, which take no context: the list is built under its mutex.
std::vector<std::uint32_t>* enumeratedIds = nullptr;
std::vector<std::wstring>* enumeratedNames = nullptr;

BOOL CALLBACK addCalendarId(LPWSTR text)
{
    enumeratedIds->push_back(static_cast<std::uint32_t>(wcstoul(text, nullptr, 10)));
    return TRUE;
}

BOOL CALLBACK addCalendarName(LPWSTR text)
{
    enumeratedNames->push_back(text);
    return TRUE;
}

const std::vector<CalendarEntry>& calendars()
{
    // Built once: the initialisation of a local static is guarded by the compiler.
    static const std::vector<CalendarEntry> list = [] {
        std::vector<std::uint32_t> ids;
        std::vector<std::wstring> names;
        enumeratedIds = &ids;
        enumeratedNames = &names;
        // Both enumerations ask for the same locale and calendars, because ids and names are
        // paired below by position alone. A missing name becomes an empty string.
        EnumCalendarInfoW(&addCalendarId, LOCALE_USER_DEFAULT, ENUM_ALL_CALENDARS, CAL_ICALINTVALUE);
        EnumCalendarInfoW(&addCalendarName, LOCALE_USER_DEFAULT, ENUM_ALL_CALENDARS, CAL_SCALNAME);
        // The vectors end with this lambda, so the globals must not keep pointing at them.
        enumeratedIds = nullptr;
        enumeratedNames = nullptr;
        std::vector<CalendarEntry> entries;
        for (std::size_t at = 0; at < ids.size(); ++at)
            entries.push_back({ids[at], at < names.size() ? names[at] : std::wstring()});
        return keepUsableCalendars(std::move(entries));
    }();
    return list;
}

} // namespace

std::vector<CalendarEntry> keepUsableCalendars(std::vector<CalendarEntry> entries)
{
    // Keeps ids 1 to 12. An id of 0 is also what wcstoul gives for text that is not a number.
    std::erase_if(entries,
                  [](const CalendarEntry& entry) { return entry.id == 0 || entry.id >= firstUnusableCalendar; });
    return entries;
}

std::uint16_t getCalendarCount()
{
    return static_cast<std::uint16_t>(calendars().size());
}

std::uint32_t getCalendarId(std::size_t index)
{
    // The 0 for an index past the end is unambiguous, since the list holds no entry with that id.
    return index < calendars().size() ? calendars()[index].id : 0;
}

bool getCalendarName(std::size_t index, std::wstring& name)
{
    if (index >= calendars().size())
        return false;
    name = calendars()[index].name;
    return true;
}

bool isCalendarSupported(std::uint32_t calendar)
{
    // An id that was filtered out counts as unsupported, even if the system enumerated it.
    const auto& list = calendars();
    return std::any_of(list.begin(), list.end(),
                       [calendar](const CalendarEntry& entry) { return entry.id == calendar; });
}

bool isJapanOrTaiwanCalendar(std::uint32_t calendar)
{
    return calendar == japaneseEmperorEra || calendar == taiwanCalendar;
}

} // namespace zentyr::ui
