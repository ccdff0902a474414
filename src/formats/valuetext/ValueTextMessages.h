// The statuses and strings of value text.
#pragma once

#include "support/Status.h"

namespace zentyr::ValueTextError {

// Formatting and parsing failures have statuses of their own here, apart from the display strings
// below.
DEFINE_STATUS(cannotFormat, 30017, "");
DEFINE_STATUS(badDateFormat, 30018, "");
DEFINE_STATUS(noBooleanWord, 30020, "");

} // namespace zentyr::ValueTextError

namespace zentyr::ValueText {

// The words come in pairs, false before true, in three styles: whole word, single letter and
// digit. A new style needs both halves.
DEFINE_STRING(wordFalse, 20576, "False");
DEFINE_STRING(wordTrue, 20577, "True");
DEFINE_STRING(letterFalse, 20578, "F");
DEFINE_STRING(letterTrue, 20579, "T");
DEFINE_STRING(wordNo, 20580, "No");
DEFINE_STRING(wordYes, 20581, "Yes");
DEFINE_STRING(letterNo, 20582, "N");
DEFINE_STRING(letterYes, 20583, "Y");
DEFINE_STRING(digitZero, 20584, "0");
DEFINE_STRING(digitOne, 20585, "1");

// The letters of date and time pictures, in the user's language.
DEFINE_STRING(pictureYear, 17584, "yyyy");
// Case carries meaning in these pictures: "MM" is the month and "mm" the minute, so they must not
// be compared without regard to case.
DEFINE_STRING(picturePaddedMonth, 17585, "MM");
DEFINE_STRING(pictureMonth, 17586, "M");
DEFINE_STRING(picturePaddedDay, 17587, "dd");
DEFINE_STRING(pictureDay, 17588, "d");
// "hh" counts hours to 12 and "HH" to 24: 15:00 is 03 in the first and 15 in the second.
DEFINE_STRING(picturePaddedHour12, 17591, "hh");
DEFINE_STRING(pictureHour12, 17592, "h");
DEFINE_STRING(picturePaddedHour24, 17593, "HH");
DEFINE_STRING(pictureHour24, 17594, "H");
DEFINE_STRING(picturePaddedMinute, 17595, "mm");
DEFINE_STRING(pictureMinute, 17596, "m");
DEFINE_STRING(picturePaddedSecond, 17597, "ss");
DEFINE_STRING(pictureSecond, 17598, "s");
DEFINE_STRING(pictureAmPm, 17599, "tt");

} // namespace zentyr::ValueText
