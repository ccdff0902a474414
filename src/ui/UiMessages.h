// The strings of the window layer and of the dialog bases.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STATUS(exchangeFailed, 61712, "");
DEFINE_STRING(enterNumber, 61713, "Please enter a number.");
// The two places take the lower and then the upper limit: with 1 and 10 the text reads "between 1
// and 10". A reworded text must keep both.
DEFINE_STRING(enterNumberBetween, 61715, "Please enter a number between %1s and %2s.");
// The ids are not in numeric order here (61715 stands before 61714), so look through the whole
// list before taking a new one.
DEFINE_STRING(enterIntegerBetween, 61714, "Please enter an integer between %1s and %2s.");
// The ampersand makes H the button's access key.
DEFINE_STRING(helpButtonText, 4390, "&Help");
DEFINE_STRING(inchesLabel, 16831, "in");
DEFINE_STRING(centimetresLabel, 16832, "cm");
DEFINE_STRING(enterNoMoreCharacters, 61716, "Enter no more than %1s characters.");
DEFINE_STRING(enterPositiveInteger, 61719, "Please enter a positive integer.");
DEFINE_STRING(enterInteger, 61720, "Please enter an integer.");
DEFINE_STATUS(windowNotCreated, 61718, "The window could not be created.");

// The print dialogs.
DEFINE_STRING(pageOutOfRange, 4360, "This value is not within the page range.\nEnter a number between 1 and 65535.");
DEFINE_STRING(paperLetter, 8193, "Letter");
DEFINE_STRING(paperLegal, 8197, "Legal");
DEFINE_STRING(paperA4, 8201, "A4");
DEFINE_STRING(paperA5, 8203, "A5");
DEFINE_STRING(paperB5, 8205, "B5");

} // namespace zentyr::ui
