// The strings of the formula workshop's tree: the texts of its folders' roots and of their items.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::WorkshopTreeText {

DEFINE_STRING(formulaFields, 17313, "Formula Fields");
DEFINE_STRING(selectionFormulas, 21494, "Selection Formulas");
DEFINE_STRING(formattingFormulas, 26002, "Formatting Formulas");
DEFINE_STRING(currentFormula, 26060, "Current Formula");
DEFINE_STRING(alertingFormulas, 26003, "Alerting Formulas");
DEFINE_STRING(errorPrefix, 26513, "Error :");

} // namespace zentyr::ui::WorkshopTreeText
