/*
 * Builds the sorted word list behind completion and searches it. Operator and function texts are
 * cut into bare words first, and all of them enter through addWord, which keeps the list ordered
 * without regard to case and free of duplicates. candidates relies on that order to find its
 * matches as one run, so the adding and the searching must go on using the same comparison.
 */
#include "ui/workshop/CompletionWords.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {
namespace {

/// The order of the list: the letters compared without case.
int compareIgnoringCase(std::wstring_view left, std::wstring_view right)
{
    const int result = CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                            static_cast<int>(right.size()), TRUE);
    // CompareStringOrdinal gives 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL,
    // which is 2, turns that into -1, 0 or 1.
    return result - CSTR_EQUAL;
}

std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::wstring withoutCaretMarker(std::wstring_view text)
{
    std::wstring word(text);
    if (const std::size_t marker = word.find(L'!'); marker != std::wstring::npos)
        word.erase(marker, 1);
    return std::wstring(trimmed(word));
}

} // namespace

bool beginsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && compareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}

void CompletionWords::addWord(std::wstring word)
{
    if (word.empty())
        return;
    // The binary search yields both the place for the word and the one spot where an equal word
    // could stand. The spelling that came first stays: "mod" after "Mod" changes nothing.
    const auto at = std::ranges::lower_bound(m_words, word, [](const std::wstring& left, const std::wstring& right) {
        return compareIgnoringCase(left, right) < 0;
    });
    if (at != m_words.end() && compareIgnoringCase(*at, word) == 0)
        return;
    m_words.insert(at, std::move(word));
}

void CompletionWords::addOperatorText(std::wstring_view text)
{
    // For "Dim x As Number" this adds "Dim", "As" and "Number" and passes over "x".
    bool variableNext = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(L" \t\r\n", at);
        const std::wstring_view word = text.substr(at, end == std::wstring_view::npos ? text.size() - at : end - at);
        at = end == std::wstring_view::npos ? text.size() : end + 1;
        if (word.empty())
            continue;
        if (variableNext) {
            variableNext = false;
            continue;
        }
        if (!std::iswalpha(word.front()))
            continue;
        std::wstring clean = withoutCaretMarker(word);
        variableNext = compareIgnoringCase(clean, L"dim") == 0;
        addWord(std::move(clean));
    }
}

void CompletionWords::addFunctionText(std::wstring_view text)
{
    std::wstring_view name = trimmed(text);
    // A parenthesis at index 0 or 1 cuts nothing, so such a text stays whole.
    if (const std::size_t open = name.find(L'('); open != std::wstring_view::npos && open > 1)
        name = name.substr(0, open);
    std::wstring word = withoutCaretMarker(name);
    if (word.find(L'"') != std::wstring::npos)
        return;
    addWord(std::move(word));
}

std::vector<std::wstring> CompletionWords::candidates(std::wstring_view word, bool fallback) const
{
    if (word.empty())
        return m_words;
    // With fallback, "tox" that matches nothing is tried again as "to", then as "t".
    for (std::wstring_view prefix = word; !prefix.empty(); prefix.remove_suffix(1)) {
        // The words that begin with the prefix stand together in the sorted list.
        const auto first = std::ranges::partition_point(m_words, [&](const std::wstring& each) {
            return compareIgnoringCase(std::wstring_view(each).substr(0, prefix.size()), prefix) < 0;
        });
        std::vector<std::wstring> found;
        for (auto at = first; at != m_words.end() && beginsWithIgnoringCase(*at, prefix); ++at)
            found.push_back(*at);
        if (!found.empty() || !fallback)
            return found;
    }
    return {};
}

} // namespace zentyr::ui
