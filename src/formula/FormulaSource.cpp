#include "formula/FormulaSource.h"

#include "fields/RDFormulaFieldDefinitionBase.h"

namespace zentyr {
namespace {

/// A file can give any kind to any formula, so the class decides what is a custom function.
FormulaKind compiledKindOf(const RDFormulaFieldDefinitionBase& formula)
{
    if (formula.isCustomFunctionField())
        return FormulaKind::customFunction;
    return formula.getKind() == FormulaKind::customFunction ? FormulaKind::reserved : formula.getKind();
}

} // namespace

FormulaSource sourceOf(RDFormulaFieldDefinitionBase& formula)
{
    return {
        .text = formula.getText(),
        .syntax = formula.getSyntax(),
        .kind = compiledKindOf(formula),
        .name = formula.getStoredName(),
        .formula = &formula,
        .valueType = formula.getValueType(),
        .length = formula.getLength(),
        .currentField = formula.getCurrentField(),
        .formattedObject = formula.getOwningObject(),
        .keepsParameters = formula.keepsParameters(),
        .foldsRunValues = formula.foldsRunValues(),
    };
}

} // namespace zentyr
