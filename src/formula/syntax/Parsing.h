// Turns formula text into parse trees.
//
// An error becomes the thread's current error, with its place in the text, and leaves the tree null. So does a text
// without statements, which is no error.
#pragma once

#include "formula/FormulaSource.h"
#include "formula/syntax/FLParseNode.h"
#include "support/Status.h"

#include <string_view>

namespace zentyr {

class FLFormulaInterface;

/// With the parser of the formula's syntax. For a definition: parseFormula(host, sourceOf(formula), tree).
Status parseFormula(FLFormulaInterface& host, const FormulaSource& source, NodePtr& tree);

/// A text that is one number, string or field, or one call with nothing but those as its arguments.
Status parseFieldExpression(FLFormulaInterface& host, std::wstring_view text, NodePtr& tree);

} // namespace zentyr
