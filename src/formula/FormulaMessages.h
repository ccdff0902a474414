// The statuses and strings of the formula parsers, the compiler and the tools that rewrite formula text.
#pragma once

#include "support/Status.h"

namespace zentyr::FormulaError {

// Both statuses here have numbers just above 28928, the number of FormulaText::fieldErrorTitle,
// which heads their block.
DEFINE_STATUS(badCode, 28930, "Bad formula code.");
DEFINE_STATUS(badResult, 28931, "Bad formula result.");

} // namespace zentyr::FormulaError

namespace zentyr::ParseError {

// There is one status for each kind of quote, because the message has to name the mark that is
// missing. The parser's numbers start right after its title, 29120, and have to stay below 29184,
// where the compiler's block begins.
DEFINE_STATUS(missingSingleQuote, 29121, "The matching ' for this string is missing.");
DEFINE_STATUS(missingDoubleQuote, 29122, "The matching \" for this string is missing.");
// Field names are written in braces, as in {@name}, so this is the counterpart of the missing
// quote for fields.
DEFINE_STATUS(missingBrace, 29123, "The matching } for this field name is missing.");
DEFINE_STATUS(stringTooLong, 29124, "There are too many characters in this string.");
DEFINE_STATUS(fieldNameTooLong, 29125, "There are too many characters in this field name.");
DEFINE_STATUS(numberTooLong, 29126, "There are too many digits in this number.");
DEFINE_STATUS(nameTooLong, 29127, "There are too many letters and digits in this name.");
// The %1s marks the place of a word that the message cannot know beforehand, so whoever raises
// this status has to supply it. The same holds for the other texts with %1s.
DEFINE_STATUS(missingKeyword, 29128, "The keyword '%1s' is missing.");
DEFINE_STATUS(leftParenthesisExpected, 29129, "A ( is expected here.");
DEFINE_STATUS(leftBracketExpected, 29130, "A [ is expected here.");
DEFINE_STATUS(missingRightParenthesis, 29131, "The ) is missing.");
DEFINE_STATUS(missingRightBracket, 29132, "The ] is missing.");
// Lists the same seven types as CompileError::simpleValueRequired, but is a status of the parser
// with its own number.
DEFINE_STATUS(valueExpected, 29133,
              "A number, currency amount, boolean, date, time, date-time, or string is expected here.");
DEFINE_STATUS(unknownField, 29134, "This field name is not known.");
// Boolean is the one simple type without a range, which is also why FormulaTypeName has no name
// for a boolean range.
DEFINE_STATUS(booleanRange, 29135, "A boolean range variable is not allowed.");
// CompileError has a status with the same name and text but the number 29232. The namespace must
// be written out where both could be meant.
DEFINE_STATUS(redeclaredWithOtherType, 29136, "A variable cannot be redeclared with a different type.");
DEFINE_STATUS(variableNameExpected, 29137, "A variable name is expected here.");
// Concerns text left over after something that could be read as a formula, not a fault inside that
// part.
DEFINE_STATUS(remainingText, 29138, "The remaining text does not appear to be part of the formula.");
DEFINE_STATUS(missingVariableType, 29139, "A variable type (for example, '%1s') is missing.");
DEFINE_STATUS(dateTimeTooLong, 29140, "There are too many characters in this date time literal.");
// The literal has its marks but its content makes no sense as a date or time; a literal without
// its closing # has missingHash instead.
DEFINE_STATUS(badDateTime, 29141, "This date time literal was not understood.");
DEFINE_STATUS(missingHash, 29142, "The matching # for this date time literal is missing.");
DEFINE_STATUS(statementExpected, 29143, "A statement is expected here.");
DEFINE_STATUS(functionNameExpected, 29144, "A function name is expected here.");
DEFINE_STATUS(equalsSignExpected, 29145, "An equals sign is expected here.");
// Wider than redeclaredWithOtherType: this text rules out a second declaration even when the type
// is the same.
DEFINE_STATUS(redeclared, 29146, "A variable cannot be redeclared.");
DEFINE_STATUS(newLineExpected, 29147, "The following statement should start on a new line.");
// For example, a loop opened with For i and closed with Next j.
DEFINE_STATUS(counterMismatch, 29148, "Matching 'For' and 'Next' counter variables must have the same name.");
DEFINE_STATUS(assignmentExpected, 29149, "An assignment is expected here.");
DEFINE_STATUS(colonExpected, 29150, "A colon is expected here.");
// In the manner of Basic, Dim a(3) gives a dimension but no type, while Dim a(3) As Number gives
// both.
DEFINE_STATUS(asClauseRequired, 29151, "The 'As' clause is required when an explicit array dimension is given.");
DEFINE_STATUS(comparisonExpected, 29152, "One of the comparison operators <, <=, > or >= is expected here.");
DEFINE_STATUS(customFunctionNameExpected, 29154, "The custom function name '%1s' is expected here.");
// One status covers both global and shared variables. CustomFunctionError has a separate status
// for each of them.
DEFINE_STATUS(onlyLocalVariables, 29155, "Only local variables can be used within a custom function.");
DEFINE_STATUS(positiveIntegerExpected, 29156, "A positive integer is expected here.");
// The argument is the library's name without its extension, since the text adds .dll itself.
DEFINE_STATUS(missingLibrary, 29157, "UFL '%1s.dll' that implements this function is missing.");
// Takes no argument, unlike missingLibrary: the text offers two possible causes and does not say
// which library was sought.
DEFINE_STATUS(missingComLibrary, 29158,
              "The Visual Basic UFL that implements this function is missing (or Z2azuz.dll is missing).");
DEFINE_STATUS(wordsExpected, 29159, "'%1s' is expected here.");

} // namespace zentyr::ParseError

