#include "formula/syntax/OleDates.h"

#include <ole2.h>

#include <cmath>

namespace zentyr {

std::optional<DateTime> fromOleDate(double serial, std::wstring_view sourceText)
{
    constexpr CalendarDate serialDayZero{1899, 12, 30};

    SYSTEMTIME parts{};
    if (!std::isfinite(serial) || !VariantTimeToSystemTime(serial, &parts))
        return std::nullopt;
    const CalendarDate date{parts.wYear, parts.wMonth, parts.wDay};
    const bool timeOnly = date == serialDayZero && !sourceText.empty() && sourceText.find(L"1899") == sourceText.npos;
    return DateTime{timeOnly ? invalidDay : dateToDayNumber(date.year, date.month, date.day),
                    timeToSecondOfDay(parts.wHour, parts.wMinute, parts.wSecond)};
}

std::optional<DateTime> parseOleDate(const std::wstring& text, LCID locale, ULONG flags)
{
    DATE serial = 0;
    if (FAILED(VarDateFromStr(const_cast<wchar_t*>(text.c_str()), locale, flags, &serial)))
        return std::nullopt;
    return fromOleDate(serial, text);
}

} // namespace zentyr
