// Loans and savings with equal payments at a fixed rate. Money paid out is negative, and money received positive.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/finance/RootSolver.h"

#include <cmath>

namespace zentyr {
namespace {

/// The five quantities of an annuity. Each function is given four and finds the fifth.
struct Annuity
{
    double rate = 0;
    double periods = 0;
    double payment = 0;
    double presentValue = 0;
    double futureValue = 0;
    double timing = 0; ///< 0 for payments at the end of each period, 1 for the start

    double growth() const { return std::pow(1 + rate, periods); }
    /// What a payment is worth at the end of its period.
    double timingFactor() const { return 1 + rate * timing; }

    /// What all the payments are worth at the end.
    double grownPayments() const
    {
        return rate == 0 ? payment * periods : (growth() - 1) * timingFactor() * payment / rate;
    }

    double levelPayment() const
    {
        if (rate == 0)
            return -(futureValue + presentValue) / periods;
        return -((growth() * presentValue + futureValue) * rate / timingFactor()) / (growth() - 1);
    }

    // The parts of a payment. Over many periods at a high rate the growth is so great that the closed formulas
    // subtract two huge amounts to find a small one, which loses the cents and then the sign. These forms divide the
    // growth out first, so that every term stays about the size of the loan.

    /// (1 + rate)^`period` / ((1 + rate)^periods - 1), for `period` from 0 to the periods.
    double growthShare(double period) const
    {
        if (!(rate > -1))
            return std::pow(1 + rate, period) / (growth() - 1);
        const double perPeriod = std::log1p(rate);
        if (perPeriod > 0)
            return std::exp((period - periods) * perPeriod) / -std::expm1(-periods * perPeriod);
        return std::exp(period * perPeriod) / std::expm1(periods * perPeriod);
    }

    /// The level payment, from the shares of growth.
    double steadyPayment() const
    {
        if (rate == 0)
            return levelPayment();
        return -rate / timingFactor() * (presentValue * growthShare(periods) + futureValue * growthShare(0));
    }

    bool isWholeInterest(double period) const { return timing == 1 && period == 1; }

    /// The principal in the payment of one period, counted from 1.
    double principalOf(double period) const
    {
        if (rate == 0 || isWholeInterest(period))
            return steadyPayment();
        return -rate / timingFactor() * (presentValue + futureValue) * growthShare(period - 1);
    }

    /// The interest in the payment of one period, counted from 1.
    double interestOf(double period) const
    {
        if (rate == 0 || isWholeInterest(period))
            return 0;
        return steadyPayment() - principalOf(period);
    }

