// How much of an asset's cost is written off in a period.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/finance/DayCounts.h"
#include "formula/runtime/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zentyr {
namespace {

constexpr double doubleDeclining = 2;

// roundScaled takes and returns numbers multiplied by numberScale, hence the way there and back.
// Halves go away from zero.
double roundTo(double number, int decimals)
{
    return roundScaled(number * numberScale, decimals) / numberScale;
}

/// The first three arguments of most of these functions.
struct Asset
{
    // Reads the arguments without judging them; each evaluator makes its own checks afterwards,
    // before it divides by the life.
    explicit Asset(FLCall& call) : cost(call.number(1)), salvage(call.number(2)), life(call.number(3)) {}

    double depreciable() const { return cost - salvage; }

    double cost;
    double salvage;
    double life;
};

Status evaluateSln(FLCall& call)
{
    const Asset asset(call);
    // Only a life of zero is refused. A salvage value above the cost passes and gives a negative
    // amount.
    RETURN_IF_ERROR(call.require(asset.life != 0, 3));
    return call.returnNumber(asset.depreciable() / asset.life);
}

/// (cost, salvage, life, period)
Status evaluateSyd(FLCall& call)
{
    const Asset asset(call);
    const double period = call.number(4);
    RETURN_IF_ERROR(call.requirePositive({3, 4}));
    if (period > asset.life)
        return call.failNamed(EvaluatorError::badArgumentCombination);
    // The weights 1 to life add up to life * (life + 1) / 2, which is where the 2 comes from. For
    // 9000 over 5 periods, the first gets 9000 * 5 / 15 = 3000 and the last 600.
    return call.returnNumber(2 * asset.depreciable() * (asset.life - period + 1) / (asset.life * (asset.life + 1)));
}

/// (cost, salvage, life, period [, factor])
Status evaluateDdb(FLCall& call)
{
    const Asset asset(call);
    const double period = call.number(4);
    const double factor = call.numberOr(5, doubleDeclining);
    RETURN_IF_ERROR(call.requireNonNegative({1, 2}));
    RETURN_IF_ERROR(call.requirePositive({3, 4}));
    RETURN_IF_ERROR(call.require(factor > 0, 5));
    if (period > asset.life || asset.cost < asset.salvage)
        return call.failNamed(EvaluatorError::badArgumentCombination);

    const double rate = factor / asset.life;
    // A factor above the life would make the base negative, so it stops at 0. Periods up to 1
    // start from the full cost, since a negative exponent would raise the book value above it.
    const double bookValue = period <= 1 ? asset.cost : asset.cost * std::pow(std::max(1 - rate, 0.0), period - 1);
    // Writes off no more than what lies above the salvage value. With cost 1000, salvage 100, life
    // 5 and factor 2, period 5 starts at 129.6 and gives 29.6 instead of 51.84.
    return call.returnNumber(std::max(std::min(bookValue * rate, bookValue - asset.salvage), 0.0));
}

/// (cost, salvage, life, period [, months in the first year])
Status evaluateDb(FLCall& call)
{
    const Asset asset(call);
    // Answered ahead of the checks below, because the rate divides by the cost.
    if (asset.cost == 0)
        return call.returnNumber(0);
    const double period = std::floor(call.number(4));
    const double firstYearPart = std::floor(call.numberOr(5, monthsPerYear)) / monthsPerYear;
    // A shortened first year pushes its missing months into one period past the life. After a full
    // first year that period does not exist, and the check on argument 4 refuses it.
    const bool isLastPart = period == asset.life + 1;
    RETURN_IF_ERROR(call.requireNonNegative({1, 2}));
    RETURN_IF_ERROR(call.requirePositive({3}));
    RETURN_IF_ERROR(call.require(period > 0 && period <= asset.life + 1 && !(isLastPart && firstYearPart == 1), 4));

    constexpr int rateDecimals = 3;
    // The rounded rate goes into all later amounts. Cost 10000, salvage 1000 and life 5 give
    // 0.369; with 6 months in the first year, period 1 is 1845 and period 2 is 8155 * 0.369 =
    // 3009.195.
    const double rate = roundTo(1 - std::pow(asset.salvage / asset.cost, 1 / asset.life), rateDecimals);
    const double first = asset.cost * rate * firstYearPart;
    if (period == 1)
        return call.returnNumber(first);
    // Period 2 is the first full year, so the balance left by the first year has shrunk period - 2
    // times by then.
    const double fullYear = (asset.cost - first) * std::pow(1 - rate, period - 2) * rate;
    return call.returnNumber(isLastPart ? fullYear * (1 - firstYearPart) : fullYear);
}

/// The declining balance of VDB, over any stretch of time.
class VariableDeclining
{
public:
    // Needs a life above zero. m_periodsToSalvage is the first whole period that ends below the
    // salvage value: with cost 10000, salvage 2000 and 0.6 kept, it is 4, as 2160 is left after 3
    // periods and 1296 after 4. If nothing is written off, the logarithm of 1 would be a zero
    // divisor, hence infinity.
    VariableDeclining(const Asset& asset, double factor)
        : m_asset(asset),
          m_rate(factor / asset.life),
          m_keptPart(std::max(1 - m_rate, 0.0)),
          m_periodsToSalvage(m_keptPart == 1
                                 ? std::numeric_limits<double>::infinity()
                                 : std::floor(std::log(asset.salvage / asset.cost) / std::log(m_keptPart) + 1))
    {}

