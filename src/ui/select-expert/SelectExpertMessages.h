// The strings of the Select Expert: the last tab, and the operators that each type of field offers, each block in
// the order of its list.
#pragma once

#include "framework/ResourceStrings.h"
#include "ui/controls/values/ConditionOperatorMessages.h"
#include "support/Status.h"

namespace zentyr::ui::SelectExpertText {

using namespace ConditionOperatorText;

// Dates and date-times.
DEFINE_STRING(dateFormula, 21454, "formula:");

// Booleans.
DEFINE_STRING(booleanFormula, 20487, "Formula:");

// Strings.
DEFINE_STRING(stringFormula, 20602, "formula:");

// Numbers, money, times and every other type.
DEFINE_STRING(otherFormula, 20747, "formula:");

} // namespace zentyr::ui::SelectExpertText
