// The units of time that DateAdd, DateDiff and DatePart count in. Errors are returned without being recorded.
#pragma once

#include "support/Status.h"
#include "support/dates/Dates.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentyr {

enum class Interval { year, quarter, month, dayOfYear, day, weekday, week, hour, minute, second };

/// "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n" or "s", in either case.
std::optional<Interval> findInterval(std::wstring_view code);

/// The values are those of the language's constants.
enum class FirstWeekOfYear { january1 = 1, fourDays = 2, fullWeek = 3 };

struct WeekRules
{
    int firstDay = 1; ///< 1 is Sunday
    FirstWeekOfYear firstWeek = FirstWeekOfYear::january1;
};

constexpr bool isFormulaYear(std::int64_t year)
{
    constexpr int lastYear = 9999;
    return year >= 1 && year <= lastYear;
}

/// A day that the new month lacks becomes its last.
Status addMonths(DayNumber& day, std::int64_t count);
/// A null date stays null, and so does a null time.
Status addInterval(Interval interval, std::int32_t count, DateTime& value);
/// How many of the interval's boundaries lie between the two; for `weekday`, how many whole weeks. 0 when a part that
/// is needed is null.
std::int64_t countIntervals(Interval interval, DateTime start, DateTime end, WeekRules weeks);
/// Which quarter of its year, hour of its day and so on the value lies in. 0 when that part is null.
int intervalPart(Interval interval, DateTime value, WeekRules weeks);

} // namespace zentyr
