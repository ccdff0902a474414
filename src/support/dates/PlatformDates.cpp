#include "support/dates/PlatformDates.h"

#include "support/dates/Dates.h"

#include <oleauto.h>

#include <string>

namespace zentyr {
namespace {

constexpr int yearsPerLeapCycle = 4;
constexpr int daysInLeapFebruary = 29;
constexpr int february = 2;

std::optional<SYSTEMTIME> askPlatform(std::wstring text, LCID locale, ULONG flags)
{
    DATE serial = 0;
    SYSTEMTIME fields{};
    if (FAILED(VarDateFromStr(text.data(), locale, flags, &serial)) || !VariantTimeToSystemTime(serial, &fields))
        return std::nullopt;
    return fields;
}

/// A year whose 29 February the engine's calendar has and the platform's does not: a Julian leap year that the
/// Gregorian rule leaves out.
bool isJulianOnlyLeapYear(int year)
{
    return isLeapYear(year) && year % 100 == 0 && year % 400 != 0;
}

bool isDigitCharacter(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

} // namespace

std::optional<SYSTEMTIME> readPlatformDate(std::wstring_view text, LCID locale, ULONG flags)
{
    const std::wstring given(text);
    if (std::optional<SYSTEMTIME> fields = askPlatform(given, locale, flags))
        return fields;
    if (flags & VAR_CALENDAR_HIJRI)
        return std::nullopt;
    // Each run of digits that could be such a year is tried as the year; only a reading of 29 February of the year
    // four later shows that it was.
    for (std::size_t start = 0; start < given.size();) {
        if (!isDigitCharacter(given[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < given.size() && isDigitCharacter(given[end]))
            ++end;
        const std::wstring digits = given.substr(start, end - start);
        const int year = digits.size() <= 4 ? std::stoi(digits) : 0;
        if (isJulianOnlyLeapYear(year)) {
            std::wstring later = given;
            later.replace(start, end - start, std::to_wstring(year + yearsPerLeapCycle));
            std::optional<SYSTEMTIME> fields = askPlatform(later, locale, flags);
            if (fields && fields->wYear == year + yearsPerLeapCycle && fields->wMonth == february &&
                fields->wDay == daysInLeapFebruary) {
                fields->wYear = static_cast<WORD>(year);
                return fields;
            }
        }
        start = end;
    }
    return std::nullopt;
}

SYSTEMTIME toSystemTime(const DateTime& value)
{
    const CalendarDate date = dayNumberToDate(value.day);
    const ClockTime time = secondOfDayToTime(value.second);
    SYSTEMTIME system{};
    system.wYear = static_cast<WORD>(date.year);
    system.wMonth = static_cast<WORD>(date.month);
    system.wDay = static_cast<WORD>(date.day);
    system.wHour = static_cast<WORD>(time.hour);
    system.wMinute = static_cast<WORD>(time.minute);
    system.wSecond = static_cast<WORD>(time.second);
    return system;
}

DateTime fromSystemTime(const SYSTEMTIME& system)
{
    return {dateToDayNumber(system.wYear, system.wMonth, system.wDay),
            timeToSecondOfDay(system.wHour, system.wMinute, system.wSecond)};
}

} // namespace zentyr
