// The arithmetic that the operators and the function library share. Numbers are in hundredths throughout.
#pragma once

#include "formula/runtime/FLValue.h"
#include "formula/runtime/RuntimeMessages.h"
#include "support/dates/Dates.h"

#include <cmath>
#include <cstdint>

namespace zentyr {

/// The most decimals that a function rounds to or writes.
inline constexpr int maxFunctionDecimals = 10;

/// No value ever holds an infinity or a not-a-number: those are an overflow, which is not recorded.
inline Status setNumeric(FLValue& result, double scaled, FormulaType type)
{
    if (!std::isfinite(scaled))
        return EvaluatorError::numericOverflow;
    result.setScaled(scaled + 0.0, type); // a negative zero becomes zero
    return Status::ok;
}

/// Halves go away from zero, and so do values that fall a hair short of one for being binary fractions. Negative
/// `decimals` round to tens, hundreds and so on.
double roundScaled(double scaled, int decimals);
/// Toward zero. Noise beyond the fifteenth digit does not cost a digit.
double truncateScaled(double scaled, int decimals);
/// What is left of `dividend` after taking the divisor from it a whole number of times; it has the dividend's sign.
double remainderOf(double dividend, double divisor);

/// Toward zero. A value beyond the type's range gives its nearest limit.
std::int32_t saturatedInteger(double value);

/// The time of day that lies so many seconds after, or before, some midnight.
SecondOfDay wrapSeconds(std::int64_t seconds);
/// Formulas know the years 1 to 9999; any other day is EvaluatorError::yearOutOfRange, which is not recorded.
Status addDays(DayNumber& day, std::int64_t count);
/// Carries whole days into the date. Without a date the time wraps, and without a time only whole days count.
Status addSeconds(DateTime& value, std::int64_t count);

} // namespace zentyr
