// The messages of the mask engine as the parameter dialogs give them, and their table: the entries that
// CSEditMask::setMessageTable installs, in the engine's order.
#pragma once

#include "ui/controls/masked/CSEditMask.h"

#include "support/Status.h"

namespace zentyr::ui::MaskText {

// 18050 "You must enter a value for this field." and 18051 "Password" are defined with the parameters and the kinds.
inline constexpr unsigned valueRequired = 18050;
inline constexpr unsigned passwordWord = 18051;
DEFINE_STRING(maximumLength, 18048, "The maximum length for this field is %1l.");
DEFINE_STRING(minimumLength, 18049, "The minimum length for this field is %1l.");
DEFINE_STRING(maskedValueRequired, 18052, "You must enter a value for this masked field.");
DEFINE_STRING(valueBetween, 18053, "The value must be between %1s and %2s.");
DEFINE_STRING(dateBetween, 18054, "The date must be between %1s and %2s.");
DEFINE_STRING(timeBetween, 18055, "The time must be between %1s and %2s.");
DEFINE_STRING(dateTimeBetween, 18056, "The date-time must be between %1s and\n%2s.");
DEFINE_STRING(digit, 18057, "This character should be a digit.");
DEFINE_STRING(digitOrSpace, 18058, "This character should be a digit or space.");
DEFINE_STRING(digitSpaceOrSign, 18059, "This character should be a digit, space,  plus or minus sign.");
DEFINE_STRING(letter, 18060, "This character should be a letter.");
DEFINE_STRING(letterOrDigit, 18061, "This character should be a letter or digit.");
DEFINE_STRING(matchMask, 18062, "This character should match the mask.");
DEFINE_STRING(enterDate, 17165, "Please enter a date value.\nFor example: \"%1s\".");
DEFINE_STRING(enterTime, 17376, "Please enter a time value.\nFor example: \"%1s\".");
DEFINE_STRING(enterDateTime, 17378, "Please enter a datetime value.\nFor example: \"%1s %2s\".");

/// The table that the parameter dialogs install; entry 17 (a text longer than the mask) has no message.
inline constexpr MaskMessageTable parameterMaskMessages = {
    passwordWord, valueRequired, 18052, 18053, 18049, 18048, 18057, 18058, 18059, 18060,
    18061,        18054,         18055, 18056, 17165, 17376, 17378, 0,     18062,
};

} // namespace zentyr::ui::MaskText
