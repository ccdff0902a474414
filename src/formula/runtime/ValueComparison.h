// How the formula language compares values.
//
// Numbers count as equal when their first fifteen digits are, strings are compared by the user's locale without their
// trailing spaces, and a null date or time comes before every other.
#pragma once

#include "formula/Opcode.h"
#include "formula/runtime/FLValue.h"
#include "support/strings/Strings.h"

#include <optional>

namespace zentyr {

/// Negative, zero or positive, for two simple values of one type.
int compareSimpleValues(const FLValue& left, const FLValue& right, Case letterCase);

/// Applies `like`, `startsWith`, `equal`, `less`, `greater` or `in`. None when the types do not fit each other.
///
/// Against a range, `less` and `greater` mean "below" and "above"; of two ranges, "starts earlier" and "ends later".
/// Against an array the test holds when it holds for some item.
std::optional<bool> compareValues(const FLValue& left, FLOperation test, const FLValue& right, Case letterCase);

/// Lets the ends change places when the range was written from high to low.
void orderRange(FLValue& range, Case letterCase);

} // namespace zentyr
