// Counting in years, weeks, hours and the like, and the names of months and weekdays.
#include "formula/library/CalendarNames.h"
#include "formula/library/FunctionLibrary.h"
#include "formula/library/Intervals.h"
#include "support/strings/NumberText.h"
#include "support/system/Locale.h"

namespace zentyr {
namespace {

/// As the first day of the week or the first week of the year: whatever the user's locale says.
constexpr int useSystem = 0;

Status readLocaleNumber(FLCall& call, int n, LCTYPE type, int& number)
{
    std::wstring text;
    RETURN_IF_ERROR(call.require(getLocaleString(type, text), n));
    number = textToInt(text);
    return Status::ok;
}

Status readFirstDayOfWeek(FLCall& call, int n, WeekRules& weeks)
{
    if (!call.has(n))
        return Status::ok;
    const std::optional<std::int32_t> day = call.integerIn(n, useSystem, daysPerWeek);
    RETURN_IF_ERROR(call.require(day.has_value(), n));
    weeks.firstDay = *day;
    if (*day == useSystem) {
        int daysAfterMonday = 0;
        RETURN_IF_ERROR(readLocaleNumber(call, n, LOCALE_IFIRSTDAYOFWEEK, daysAfterMonday));
        weeks.firstDay = (daysAfterMonday + 1) % daysPerWeek + 1;
    }
    return Status::ok;
}

Status readFirstWeekOfYear(FLCall& call, int n, WeekRules& weeks)
{
    if (!call.has(n))
        return Status::ok;
    const auto rule = call.integerIn(n, useSystem, static_cast<int>(FirstWeekOfYear::fullWeek));
    RETURN_IF_ERROR(call.require(rule.has_value(), n));
    weeks.firstWeek = static_cast<FirstWeekOfYear>(*rule);
    if (*rule == useSystem) {
        constexpr int localeFullWeek = 1;
        constexpr int localeFourDays = 2;
        int localeRule = 0;
        RETURN_IF_ERROR(readLocaleNumber(call, n, LOCALE_IFIRSTWEEKOFYEAR, localeRule));
        weeks.firstWeek = localeRule == localeFullWeek   ? FirstWeekOfYear::fullWeek
                          : localeRule == localeFourDays ? FirstWeekOfYear::fourDays
                                                         : FirstWeekOfYear::january1;
    }
    return Status::ok;
}

Status evaluateDateAdd(FLCall& call)
{
    const std::optional<Interval> interval = findInterval(call.text(1));
    RETURN_IF_ERROR(call.require(interval.has_value(), 1));
    DateTime value = call.dateTime(3);
    RETURN_IF_ERROR(addInterval(*interval, call.truncated(2), value));
    return call.returnDateTime(value);
}

Status evaluateDateDiff(FLCall& call)
{
    WeekRules weeks;
    RETURN_IF_ERROR(readFirstDayOfWeek(call, 4, weeks));
    const std::optional<Interval> interval = findInterval(call.text(1));
    RETURN_IF_ERROR(call.require(interval.has_value(), 1));
    return call.returnNumber(static_cast<double>(countIntervals(*interval, call.dateTime(2), call.dateTime(3), weeks)));
}

Status evaluateDatePart(FLCall& call)
{
    WeekRules weeks;
    RETURN_IF_ERROR(readFirstDayOfWeek(call, 3, weeks));
    RETURN_IF_ERROR(readFirstWeekOfYear(call, 4, weeks));
    const std::optional<Interval> interval = findInterval(call.text(1));
    RETURN_IF_ERROR(call.require(interval.has_value(), 1));
    return call.returnNumber(intervalPart(*interval, call.dateTime(2), weeks));
}

Status evaluateDayOfWeek(FLCall& call)
{
    WeekRules weeks;
    RETURN_IF_ERROR(readFirstDayOfWeek(call, 2, weeks));
    return call.returnNumber(intervalPart(Interval::weekday, {call.day(1), invalidTime}, weeks));
}

Status returnName(FLCall& call, const std::wstring& name)
{
    return name.empty() ? Status::memoryFull : call.returnString(name);
}

Status evaluateMonthName(FLCall& call)
{
    const std::optional<std::int32_t> month = call.integerIn(1, 1, monthsPerYear);
    return month ? returnName(call, localeMonthName(*month, call.flagOr(2, false))) : EvaluatorError::monthOutOfRange;
}

Status evaluateWeekdayName(FLCall& call)
{
    const std::optional<std::int32_t> place = call.integerIn(1, 1, daysPerWeek);
    WeekRules weeks;
    RETURN_IF_ERROR(call.require(place.has_value(), 1));
    RETURN_IF_ERROR(readFirstDayOfWeek(call, 3, weeks));
    const int weekday = (weeks.firstDay + *place - 2) % daysPerWeek + 1;
    return returnName(call, localeWeekdayName(weekday, call.flagOr(2, false)));
}

constexpr FunctionEntry entries[] = {
    {FunctionId::dateAdd, evaluateDateAdd, L"DateAdd"},
    {FunctionId::dateDiff, evaluateDateDiff, L"DateDiff"},
    {FunctionId::datePart, evaluateDatePart, L"DatePart"},
    {FunctionId::dayOfWeek, evaluateDayOfWeek, L"Weekday/DayOfWeek"},
    {FunctionId::monthName, evaluateMonthName},
    {FunctionId::weekdayName, evaluateWeekdayName, L"WeekdayName"},
};

} // namespace

FunctionTable calendarFunctions()
{
    return entries;
}

} // namespace zentyr
