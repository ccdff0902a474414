// The strings of the formula workshop's custom-function dialogs.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FormulaExpertText {

// The extraction of a custom function from a formula
DEFINE_STRING(reportFormulas, 26510, "Report Formulas");
DEFINE_STRING(fieldNameColumn, 25861, "Field Name");
DEFINE_STRING(typeColumn, 25848, "Type");
DEFINE_STRING(argumentNameColumn, 25862, "Argument Name");
DEFINE_STRING(descriptionColumn, 25849, "Description");
DEFINE_STRING(cannotExtract, 61960, "A custom function can not be extracted from this formula.");
DEFINE_STRING(selectFormula, 61961, "Please select a formula.");
DEFINE_STRING(changingFormulaLosesArguments, 61962,
              "Changing the formula will remove all argment names and descriptions.");

} // namespace zentyr::ui::FormulaExpertText
