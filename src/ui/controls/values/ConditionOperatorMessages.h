// The texts that the condition dialogs share: the tab that adds a condition, and the operators that each type of
// field offers, each block in the order of its list (the Select Expert's criteria and the named group's tabs).
#pragma once

#include "support/Status.h"

namespace zentyr::ui::ConditionOperatorText {

DEFINE_STRING(newTab, 16788, "<New>");

// Booleans.
DEFINE_STRING(booleanAnyValue, 20484, "is any value.");
DEFINE_STRING(booleanTrue, 20485, "is True.");
DEFINE_STRING(booleanFalse, 20486, "is False.");

// Dates and date-times.
DEFINE_STRING(dateAnyValue, 21441, "is any value.");
DEFINE_STRING(dateEqual, 21442, "is equal to");
DEFINE_STRING(dateNotEqual, 21443, "is not equal to");
DEFINE_STRING(dateOneOf, 21444, "is one of");
DEFINE_STRING(dateNotOneOf, 21445, "is not one of");
DEFINE_STRING(dateLess, 21446, "is less than");
DEFINE_STRING(dateLessOrEqual, 21447, "is less than or equal to");
DEFINE_STRING(dateGreater, 21448, "is greater than");
DEFINE_STRING(dateGreaterOrEqual, 21449, "is greater than or equal to");
DEFINE_STRING(dateBetween, 21450, "is between");
DEFINE_STRING(dateNotBetween, 21451, "is not between");
DEFINE_STRING(dateInPeriod, 21452, "is in the period");
DEFINE_STRING(dateNotInPeriod, 21453, "is not in the period");

// Strings.
DEFINE_STRING(stringAnyValue, 20587, "is any value.");
DEFINE_STRING(stringEqual, 20588, "is equal to");
DEFINE_STRING(stringNotEqual, 20589, "is not equal to");
DEFINE_STRING(stringOneOf, 20590, "is one of");
DEFINE_STRING(stringNotOneOf, 20591, "is not one of");
DEFINE_STRING(stringLess, 20592, "is less than");
DEFINE_STRING(stringLessOrEqual, 20593, "is less than or equal to");
DEFINE_STRING(stringGreater, 20594, "is greater than");
DEFINE_STRING(stringGreaterOrEqual, 20595, "is greater than or equal to");
DEFINE_STRING(stringBetween, 20596, "is between");
DEFINE_STRING(stringNotBetween, 20597, "is not between");
DEFINE_STRING(stringStartsWith, 20598, "starts with");
DEFINE_STRING(stringNotStartsWith, 20599, "does not start with");
DEFINE_STRING(stringLike, 20600, "is like");
DEFINE_STRING(stringNotLike, 20601, "is not like");

// Numbers, money, times and every other type.
DEFINE_STRING(otherAnyValue, 20736, "is any value.");
DEFINE_STRING(otherEqual, 20737, "is equal to");
DEFINE_STRING(otherNotEqual, 20738, "is not equal to");
DEFINE_STRING(otherOneOf, 20739, "is one of");
DEFINE_STRING(otherNotOneOf, 20740, "is not one of");
DEFINE_STRING(otherLess, 20741, "is less than");
DEFINE_STRING(otherLessOrEqual, 20742, "is less than or equal to");
DEFINE_STRING(otherGreater, 20743, "is greater than");
DEFINE_STRING(otherGreaterOrEqual, 20744, "is greater than or equal to");
DEFINE_STRING(otherBetween, 20745, "is between");
DEFINE_STRING(otherNotBetween, 20746, "is not between");

} // namespace zentyr::ui::ConditionOperatorText