namespace zentyr::CompileError {

// The numbers of this namespace run across two titles: up to 29247 they follow compilerErrorTitle,
// 29184, and from 29249 they follow codeErrorTitle. The number 29248 is held by that second title
// and cannot be used for a status.
DEFINE_STATUS(numberRequired, 29185, "A number is required here.");
DEFINE_STATUS(currencyRequired, 29186, "A currency amount is required here.");
DEFINE_STATUS(booleanRequired, 29187, "A boolean is required here.");
DEFINE_STATUS(dateRequired, 29188, "A date is required here.");
DEFINE_STATUS(stringRequired, 29189, "A string is required here.");
DEFINE_STATUS(numberRangeRequired, 29191, "A number range is required here.");
DEFINE_STATUS(currencyRangeRequired, 29192, "A currency range is required here.");
DEFINE_STATUS(dateRangeRequired, 29193, "A date range is required here.");
DEFINE_STATUS(numberArrayRequired, 29194, "A number array is required here.");
DEFINE_STATUS(currencyArrayRequired, 29195, "A dollar array is required here.");
DEFINE_STATUS(booleanArrayRequired, 29196, "A boolean array is required here.");
DEFINE_STATUS(dateArrayRequired, 29197, "A date array is required here.");
DEFINE_STATUS(stringArrayRequired, 29198, "A string array is required here.");
// The first of several sets that narrow step by step. This one has all seven simple types;
// orderedValueRequired drops boolean, numericOrDateRequired also drops string, and numericRequired
// leaves only number and currency. Choose the narrowest text that still names each type the
// operand may have.
DEFINE_STATUS(simpleValueRequired, 29199,
              "A number, currency amount, boolean, date, time, date-time, or string is required here.");
DEFINE_STATUS(numericRequired, 29200, "A number, or currency amount is required here.");
DEFINE_STATUS(orderedValueRequired, 29201,
              "A number, currency amount, date, time, date-time, or string is required here.");
DEFINE_STATUS(numericOrDateRequired, 29202, "A number, currency amount, date, time, or date-time is required here.");
// Accepts two shapes of operand, a single string or an array of values, where stringArrayRequired
// asks for an array of strings.
DEFINE_STATUS(stringOrArrayRequired, 29203, "A string or an array of values is required here.");
DEFINE_STATUS(numericArrayRequired, 29204, "A number array or currency array is required here.");
DEFINE_STATUS(numericFieldRequired, 29206, "A number field or currency amount field is required here.");
DEFINE_STATUS(notSummarizable, 29207, "This field cannot be summarized.");
DEFINE_STATUS(fieldRequired, 29208, "A field is required here.");
DEFINE_STATUS(notAGroupField, 29209, "This field cannot be used as a group condition field.");
// Three statuses separate the ways a group condition can fail: it is given where none may stand,
// it is not a string, or it is a string that names no known condition.
DEFINE_STATUS(groupConditionNotAllowed, 29210, "A group condition is not allowed here.");
DEFINE_STATUS(groupConditionNotAString, 29211, "A group condition must be a string.");
DEFINE_STATUS(unknownGroupCondition, 29212, "This group condition is not known.");
DEFINE_STATUS(noMatchingGroup, 29213, "There must be a group that matches this field.");
DEFINE_STATUS(summaryNotCreated, 29214, "The summary / running total field could not be created.");
DEFINE_STATUS(specialFieldNotCreated, 29215, "The special variable field could not be created.");
DEFINE_STATUS(tooManyArguments, 29216, "Too many arguments have been given to this function.");
DEFINE_STATUS(tooFewArguments, 29217, "Not enough arguments have been given to this function.");
DEFINE_STATUS(tooManyItems, 29218, "Too many items have been given to this array.");
// Together with arrayResult this limits a formula's result to a single value, although ranges and
// arrays may occur as operands within it.
DEFINE_STATUS(rangeResult, 29219, "The result of a formula cannot be a range.");
DEFINE_STATUS(selectionNotBoolean, 29220, "The result of selection formula must be a boolean.");
DEFINE_STATUS(subscriptRequired, 29223, "This array must be subscripted.  For example: Array [i].");
DEFINE_STATUS(arrayResult, 29224, "The result of a formula cannot be an array.");
// Covers longer loops as well: if A uses B and B uses A, neither can be evaluated first. A loop
// that passes through a running total has its own status, runningTotalUsesFormula.
DEFINE_STATUS(circularReference, 29226, "A formula cannot refer to itself, either directly or indirectly.");
DEFINE_STATUS(blobField, 29228, "A blob field cannot be used in a formula.");
DEFINE_STATUS(noPreviousOrNext, 29229, "This field has no previous or next value.");
DEFINE_STATUS(variableRequired, 29230, "A variable is required here.");
DEFINE_STATUS(variableNotCreated, 29231, "The variable could not be created.");
DEFINE_STATUS(redeclaredWithOtherType, 29232, "A variable cannot be redeclared with a different type.");
DEFINE_STATUS(wrongEvaluationTime, 29233, "The formula cannot be evaluated at the time specified.");
// This and the next two statuses describe the same clash of evaluation times and differ in what
// was used too early: a field, another formula or a function.
DEFINE_STATUS(fieldEvaluatedLater, 29234, "This field cannot be used because it must be evaluated later.");
DEFINE_STATUS(formulaEvaluatedLater, 29235, "This formula cannot be used because it must be evaluated later.");
DEFINE_STATUS(functionEvaluatedLater, 29236, "This function cannot be used because it must be evaluated later.");
DEFINE_STATUS(badTree, 29238, "Error in parse tree.  Please contact Halvorn.");
DEFINE_STATUS(missingElse, 29239, "The word 'else' is missing.");
// Has no words of its own: the whole message is the argument, so an empty argument leaves the user
// without an explanation.
DEFINE_STATUS(other, 29242, "%1s");
DEFINE_STATUS(groupNameNotCreated, 29243, "The group name field could not be created.");
DEFINE_STATUS(timeRequired, 29244, "A time is required here.");
DEFINE_STATUS(dateTimeRequired, 29245, "A date-time is required here.");
DEFINE_STATUS(timeRangeRequired, 29246, "A time range is required here.");
DEFINE_STATUS(dateTimeRangeRequired, 29247, "A date-time range is required here.");
DEFINE_STATUS(stringRangeRequired, 29249, "A string range is required here.");
DEFINE_STATUS(timeArrayRequired, 29250, "A time array is required here.");
DEFINE_STATUS(dateTimeArrayRequired, 29251, "A date-time array is required here.");
// Speaks of the result of the whole formula, whereas numberRequired points at one place inside it.
// The next two statuses do the same for boolean and string.
DEFINE_STATUS(resultNotNumber, 29253, "The formula result must be a number.");
DEFINE_STATUS(resultNotBoolean, 29254, "The formula result must be a boolean.");
DEFINE_STATUS(resultNotString, 29255, "The formula result must be a string.");
// Any formatting formula satisfies this one; fieldFormattingOnly is narrower and asks for the
// formatting of a field.
DEFINE_STATUS(formattingOnly, 29257, "This function can only be used in formatting formulas.");
DEFINE_STATUS(fieldFormattingOnly, 29258, "This function can only be used in field formatting formulas.");
// The lower bounds differ: 0 is allowed as a percentile, but badRank starts at 1. Both ask for
// whole numbers, so 12.5 fits neither.
DEFINE_STATUS(badPercentile, 29259, "This number must be an integer between 0 and 100.");
DEFINE_STATUS(badRank, 29260, "This number must be an integer between 1 and 100.");
DEFINE_STATUS(sharedVariableTooEarly, 29261, "A 'shared' variable can only be used while printing records.");
// The name to assign is always Formula here, so it is part of the text. In
// functionResultNotAssigned it is the custom function's own name and comes in as an argument.
DEFINE_STATUS(resultNotAssigned, 29262, "The special variable 'Formula' must be assigned a value within the formula.");
DEFINE_STATUS(arrayRequired, 29263, "An array is required here.");
DEFINE_STATUS(arrayVariableRequired, 29264, "An array variable is required here.");
DEFINE_STATUS(unknownGridGroup, 29265, "This is not the name of a grid group for the field being formatted.");
DEFINE_STATUS(notInCustomFunction, 29266, "This function cannot be used within a custom function.");
DEFINE_STATUS(fieldInCustomFunction, 29267, "Fields cannot be used within a custom function.");
DEFINE_STATUS(constantRequired, 29268, "A constant expression is required here.");
DEFINE_STATUS(functionResultNotAssigned, 29269, "'%1s' must be assigned a value within the custom function.");
DEFINE_STATUS(errorInCustomFunction, 29270,
              "There is an error in this custom function. Please edit it for more details.");
DEFINE_STATUS(unknownAlert, 29271, "The alert name was not recognized.");
// This and the next three statuses all say that a field varies within a group where one value is
// needed. They differ in where the conflict lies: the alert's group, an earlier field, the other
// formula's group level, or a field that the other formula uses.
DEFINE_STATUS(notConstantOverAlertGroup, 29272, "This field is not constant over the group that the Alert applies to.");
DEFINE_STATUS(earlierFieldNotConstant, 29273,
              "One of the previous fields is not constant over group level of this field.");
DEFINE_STATUS(otherFormulaGroupLevel, 29274,
              "The other formula is using a group level where this field is not constant.");
DEFINE_STATUS(otherFormulaFieldNotConstant, 29275,
              "The other formula is using a field which is not constant for the group level of this field.");
// Applies to the condition and the message of an alert, the two kinds that isAlertFormula accepts.
// Global and shared variables are both ruled out.
DEFINE_STATUS(alertVariableNotLocal, 29276, "Alert formulas can only use local variables.");
DEFINE_STATUS(runningTotalUsesFormula, 29277, "One of operands is a running total field which is using this formula. ");

} // namespace zentyr::CompileError

