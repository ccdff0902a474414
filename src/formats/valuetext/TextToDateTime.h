// Reads dates and times that a user has typed. Each function gives nothing for a text that is no such value, and for a
// day or a time that does not exist.
#pragma once

#include "fields/ValueType.h"
#include "support/dates/Dates.h"

#include <optional>
#include <string_view>

namespace zentyr {

/// The text as it is displayed, or the arguments of a literal, as in "1999, 03, 01".
enum class TextForm : bool { display, literal };

/// Takes literals, display forms, and last whatever the platform understands. For a date or a time, only that half of
/// the result counts.
std::optional<DateTime> textToDateOrTime(ValueType type, std::wstring_view text);

/// "0, 0, 0" is a date: invalidDay.
std::optional<DayNumber> textToDate(std::wstring_view text, TextForm form);

/// `type` says whose default format names morning and afternoon: that of times, or of date-times.
std::optional<SecondOfDay> textToTime(std::wstring_view text, TextForm form, ValueType type = ValueType::time);

} // namespace zentyr
