// The errors of encoding and evaluating formulas.
#pragma once

#include "support/Status.h"

namespace zentyr::EncoderError {

// The encoder's numbers run from 29300 to 29304 and the evaluator's start at 29312, so the two
// sets do not overlap. Both namespaces have a `title`, which must be qualified where both are in
// use.
DEFINE_STRING(title, 29300, "Zentyr Reports: Formula Encoder Error");
DEFINE_STATUS(badTree, 29301, "Error encoding parse tree.  Please contact Halvorn.");
DEFINE_STATUS(exitWhileOutsideLoop, 29302, "'exit while' without an enclosing 'while' loop.");
DEFINE_STATUS(exitDoOutsideLoop, 29303, "'Exit Do' without an enclosing 'Do' loop.");
DEFINE_STATUS(exitForOutsideLoop, 29304, "'exit for' without an enclosing 'for' loop.");

} // namespace zentyr::EncoderError

namespace zentyr::EvaluatorError {

// The numbers rise with gaps, such as 29323 and 29330, so an entry's number cannot be worked out
// from its place in the list.
DEFINE_STRING(title, 29312, "Zentyr Reports: Formula Evaluator Error");
// addToTime also returns this when the number of seconds has no whole 32-bit value.
DEFINE_STATUS(numericOverflow, 29313, "Numeric overflow.");
// Modulo and percent report this as well, since they share `divide` with the division operators.
DEFINE_STATUS(divisionByZero, 29314, "Division by zero.");
DEFINE_STATUS(yearOutOfRange, 29315, "Dates must be between year 1 and year 9999.");
DEFINE_STATUS(monthOutOfRange, 29316, "A month number must be between 1 and 12.");
DEFINE_STATUS(dayOutOfRange, 29317, "A day number must be between 1 and the number of days in the month.");
DEFINE_STATUS(dayCountOutOfRange, 29318, "The number of days is out of range.");
// The limit is written out in the text, while addStrings tests maxStringLength: the two must
// change together.
DEFINE_STATUS(stringTooLong, 29319, "A string can be at most 65534 characters long.");
// Subscripts count from 1 here, but resolveIndex gives positions from 0, so subscript 1 is
// position 0.
DEFINE_STATUS(badStringSubscript, 29320, "A subscript must be between 1 and the length of the string.");
DEFINE_STATUS(badArraySubscript, 29321, "A subscript must be between 1 and the size of the array.");
DEFINE_STATUS(tooComplex, 29322, "The formula is too complex. Try simplifying it.");
DEFINE_STATUS(badDecimalPlaces, 29324, "The number of decimal places is too large or not an integer.");
DEFINE_STATUS(notNumeric, 29325, "The string is non-numeric.");
DEFINE_STATUS(toWordsNotFound, 29326, "Cannot find \"ZTToWords_??.DLL\".");
DEFINE_STATUS(toWordsDamaged, 29327, "\"ZTToWords_??.DLL\" is damaged.");
DEFINE_STATUS(badCopyCount, 29328, "The number of copies of the string is too large or not an integer.");
// The text is nothing but a placeholder, so the code that raises this must supply the whole
// message.
DEFINE_STATUS(userFunctionFailed, 29329, "%1s");
// Stands for several failures: an opcode or type that does not fit the operation, a field value
// that cannot be converted, and a custom function that comes out null.
DEFINE_STATUS(badCode, 29331, "Error in formula code.  Please contact Halvorn.");
DEFINE_STATUS(hourOutOfRange, 29334, "Hour must be between 0 and 23.");
DEFINE_STATUS(minuteOutOfRange, 29335, "Minutes must be between 0 and 59.");
DEFINE_STATUS(secondOutOfRange, 29336, "Seconds must be between 0 and 59.");
DEFINE_STATUS(badNumberFormat, 29337, "Bad number format string.");
DEFINE_STATUS(badDateFormat, 29338, "Bad date format string.");
DEFINE_STATUS(badTimeFormat, 29339, "Bad time format string.");
DEFINE_STATUS(badDateTimeFormat, 29340, "Bad date-time format string.");
DEFINE_STATUS(badCompareMode, 29341, "Compare condition must be 0 or 1.");
DEFINE_STATUS(badStringLength, 29342, "String length is less than 0 or not an integer.");
DEFINE_STATUS(badStartPosition, 29343, "Start position is less than 1 or not an integer.");
DEFINE_STATUS(badColorPart, 29345, "Number must be between 0 and 255.");
DEFINE_STATUS(noBusinessCalendar, 29346, "There is no business calendar set for the report.");
DEFINE_STATUS(businessCalendarFailed, 29347, "Business calendar function failed.");
DEFINE_STATUS(outsideBusinessCalendar, 29348, "The date is out of the business calendar's range.");
DEFINE_STATUS(logOfNonPositive, 29349, "The argument to 'Log' must be positive.");
DEFINE_STATUS(rootOfNegative, 29350, "The argument to 'Sqr' must be nonnegative.");
DEFINE_STATUS(noConvergence, 29351, "Numerical method did not converge; try another value for 'guess'.");
DEFINE_STATUS(loopLimitExceeded, 29352, "A loop was evaluated more than the maximum number of times allowed.");
// Joining arrays can lead here too: two arrays of 600 items are each within the stated limit, but
// make 1200.
DEFINE_STATUS(badArraySize, 29353, "An array's dimension must be an integer between 1 and 1000.");
// Entries made with DEFINE_STRING are texts and not statuses, so they cannot be returned as an
// error. The digit in a placeholder gives the place of its value: here the argument's number comes
// first and the name second.
DEFINE_STRING(argumentOutOfRangeText, 29354, "Argument #%1d of '%2s' is out of range.");
DEFINE_STATUS(badArgument, 29355, "%1s");
DEFINE_STATUS(badArgumentCombination, 29356, "A combination of the arguments of '%1s' are out of range.");
DEFINE_STATUS(valuesOfOneSign, 29357,
              "The 'values' array argument of '%1s' must have both positive and negative entries.");
// callCustomFunction returns this in place of the error from the function's body, with the
// function's name for the placeholder.
DEFINE_STATUS(customFunctionFailed, 29358, "An error occurred when calling the custom function '%1s'.");
// The name comes first here and the argument numbers after it, the other way round from
// argumentOutOfRangeText.
DEFINE_STRING(argumentNotEarlierText, 29359, "In '%1s', argument #%2d must be earlier than argument #%3d.");
DEFINE_STRING(argumentNotSmallerText, 29360, "In '%1s', argument #%2d must be smaller than argument #%3d.");
DEFINE_STATUS(arraySizesDiffer, 29361, "The size of the arrays must be the same.");
DEFINE_STATUS(numericMethodFailed, 29362, "The numeric method failed.  Try different parameter values.");
DEFINE_STATUS(badFormType, 29363, "The number of form type is out of range.  Valid numbers are 0, 1, 2.");
// The size goes in as text, not as a number like the argument positions above.
DEFINE_STATUS(arrayTooSmall, 29364, "The size of the array must be greater than %1s");

} // namespace zentyr::EvaluatorError