namespace zentyr::CustomFunctionError {

// The numbers here come from two separate ranges, 18100 to 18104 and 25883 to 25896, so a test for
// one range does not catch all the statuses of this namespace.
DEFINE_STATUS(alreadyExists, 18100, "The custom function already exists.");
DEFINE_STATUS(emptyName, 18101, "The custom function name cannot be empty.");
// By this rule tax_2 is a good name, while 2tax and tax-2 are not. An empty name has its own
// status, and so do names already taken by the language or by a variable.
DEFINE_STATUS(
    badName, 18102,
    "A custom function name can only use letters, numbers, and the underscore, and cannot begin with a number.");
DEFINE_STATUS(reservedName, 18103,
              "'%1s' is an existing formula language keyword or function name. Please try another name.");
DEFINE_STATUS(variableName, 18104, "'%1s' is an existing formula language variable name. Please try another name.");
DEFINE_STATUS(repeatedArgument, 25883, "Variable %1s is repeated.  Repeated variable names are not allowed.");
// This status and the ones about variables concern an existing formula that is to become a custom
// function, where the author may have used things such a function cannot have.
DEFINE_STATUS(forbiddenFunctions, 25885, "The formula contains functions that can not be used in custom functions.");
DEFINE_STATUS(notCompiled, 25886, "The formula can not be compiled.");
DEFINE_STATUS(globalVariables, 25887,
              "The formula uses global variables.  Global variables can not be used in custom functions.");
DEFINE_STATUS(sharedVariables, 25888,
              "The formula uses shared variables.  Shared variables can not be used in custom functions.");
DEFINE_STATUS(emptyArgumentName, 25893, "The argument name can not be empty.");
// The same rule for characters as badName, applied to an argument.
DEFINE_STATUS(badArgumentName, 25894,
              "An argument name can only use letters, numbers, and the underscore, and cannot begin with a number.");
DEFINE_STATUS(argumentNamedAsFunction, 25895, "The argument name can not be the same as the custom function name.");
// A formula that holds only comments counts as empty here, although its text is not.
DEFINE_STATUS(noCode, 25896,
              "The formula does not contain any code.  Custom functions can not be extracted from empy formulas or "
              "formulas only containing comments. ");

} // namespace zentyr::CustomFunctionError

