// The names that complete the word before the caret: the functions of the formula syntax, from the compiler's own
// table of words, and the names that the editor is given (the report's fields). After the brace of a field that is
// still open, only the given names fit, and the word runs from the brace.
//
//     const WordCompletion completion = completionsAt(L"x := ToTe", 9, FormulaSyntax::zentyrScript, fields);
//     completion.completedWord();   // "ToText"
#pragma once

#include "formula/FormulaKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

struct WordCompletion
{
    std::int32_t start = 0;          ///< the column where the word to complete begins
    std::wstring prefix;             ///< what has been typed of it
    std::vector<std::wstring> names; ///< in order, without case, each once

    /// The one name that fits, or what all the fitting names share; none when that adds nothing.
    std::optional<std::wstring> completedWord() const;
};

WordCompletion completionsAt(std::wstring_view line, std::int32_t caretColumn, std::optional<FormulaSyntax> syntax,
                             const std::vector<std::wstring>& givenNames);

} // namespace zentyr::ui
