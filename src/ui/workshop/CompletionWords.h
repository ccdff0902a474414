// The words that Ctrl+Space completes in the workshop's editors: the names that the operator and function trees
// offer, sorted and each once whatever its case, and the search for the words that begin with what was typed.
//
//     CompletionWords words;
//     words.addOperatorText(L"x Mod y");            // "Mod"
//     words.addFunctionText(L"ToText (x)");          // "ToText"
//     words.candidates(L"tot", true);                // {"Totals", "ToText"}: case aside, in that order
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

class CompletionWords
{
public:
    void clear() { m_words.clear(); }
    /// The words of an operator's example that begin with a letter; the name that follows "dim" is a variable's.
    void addOperatorText(std::wstring_view text);
    /// A function's name: its text up to the "(" of its arguments. A string constant is no name.
    void addFunctionText(std::wstring_view text);
    /// A word as it is, unless a word of the same letters is listed.
    void addWord(std::wstring word);

    /// The words that begin with `word`, case aside, in list order; every word for an empty one. With `fallback` a
    /// word that nothing begins with is shortened from its end until something does.
    std::vector<std::wstring> candidates(std::wstring_view word, bool fallback) const;
    const std::vector<std::wstring>& words() const { return m_words; }

private:
    std::vector<std::wstring> m_words;
};

/// Whether `text` begins with `prefix`, case aside.
bool beginsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix);

} // namespace zentyr::ui
