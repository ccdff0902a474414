/*
 * Holds what colouring a language needs: styles, character sets, block delimiters, keywords, font
 * and editor options. Styles live in a vector and are found by name through an index; keywords and
 * delimiters store the style's number, so a style has to be added before anything that names it.
 * The lookups answer a miss with -1, null or false.
 */
#include "ui/edit/EditLangConfig.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <new>

namespace zentyr::ui {
namespace {

bool isBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

// Splits at runs of blanks and tabs, so doubled separators give no empty words. The views point
// into `list`, which must outlive them; a null list gives no words.
std::vector<std::wstring_view> splitWords(const wchar_t* list)
{
    std::vector<std::wstring_view> words;
    if (!list)
        return words;
    const std::wstring_view text(list);
    std::size_t index = 0;
    while (index < text.size()) {
        while (index < text.size() && isBlank(text[index]))
            ++index;
        const std::size_t start = index;
        while (index < text.size() && !isBlank(text[index]))
            ++index;
        if (index > start)
            words.push_back(text.substr(start, index - start));
    }
    return words;
}

} // namespace

BOOL CSSECEditLangConfig::addStyle(std::wstring_view name, const wchar_t* displayName, std::int16_t enabled,
                                   COLORREF foreground, std::int16_t bold, COLORREF background, std::int16_t italic)
{
    EditStyle style;
    try {
        style.displayName = displayName ? std::wstring(displayName) : std::wstring(name);
        // Both steps that may run out of memory for the tables come before either is relied on:
        // with the room reserved, the `push_back` below cannot fail and leave a name that points
        // past the last style.
        m_styles.reserve(m_styles.size() + 1);
        m_styleIndex.try_emplace(std::wstring(name), static_cast<std::uint16_t>(m_styles.size()));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    style.enabled = enabled;
    style.foreground = foreground;
    style.bold = bold;
    style.background = background;
    style.italic = italic;

    const std::uint16_t index = m_styleIndex.find(name)->second;
    // A known name keeps its number and its style is replaced, so the numbers stored with keywords
    // and delimiters stay valid. With three styles, a new name gets 3 and is appended, while
    // adding the second one again finds 1 and overwrites it.
    if (index < m_styles.size())
        m_styles[index] = std::move(style);
    else
        m_styles.push_back(std::move(style));
    return TRUE;
}

BOOL CSSECEditLangConfig::setCharacterSets(const wchar_t* first, const wchar_t* second, const wchar_t* third,
                                           const wchar_t* fourth, const wchar_t* fifth)
{
    const wchar_t* lists[] = {first, second, third, fourth, fifth};
    for (std::size_t set = 0; set < editCharacterSetCount; ++set) {
        // Characters are added to what the set already holds, and a null list leaves its set as it
        // was. The position in `lists` is the number that `inSet` gets from the enumeration, so
        // the two orders must agree.
        for (const wchar_t* character = lists[set]; character && *character; ++character)
            m_sets[set].set(static_cast<std::uint16_t>(*character));
    }
    return TRUE;
}

BOOL CSSECEditLangConfig::addBlockDelimiter(std::wstring_view styleName, std::wstring_view opening,
                                            std::wstring_view closing, std::wstring_view continuation,
                                            std::int16_t option)
{
    auto record = std::make_unique<EditBlockDelimiter>();
    record->opening = opening;
    record->closing = closing;
    record->continuation = continuation;
    // An unknown style name falls back to style 0 here, whereas `setKeywords` refuses it.
    record->style = static_cast<std::uint16_t>(std::max(findStyle(styleName), 0));
    record->option = option;
    for (std::size_t length = 1; length <= opening.size(); ++length)
        m_delimiters.insert_or_assign(std::wstring(opening.substr(0, length)), nullptr);
    m_delimiters.insert_or_assign(std::wstring(opening), std::move(record));
    return TRUE;
}

BOOL CSSECEditLangConfig::setKeywords(std::wstring_view styleName, const wchar_t* keywords, const wchar_t* excluded)
{
    const int style = findStyle(styleName);
    if (style < 0)
        return FALSE;
    const std::vector<std::wstring_view> leftOut = splitWords(excluded);
    for (const std::wstring_view word : splitWords(keywords)) {
        // The exclusion compares exact spelling: `If` in the excluded list does not hold back
        // `if`.
        if (std::ranges::find(leftOut, word) != leftOut.end())
            continue;
        m_keywords.insert_or_assign(std::wstring(word), static_cast<std::uint16_t>(style));
        m_keywordsNoCase.insert_or_assign(std::wstring(word), static_cast<std::uint16_t>(style));
    }
    // The number moves on whenever the keyword tables are filled or cleared, so comparing it with
    // a remembered value shows that they may have changed. A refused call leaves it alone.
    ++m_keywordGeneration;
    return TRUE;
}

BOOL CSSECEditLangConfig::clearKeywords()
{
    m_keywords.clear();
    m_keywordsNoCase.clear();
    ++m_keywordGeneration;
    return TRUE;
}

BOOL CSSECEditLangConfig::setFont(std::wstring_view face, std::uint16_t points, std::int16_t bold, std::int16_t italic)
{
    m_font = {std::wstring(face), points, bold, italic};
    return TRUE;
}

BOOL CSSECEditLangConfig::setEditorOptions(std::uint16_t tabWidth, std::int16_t first, std::int16_t second,
                                           std::int16_t third, std::int16_t fourth, std::int16_t fifth)
{
    m_settings = {tabWidth, {first, second, third, fourth, fifth}};
    return TRUE;
}

int CSSECEditLangConfig::findStyle(std::wstring_view name) const
{
    const auto found = m_styleIndex.find(name);
    return found != m_styleIndex.end() ? found->second : -1;
}

bool CSSECEditLangConfig::inSet(EditCharacterSet set, wchar_t character) const
{
    return m_sets[static_cast<std::size_t>(set)].test(static_cast<std::uint16_t>(character));
}

bool CSSECEditLangConfig::isDelimiterText(std::wstring_view text) const
{
    return m_delimiters.find(text) != m_delimiters.end();
}

// Null means either that the text is unknown or that it is only the beginning of a longer opening;
// `isDelimiterText` tells the two apart.
const EditBlockDelimiter* CSSECEditLangConfig::findDelimiter(std::wstring_view text) const
{
    const auto found = m_delimiters.find(text);
    return found != m_delimiters.end() ? found->second.get() : nullptr;
}

int CSSECEditLangConfig::findKeyword(std::wstring_view word) const
{
    const auto found = m_keywords.find(word);
    return found != m_keywords.end() ? found->second : -1;
}

int CSSECEditLangConfig::findKeywordNoCase(std::wstring_view word) const
{
    const auto found = m_keywordsNoCase.find(word);
    return found != m_keywordsNoCase.end() ? found->second : -1;
}

bool CSSECEditLangConfig::LessNoCase::operator()(std::wstring_view left, std::wstring_view right) const
{
    return compareStringsNoCase(left, right) < 0;
}

} // namespace zentyr::ui
