/*
 * Turns OLE serial numbers and date texts into DateTime values. Both public functions first get a
 * SYSTEMTIME from the platform and then share fromSystemTime, which decides whether the day
 * counts.
 */
#include "formula/syntax/OleDates.h"

#include "support/dates/PlatformDates.h"

#include <ole2.h>

#include <cmath>

namespace zentyr {

namespace {

DateTime fromSystemTime(const SYSTEMTIME& parts, std::wstring_view sourceText)
{
    constexpr CalendarDate serialDayZero{1899, 12, 30};

    const CalendarDate date{parts.wYear, parts.wMonth, parts.wDay};
    // Serial 0.5 with the text "12:00" gives noon without a day; with no source text it stays noon
    // on 30 December 1899.
    const bool timeOnly = date == serialDayZero && !sourceText.empty() && sourceText.find(L"1899") == sourceText.npos;
    return DateTime{timeOnly ? invalidDay : dateToDayNumber(date.year, date.month, date.day),
                    timeToSecondOfDay(parts.wHour, parts.wMinute, parts.wSecond)};
}

} // namespace

std::optional<DateTime> fromOleDate(double serial, std::wstring_view sourceText)
{
    SYSTEMTIME parts{};
    if (!std::isfinite(serial) || !VariantTimeToSystemTime(serial, &parts))
        return std::nullopt;
    return fromSystemTime(parts, sourceText);
}

std::optional<DateTime> parseOleDate(const std::wstring& text, LCID locale, ULONG flags)
{
    const std::optional<SYSTEMTIME> parts = readPlatformDate(text, locale, flags);
    return parts ? std::optional(fromSystemTime(*parts, text)) : std::nullopt;
}

} // namespace zentyr
