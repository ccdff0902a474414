// The dates of OLE automation, which formulas meet as literals, as texts to convert and as serial numbers.
#pragma once

#include "support/dates/Dates.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

/// The day and the time of a serial number; none when it is out of range.
///
/// A text that holds only a time is read as falling on serial day 0, 30 December 1899. So when `sourceText` is given
/// and does not mention that year, day 0 counts as no date.
std::optional<DateTime> fromOleDate(double serial, std::wstring_view sourceText = {});

/// Reads a date, a time or both. `flags` are those of VarDateFromStr.
std::optional<DateTime> parseOleDate(const std::wstring& text, LCID locale, ULONG flags = 0);

} // namespace zentyr
