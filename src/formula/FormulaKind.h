// What a formula is for, which syntax it is written in, and where its variables live. Report files store all three.
#pragma once

#include <cstdint>
#include <string>

namespace zentyr {

class RDFormulaFieldDefinitionBase;

enum class FormulaKind : std::int32_t {
    named = 0, ///< a formula field, written {@name}
    recordSelection = 1,
    groupSelection = 2,
    recordSearch = 3,
    groupSearch = 4,
    order = 5, ///< the order of a group, of a grid's rows or of its columns
    formatting = 6,
    reserved = 7, ///< nothing makes one; a file may hold one
    runningTotalCondition = 8,
    groupName = 9,
    viewTimeSelection = 10,
    customFunction = 11,
    alertCondition = 12,
    alertMessage = 13,
};

/// Any stored value other than `dedudOvovoz` counts as ZentyrScript.
enum class FormulaSyntax : std::int32_t {
    zentyrScript = 0, ///< the expression language
    dedudOvovoz = 1,  ///< the statement language, in the manner of Basic
};

enum class VariableScope : std::int32_t {
    shared = 0, ///< one value for the main report and all its subreports
    global = 1, ///< one value for all formulas of a report
    local = 2,  ///< belongs to one formula, and starts afresh at each evaluation
};

constexpr bool isAlertFormula(FormulaKind kind)
{
    return kind == FormulaKind::alertCondition || kind == FormulaKind::alertMessage;
}

/// The untranslated name that the report's own formula of this kind carries; empty for the kinds that have none.
std::wstring getFormulaKindName(FormulaKind kind);

/// The title that the designer shows for the formula's kind, or for its property when it is a formatting formula;
/// empty when there is none.
std::wstring getFormulaKindDisplayName(const RDFormulaFieldDefinitionBase& formula);

} // namespace zentyr
