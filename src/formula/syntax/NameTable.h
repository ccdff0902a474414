// The keywords, functions and constants of the two syntaxes.
#pragma once

#include "formula/FormulaKind.h"
#include "formula/FunctionId.h"
#include "formula/syntax/NodeKind.h"

#include <span>
#include <string_view>
#include <vector>

namespace zentyr {

/// A word of the language and the token that it makes.
struct NameEntry
{
    constexpr NameEntry(std::wstring_view name, NodeKind keyword) : name(name), kind(keyword) {}
    constexpr NameEntry(std::wstring_view name, FunctionId id) : name(name), kind(NodeKind::functionName), function(id)
    {}
    constexpr NameEntry(std::wstring_view name, bool truth) : name(name), kind(NodeKind::boolean), truth(truth) {}

    std::wstring_view name;
    NodeKind kind;
    FunctionId function = {};
    bool truth = false;
};

/// The functions and constants that both syntaxes have, by id. Of synonyms, the usual name comes first.
std::span<const NameEntry> functionNames();

/// Every word of a syntax: the shared keywords, the boolean literals and the functions, then its own words.
const std::vector<NameEntry>& wordsOf(FormulaSyntax syntax);

/// Ignores case; null for a name that is no word of the syntax.
const NameEntry* findWord(std::wstring_view name, FormulaSyntax syntax);

/// Whether two names of formulas are the same but for case.
bool isSameName(std::wstring_view a, std::wstring_view b);

} // namespace zentyr
