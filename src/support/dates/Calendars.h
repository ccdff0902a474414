// The calendars in which dates can be shown, and those of them that the user's locale offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zentyr {

/// The platform's calendar identifiers, which report files store.
enum class CalendarType : std::int32_t {
    gregorian = 1, ///< in the user's language
    gregorianEnglish = 2,
    japanese = 3,
    taiwanese = 4,
    korean = 5,
    hijri = 6,
    thai = 7,
    hebrew = 8,
    gregorianMiddleEastFrench = 9,
    gregorianArabic = 10,
    gregorianTransliteratedEnglish = 11,
    gregorianTransliteratedFrench = 12,
    last = gregorianTransliteratedFrench,
};

struct OfferedCalendar
{
    CalendarType type;
    std::wstring name;
};

/// In the platform's order. The platform is asked once, by whichever thread comes first.
std::span<const OfferedCalendar> getOfferedCalendars();
std::size_t getCalendarCount();
bool isCalendarSupported(CalendarType calendar);

/// Whether years are counted from the start of a reign or a republic.
constexpr bool isEraCalendar(CalendarType calendar)
{
    return calendar == CalendarType::japanese || calendar == CalendarType::taiwanese;
}

constexpr bool isGregorianCalendar(CalendarType calendar)
{
    return calendar < CalendarType::japanese || calendar > CalendarType::hebrew;
}

} // namespace zentyr
