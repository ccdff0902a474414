// Recognises the formulas that the formula expert can edit.
#pragma once

#include "formula/FormulaSource.h"
#include "formula/syntax/FLParseNode.h"
#include "formula/text/FormulaExpertCall.h"

#include <memory>

namespace zentyr {

class FLFormulaInterface;

/// The call, when the checked tree is nothing but one call of a custom function with fields and constants as its
/// arguments; otherwise null.
std::unique_ptr<FormulaExpertCall> recogniseExpertFormula(FLFormulaInterface& host, const FormulaSource& source,
                                                          const FLParseNode& root);

} // namespace zentyr
