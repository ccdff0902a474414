// Numbers as plain text and back: the digits on which the display formats of values are built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

enum class Padding : bool { spaces, zeros };

/// The engine holds its numbers in hundredths.
enum class NumberUnit : bool { hundredths, whole };

enum class Notation : bool { general, fixed };

/// Decimal, right-aligned in at least `width` characters. The sign goes before the zeros: -0042.
std::wstring formatInteger(std::int64_t value, Padding padding = Padding::spaces, unsigned width = 0);

/// Without its sign, with "." and exactly `decimals` places. Digits after the fifteenth are rounded to zeros.
std::wstring formatFixed(double value, bool& negative, int decimals, NumberUnit unit);

/// As formatFixed, with an exponent of at least three digits: 1.2346e+003.
std::wstring formatScientific(double value, bool& negative, int decimals, NumberUnit unit);

/// As "%.*f" or "%.*g" print it, with an exponent of at least three digits.
std::wstring formatNumberText(double value, int precision, Notation notation);
/// The same with the user's decimal separator.
std::wstring formatNumberLocale(double value, int precision, Notation notation);

wchar_t localeDecimalSeparator();

/// Reads leading spaces, a minus sign and digits with at most one separator. Anything else makes `ok` false; the result
/// is then the number read so far.
double parseNumber(std::wstring_view text, bool& ok, wchar_t decimalSeparator = L'.');
double parseNumberLocale(std::wstring_view text, bool& ok);

/// The number that the text starts with, after spaces and a sign; 0 when there is none. Too large a one saturates.
std::int32_t textToInt(std::wstring_view text);

/// The e for which 10^e <= value < 10^(e+1). The value must be positive.
int decimalExponent(double value);

/// Rounds to 15 significant digits, halves away from zero. Not-a-number gives 0.
double roundToSignificant(double value);

} // namespace zentyr
