// Values as text outside the printed page: in prompts, lists, experts and generated formulas. They are written with the
// default field formats.
//
// Each function gives false, and leaves `text` alone, for memos, BLOBs and pictures. A null value gives the empty text.
#pragma once

#include "fields/ValueType.h"

#include <cstdint>
#include <string>

namespace zentyr {

class RDNumericFieldFormatInstance;

struct ValueTextOptions
{
    /// Shows as many decimals as the number has, up to ten, where the default format would show fewer.
    bool allDecimals = false;
    /// Shows a number without decimals, as the integer types are shown: for a whole number past their range.
    bool noDecimals = false;
    /// Writes a date in the default date format, and not in digits with its century.
    bool displayDates = false;
};

/// A missing date is "0/0/0", and a missing time is midnight.
bool formatValueAsText(ValueType type, const void* bytes, std::wstring& text, ValueTextOptions options = {});

/// A missing date or time is left out, as is the time of a date-time at midnight.
bool formatValueAsPlainText(ValueType type, const void* bytes, std::wstring& text);

enum class LiteralForm : std::int32_t {
    plain = 0,           ///< Date (1999, 03, 01) and $-12.50
    convertDates = 1,    ///< CDate (1999, 03, 01) and $-12.50
    convertCurrency = 2, ///< CDate (1999, 03, 01) and CCur (-12.50)
};

/// The value as a formula would spell it, in any locale. A string is given as it is, without quotes.
bool formatValueAsFormulaLiteral(ValueType type, const void* bytes, LiteralForm form, std::wstring& text);

/// Raises the decimal places to those that the number has, and rounds to them.
void adjustDecimalsToValue(RDNumericFieldFormatInstance& format, double hundredths);

/// Such as "-12.5000000000".
std::wstring numberToTenDecimalText(double hundredths);

} // namespace zentyr
