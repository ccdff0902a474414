/*
 * Builds the source text of formatting formulas from colours and comparisons, and creates such a
 * formula in the field manager.
 */
#include "formats/GeneratedFormulaText.h"

#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"

namespace zentyr {

std::wstring colourConditionValueText(COLORREF colour)
{
    // The default is tested first, so it wins even if the noColourFlag bits are set as well. A
    // colour that is neither becomes a decimal number: RGB(255, 0, 0) gives 255.
    if (isDefaultColour(colour))
        return L"DefaultAttribute";
    return (colour & noColourFlag) != 0 ? L"NoColor" : std::to_wstring(colour);
}

std::wstring buildConditionText(std::wstring_view operand, HighlightOperator comparison, std::wstring_view value,
                                std::wstring_view upperValue)
{
    // The operand and values go in as they stand, so they must already be valid formula text.
    const auto compare = [&](std::wstring_view symbol) { return std::wstring(operand).append(symbol).append(value); };
    const auto inRange = [&] { return compare(L" in ").append(L" to ").append(upperValue); };

    switch (comparison) {
    case HighlightOperator::equal: return compare(L" = ");
    case HighlightOperator::notEqual: return compare(L" <> ");
    case HighlightOperator::less: return compare(L" < ");
    case HighlightOperator::lessOrEqual: return compare(L" <= ");
    case HighlightOperator::greater: return compare(L" > ");
    case HighlightOperator::greaterOrEqual: return compare(L" >= ");
    case HighlightOperator::between: return inRange();
    // The brackets make the negation cover the whole range test: x with 1 and 5 gives not(x in 1
    // to 5).
    case HighlightOperator::notBetween: return L"not(" + inRange() + L")";
    }
    // Reached only by a number outside the enumerators.
    return std::wstring(operand);
}

// The manager holds the new formula and the caller gets a reference; putting it into a format's
// slot is left to the caller.
RDFormulaFieldDefinition& createFormattingFormula(RDFieldManager& fields, std::wstring text,
                                                  FormulaResultKind resultKind, FormatPropertyId property,
                                                  CSObject* owner, RDFieldDefinition* shownField)
{
    // The name stays only if the property has none of its own.
    RDFormulaFieldDefinition& formula =
        fields.addFormulaField(L"???", {FormulaKind::formatting, resultKind, property, shownField, owner});
    formula.setText(std::move(text), FormulaSyntax::zentyrScript);
    return formula;
}

} // namespace zentyr
