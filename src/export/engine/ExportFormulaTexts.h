// The texts of condition formulas that the records of the export model carry beside the settings they govern: each a
// copy of the formula's text that the record owns and frees with its other texts.
#pragma once

#include "formula/FormatPropertyId.h"

namespace zentyr {

class ConditionFormulas;

/// A copy of the text of `property`'s condition formula, or null without one; a failed copy clears `ok`.
const wchar_t* copyConditionFormulaText(const ConditionFormulas& conditions, FormatPropertyId property, bool& ok);

} // namespace zentyr
