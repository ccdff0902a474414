/*
 * Classifies characters and slices, converts, orders and searches texts. Ordering funnels through
 * compareStringsEx, which tries equality, then remembered sort keys, then the platform's
 * comparison, then plain character order. Prefix, suffix and substring search rest on it and so
 * follow the user's locale, while replaceAll and matchWildcard compare character codes. The key
 * cache in turn calls sortKeyOf here to make its keys.
 */
#include "support/strings/Strings.h"

#include "support/strings/SortKeyCache.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

constexpr std::size_t npos = std::wstring_view::npos;

bool hasClass(wchar_t character, WORD classes)
{
    // Looks at one UTF-16 unit, so the halves of a surrogate pair are classed separately; a failed
    // call counts as no class.
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &character, 1, &type) && (type & classes) != 0;
}

int lengthOf(const auto& text)
{
    return static_cast<int>(text.size());
}

bool hasLetterAt(std::wstring_view text, std::size_t position)
{
    return position < text.size() && isLetter(text[position]);
}

/// Where the text continues after the pattern's first element, which is not "*", matched at `position`; else npos.
std::size_t matchElement(std::wstring_view text, std::size_t position, std::wstring_view pattern)
{
    if (pattern.front() == L'?')
        return position < text.size() ? position + 1 : npos;

    if (pattern.front() == L'\\') {
        const std::wstring_view rest = text.substr(position);
        const bool backslashIsTheLiteral = pattern.starts_with(LR"(\\)") && !rest.starts_with(LR"(\\)");
        // A backslash in the text before the escaped character is optional: the pattern "\*"
        // matches both "*" and "\*". With "\\" a single backslash in the text is the character
        // itself and is not skipped.
        if (rest.starts_with(L'\\') && !backslashIsTheLiteral)
            ++position;
        pattern.remove_prefix(1);
        // A lone backslash ending the pattern asks for no further character, so it matches here.
        if (pattern.empty())
            return position;
    }
    return position < text.size() && text[position] == pattern.front() ? position + 1 : npos;
}

} // namespace

bool isSpace(wchar_t character)
{
    return hasClass(character, C1_SPACE);
}

bool isLetter(wchar_t character)
{
    return hasClass(character, C1_ALPHA);
}

bool isLetterOrDigit(wchar_t character)
{
    return hasClass(character, C1_ALPHA | C1_DIGIT);
}

bool isVisible(wchar_t character)
{
    return hasClass(character, C1_ALPHA | C1_DIGIT | C1_SPACE | C1_PUNCT);
}

std::size_t lineBreakLength(std::wstring_view text)
{
    if (text.empty() || !isLineBreak(text.front()))
        return 0;
    // Two different break characters are one break, two equal ones are two.
    return text.size() > 1 && isLineBreak(text[1]) && text[1] != text[0] ? 2 : 1;
}

bool isBlank(std::wstring_view text)
{
    return std::ranges::all_of(text, isSpace);
}

std::wstring_view left(std::wstring_view text, std::size_t count)
{
    return text.substr(0, count);
}

std::wstring_view right(std::wstring_view text, std::size_t count)
{
    return text.substr(text.size() - std::min(count, text.size()));
}

std::wstring_view mid(std::wstring_view text, std::size_t first, std::size_t count)
{
    // Clamped because substr throws for a start past the end; the result is then empty.
    return text.substr(std::min(first, text.size()), count);
}

std::wstring_view trimLeft(std::wstring_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::wstring_view trimRight(std::wstring_view text)
{
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring_view trim(std::wstring_view text)
{
    return trimLeft(trimRight(text));
}

void makeUpper(std::wstring& text)
{
    CharUpperBuffW(text.data(), lengthOf(text));
}

void makeLower(std::wstring& text)
{
    CharLowerBuffW(text.data(), lengthOf(text));
}

std::wstring toUpper(std::wstring_view text)
{
    std::wstring result(text);
    makeUpper(result);
    return result;
}

std::wstring toLower(std::wstring_view text)
{
    std::wstring result(text);
    makeLower(result);
    return result;
}

std::size_t replaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    // An empty text is found everywhere without moving on, so the loop would never end.
    if (from.empty())
        return 0;

    std::wstring result;
    std::size_t count = 0;
    std::size_t copied = 0;
    // Searches on behind each match in the unchanged text, so inserted text is not searched again:
    // "aa" to "a" turns "aaaa" into "aa" and counts 2.
    for (std::size_t found = text.find(from); found != npos; found = text.find(from, copied)) {
        result.append(text, copied, found - copied).append(to);
        copied = found + from.size();
        ++count;
    }
    if (count > 0)
        text = std::move(result.append(text, copied));
    return count;
}

void copyStringN(std::span<wchar_t> buffer, std::wstring_view text)
{
    // One place is kept for the terminator: a buffer of 4 takes "abc" of "abcdef".
    if (!buffer.empty())
        buffer[text.copy(buffer.data(), buffer.size() - 1)] = L'\0';
}

std::wstring toWide(std::string_view text, UINT codePage)
{
    if (text.empty())
        return {};
    // The first call only measures; as the length is given, no terminator is counted and the size
    // is exact.
    std::wstring result(MultiByteToWideChar(codePage, 0, text.data(), lengthOf(text), nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), lengthOf(text), result.data(), lengthOf(result));
    return result;
}

std::string toMultiByte(std::wstring_view text, UINT codePage)
{
    if (text.empty())
        return {};
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(codePage, 0, text.data(), lengthOf(text), buffer, size, nullptr, nullptr);
    };
    std::string result(convert(nullptr, 0), '\0');
    convert(result.data(), lengthOf(result));
    return result;
}

