// What the parsers and the compiler read of a formula.
#pragma once

#include "fields/ValueType.h"
#include "formula/FormulaKind.h"
#include "formula/syntax/ReservedWords.h"

#include <string>

namespace zentyr {

class CSObject;
class RDFieldDefinition;
class RDFormulaFieldDefinitionBase;

struct FormulaSource
{
    std::wstring text;
    FormulaSyntax syntax = FormulaSyntax::zentyrScript;
    FormulaKind kind = FormulaKind::named;
    std::wstring name = {}; ///< counts only for a custom function
    /// The definition that holds the text, which errors name and local variables belong to; null for a bare text.
    RDFormulaFieldDefinitionBase* formula = nullptr;

    /// The formula's present type and size, which a text without statements leaves as they are.
    ValueType valueType = ValueType::string;
    std::int32_t length = maxStringBytes;

    /// Of a formatting formula: the field that the formatted object shows, and that object.
    RDFieldDefinition* currentField = nullptr;
    CSObject* formattedObject = nullptr;

    bool keepsParameters = false; ///< parameters are read at each evaluation, and never built into the code
    bool foldsRunValues = false;  ///< the formula is being recompiled for a run of the report

    bool isCustomFunction() const { return kind == FormulaKind::customFunction; }
    bool isDedudOvovoz() const { return syntax == FormulaSyntax::dedudOvovoz; }
};

/// The variable that gives a DedudOvovoz formula or custom function its value; empty for ZentyrScript.
inline std::wstring resultVariableName(const FormulaSource& source)
{
    if (!source.isDedudOvovoz())
        return {};
    return source.isCustomFunction() ? source.name : std::wstring(formulaResultName);
}

FormulaSource sourceOf(RDFormulaFieldDefinitionBase& formula);

} // namespace zentyr
