// Dates and times as display text. Each function appends to `text`, and appends nothing for "none".
#pragma once

#include "formats/field/RDFieldFormatInstance.h"
#include "support/dates/Dates.h"

#include <string>

namespace zentyr {

/// ValueTextError::badDateFormat if an option is out of its range. A calendar that the user's locale does not offer
/// counts as the Gregorian.
Status formatDate(std::wstring& text, DayNumber day, const RDDateFieldFormatInstance& format);
void formatTime(std::wstring& text, SecondOfDay second, const RDTimeFieldFormatInstance& format);
Status formatDateTime(std::wstring& text, DateTime value, const RDFieldFormatInstance& format);

/// The user's short date, in digits and with the century.
Status formatDateForText(std::wstring& text, DayNumber day);

/// Appends the year, month and day in the format's order, with the separators that their presence calls for.
void joinDatePieces(std::wstring& text, DateOrder order, std::wstring_view year, std::wstring_view month,
                    std::wstring_view day, std::wstring_view firstSeparator, std::wstring_view secondSeparator);
/// The same for any three pieces, such as those of a time.
void joinPieces(std::wstring& text, std::wstring_view first, std::wstring_view firstSeparator, std::wstring_view second,
                std::wstring_view secondSeparator, std::wstring_view third);

} // namespace zentyr
