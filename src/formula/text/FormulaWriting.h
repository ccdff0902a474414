// Pieces of formula text that several tools write.
#pragma once

#include "formula/FormulaKind.h"

#include <span>
#include <string>
#include <string_view>

namespace zentyr {

/// The text as a string literal of either syntax: in double quotes, with those within it doubled.
std::wstring toStringLiteral(std::wstring text);

std::wstring joinWithCommas(std::span<const std::wstring> items);

/// A whole formula that is one call.
std::wstring makeCallFormula(std::wstring_view function, std::span<const std::wstring> arguments, FormulaSyntax syntax);

} // namespace zentyr