namespace zentyr::FormulaText {

// These titles are paired with formula kinds in the kindNames table. Where the words equal the
// kind's fixed name, only the title may be translated; the name stays as it is.
DEFINE_STRING(runningTotalCondition, 23100, "Running Total Condition Formula");
DEFINE_STRING(recordSelection, 23101, "Record Selection");
DEFINE_STRING(groupSelection, 23102, "Group Selection");
DEFINE_STRING(recordSearch, 23103, "Record Search");
DEFINE_STRING(groupSearch, 23104, "Group Search");
// This title and the two for alerts belong to kinds whose fixed name is empty, so the title is the
// only text they have.
DEFINE_STRING(viewTimeSelection, 23105, "View Time Record Selection");
DEFINE_STRING(alertCondition, 23106, "Condition");
DEFINE_STRING(alertMessage, 23107, "Message");
DEFINE_STRING(useOptionalValue, 25852, "Use Optional Value:");

// Each heads its block of messages in the string table.
DEFINE_STRING(fieldErrorTitle, 28928, "Zentyr Reports: Field Error");
// The title's number is the multiple of 64 at or below each of its statuses: 29134 divided by 64
// is 455 and a remainder, and 455 times 64 is 29120. The two titles below fit the same sum.
DEFINE_STRING(parserErrorTitle, 29120, "Zentyr Reports: Formula Parser Error");
DEFINE_STRING(compilerErrorTitle, 29184, "Zentyr Reports: Formula Compiler Error");
DEFINE_STRING(codeErrorTitle, 29248, "Zentyr Reports: Formula Code Error");

} // namespace zentyr::FormulaText

