// A condition's values as the selection dialogs show and read them: a value is shown as the field's default format
// writes it, and a typed text is a parameter ("{?Region}"), a value of the field's type, or else a text, which the
// formula then refuses beside the field with the compiler's message.
#pragma once

#include "records/selection/FieldCondition.h"

#include <string>

namespace zentyr {
class RDFieldDefinition;
}

namespace zentyr::ui {

std::wstring conditionValueText(const FieldBound& value);
/// Read values are exclusive: the formula text writes no inclusive flag.
FieldBound conditionValueOfText(const RDFieldDefinition& field, const std::wstring& text);

} // namespace zentyr::ui
