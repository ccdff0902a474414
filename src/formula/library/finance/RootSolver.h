// Finds where a function is zero, for the rates and yields that have no closed formula.
#pragma once

#include <functional>
#include <optional>

namespace zentyr {

/// Where the search for a rate starts when the formula gives no guess.
inline constexpr double defaultRateGuess = 0.1;

/// A rate of interest is above -100 %.
inline constexpr double lowestRate = -1;

/// How the widening sees the function. `sized` has the function's sign and decides by its size which end moves, and
/// no end moves to `lowest` or below it; without them the function is its own guide and the interval is unbounded.
struct RootSearch
{
    std::function<double(double)> sized;
    std::optional<double> lowest;
};

/// Widens an interval around the guess until the function changes its sign within it, then closes in by Ridders'
/// method to within 1e-7. None when either step does not get there.
std::optional<double> findRoot(const std::function<double(double)>& function, double guess,
                               const RootSearch& search = {});

} // namespace zentyr
