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

// The Supply Value dialog: the range operators, in the order of its list, and the read-only form's button
DEFINE_STRING(isEqualTo, 21398, "is equal to");
// The ids of the operators run in the same order as the list: counted from zero, operator 5 is
// 21403. Keep both in step when adding one.
DEFINE_STRING(isLessThan, 21399, "is less than");
DEFINE_STRING(isLessThanOrEqualTo, 21400, "is less than or equal to");
DEFINE_STRING(isGreaterThan, 21401, "is greater than");
DEFINE_STRING(isGreaterThanOrEqualTo, 21402, "is greater than or equal to");
// The four range operators differ only in their endpoints. For 5 to 10, this one accepts both 5
// and 10, and the next accepts neither.
DEFINE_STRING(isBetweenIncluding, 21403, "is between, including endpoints");
DEFINE_STRING(isBetweenExcluding, 21404, "is between, excluding endpoints");
// For 5 to 10, this leaves out 5 but accepts 10; the one below accepts 5 and leaves out 10.
DEFINE_STRING(isBetweenExcludingLeft, 21405, "is between, excluding left endpoint");
DEFINE_STRING(isBetweenExcludingRight, 21406, "is between, excluding right endpoint");
DEFINE_STRING(close, 25842, "Close");

// The Custom Function Properties and Help Text dialogs
DEFINE_STRING(nameColumn, 25843, "Name");
// The same word as typeColumn under its own id, so each dialog's heading can be changed or
// translated apart.
DEFINE_STRING(argumentTypeColumn, 25844, "Type");
DEFINE_STRING(argumentDescriptionColumn, 25845, "Description");
DEFINE_STRING(defaultValuesColumn, 18156, "Default Values");
DEFINE_STRING(propertiesCaption, 61964, "Custom Function Properties");
DEFINE_STRING(noDefaultValues, 61965, "Default values are not supported for this argument type:\n\n%1s");
// Two inserts, the second in brackets; a translation has to keep both markers.
DEFINE_STRING(defaultValuesTitle, 61966, "Default Values for %1s (%2s) ");
DEFINE_STRING(helpTextCaption, 61967, "Help Text for %1s");

// The Formula Expert
DEFINE_STRING(expertCaption, 25919, "Formula Expert");
DEFINE_STRING(expertNameColumn, 25847, "Name");
DEFINE_STRING(expertValueColumn, 25850, "Value");
DEFINE_STRING(selectFieldOrValue, 25851, "Select Field or Enter Value");
DEFINE_STRING(enterConstantValue, 25853, "Enter Constant Value");
// Differs from the string above only by the dots, which by Windows convention announce a dialog.
DEFINE_STRING(enterConstantValueDialog, 25854, "Enter Constant Value...");
DEFINE_STRING(chooseOtherField, 25855, "Choose Other Field...");
DEFINE_STRING(specifyRequiredArguments, 25856, "Please specify values for all required arguments.");
// Adjacent literals are joined as they stand, so the space ending each piece keeps the words
// apart.
DEFINE_STRING(addRepositoryFunction, 25857,
              "This action will add the selected custom function to the report, which will not be undoable.\n\nAre "
              "you sure you want to continue?");
DEFINE_STRING(selectCustomFunction, 25858, "Please select a custom function.");
DEFINE_STRING(enterValueTitle, 25860, "Enter value for %1s (%2s)");
// Optional values may stand only at the end: of three arguments, the last two may use them, but
// not the second alone.
DEFINE_STRING(optionalValueFollowed, 18160,
              "An argument using an optional value cannot be followed by an argument which does not use an optional "
              "value.");
// The blank line separates what went wrong from what happens next.
DEFINE_STRING(importedFunctionError, 26514,
              "There was an error in the imported function(s).\n\nThe editor will now be displayed to continue "
              "editing the saved formula.");

} // namespace zentyr::ui::FormulaExpertText
