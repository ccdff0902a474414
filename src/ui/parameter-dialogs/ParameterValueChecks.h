// What the Enter Parameter Values dialog says about a parameter's values, apart from any window: the message for a
// value of the wrong type, the order of a range's bounds, the line that shows a range, and the configuration of a
// mask engine from the parameter.
#pragma once

#include "fields/ValueType.h"
#include "ui/controls/masked/CSEditMask.h"

#include <string>
#include <string_view>

namespace zentyr {
class RDPromptingVarFieldDefinition;
}

namespace zentyr::ui {

/// A validator of typed values: the mask engine with no control.
class VPromptValueValidator final : public CSEditMask
{};

/// "Please enter a number." and the like, for a value of this type that is missing or wrong.
std::wstring typeMessage(ValueType type);

/// Whether the start of a range lies above its end; texts compare as the report compares them. Types that have no
/// order are never out of order, nor are bounds that are no values.
bool startAboveEnd(ValueType type, std::wstring_view start, std::wstring_view end, bool ignoreCase);

/// The line of a range in the values list: "[" or "(", the start, a tab, the end, "]" or ")". A bound longer than
/// `tabStopCharacters` is cut and ends in "...".
std::wstring rangeLine(std::wstring start, std::wstring end, bool includeStart, bool includeEnd, int tabStopCharacters);

/// The kind, the limits and the mask of the parameter, onto an engine.
void configureMask(CSEditMask& engine, const RDPromptingVarFieldDefinition& parameter);

/// Takes off the prompt characters at either end of a masked text that stand on optional positions.
std::wstring withoutOptionalPrompts(const CSEditMask& engine, std::wstring text);

} // namespace zentyr::ui
