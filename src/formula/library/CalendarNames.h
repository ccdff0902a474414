// The names of months and weekdays in the user's locale. Each is empty when the locale has none.
#pragma once

#include <string>

namespace zentyr {

/// 1 is January.
std::wstring localeMonthName(int month, bool abbreviated);
/// 1 is Sunday.
std::wstring localeWeekdayName(int weekday, bool abbreviated);

} // namespace zentyr
