// The strings of the function and operator trees: their roots, categories and groups.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FunctionText {

// The tree code uses these names in two ways: loadString turns one into its text, and some are
// compared with the stringId of a catalogue row. A category that is found by comparison must keep
// the same id here and in the catalogue, or the comparison finds nothing and reports no error.
DEFINE_STRING(functions, 17518, "Functions");
DEFINE_STRING(operators, 17517, "Operators");

// The categories of the built-in functions
DEFINE_STRING(math, 24194, "Math");
DEFINE_STRING(summary, 24193, "Summary");
DEFINE_STRING(financial, 24062, "Financial");
// The operators have the same text under stringOperators with an id of its own, so the two cannot
// stand in for each other where a row is matched by id. Arrays and Ranges are doubled in the same
// way.
DEFINE_STRING(strings, 22375, "Strings");
DEFINE_STRING(dateAndTime, 22405, "Date and Time");
// getDateRangeNames looks for the catalogue row with this id and reads the rows below it; without
// such a row it returns an empty list.
DEFINE_STRING(dateRanges, 22424, "Date Ranges");
DEFINE_STRING(arrays, 22453, "Arrays");
DEFINE_STRING(ranges, 25109, "Ranges");
DEFINE_STRING(typeConversion, 24104, "Type Conversion");
DEFINE_STRING(programmingShortcuts, 24124, "Programming Shortcuts");
// In custom function mode the function tree leaves out the row with this id and the rows below it,
// as it does for summary, printState, documentProperties and rnd.
DEFINE_STRING(evaluationTime, 22493, "Evaluation Time");
DEFINE_STRING(printState, 24195, "Print State");
DEFINE_STRING(documentProperties, 24196, "Document Properties");
DEFINE_STRING(rnd, 24300, "Rnd");
DEFINE_STRING(fix, 24301, "Fix");
DEFINE_STRING(weekDay, 24302, "WeekDay");

// What the context adds
DEFINE_STRING(alerts, 25102, "Alerts");
// VFunctionTree::fillTree finds this item again by its loaded text to sort the names below it, as
// it does for customFunctions.
DEFINE_STRING(alertNames, 25103, "Alert Names");
DEFINE_STRING(additionalFunctions, 22503, "Additional Functions");
// Shown in place of the shortened module name when a library's module is vbfunc.
DEFINE_STRING(visualBasicLibraries, 25347, "Visual Basic UFLs");
DEFINE_STRING(customFunctions, 18099, "Custom Functions");
DEFINE_STRING(formattingFunctions, 25346, "Formatting Functions");
// Only the shown text comes from here. The inserted text, CurrentFieldValue!, is a literal in
// VFunctionTree::addFormattingFunctions, so a change here leaves the insertion as it is;
// defaultAttribute and gridRowColumnValue work the same way.
DEFINE_STRING(currentFieldValue, 18040, "CurrentFieldValue");
DEFINE_STRING(defaultAttribute, 18039, "DefaultAttribute");
DEFINE_STRING(gridRowColumnValue, 18079, "GridRowColumnValue (row or column name)");
DEFINE_STRING(rowOrColumnNames, 25345, "Row or Column Names");
// Heads a list that addFontNames builds at run time from the printer's faces.
DEFINE_STRING(fontNames, 24599, "Font Names");

// The constants of the format properties
DEFINE_STRING(colorConstants, 20710, "Color Constants");
DEFINE_STRING(horizontalAlignmentConstants, 20700, "Horizontal Alignment Constants");
DEFINE_STRING(verticalAlignmentConstants, 20730, "Vertical Alignment Constants");
DEFINE_STRING(lineStyleConstants, 20690, "Line Style Constants");
DEFINE_STRING(dateOrderConstants, 20969, "Date Order Constants");
DEFINE_STRING(yearConstants, 20902, "Year Constants");
DEFINE_STRING(monthConstants, 20948, "Month Constants");
DEFINE_STRING(dayConstants, 20955, "Day Constants");
DEFINE_STRING(dayOfWeekConstants, 21152, "Day of Week Constants");
DEFINE_STRING(dateTypeConstants, 20934, "Date Type Constants");
DEFINE_STRING(timeBaseConstants, 20939, "Time Base Constants");
DEFINE_STRING(hourConstants, 21490, "Hour Constants");
DEFINE_STRING(minuteConstants, 21495, "Minute Constants");
DEFINE_STRING(secondConstants, 21500, "Second Constants");
DEFINE_STRING(amPmOrderConstants, 20979, "AMPM Order Constants");
DEFINE_STRING(dateTimeOrderConstants, 20896, "DateTime Order Constants");
DEFINE_STRING(negativeSignConstants, 20910, "Negative Sign Constants");
DEFINE_STRING(currencyOrderConstants, 20923, "Currency Order Constants");
DEFINE_STRING(currencySymbolConstants, 20929, "Currency Symbol Constants");
DEFINE_STRING(booleanConstants, 20916, "Boolean Constants");
DEFINE_STRING(eraConstants, 21159, "Era Constants");
DEFINE_STRING(calendarConstants, 21531, "Calendar Constants");
DEFINE_STRING(dayOfWeekPositionConstants, 21156, "Day of Week Position Constants");
DEFINE_STRING(textInterpretationConstants, 21541, "Text Interpretation Constants");
DEFINE_STRING(dayOfWeekEnclosureConstants, 21168, "Day of Week Enclosure Constants");
DEFINE_STRING(fontStyleConstants, 24594, "Font Style Constants");
DEFINE_STRING(readingOrder, 31690, "Reading Order");

// The categories of the operators
DEFINE_STRING(arithmetic, 20608, "Arithmetic");
DEFINE_STRING(conversion, 20616, "Conversion");
DEFINE_STRING(comparisons, 20619, "Comparisons");
DEFINE_STRING(stringOperators, 20627, "Strings");
DEFINE_STRING(rangeOperators, 20632, "Ranges");
DEFINE_STRING(boolean, 20636, "Boolean");
DEFINE_STRING(arrayOperators, 20641, "Arrays");
DEFINE_STRING(pattern, 20646, "Pattern");
DEFINE_STRING(controlStructures, 24061, "Control Structures");
DEFINE_STRING(other, 20650, "Other");
DEFINE_STRING(scope, 20656, "Scope");
DEFINE_STRING(variableDeclarations, 20661, "Variable Declarations");
DEFINE_STRING(global, 20658, "Global");
DEFINE_STRING(shared, 20659, "Shared");
DEFINE_STRING(loopLimit, 20688, "option loop maxIterations");
DEFINE_STRING(dedudOvovozLoopLimit, 20689, "Option Loop maxIterations");
DEFINE_STRING(formulaVariable, 25101, "formula");

} // namespace zentyr::ui::FunctionText
