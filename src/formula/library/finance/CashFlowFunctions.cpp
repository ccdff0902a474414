// Series of unequal cash flows, and conversions of rates and prices.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/finance/DayCounts.h"
#include "formula/library/finance/RootSolver.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

struct CashFlow
{
    double amount;
    double time; ///< in the periods that the rate is for
};

using CashFlows = std::vector<CashFlow>;

double presentValue(const CashFlows& flows, double rate)
{
    double sum = 0;
    for (const CashFlow& flow : flows)
        sum += flow.amount / std::pow(1 + rate, flow.time);
    return sum;
}

/// One flow at the end of each period.
CashFlows readPeriodicFlows(FLCall& call, int n)
{
    CashFlows flows;
    for (const FLValue& amount : call.numbers(n))
        flows.push_back({amount.number(), static_cast<double>(flows.size() + 1)});
    return flows;
}

/// From an array of amounts and the array of dates that follows it, in years after the first date.
Status readDatedFlows(FLCall& call, int n, CashFlows& flows)
{
    const std::vector<FLValue>& amounts = call.numbers(n);
    const std::vector<FLValue>& dates = call.items(n + 1, {FormulaType::dateArray, FormulaType::dateTimeArray});
    if (amounts.size() != dates.size())
        return call.failNamed(EvaluatorError::arraySizesDiffer);
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const double days = static_cast<double>(dates[i].day()) - dates.front().day();
        RETURN_IF_ERROR(call.require(days >= 0, n + 1));
        flows.push_back({amounts[i].number(), days / daysPerCommonYear});
    }
    return Status::ok;
}

Status requireBothSigns(FLCall& call, const CashFlows& flows)
{
    const bool hasBoth = std::ranges::any_of(flows, [](CashFlow flow) { return flow.amount > 0; }) &&
                         std::ranges::any_of(flows, [](CashFlow flow) { return flow.amount < 0; });
    return hasBoth ? Status::ok : call.failNamed(EvaluatorError::valuesOfOneSign);
}

Status returnRateOfReturn(FLCall& call, const CashFlows& flows, int guessArgument)
{
    RETURN_IF_ERROR(requireBothSigns(call, flows));
    if (std::ranges::all_of(flows, [](CashFlow flow) { return flow.time == 0; }))
        return call.returnNumber(0);
    const auto presentValueAt = [&](double rate) { return presentValue(flows, rate); };
    const double guess = call.numberOr(guessArgument, defaultRateGuess);
    std::optional<double> rate = findRoot(presentValueAt, guess, {.lowest = lowestRate});
    if (!rate) {
        // Where money was lost the rate lies below the guess, and the present value's size, which shrinks towards 0
        // as the rate grows, leads the search up and away from it. Their value at the last flow has the same sign
        // and grows with the rate: it leads the search down, though never to -1.
        const double lastTime = std::ranges::max(flows, {}, &CashFlow::time).time;
        const auto valueAtLastFlow = [&](double x) { return presentValue(flows, x) * std::pow(1 + x, lastTime); };
        rate = findRoot(presentValueAt, guess, {.sized = valueAtLastFlow, .lowest = lowestRate});
    }
    return rate ? call.returnNumber(*rate) : EvaluatorError::noConvergence;
}

/// (rate, values)
Status evaluateNpv(FLCall& call)
{
    return call.returnNumber(presentValue(readPeriodicFlows(call, 2), call.number(1)));
}

/// (values [, guess])
Status evaluateIrr(FLCall& call)
{
    return returnRateOfReturn(call, readPeriodicFlows(call, 1), 2);
}

/// (rate, values, dates)
Status evaluateXnpv(FLCall& call)
{
    CashFlows flows;
    RETURN_IF_ERROR(call.requirePositive({1}));
    RETURN_IF_ERROR(readDatedFlows(call, 2, flows));
    return call.returnNumber(presentValue(flows, call.number(1)));
}

/// (values, dates [, guess])
Status evaluateXirr(FLCall& call)
{
    CashFlows flows;
    RETURN_IF_ERROR(readDatedFlows(call, 1, flows));
    return returnRateOfReturn(call, flows, 3);
}

/// (values, finance rate, reinvestment rate)
Status evaluateMirr(FLCall& call)
{
    const CashFlows flows = readPeriodicFlows(call, 1);
    RETURN_IF_ERROR(requireBothSigns(call, flows));
    const double start = flows.front().time;
    const double end = flows.back().time;
    double gainsAtEnd = 0;
    double costsAtStart = 0;
    for (const CashFlow& flow : flows) {
        if (flow.amount > 0)
            gainsAtEnd += flow.amount * std::pow(1 + call.number(3), end - flow.time);
        else if (flow.amount < 0)
            costsAtStart -= flow.amount / std::pow(1 + call.number(2), flow.time - start);
    }
    return call.returnNumber(std::pow(gainsAtEnd / costsAtStart, 1 / (end - start)) - 1);
}

/// (principal, rates)
Status evaluateFvSchedule(FLCall& call)
{
    double value = call.scaled(1);
    for (const FLValue& rate : call.numbers(2))
        value *= 1 + rate.number();
    return call.returnScaled(value);
}

/// (rate, periods per year)
Status evaluateRateConversion(FLCall& call)
{
    const double rate = call.number(1);
    const double periods = std::floor(call.number(2));
    RETURN_IF_ERROR(call.requirePositive({1}));
    RETURN_IF_ERROR(call.require(periods > 0, 2));
    return call.returnNumber(call.id() == FunctionId::effect ? std::pow(1 + rate / periods, periods) - 1
                                                             : (std::pow(1 + rate, 1 / periods) - 1) * periods);
}

/// (price, denominator). In sixteenths, the fractional price 1.02 is the decimal price 1 + 2/16.
Status evaluatePriceNotation(FLCall& call)
{
    const double denominator = std::floor(call.number(2));
    RETURN_IF_ERROR(call.require(denominator > 0, 2));
    const double whole = std::trunc(call.number(1));
    const double fraction = (call.scaled(1) - whole * numberScale) / numberScale;
    const double places = std::pow(10, std::ceil(std::log10(denominator)));
    return call.returnNumber(whole + (call.id() == FunctionId::dollarDe ? fraction * places / denominator
                                                                        : fraction * denominator / places));
}

constexpr FunctionEntry entries[] = {
    {FunctionId::npv, evaluateNpv},
    {FunctionId::irr, evaluateIrr, L"IRR"},
    {FunctionId::xnpv, evaluateXnpv, L"XNPV"},
    {FunctionId::xirr, evaluateXirr, L"XIRR"},
    {FunctionId::mirr, evaluateMirr, L"MIRR"},
    {FunctionId::fvSchedule, evaluateFvSchedule},
    {FunctionId::effect, evaluateRateConversion, L"Effect"},
    {FunctionId::nominal, evaluateRateConversion, L"Nominal"},
    {FunctionId::dollarDe, evaluatePriceNotation, L"DollarDE"},
    {FunctionId::dollarFr, evaluatePriceNotation, L"DollarFR"},
};

} // namespace

FunctionTable cashFlowFunctions()
{
    return entries;
}

} // namespace zentyr
