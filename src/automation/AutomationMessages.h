// The texts with which the object model refuses a host's request.
#pragma once

#include "support/Status.h"

namespace zentyr::AutomationText {

// Values
DEFINE_STRING(invalidSortDirection, 30413, "Invalid sort direction.");
DEFINE_STRING(invalidPrinter, 30415, "Invalid printer specified.");
DEFINE_STRING(invalidFormulaName, 30412, "Invalid formula name.");
// The slot %1s takes the name of the file, so whoever raises one of these texts has to supply it.
// Texts without the slot, such as invalidFormulaName, stand as they are. The line break sets the
// reason on a line of its own below the file.
DEFINE_STRING(invalidSection, 30420, "Error in File %1s:\nInvalid section.");
DEFINE_STRING(invalidSummaryField, 30423, "Error in File %1s:\nInvalid summary field.");
DEFINE_STRING(invalidGroupCondition, 30425, "Error in File %1s:\nInvalid group condition.");
DEFINE_STRING(invalidGroupNumber, 30473, "Error in File %1s:\nInvalid group number.");
DEFINE_STRING(selectionSyntaxUnsupported, 31429, "Basic syntax is not supported in group or record selection formula.");
DEFINE_STRING(invalidValueType, 30468, "Error in File %1s:\nInvalid value type.");
DEFINE_STRING(invalidNegativeValue, 30475, "Error in File %1s:\nInvalid negative value.");
DEFINE_STRING(invalidLineStyle, 30478, "Error in File %1s:\nInvalid line style.");
DEFINE_STRING(invalidAlignmentType, 30482, "Error in File %1s:\nInvalid alignment type.");
DEFINE_STRING(invalidName, 31410, "Invalid Name.");
// This and the next text are opposites: one refuses a name that is already taken, the other a name
// that is not found.
DEFINE_STRING(reportVariableExists, 31425, "Report variable already exists.");
DEFINE_STRING(reportVariableMissing, 31426, "Named report variable not exist.");
DEFINE_STRING(invalidSubreportName, 30464, "Error in File %1s:\nInvalid subreport name.");
DEFINE_STRING(notReportParameter, 31417, "Not report parameter.");
// A parameter value is either discrete or a range, and each of these two texts refuses a value of
// the other kind.
DEFINE_STRING(parameterNotDiscrete, 31419, "Parameter field value is not discrete.");
DEFINE_STRING(parameterNotRange, 31422, "Parameter field value is not range.");
DEFINE_STRING(parameterValueExists, 31439, "The value or range you are adding has already existed.");
DEFINE_STRING(notInRangeLimit, 31434, "The parameter value is not in the range limit.");
// Only a minimum above the maximum fits this text: 10 to 5 does, while 5 to 5 does not.
DEFINE_STRING(minimumAboveMaximum, 31435, "The minimum parameter value cannot be greater than the maximum.");
DEFINE_STRING(invalidDate, 30443, "Error in File %1s:\nInvalid date.");
DEFINE_STRING(fieldInUse, 30493, "Error in File %1s:\nField is in use.");
DEFINE_STRING(invalidSummaryType, 30506, "Error in File %1s:\nInvalid summary type.");
DEFINE_STRING(conditionMismatch, 31430, "Running total condition for evaluation or reset is mismatched.");
DEFINE_STRING(cannotConvertSummaryType, 31442, "Cannot convert summary type.");
DEFINE_STRING(notGroupArea, 31411, "Not group area.");
DEFINE_STRING(notDetailArea, 31412, "Not detail area.");
DEFINE_STRING(invalidCropping, 31413, "Invalid cropping value.");
DEFINE_STRING(invalidFileName, 30409, "Invalid file name.");
DEFINE_STRING(invalidScaling, 31414, "Invalid scaling value.");
// The two ID fields of a hierarchical group depend on an order of calls: instance first, then
// parent.
DEFINE_STRING(instanceFieldFirst, 31436, "You have to set instance ID field before setting parent ID field.");
// One text covers two conditions, so it does not tell a host whether a field is no database field
// or the value types differ.
DEFINE_STRING(idFieldsMismatch, 31437,
              "The instance ID field and parent ID field have to be database fields with the same value type.");
// This also covers two cases: a group that is not hierarchical, and one whose ID fields are still
// missing.
DEFINE_STRING(idFieldsNotSet, 31438, "Not a hierarchical group or instance/parent ID fields have not been set.");
DEFINE_STRING(notSpecifiedOrder, 31441, "ztSpecified is not set for sortDirection..");
DEFINE_STRING(loadReportFailed, 31446, "Load report failed.");

// The categories of a property browser
DEFINE_STRING(numberFormatCategory, 31900, "Number Format:");
DEFINE_STRING(currencyFormatCategory, 31901, "Currency Format:");
DEFINE_STRING(booleanFormatCategory, 31902, "Boolean Format:");
DEFINE_STRING(dateFormatCategory, 31903, "Date Format:");
DEFINE_STRING(timeFormatCategory, 31904, "Time Format:");
DEFINE_STRING(pictureFormatCategory, 31905, "Picture Format:");
DEFINE_STRING(graphFormatCategory, 31906, "Graph Format:");

// A file dialog's filter in the form that MFC takes: descriptions and patterns alternate between
// bars, semicolons join the patterns of one entry, and two bars end the list. Here that gives two
// entries, the first with four patterns. A translation may change the descriptions but must keep
// the bars and patterns.
DEFINE_STRING(insertFileFilter, 17290, "Text Files|*.txt;*.rtf;*.htm;*.html|All Files|*.*||");

} // namespace zentyr::AutomationText

namespace zentyr::AutomationError {

// These are statuses rather than plain texts, so they are kept in a namespace of their own.
DEFINE_STATUS(linkError, 16764, "Zentyr Reports: Link Error");
DEFINE_STATUS(cannotLinkTables, 31828, "Failed to create link between tables.");

} // namespace zentyr::AutomationError