namespace zentyr::FormulaTypeName {

// The seven simple types come first, then six ranges, seven arrays and six arrays of ranges.
DEFINE_STRING(number, 21388, "Number");
DEFINE_STRING(currency, 21389, "Currency");
DEFINE_STRING(boolean, 21390, "Boolean");
DEFINE_STRING(date, 21391, "Date");
DEFINE_STRING(time, 21392, "Time");
DEFINE_STRING(dateTime, 21393, "DateTime");
DEFINE_STRING(string, 21394, "String");
// Ranges lack a boolean entry, so no fixed offset leads from a range to its array. Number goes
// from 25863 to 25869, a step of 6, but date goes from 25865 to 25872, a step of 7. Pick the name
// for each type by itself.
DEFINE_STRING(numberRange, 25863, "Number Range");
DEFINE_STRING(currencyRange, 25864, "Currency Range");
DEFINE_STRING(dateRange, 25865, "Date Range");
DEFINE_STRING(timeRange, 25866, "Time Range");
DEFINE_STRING(dateTimeRange, 25867, "DateTime Range");
DEFINE_STRING(stringRange, 25868, "String Range");
DEFINE_STRING(numberArray, 25869, "Number Array");
DEFINE_STRING(currencyArray, 25870, "Currency Array");
DEFINE_STRING(booleanArray, 25871, "Boolean Array");
DEFINE_STRING(dateArray, 25872, "Date Array");
DEFINE_STRING(timeArray, 25873, "Time Array");
DEFINE_STRING(dateTimeArray, 25874, "DateTime Array");
DEFINE_STRING(stringArray, 25875, "String Array");
// Boolean is left out here as well, so these six follow the order of the ranges, not that of the
// plain arrays.
DEFINE_STRING(numberRangeArray, 25876, "Number Range Array");
DEFINE_STRING(currencyRangeArray, 25877, "Currency Range Array");
DEFINE_STRING(dateRangeArray, 25878, "Date Range Array");
DEFINE_STRING(timeRangeArray, 25879, "Time Range Array");
DEFINE_STRING(dateTimeRangeArray, 25880, "DateTime Range Array");
DEFINE_STRING(stringRangeArray, 25881, "String Range Array");

} // namespace zentyr::FormulaTypeName
