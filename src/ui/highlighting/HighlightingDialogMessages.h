// The strings of the Highlighting Expert.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::HighlightingDialogText {

// The operators, by their codes.
DEFINE_STRING(isEqual, 17347, "is equal to");
DEFINE_STRING(isNotEqual, 17348, "is not equal to");
// The ids do not follow the operators' order: 17368 stands between 17348 and 17349. Code that
// needs the order must list the names, as the expert's operator table does, and not count up from
// the first id.
DEFINE_STRING(isLess, 17368, "is less than");
DEFINE_STRING(isLessOrEqual, 17349, "is less than or equal to");
DEFINE_STRING(isGreater, 17350, "is greater than");
DEFINE_STRING(isGreaterOrEqual, 17351, "is greater than or equal to");
DEFINE_STRING(isBetween, 17352, "is between");
DEFINE_STRING(isNotBetween, 17353, "is not between");

DEFINE_STRING(defaultColour, 17363, "Default color");
DEFINE_STRING(noColour, 17364, "No color");
DEFINE_STRING(thisField, 17365, "this field");
DEFINE_STRING(orWord, 17367, "or");
// The last "Value of" entry outside a grid.
DEFINE_STRING(otherFields, 17527, "Other Fields...");

} // namespace zentyr::ui::HighlightingDialogText
