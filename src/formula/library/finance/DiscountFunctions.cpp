// Securities without coupons: those sold at a discount, those that pay their interest at maturity, and treasury bills.
// The first two arguments of each are the settlement date and the maturity date.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/Intervals.h"
#include "formula/library/finance/DayCounts.h"

#include <cmath>
#include <limits>

namespace zentyr {
namespace {

/// (settlement, maturity, a, b [, basis]), where a and b must be positive.
template <double (*formula)(double a, double b, double years)>
Status evaluateDiscounted(FLCall& call)
{
    DayCountBasis basis{};
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requirePositive({3, 4}));
    RETURN_IF_ERROR(readBasis(call, 5, basis));
    return call.returnNumber(
        formula(call.number(3), call.number(4), countDays(call.day(1), call.day(2), basis).years()));
}

double discountRate(double price, double redemption, double years)
{
    return (redemption - price) / redemption / years;
}

double interestRate(double investment, double redemption, double years)
{
    return (redemption - investment) / investment / years;
}

double amountReceived(double investment, double discount, double years)
{
    const double paidPart = 1 - discount * years;
    return paidPart > 0 ? investment / paidPart : std::numeric_limits<double>::infinity();
}

double discountedPrice(double discount, double redemption, double years)
{
    return redemption - redemption * discount * years;
}

/// (settlement, maturity, issue, rate, yield or price [, basis])
Status evaluateAtMaturity(FLCall& call)
{
    const bool wantsPrice = call.id() == FunctionId::priceMat;
    DayCountBasis basis{};
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requireEarlier(3, 1));
    RETURN_IF_ERROR(call.requireNonNegative({4}));
    RETURN_IF_ERROR(wantsPrice ? call.requireNonNegative({5}) : call.requirePositive({5}));
    RETURN_IF_ERROR(readBasis(call, 6, basis));

    const double rate = call.number(4);
    const DayCount sinceIssue = countDays(call.day(3), call.day(1), basis);
    const double yearsLeft = countDays(call.day(1), call.day(2), basis).days / sinceIssue.yearLength;
    const double payout = 1 + countDays(call.day(3), call.day(2), basis).days / sinceIssue.yearLength * rate;
    const double accrued = sinceIssue.years() * rate;
    if (wantsPrice)
        return call.returnNumber(faceValue * (payout / (1 + yearsLeft * call.number(5)) - accrued));
    return call.returnNumber(interestRate(call.number(5) / faceValue + accrued, payout, yearsLeft));
}

/// Beyond half a year, the equivalent bond would have paid a coupon, which is taken to be reinvested.
double bondEquivalentYield(double discount, double days)
{
    constexpr double halfYear = 182;
    if (days <= halfYear)
        return daysPerCommonYear * discount / (daysPerBankersYear - discount * days);
    const double years = days / daysPerCommonYear;
    const double gain = discount * days / (discount * days - daysPerBankersYear);
    return (2 * std::sqrt(years * years - (2 * years - 1) * gain) - 2 * years) / (2 * years - 1);
}

/// (settlement, maturity, discount or price)
Status evaluateTreasuryBill(FLCall& call)
{
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requirePositive({3}));
    // A year after a day of the last year there is lies beyond any maturity.
    DayNumber latestMaturity = call.day(1);
    const bool isInLastYear = failed(addMonths(latestMaturity, monthsPerYear)) && call.day(1) != invalidDay;
    RETURN_IF_ERROR(call.require(isInLastYear || call.day(2) <= latestMaturity, 2));

    const DayCount term = countDays(call.day(1), call.day(2), DayCountBasis::actualBy360);
    switch (call.id()) {
    case FunctionId::tBillEq: return call.returnNumber(bondEquivalentYield(call.number(3), term.days));
    case FunctionId::tBillPrice: return call.returnNumber(discountedPrice(call.number(3), faceValue, term.years()));
    default: return call.returnNumber(interestRate(call.number(3), faceValue, term.years()));
    }
}

constexpr FunctionEntry entries[] = {
    {FunctionId::disc, evaluateDiscounted<discountRate>, L"DISC"},
    {FunctionId::intRate, evaluateDiscounted<interestRate>, L"IntRate"},
    {FunctionId::received, evaluateDiscounted<amountReceived>, L"Received"},
    {FunctionId::priceDisc, evaluateDiscounted<discountedPrice>, L"PriceDisc"},
    {FunctionId::yieldDisc, evaluateDiscounted<interestRate>, L"YieldDisc"},
    {FunctionId::priceMat, evaluateAtMaturity, L"PriceMat"},
    {FunctionId::yieldMat, evaluateAtMaturity, L"YieldMat"},
    {FunctionId::tBillEq, evaluateTreasuryBill, L"TBillEq"},
    {FunctionId::tBillPrice, evaluateTreasuryBill, L"TBillPrice"},
    {FunctionId::tBillYield, evaluateTreasuryBill, L"TBillYield"},
};

} // namespace

FunctionTable discountFunctions()
{
    return entries;
}

} // namespace zentyr
