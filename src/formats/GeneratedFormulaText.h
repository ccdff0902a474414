// The pieces from which highlighting rules are turned into formatting formulas.
#pragma once

#include "formula/FormatPropertyId.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class CSObject;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;

/// Marks a highlighting colour that leaves the object's own colour as it is.
inline constexpr COLORREF defaultColourFlag = 0x02000000;
/// Marks a highlighting colour that is transparent.
inline constexpr COLORREF noColourFlag = 0x04000000;

/// The values are stored in report files.
enum class HighlightOperator : std::int32_t {
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    between,
    notBetween,
};

constexpr bool isDefaultColour(COLORREF colour)
{
    return (colour & defaultColourFlag) != 0;
}

/// "DefaultAttribute", "NoColor", or the colour as a decimal number.
std::wstring colourConditionValueText(COLORREF colour);

/// The operand and the values are formula texts. Only the two range operators use `upperValue`.
std::wstring buildConditionText(std::wstring_view operand, HighlightOperator comparison, std::wstring_view value,
                                std::wstring_view upperValue = {});

/// A new, unused formatting formula in ZentyrScript. `shownField` is the field that `owner` shows; either may be null.
RDFormulaFieldDefinition& createFormattingFormula(RDFieldManager& fields, std::wstring text,
                                                  FormulaResultKind resultKind, FormatPropertyId property,
                                                  CSObject* owner = nullptr, RDFieldDefinition* shownField = nullptr);

} // namespace zentyr
