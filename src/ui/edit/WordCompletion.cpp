/*
 * Completion works in two steps: completionsAt cuts the typed word out of the line and gathers the
 * names that begin with it, then completedWord reduces those names to the text they share. Neither
 * step touches the editor; the column in `start` tells the caller where the word to be replaced
 * begins. Comparisons ignore case throughout.
 */
#include "ui/edit/WordCompletion.h"

#include "formula/syntax/NameTable.h"
#include "formula/syntax/ReservedWords.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {
namespace {

bool startsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

WordCompletion completionsAt(std::wstring_view line, std::int32_t caretColumn, std::optional<FormulaSyntax> syntax,
                             const std::vector<std::wstring>& givenNames)
{
    // The clamp keeps a negative caret, or one beyond the line's end, inside the line, so `substr`
    // cannot throw.
    const std::wstring_view before = line.substr(
        0, static_cast<std::size_t>(std::clamp<std::int32_t>(caretColumn, 0, static_cast<std::int32_t>(line.size()))));
    WordCompletion completion;
    const std::size_t brace = before.rfind(L'{');
    // Only the last opening brace counts, and a closing brace after it ends the field: "{a} + b"
    // is outside, "{Cust.Na" is inside with start 1 and prefix "Cust.Na".
    const bool inBraces = brace != std::wstring_view::npos && before.find(L'}', brace) == std::wstring_view::npos;
    std::size_t start = before.size();
    if (inBraces)
        start = brace + 1;
    else
        while (start > 0 && isNamePart(before[start - 1]))
            --start;
    completion.start = static_cast<std::int32_t>(start);
    completion.prefix = before.substr(start);

    if (syntax && !inBraces) {
        for (const NameEntry& word : wordsOf(*syntax)) {
            if (word.kind == NodeKind::functionName && startsWithNoCase(word.name, completion.prefix))
                completion.names.emplace_back(word.name);
        }
    }
    for (const std::wstring& name : givenNames) {
        if (startsWithNoCase(name, completion.prefix))
            completion.names.push_back(name);
    }
    std::ranges::sort(completion.names,
                      [](const std::wstring& a, const std::wstring& b) { return compareStringsNoCase(a, b) < 0; });
    // `unique` drops only neighbours, so it relies on the sort above using the same caseless
    // order.
    const auto repeated = std::ranges::unique(completion.names, equalsNoCase);
    completion.names.erase(repeated.begin(), repeated.end());
    return completion;
}

std::optional<std::wstring> WordCompletion::completedWord() const
{
    if (names.empty())
        return std::nullopt;
    // The shared length can only shrink from name to name. With "ToNumber" and "ToText" it falls
    // from 8 to 2: a typed "to" becomes "To", while a typed "To" gives nothing.
    std::size_t shared = names.front().size();
    for (const std::wstring& name : names) {
        std::size_t index = 0;
        while (index < shared && index < name.size() &&
               std::towupper(name[index]) == std::towupper(names.front()[index]))
            ++index;
        shared = index;
    }
    // A completion never takes back what was typed; one that adds nothing may still mend the letters' case.
    std::wstring word = names.front().substr(0, shared);
    if (shared < prefix.size() || word == prefix)
        return std::nullopt;
    return word;
}

} // namespace zentyr::ui
