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

    /// The interest in the payment of one period, counted from 1.
    double interestOf(double period) const
    {
        if (rate == 0 || (timing == 1 && period == 1))
            return 0;
        const double grown = std::pow(1 + rate, period - 1);
        return -(grown * presentValue * rate) / timingFactor() - (grown - 1) * levelPayment();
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
    const double interest = annuity.interestOf(period);
    return call.returnNumber(wantsInterest ? interest : annuity.levelPayment() - interest);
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
    const std::optional<double> rate = findRoot(balanceAt, call.numberOr(6, defaultRateGuess));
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

    // All that has been paid, plus the debt that is left, less the loan.
    const double payment = -loan.levelPayment();
    const auto interestThrough = [&](double period) {
        if (period == 0 && loan.timing == 1)
            return 0.0;
        const double debt = period == loan.periods ? 0 : -loan.interestOf(period + 1) / loan.rate;
        return period * payment + debt - loan.presentValue;
    };
    const double interest = interestThrough(last) - interestThrough(first - 1);
    return call.returnNumber(call.id() == FunctionId::cumIpmt ? -interest : interest - (last - first + 1) * payment);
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
