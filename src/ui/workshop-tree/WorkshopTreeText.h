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

// What deleting fields of the report asks and says
DEFINE_STRING(fieldInUse, 24306,
              "The field '%1s' is being used in the report. Deleting the field will remove it from the report "
              "canvas.\n\nThis action cannot be undone. Are you sure you want to delete this field?");
DEFINE_STRING(fieldsInUse, 24307,
              "Some fields are being used in the report. Deleting the fields will remove them from the report "
              "canvas.\n\nThis action cannot be undone. Are you sure you want to delete these fields?");
DEFINE_STRING(fieldNotDeleted, 24309,
              "The field '%1s' could not be deleted. To delete this field, you must remove all references to it in "
              "the report.");
DEFINE_STRING(fieldsNotDeleted, 24310,
              "Some fields could not be deleted. To delete these fields, you must remove all references to them in "
              "the report.");

// The changes of alerts that the tree makes
DEFINE_STRING(modifyAlert, 17140, "Modify Alert");
DEFINE_STRING(modifyAlerts, 26511, "Modify Alerts");
DEFINE_STRING(formatObject, 16953, "Format Object");

// Where in a cross-tab the object of a formatting formula stands
DEFINE_STRING(crossTabText, 17429, "Text");
DEFINE_STRING(crossTabField, 21137, "Field");
DEFINE_STRING(crossTabRow, 17151, "Row");
DEFINE_STRING(crossTabColumn, 17152, "Column");
DEFINE_STRING(formatObjects, 16967, "Format Objects");

} // namespace zentyr::ui::WorkshopTreeText
