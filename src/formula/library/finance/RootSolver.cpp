/*
 * Looks for a zero in two stages. findRoot widens an interval around the guess, guided by `sized`
 * if there is one, until its ends have opposite signs; solveInBracket then narrows it with the
 * function itself. Both stages have a fixed number of rounds and give no value when these run out.
 */
#include "formula/library/finance/RootSolver.h"

#include <cmath>

namespace zentyr {
namespace {

constexpr double tolerance = 1e-7;
constexpr double firstHalfWidth = 0.005;
constexpr double widening = 0.2;
constexpr int maxWidenings = 50;
constexpr int maxIterations = 60;

struct Point
{
    double x;
    double y;
};

// False when either value is zero or not a number, so callers test for an exact zero themselves.
bool straddleZero(Point a, Point b)
{
    return (a.y < 0 && b.y > 0) || (a.y > 0 && b.y < 0);
}

// Expects opposite signs at the two ends, which keeps the radicand below positive.
std::optional<double> solveInBracket(const std::function<double(double)>& function, Point low, Point high)
{
    const auto at = [&](double x) { return Point{x, function(x)}; };
    std::optional<double> root;
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        const Point middle = at((low.x + high.x) / 2);
        const double spread = std::sqrt(middle.y * middle.y - low.y * high.y);
        if (spread == 0)
            return std::nullopt;
        // For x * x - 2 between 1 and 2, the middle 1.5 is moved to about 1.413.
        const double x = middle.x + (middle.x - low.x) * (low.y >= high.y ? 1 : -1) * middle.y / spread;
        if (root && std::abs(x - *root) <= tolerance)
            return root;
        root = x;

        const Point estimate = at(x);
        if (estimate.y == 0)
            return root;
        if (straddleZero(middle, estimate)) {
            // The ends may now be swapped, with low.x above high.x; the step formula allows for
            // that, and the width test takes the absolute value.
            low = middle;
            high = estimate;
        } else if (straddleZero(low, estimate)) {
            high = estimate;
        } else if (straddleZero(high, estimate)) {
            low = estimate;
        }
        if (std::abs(high.x - low.x) <= tolerance)
            return root;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> findRoot(const std::function<double(double)>& function, double guess, const RootSearch& search)
{
    const std::function<double(double)>& guide = search.sized ? search.sized : function;
    const auto at = [&](double x) { return Point{x, guide(x)}; };
    Point low = at(guess - firstHalfWidth);
    Point high = at(guess + firstHalfWidth);
    for (int round = 0; round < maxWidenings; ++round) {
        if (straddleZero(low, high) && !search.sized)
            return solveInBracket(function, low, high);
        // The guide has only the sign in common with the function, so the ends are evaluated again
        // for the solver.
        if (straddleZero(low, high))
            return solveInBracket(function, {low.x, function(low.x)}, {high.x, function(high.x)});
        if (low.y == 0 || high.y == 0)
            return low.y == 0 ? low.x : high.x;
        const double step = widening * (high.x - low.x);
        // Moves the end whose value is nearer to zero, by a fifth of the present width.
        if (std::abs(high.y) > std::abs(low.y)) {
            double x = low.x - step;
            // Towards the bound, halfway at most, so that it is never reached from above.
            if (search.lowest && low.x > *search.lowest && x <= *search.lowest)
                x = (low.x + *search.lowest) / 2;
            low = at(x);
        } else {
            high = at(high.x + step);
        }
    }
    return std::nullopt;
}

} // namespace zentyr