    /// Otherwise the straight line never gives more, and there is nothing to switch to.
    bool outlastsLife() const { return m_periodsToSalvage >= m_asset.life; }

    /// Goes over to the straight line in the first period where that writes off more.
    double switching(double start, double end) const
    {
        double straight = m_asset.depreciable() / m_asset.life;
        bool hasSwitched = false;
        double writtenOff = 0;
        double total = 0;
        // Walks from period 0 even when `start` is later, because the moment of the switch depends
        // on all periods before it. With cost 10000, no salvage, life 5 and factor 2, the amounts
        // are 4000, 2400, 1440, then 1080 twice, as 864 would be less.
        for (double period = 0; period < end; ++period) {
            const double declining = bookValue(period) * m_rate;
            hasSwitched = hasSwitched || declining < straight;
            const double amount = hasSwitched ? straight : declining;
            // Spreads what is left over the remaining life, for the next period to compare with;
            // after the switch the amount stays fixed. The divisor can reach 0 in the last period
            // of the life, but the loop then ends before the value is used.
            if (!hasSwitched)
                straight = (bookValue(period + 1) - m_asset.salvage) / (m_asset.life - period - 1);
            // `writtenOff` follows whole periods from the very beginning, while `total` gathers
            // only the parts between `start` and `end`.
            const double capped = std::min(amount, m_asset.depreciable() - writtenOff);
            writtenOff += capped;

            // A period that the stretch ends in runs at its full pace, unless that would pass the salvage value.
            const double share = std::max(std::min(end, period + 1) - std::max(start, period), 0.0);
            const bool runsAtFullPace = end < period + 1 && total + share * amount <= m_asset.depreciable();
            total += share * (runsAtFullPace ? amount : capped);
        }
        return total;
    }

    double declining(double start, double end, bool isLinearAtStart) const
    {
        // The two ways differ only inside a period. With cost 10000 and 0.6 kept, half a period
        // has written off 2000 on the line and about 2254 on the curve.
        const double before = isLinearAtStart ? writtenOffBy(start) : m_asset.cost - bookValue(start);
        return std::max(writtenOffBy(end) - std::min(before, m_asset.depreciable()), 0.0);
    }

private:
    double bookValue(double time) const { return m_asset.cost * std::pow(m_keptPart, time); }

    /// Linear within each period.
    double writtenOffBy(double time) const
    {
        const auto atEndOf = [&](double period) {
            return period >= m_periodsToSalvage ? m_asset.depreciable()
                                                : std::min(m_asset.depreciable(), m_asset.cost - bookValue(period));
        };
        // With 4000 written off after period 1 and 6400 after period 2, time 1.5 gives 5200. At a
        // whole time both ends are the same period.
        return std::lerp(atEndOf(std::floor(time)), atEndOf(std::ceil(time)), time - std::floor(time));
    }

    // The constructor initializes the members in this order, and each one after the first is
    // computed from those above it.
    Asset m_asset;
    double m_rate;
    double m_keptPart;
    double m_periodsToSalvage;
};

/// (cost, salvage, life, start, end [, factor] [, no switch])
Status evaluateVdb(FLCall& call)
{
    const Asset asset(call);
    const double start = call.number(4);
    const double end = call.number(5);
    // The factor may be left out while the flag is given: a boolean in sixth place is taken as the
    // flag, and the factor falls back to its default.
    const bool omitsFactor = call.type(6) == FormulaType::boolean;
    const double factor = omitsFactor ? doubleDeclining : call.numberOr(6, doubleDeclining);
    const bool neverSwitches = call.flagOr(omitsFactor ? 6 : 7, false);
    RETURN_IF_ERROR(call.requireNonNegative({1, 2}));
    RETURN_IF_ERROR(call.requirePositive({3}));
    RETURN_IF_ERROR(call.requireNonNegative({4}));
    if (end < start)
        return call.notSmaller(4, 5);
    RETURN_IF_ERROR(call.require(end <= asset.life, 5));
    RETURN_IF_ERROR(call.require(factor >= 0, 6));
    if (start == end)
        return call.returnNumber(0);

    const VariableDeclining balance(asset, factor);
    // When the salvage value is reached within the life, or switching is turned off, the closed
    // form does without a loop.
    if (neverSwitches || !balance.outlastsLife())
        return call.returnNumber(balance.declining(start, end, neverSwitches));
    // switching() takes one turn per period up to `end`, so its work is bounded here.
    constexpr double mostPeriodsToWalk = 1'000'000;
    RETURN_IF_ERROR(call.require(end <= mostPeriodsToWalk, 5));
    return call.returnNumber(balance.switching(start, end));
}

/// An asset under the French rules, whose period 0 runs from the purchase to the end of that accounting year.
struct ProratedAsset
{
    double cost;
    double salvage;
    double rate;
    double firstPeriodYears;

