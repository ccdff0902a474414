/*
 * Trims blanks off either end of a view without copying its characters, and turns plain digits
 * into hundredths with a single rounding.
 */
#include "formula/library/TextScanning.h"

#include <windows.h>

#include <charconv>
#include <limits>
#include <string>

namespace zentyr {
namespace {

bool isBlankCharacter(wchar_t character)
{
    constexpr wchar_t firstBeyondAscii = 0x80;
    if (character < firstBeyondAscii)
        return character == L' ' || character == L'\t';
    // Beyond ASCII, Windows classifies the character; if that call fails, it counts as not blank.
    WORD classes = 0;
    return GetStringTypeW(CT_CTYPE1, &character, 1, &classes) && (classes & C1_BLANK) != 0;
}

} // namespace

std::wstring_view trimLeadingBlanks(std::wstring_view text)
{
    while (!text.empty() && isBlankCharacter(text.front()))
        text.remove_prefix(1);
    return text;
}

std::wstring_view trimTrailingBlanks(std::wstring_view text)
{
    while (!text.empty() && isBlankCharacter(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view trimBlanks(std::wstring_view text)
{
    return trimLeadingBlanks(trimTrailingBlanks(text));
}

// The leading 0 lets ".5" and an empty text parse, as 0.5e2 and 0e2.
double hundredthsOfDigits(std::string_view digits)
{
    // Scaling by the exponent rounds once, so that "1.15" is exactly 115 hundredths.
    const std::string text = "0" + std::string(digits) + "e2";
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
        // from_chars leaves `value` alone when out of range, so the text tells the direction: a
        // point right after the zeros means too small, anything else too large.
        const bool isTiny = text[text.find_first_not_of('0')] == '.';
        return isTiny ? 0 : std::numeric_limits<double>::infinity();
    }
    return value;
}

} // namespace zentyr
