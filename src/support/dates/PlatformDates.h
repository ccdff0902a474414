// Dates read from text by the platform, in the calendar of the engine's day numbers.
//
// The platform reads dates in the Gregorian calendar all the way back, where 29 February of 1500 and of the other
// century years before 1582 that 400 does not divide never was; the engine's calendar is Julian up to 4 October 1582,
// and has those days. A text of such a day is read again with its year four later, which has the day in both
// calendars, and the year is taken back. Every other date comes as the platform reads it, day for day.
//
//     if (const std::optional<SYSTEMTIME> fields = readPlatformDate(L"1500-02-29", LOCALE_USER_DEFAULT, 0))
//         day = dateToDayNumber(fields->wYear, fields->wMonth, fields->wDay);
#pragma once

#include "support/dates/Dates.h"

#include <windows.h>

#include <optional>
#include <string_view>

namespace zentyr {

/// The date and time that the text gives, as VarDateFromStr reads it with `locale` and `flags`; none when it is none.
std::optional<SYSTEMTIME> readPlatformDate(std::wstring_view text, LCID locale, ULONG flags);

/// The fields of a date and time as the platform's controls hold them, and back; milliseconds are dropped.
SYSTEMTIME toSystemTime(const DateTime& value);
DateTime fromSystemTime(const SYSTEMTIME& system);

} // namespace zentyr