    /// The principal paid back from period `first` to period `last`, counted from 1, as a positive amount; for a
    /// loan without a future value.
    double principalPaidBack(double first, double last) const
    {
        if (isWholeInterest(first))
            return -steadyPayment() + (last > first ? principalPaidBack(first + 1, last) : 0);
        // The shares of periods first to last sum to ((1 + rate)^last - (1 + rate)^(first - 1)) / (growth - 1).
        const double perPeriod = std::log1p(rate);
        const double count = last - first + 1;
        const double shares =
            std::exp((last - periods) * perPeriod) * std::expm1(-count * perPeriod) / std::expm1(-periods * perPeriod);
        return presentValue / timingFactor() * shares;
    }
};

Status readTiming(FLCall& call, int n, Annuity& annuity)
{
    annuity.timing = call.numberOr(n, 0);
    return call.require(annuity.timing == 0 || annuity.timing == 1, n);
}

/// (rate, periods, payment [, present value [, timing]])
Status evaluateFV(FLCall& call)
{
    Annuity annuity{call.number(1), call.number(2), call.number(3), call.numberOr(4, 0)};
    RETURN_IF_ERROR(readTiming(call, 5, annuity));
    RETURN_IF_ERROR(call.requirePositive({2}));
    return call.returnNumber(-annuity.growth() * annuity.presentValue - annuity.grownPayments());
}

/// (rate, periods, payment [, future value [, timing]])
Status evaluatePV(FLCall& call)
{
    Annuity annuity{call.number(1), call.number(2), call.number(3), 0, call.numberOr(4, 0)};
    RETURN_IF_ERROR(call.requirePositive({2}));
    RETURN_IF_ERROR(readTiming(call, 5, annuity));
    return call.returnNumber((-annuity.grownPayments() - annuity.futureValue) / annuity.growth());
}

/// (rate, periods, present value [, future value [, timing]])
Status evaluatePmt(FLCall& call)
{
    Annuity annuity{call.number(1), call.number(2), 0, call.number(3), call.numberOr(4, 0)};
    RETURN_IF_ERROR(readTiming(call, 5, annuity));
    RETURN_IF_ERROR(call.requirePositive({2}));
    return call.returnNumber(annuity.levelPayment());
}

/// (rate, period, periods, present value [, future value [, timing]])
Status evaluatePartOfPayment(FLCall& call)
{
    const bool wantsInterest = call.id() == FunctionId::ipmt;
    const double period = call.number(2);
    Annuity annuity{call.number(1), call.number(3), 0, call.number(4), call.numberOr(5, 0)};
    if (wantsInterest) // IPmt complains of its timing first, and PPmt last
        RETURN_IF_ERROR(readTiming(call, 6, annuity));
    RETURN_IF_ERROR(call.requirePositive({2, 3}));
    if (period > annuity.periods)
        return call.failNamed(EvaluatorError::badArgumentCombination);
    RETURN_IF_ERROR(readTiming(call, 6, annuity));
    return call.returnNumber(wantsInterest ? annuity.interestOf(period) : annuity.principalOf(period));
}

/// (rate, payment, present value [, future value [, timing]])
Status evaluateNPer(FLCall& call)
{
    Annuity annuity{call.number(1), 0, call.number(2), call.number(3), call.numberOr(4, 0)};
    RETURN_IF_ERROR(readTiming(call, 5, annuity));
    const double rate = annuity.rate;
    if (rate == 0)
        return call.returnNumber(-(annuity.futureValue + annuity.presentValue) / annuity.payment);
    const double payment = annuity.timingFactor() * annuity.payment;
    const double growth = (payment - annuity.futureValue * rate) / (annuity.presentValue * rate + payment);
    return call.returnNumber(std::log(growth) / std::log(1 + rate));
}

/// (periods, payment, present value [, future value [, timing [, guess]]])
Status evaluateRate(FLCall& call)
{
    Annuity annuity{0, call.number(1), call.number(2), call.number(3), call.numberOr(4, 0)};
    RETURN_IF_ERROR(call.requirePositive({1}));
    RETURN_IF_ERROR(readTiming(call, 5, annuity));
    const auto balanceAt = [&](double rate) {
        annuity.rate = rate;
        return annuity.growth() * annuity.presentValue + annuity.grownPayments() + annuity.futureValue;
    };
    // The balance divided by the growth, which is positive at every rate above -1: it has the balance's sign, but
    // does not grow beyond measure with the rate. Where the growth's size steers the search for a bracket, it walks
    // away from the root towards -1, where the balance of payments at the start of each period goes to 0 too.
    const auto presentBalanceAt = [&](double rate) {
        annuity.rate = rate;
        if (rate == 0 || rate <= lowestRate)
            return balanceAt(rate);
        const double shrink = std::pow(1 + rate, -annuity.periods);
        return annuity.presentValue + (1 - shrink) * annuity.timingFactor() * annuity.payment / rate +
               annuity.futureValue * shrink;
    };
    const RootSearch search{.sized = presentBalanceAt, .lowest = lowestRate};
    const std::optional<double> rate = findRoot(balanceAt, call.numberOr(6, defaultRateGuess), search);
    return rate ? call.returnNumber(*rate) : EvaluatorError::noConvergence;
}

/// (rate, periods, present value, first period, last period, timing)
Status evaluateCumulative(FLCall& call)
{
    const Annuity loan{call.number(1), std::floor(call.number(2)), 0, call.number(3), 0, std::floor(call.number(6))};
    const double first = std::floor(call.number(4));
    const double last = std::floor(call.number(5));
    RETURN_IF_ERROR(call.requirePositive({1}));
    RETURN_IF_ERROR(call.require(loan.periods > 0, 2));
    RETURN_IF_ERROR(call.requirePositive({3}));
    RETURN_IF_ERROR(call.require(first >= 1, 4));
    RETURN_IF_ERROR(call.require(last >= first && last <= loan.periods, 5));

    // The interest is what was paid less the principal that it paid back.
    const double payment = -loan.steadyPayment();
    const double principal = loan.principalPaidBack(first, last);
    const double interest = (last - first + 1) * payment - principal;
    return call.returnNumber(call.id() == FunctionId::cumIpmt ? -interest : -principal);
}

/// (rate, period, periods, present value), for a loan whose principal is paid back in equal parts.
Status evaluateIspmt(FLCall& call)
{
    RETURN_IF_ERROR(call.require(call.number(3) != 0, 3));
    return call.returnNumber((call.number(4) * call.number(2) / call.number(3) - call.number(4)) * call.number(1));
}

constexpr FunctionEntry entries[] = {
    {FunctionId::fv, evaluateFV, L"FV"},
    {FunctionId::pv, evaluatePV, L"PV"},
    {FunctionId::pmt, evaluatePmt, L"Pmt"},
    {FunctionId::ipmt, evaluatePartOfPayment, L"IPmt"},
    {FunctionId::ppmt, evaluatePartOfPayment, L"PPmt"},
    {FunctionId::nper, evaluateNPer, L"NPer"},
    {FunctionId::rate, evaluateRate, L"Rate"},
    {FunctionId::cumIpmt, evaluateCumulative, L"CumIPMT"},
    {FunctionId::cumPrinc, evaluateCumulative, L"CumPRINC"},
    {FunctionId::ispmt, evaluateIspmt, L"ISPMT"},
};

} // namespace

FunctionTable annuityFunctions()
{
    return entries;
}

} // namespace zentyr
