// Finds the simple tests of fields in a compiled selection formula, by running its code on expressions in place of
// values. What it does not understand is no failure: it becomes an unrecognized part, and the filter decides how that
// counts.
#pragma once

#include "records/selection/RecognizerNode.h"

#include <functional>
#include <optional>

namespace zentyr {

class DSSelectionFilter;
class RDFormulaFieldDefinitionBase;

struct RecognizerOptions
{
    /// Gives a parameter's value as a formula would see it, or false if it has none. Without this, every parameter
    /// stands for some value of its type: enough to tell whether a formula could be recognized, but not to select by.
    std::function<bool(RDFieldDefinition& parameter, FLValue& value)> getParameterValue;

    /// A formula field is then tested like a database field; otherwise its own code takes its place.
    bool formulaFieldsAreOpaque = false;
};

/// Nothing for code that cannot be followed, such as a loop's.
std::optional<RecognizerNode> recognizeCode(const RDFormulaFieldDefinitionBase& formula,
                                            const RecognizerOptions& options);

/// Adds the formula's tests to those that `filter` requires. Gives whether they say all that the formula does, as they
/// do for a null formula or one without code.
bool recognizeSelectionFormula(const RDFormulaFieldDefinitionBase* formula, const RecognizerOptions& options,
                               DSSelectionFilter& filter);

} // namespace zentyr
