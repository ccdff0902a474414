/*
 * Reads a style's codes from left to right and hands each value to the row that the table finds
 * for its two letters. The table decides which letters count and what shape their value has; the
 * reader only moves the position and cuts the values out. Values are handed over as they are met,
 * so those before a broken code have already taken effect.
 */
#include "ui/style-pages/StyleCodes.h"

#include "framework/ResourceStrings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zentyr::ui {
namespace {

/// Two letters and at least one character of value.
constexpr std::size_t shortestCode = 3;
constexpr wchar_t textMark = L'"';
/// The count is read from its first characters only.
constexpr std::size_t longestCount = 20;

bool isDigit(wchar_t character)
{
    // Only the ten plain digits pass, because the callers subtract L'0' to get the value.
    return character >= L'0' && character <= L'9';
}

/// As a C library would read the two characters: a sign, then digits as far as they go.
int readTwoCharacters(wchar_t first, wchar_t second)
{
    if (first == L'-' || first == L'+')
        return isDigit(second) ? (first == L'-' ? -1 : 1) * (second - L'0') : 0;
    if (!isDigit(first))
        return 0;
    // L'0', L'2' gives 2 and L'2', L' ' gives 2 as well.
    return isDigit(second) ? (first - L'0') * 10 + (second - L'0') : first - L'0';
}

} // namespace

void readStyleCodes(std::wstring_view codes, StyleCodeTable& table)
{
    std::size_t at = 0;
    for (;;) {
        while (at < codes.size() && codes[at] == L' ')
            ++at;
        // The position never passes the end, so this unsigned subtraction cannot wrap.
        if (codes.size() - at < shortestCode)
            return;

        const int row = table.find(codes.substr(at, 2));
        const std::size_t value = at + 2;
        if (row < 0) {
            at = value + 1;
            continue;
        }
        const StyleCodeShape shape = table.shape(row);
        switch (shape.value) {
        case StyleCodeValue::digit: {
            const wchar_t digit = codes[value];
            if (isDigit(digit) && digit - L'0' >= shape.lowest && digit - L'0' <= shape.highest)
                table.take(row, digit - L'0', {});
            at = value + 1;
            break;
        }
        case StyleCodeValue::twoDigits:
            if (value + 1 >= codes.size())
                return;
            // The row's range is not applied here: anything from -9 to 99 is handed on.
            table.take(row, readTwoCharacters(codes[value], codes[value + 1]), {});
            at = value + 2;
            break;
        case StyleCodeValue::text: {
            const std::size_t open = codes.find(textMark, value);
            // npos + 1 wraps to 0, so without this test the second search would start again from
            // the front.
            const std::size_t close = open == std::wstring_view::npos ? open : codes.find(textMark, open + 1);
            if (close == std::wstring_view::npos)
                return;
            table.take(row, 0, codes.substr(open + 1, close - open - 1));
            at = close + 1;
            break;
        }
        }
    }
}

StyleStringSource styleStringsOfTable()
{
    return [](unsigned id) { return resourceString(id); };
}

int readStyleCount(std::wstring_view text)
{
    const std::wstring digits(text.substr(0, longestCount));
    // "13" gives 13; an empty text, a word or a negative number gives 0.
    return std::max(0, static_cast<int>(std::wcstol(digits.c_str(), nullptr, 10)));
}

} // namespace zentyr::ui
