#include "formula/runtime/Arithmetic.h"

#include "formula/runtime/RuntimeMessages.h"
#include "support/strings/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentyr {
namespace {

constexpr int decimalsOfScale = 2;
constexpr double generousHalf = 0.5000000001;
constexpr DayNumber firstDayOfYearOne = 1721423;

/// Moves the decimal point behind the last digit to keep, drops what follows it, and moves it back. Only whole powers
/// of ten are used, because those are exact.
template <typename DropFraction>
double keepDecimals(double scaled, int decimals, DropFraction dropFraction)
{
    const int places = decimals - decimalsOfScale;
    double power = 1;
    for (int i = 0; i < std::abs(places); ++i)
        power *= 10;
    return places >= 0 ? dropFraction(scaled * power) / power : dropFraction(scaled / power) * power;
}

} // namespace

double roundScaled(double scaled, int decimals)
{
    return keepDecimals(scaled, decimals, [](double value) {
        // Adding the half to a whole number that fills the mantissa would round it up.
        return value == std::trunc(value) ? value : std::trunc(value + std::copysign(generousHalf, value));
    });
}

double truncateScaled(double scaled, int decimals)
{
    return keepDecimals(scaled, decimals, [](double value) { return std::trunc(roundToSignificant(value)); });
}

double remainderOf(double dividend, double divisor)
{
    return dividend - std::trunc(dividend / divisor) * divisor;
}

std::int32_t saturatedInteger(double value)
{
    using Limits = std::numeric_limits<std::int32_t>;
    return std::isnan(value) ? 0 : static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

SecondOfDay wrapSeconds(std::int64_t seconds)
{
    return static_cast<SecondOfDay>((seconds % secondsPerDay + secondsPerDay) % secondsPerDay);
}

Status addDays(DayNumber& day, std::int64_t count)
{
    const std::int64_t sum = day + count;
    if (sum < firstDayOfYearOne || sum > lastDayNumber)
        return EvaluatorError::yearOutOfRange;
    day = static_cast<DayNumber>(sum);
    return Status::ok;
}

Status addSeconds(DateTime& value, std::int64_t count)
{
    if (value.second == invalidTime)
        return value.day == invalidDay ? Status::ok : addDays(value.day, count / secondsPerDay);
    const std::int64_t sum = value.second + count;
    const SecondOfDay second = wrapSeconds(sum);
    if (value.day != invalidDay)
        RETURN_IF_ERROR(addDays(value.day, (sum - second) / secondsPerDay));
    value.second = second;
    return Status::ok;
}

} // namespace zentyr
