// What std::wstring lacks: character classes, and comparing, searching and changing case by the user's locale.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zentyr {

enum class Case : bool { ignore, match };
enum class WholeWord : bool { no, yes };

// Characters, classed by the platform's table.

bool isSpace(wchar_t character);
bool isLetter(wchar_t character);
/// The digits of every script count here, unlike in isDigit.
bool isLetterOrDigit(wchar_t character);
/// A letter, a digit, a space or punctuation.
bool isVisible(wchar_t character);

constexpr bool isDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

constexpr bool isTab(wchar_t character)
{
    return character == L'\t';
}

constexpr bool isLineBreak(wchar_t character)
{
    return character == L'\r' || character == L'\n';
}

/// The length of the line break that the text starts with: 2 for CR LF or LF CR, 1 for either alone, else 0.
std::size_t lineBreakLength(std::wstring_view text);

/// True for an empty text too.
bool isBlank(std::wstring_view text);

// Pieces. Each is a view of its argument, and positions beyond the end are taken as the end.

std::wstring_view left(std::wstring_view text, std::size_t count);
std::wstring_view right(std::wstring_view text, std::size_t count);
std::wstring_view mid(std::wstring_view text, std::size_t first, std::size_t count = std::wstring_view::npos);
std::wstring_view trimLeft(std::wstring_view text);
std::wstring_view trimRight(std::wstring_view text);
std::wstring_view trim(std::wstring_view text);

// Changing.

void makeUpper(std::wstring& text);
void makeLower(std::wstring& text);
std::wstring toUpper(std::wstring_view text);
std::wstring toLower(std::wstring_view text);

/// Replaces every exact occurrence, and gives their number.
std::size_t replaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

/// Fills a fixed buffer with as much of the text as fits before a terminator.
void copyStringN(std::span<wchar_t> buffer, std::wstring_view text);

std::wstring toWide(std::string_view text, UINT codePage = CP_ACP);
std::string toMultiByte(std::wstring_view text, UINT codePage = CP_ACP);

// Comparing and searching, by the user's locale.

/// -1, 0 or 1.
int compareStrings(std::wstring_view a, std::wstring_view b, Case letterCase = Case::match);
int compareStringsNoCase(std::wstring_view a, std::wstring_view b);
bool equalsNoCase(std::wstring_view a, std::wstring_view b);

/// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, under the flags of CompareStringW.
int compareStringsEx(DWORD flags, std::wstring_view a, std::wstring_view b);

/// The text's sort key under the same flags: two keys compared byte by byte, the shorter first where one begins the
/// other, give the order of compareStringsEx. False, with the key left empty, when the platform makes none.
bool sortKeyOf(DWORD flags, std::wstring_view text, std::string& key);

bool startsWith(std::wstring_view text, std::wstring_view prefix, Case letterCase);
bool endsWith(std::wstring_view text, std::wstring_view suffix, Case letterCase);

/// The position of the first match, or npos. A whole word has no letter next to it; digits and "_" do not count.
std::size_t findText(std::wstring_view text, std::wstring_view pattern, Case letterCase,
                     WholeWord wholeWord = WholeWord::no);
std::size_t findNoCase(std::wstring_view text, std::wstring_view pattern);

/// "*" matches any run of characters and "?" any one. A backslash makes the next character literal, and also passes
/// over a backslash at that place in the text, so that paths can be matched as they are written.
bool matchWildcard(std::wstring_view text, std::wstring_view pattern, Case letterCase);

} // namespace zentyr