int compareStringsEx(DWORD flags, std::wstring_view a, std::wstring_view b)
{
    // Sorting and grouping meet equal texts all the time, and asking the platform costs far more than this.
    if (a == b)
        return CSTR_EQUAL;
    // They also meet the same few texts again and again, whose keys are remembered.
    SortKeyCache* keys = SortKeyCache::ofThisThread(flags);
    if (const int result = keys ? keys->compare(a, b) : 0)
        return result;

    // An empty view may hold a null pointer, so a real one is passed instead.
    const auto characters = [](std::wstring_view text) { return text.empty() ? L"" : text.data(); };
    if (const int result =
            CompareStringW(LOCALE_USER_DEFAULT, flags, characters(a), lengthOf(a), characters(b), lengthOf(b)))
        return result;
    // Reached only when the platform's comparison fails; as equal texts have left above, one must
    // come first.
    return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

bool sortKeyOf(DWORD flags, std::wstring_view text, std::string& key)
{
    key.clear();
    // A length of zero is refused; the empty text is given as a terminated one.
    const auto map = [&](std::string* into) {
        return LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text.empty() ? L"" : text.data(),
                            text.empty() ? -1 : lengthOf(text), into ? reinterpret_cast<LPWSTR>(into->data()) : nullptr,
                            into ? lengthOf(*into) : 0);
    };
    // The size is in bytes, though the buffer is typed as characters.
    const int size = map(nullptr);
    if (size <= 0)
        return false;
    key.resize(static_cast<std::size_t>(size));
    // Must fill exactly the size measured, or the key would end in stray bytes; on failure the key
    // is left empty.
    if (map(&key) != size) {
        key.clear();
        return false;
    }
    return true;
}

int compareStrings(std::wstring_view a, std::wstring_view b, Case letterCase)
{
    // The platform's results 1, 2 and 3 become -1, 0 and 1.
    return compareStringsEx(letterCase == Case::ignore ? NORM_IGNORECASE : 0, a, b) - CSTR_EQUAL;
}

int compareStringsNoCase(std::wstring_view a, std::wstring_view b)
{
    return compareStrings(a, b, Case::ignore);
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    return compareStringsNoCase(a, b) == 0;
}

bool startsWith(std::wstring_view text, std::wstring_view prefix, Case letterCase)
{
    // Compares as many characters as the prefix has, so a text that the locale holds equal at
    // another length is not found.
    return prefix.size() <= text.size() && compareStrings(left(text, prefix.size()), prefix, letterCase) == 0;
}

bool endsWith(std::wstring_view text, std::wstring_view suffix, Case letterCase)
{
    return suffix.size() <= text.size() && compareStrings(right(text, suffix.size()), suffix, letterCase) == 0;
}

std::size_t findText(std::wstring_view text, std::wstring_view pattern, Case letterCase, WholeWord wholeWord)
{
    // Adding rather than subtracting the sizes keeps a pattern longer than the text from wrapping
    // the bound.
    for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        if (!startsWith(text.substr(start), pattern, letterCase))
            continue;
        if (wholeWord == WholeWord::no)
            return start;
        // Only letters bar a whole word: "cat" is found in "cat5" but not in "cats".
        if (!(start > 0 && hasLetterAt(text, start - 1)) && !hasLetterAt(text, start + pattern.size()))
            return start;
    }
    return npos;
}

std::size_t findNoCase(std::wstring_view text, std::wstring_view pattern)
{
    return findText(text, pattern, Case::ignore);
}

bool matchWildcard(std::wstring_view text, std::wstring_view pattern, Case letterCase)
{
    if (letterCase == Case::ignore)
        return matchWildcard(toUpper(text), toUpper(pattern), Case::match);

    // Following every place that the pattern so far can reach keeps many stars from taking exponential time.
    std::vector<bool> reached(text.size() + 1);
    std::vector<bool> next;
    // reached[i] says that the pattern so far can match the first i characters; an empty pattern
    // matches none of them. For "abc" and "a*c" the places go from 0 to 1, then to 1, 2 and 3,
    // then to 3.
    reached.front() = true;
    // An escape takes two characters of the pattern; mid copes with a lone backslash at the end.
    for (; !pattern.empty(); pattern = mid(pattern, pattern.front() == L'\\' ? 2 : 1)) {
        if (pattern.front() == L'*') {
            // A star may take any number of characters, so every place from the first reached one
            // on is reached; when there is none, nothing is filled.
            std::fill(std::find(reached.begin(), reached.end(), true), reached.end(), true);
            continue;
        }
        next.assign(reached.size(), false);
        for (std::size_t position = 0; position < reached.size(); ++position) {
            if (const std::size_t end = reached[position] ? matchElement(text, position, pattern) : npos; end != npos)
                next[end] = true;
        }
        reached.swap(next);
    }
    return reached.back();
}

} // namespace zentyr
