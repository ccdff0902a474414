// What the string functions and the conversions both need in order to read a text.
#pragma once

#include <string_view>

namespace zentyr {

/// Blanks are spaces, tabs and their kin. Line breaks are not.
std::wstring_view trimLeadingBlanks(std::wstring_view text);
std::wstring_view trimTrailingBlanks(std::wstring_view text);
std::wstring_view trimBlanks(std::wstring_view text);

/// The value, in hundredths, of ASCII digits with at most one point among them; 0 when there are no digits.
double hundredthsOfDigits(std::string_view digits);

} // namespace zentyr
