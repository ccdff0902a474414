// The words of the formula language, for whoever checks a name or colours formula text.
#pragma once

#include "formula/FormulaKind.h"
#include "formula/FunctionId.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zentyr {

inline constexpr std::size_t maxNameLength = 254;

/// The variable that gives a DedudOvovoz formula its value.
inline constexpr std::wstring_view formulaResultName = L"Formula";

bool isNameStart(wchar_t character);
bool isNamePart(wchar_t character);

/// Letters, digits and "_", not beginning with a digit, and not "_" alone.
bool isValidFormulaName(std::wstring_view name);

/// A keyword, function or constant of either syntax, or a function of an installed library. Ignores case.
bool isReservedWord(std::wstring_view name);

/// The words of one syntax, separated by spaces.
std::wstring getReservedWordList(FormulaSyntax syntax);

/// False for the functions that depend on the report or on its run.
bool isAllowedInCustomFunction(FunctionId id);

/// The first of a function's synonyms; empty for an id that has no name in both syntaxes.
std::wstring_view getFunctionName(FunctionId id);

} // namespace zentyr