    double linear(double period) const
    {
        const double first = firstPeriodYears * rate * cost;
        if (period == 0)
            return std::min(first, cost - salvage);
        // The last period takes the remainder and later ones get 0. Cost 1000, salvage 100, rate
        // 0.3 and half a first year give 150, 300, 300, 150, then 0.
        return std::max(std::min(rate * cost, cost - salvage - first - (period - 1) * rate * cost), 0.0);
    }

    /// The last two periods take half each of what is left.
    double degressive(double period) const
    {
        const double life = 1 / rate;
        const double raisedRate = rate * coefficientFor(life);
        const double first = roundTo(std::min(firstPeriodYears * cost * raisedRate, cost - salvage), 0);
        if (period >= std::ceil(life))
            return 0;
        if (period == 0)
            return first;

        const double lastPeriod = std::floor(life);
        // The exponent stops growing at the last two periods, so both start from the same book
        // value. It cannot be negative, because evaluateProrated keeps the degressive rate below
        // 0.5 and thus the life above two years.
        double bookValue = (cost - first) * std::pow(1 - raisedRate, std::min(lastPeriod - 2, period - 1));
        const double amount = bookValue * (period < lastPeriod - 1 ? raisedRate : 0.5);
        // Takes off the half that the period before has used, so that the cap at the salvage value
        // sees what is really left. At a rate of 0.15, periods 5 and 6 are the two halves.
        if (period >= lastPeriod)
            bookValue -= amount;
        return std::max(std::min(roundTo(amount, 0), roundTo(bookValue - salvage, 0)), 0.0);
    }

    // A life of exactly 4 still gets 1.5, and one of exactly 6 already gets 2.5.
    static double coefficientFor(double life)
    {
        constexpr double longestShortLife = 4;
        constexpr double shortestLongLife = 6;
        return life <= longestShortLife ? 1.5 : life < shortestLongLife ? 2 : 2.5;
    }
};

/// (cost, purchase date, end of the first period, salvage, period, rate [, basis])
Status evaluateProrated(FLCall& call)
{
    const bool isDegressive = call.id() == FunctionId::amorDegrc;
    const double period = std::floor(call.number(5));
    const double rate = call.number(6);
    constexpr double rateOfTwoYears = 0.5;
    DayCountBasis basis{};
    RETURN_IF_ERROR(call.requirePositive({1}));
    RETURN_IF_ERROR(call.require(call.day(2) <= call.day(3), 3));
    RETURN_IF_ERROR(call.require(call.number(4) <= call.number(1), 4));
    RETURN_IF_ERROR(call.require(period >= 0, 5));
    RETURN_IF_ERROR(call.require(rate > 0 && !(isDegressive && rate >= rateOfTwoYears), 6));
    RETURN_IF_ERROR(readBasis(call, 7, basis));
    RETURN_IF_ERROR(call.require(basis != DayCountBasis::actualBy360, 7));

    DayCount firstPeriod = countDays(call.day(2), call.day(3), basis);
    // Replaces the length countDays chose, which can come from the following year: for a purchase
    // on 1 July 2023 and a period end on 29 February 2024, 365 is used instead of 366.
    if (basis == DayCountBasis::actualByActual)
        firstPeriod.yearLength = daysInYear(dayNumberToDate(call.day(2)).year);
    const ProratedAsset asset{call.number(1), call.number(4), rate, firstPeriod.years()};
    return call.returnNumber(isDegressive ? asset.degressive(period) : asset.linear(period));
}

// Both Amor functions share one evaluator, which tells them apart by the call's id.
constexpr FunctionEntry entries[] = {
    {FunctionId::sln, evaluateSln, L"SLN"},
    {FunctionId::syd, evaluateSyd, L"SYD"},
    {FunctionId::ddb, evaluateDdb, L"DDB"},
    {FunctionId::db, evaluateDb, L"DB"},
    {FunctionId::vdb, evaluateVdb, L"VDB"},
    {FunctionId::amorLinc, evaluateProrated, L"AmorLINC"},
    {FunctionId::amorDegrc, evaluateProrated, L"AmorDEGRC"},
};

} // namespace

FunctionTable depreciationFunctions()
{
    return entries;
}

} // namespace zentyr
