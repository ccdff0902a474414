// The strings of the parameter dialogs.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::ParameterDialogText {

DEFINE_STRING(insertParameterFieldCaption, 17046, "Insert Parameter Field");
DEFINE_STRING(enterValuesCaption, 17157, "Enter Parameter Values");
DEFINE_STRING(minimumAboveMaximum, 17240, "The minimum cannot be larger than the maximum.");
// The digit in a placeholder is the place of its argument and the letter its kind, `s` for text
// and `d` for a number. Here the two arguments are the words for the two Boolean values.
DEFINE_STRING(enterBoolean, 17162, "Please enter a boolean value, \"%1s\" or \"%2s\".");
DEFINE_STRING(enterCurrency, 17163, "Please enter a currency value.");
DEFINE_STRING(enterNumber, 17164, "Please enter a number.");
DEFINE_STRING(exclusiveGroupPrompt, 17284, "Select a group parameter field which has a True value.");
DEFINE_STRING(groupPrompt, 17285, "Select and add group parameter fields which have True values.");
// The group and parameter lines come in two forms, with and without a name in brackets. Group 3 in
// a subreport called Orders reads "Group #3 (Orders)", and elsewhere "Group #3".
DEFINE_STRING(groupInSubreportLine, 18068, "Group #%1d (%2s)");
DEFINE_STRING(groupLine, 18069, "Group #%1d");
DEFINE_STRING(parameterInSubreportLine, 18070, "%1s (%2s)");
// The ampersand marks the access key. This label and the Boolean one both use L, so the key stays
// the same whichever text is shown.
DEFINE_STRING(discreteValueLabel, 18071, "Discrete Va&lue");
DEFINE_STRING(booleanLabel, 18072, "Boo&lean Parameter");
DEFINE_STRING(booleanHeader, 18074, "Boolean parameters with True value");
DEFINE_STRING(valueHeader, 18084, "Value");
// Four tabs here and three in the next header, because "Value/Start" already reaches past the
// first tab stop. With stops every eight characters, "End" begins at column 32 in both.
DEFINE_STRING(rangeHeader, 18085, "Start\t\t\t\tEnd");
DEFINE_STRING(valueOrRangeHeader, 18086, "Value/Start\t\t\tEnd");
DEFINE_STRING(noParameters, 26201, "<No parameters have any values>");

/// "You must enter a value for this field.", defined with the parameters' statuses.
inline constexpr unsigned valueRequired = 18050;

} // namespace zentyr::ui::ParameterDialogText

namespace zentyr::ui::ParameterFieldText {

DEFINE_STRING(createCaption, 27001, "Create Parameter Field");
DEFINE_STRING(editCaption, 27002, "Edit Parameter Field");
// The seven type names are in alphabetical order and numbered in a row, 27003 to 27009.
DEFINE_STRING(booleanType, 27003, "Boolean");
DEFINE_STRING(currencyType, 27004, "Currency");
DEFINE_STRING(dateType, 27005, "Date");
DEFINE_STRING(dateTimeType, 27006, "DateTime");
DEFINE_STRING(numberType, 27007, "Number");
DEFINE_STRING(stringType, 27008, "String");
DEFINE_STRING(timeType, 27009, "Time");
DEFINE_STRING(chooseType, 27010, "User has to select a field type.");
DEFINE_STRING(nameTaken, 27011, "A parameter field named '%1s' already exists.");
// The text spells out both limits, so it has to change together with the range that is accepted.
DEFINE_STRING(groupNumberRange, 27012, "A group number must be between 0 and 255.");

} // namespace zentyr::ui::ParameterFieldText

namespace zentyr::ui::DefaultValuesText {

DEFINE_STRING(valueAndDescription, 27020, "Value and description");
DEFINE_STRING(descriptionOnly, 27021, "Description");
DEFINE_STRING(noSort, 27022, "No sort");
DEFINE_STRING(alphabeticalAscending, 27023, "Alphabetical ascending");
DEFINE_STRING(alphabeticalDescending, 27024, "Alphabetical descending");
DEFINE_STRING(numericalAscending, 27025, "Numerical ascending");
DEFINE_STRING(numericalDescending, 27026, "Numerical descending");
DEFINE_STRING(dateTimeAscending, 27027, "DateTime ascending");
DEFINE_STRING(dateTimeDescending, 27028, "DateTime descending");
// The same word as `valueHeader`, under a number of its own, so either can be reworded or
// translated without the other.
DEFINE_STRING(basedOnValue, 27029, "Value");
DEFINE_STRING(basedOnDescription, 27030, "Description");
DEFINE_STRING(noValuesAdded, 27031, "No values can be added.\nCheck your selection criteria.");
DEFINE_STRING(loseDescription, 27032,
              "The value does not match with any default value.\nDo you want to continue and lose the description?");
DEFINE_STRING(loseValues, 27033, "You are about to lose some of the default values. Do you want to continue?");
// One text serves one decimal place and several, hence the "(s)".
DEFINE_STRING(tooManyDecimals, 27034, "Please enter only up to %1d decimal place(s) as shown in the\nnumber format.");
DEFINE_STRING(noPasswordMask, 27035, "A non-report parameter cannot have \"Password\" as its edit mask.");
DEFINE_STRING(bothLengthsZero, 27036, "Cannot have both minimum and maximum equal to zero.");
// The length and the value forms of these labels share their access keys: N for the limit box, M
// for the minimum and X for the maximum. Changing one key means changing its partner too.
DEFINE_STRING(lengthLimit, 27037, "Le&ngth limit");
DEFINE_STRING(rangeLimit, 27038, "Ra&nge Limited Field");
DEFINE_STRING(minimumLength, 27039, "&Min Length");
DEFINE_STRING(maximumLength, 27040, "Ma&x Length ");
DEFINE_STRING(minimumValue, 27041, "&Min Value");
DEFINE_STRING(maximumValue, 27042, "Ma&x Value");
// Pairs of a description and a file pattern, divided by bars, with a double bar at the end.
// Translate the descriptions only; the patterns and bars must stay.
DEFINE_STRING(textFiles, 27043, "Text Files|*.txt|All Files|*.*||");
DEFINE_STRING(lengthRange, 27044, "Please enter an integer between 0 and 65534.");
// `ParameterDialogText` has an `enterNumber` too, with the same text but the number 17164. Qualify
// the name where both namespaces are in use, or it is ambiguous.
DEFINE_STRING(enterNumber, 27045, "Please enter a number.");
// The three kinds of start label all use S and the end labels E, so the keys hold for a date, a
// time or both.
DEFINE_STRING(startDate, 27046, "&Start Date");
DEFINE_STRING(endDate, 27047, "&End Date");
DEFINE_STRING(startTime, 27048, "&Start Time");
DEFINE_STRING(endTime, 27049, "&End Time");
DEFINE_STRING(startDateTime, 27050, "&Start Date-time");
DEFINE_STRING(endDateTime, 27051, "&End Date-time");

} // namespace zentyr::ui::DefaultValuesText
