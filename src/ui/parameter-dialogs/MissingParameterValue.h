// The value that OK gives a parameter that the user left without one, where it can give one.
#pragma once

#include <span>

namespace zentyr {
class DSPromptingVarValue;
}

namespace zentyr::ui {

class ParameterPickers;

/// Gives the set its parameter's first default value; else, while there are pickers, today within the limits of a
/// date or time; else false to a Boolean, and the empty text to a string without limits or mask. A group of Booleans
/// is committed with no member chosen. False when the user must give the value.
bool giveMissingValue(DSPromptingVarValue& values, std::span<DSPromptingVarValue* const> sets,
                      const ParameterPickers& pickers);

} // namespace zentyr::ui
