// The prices, yields and durations of coupon bonds. The first two arguments of each are the settlement date and the
// maturity date. Times are in coupon periods, and amounts per 100 of face value.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/finance/DayCounts.h"
#include "formula/library/finance/RootSolver.h"

#include <cmath>

namespace zentyr {
namespace {

/// v + v^2 + ... + v^count
double geometricSum(double v, int count)
{
    // With v = 0.5 and count = 2 this is (1 - 0.125) / 0.5 - 1 = 0.75, which is 0.5 + 0.25. At v =
    // 1 it is 0 / 0, so a caller has to treat a growth of 1 separately, as RegularBond::price
    // does.
    return (1 - std::pow(v, count + 1)) / (1 - v) - 1;
}

// A bond with equal coupon periods. `coupon` is the amount paid each period, not the yearly rate,
// and `period` places the settlement date in the schedule.
struct RegularBond
{
    double coupon;
    double redemption;
    double frequency;
    CouponPeriod period;

    double accruedInterest() const { return period.accrued * coupon; }

    double price(double yield) const
    {
        const int count = period.couponCount;
        if (yield == 0)
            return redemption + coupon * count - accruedInterest();
        const double growth = 1 + yield / frequency;
        // The coupons lie at 1 - accrued, 2 - accrued and so on. The sum discounts them by whole
        // periods, and growth^accrued shifts them all nearer. With 4 coupons and 0.25 accrued they
        // fall at 0.75 to 3.75, and the redemption at 3.75. The interest accrued so far comes off
        // last, since the quoted price excludes it.
        return redemption / std::pow(growth, count - period.accrued) +
               coupon * std::pow(growth, period.accrued) * geometricSum(1 / growth, count) - accruedInterest();
    }
};

// A bond whose first period is shorter or longer than the rest. Both times are in regular periods,
// and `couponCount` includes the first coupon.
struct OddFirstBond
{
    double coupon;
    double redemption;
    double frequency;
    double timeToFirstCoupon;
    double firstPeriodLength;
    int couponCount;

    double price(double yield) const
    {
        const double growth = 1 + yield / frequency;
        // The sum without its first term, because the first coupon has its own size. The k-th
        // coupon is due at k - 1 + timeToFirstCoupon, hence the shift by growth^(1 -
        // timeToFirstCoupon) below.
        const double laterCoupons = coupon * (geometricSum(1 / growth, couponCount) - 1 / growth);
        return redemption / std::pow(growth, couponCount + timeToFirstCoupon - 1) +
               coupon * firstPeriodLength / std::pow(growth, timeToFirstCoupon) +
               laterCoupons * std::pow(growth, 1 - timeToFirstCoupon) -
               coupon * (firstPeriodLength - timeToFirstCoupon);
    }
};

/// One payment that is left, discounted at simple interest.
struct LastPayment
{
    double amount;
    double timeLeft;
    double accruedInterest;
    double frequency;

    double price(double yield) const { return amount / (1 + timeLeft * yield / frequency) - accruedInterest; }
    // The exact inverse of price(), so no root search is needed. An amount of 102 with half a
    // period left, 1 accrued, frequency 2 and a yield of 0.08 is priced at 102 / 1.02 - 1 = 99;
    // back from 99, (102 / 100 - 1) / 0.5 * 2 = 0.08. `timeLeft` must not be 0.
    double yield(double price) const { return (amount / (price + accruedInterest) - 1) / timeLeft * frequency; }
};

// The coupon of one period per face value: at a face value of 100, a rate of 0.06 paid twice a
// year gives 3.
double couponOf(FLCall& call, int rateArgument, const CouponTerms& terms)
{
    return faceValue * call.number(rateArgument) / terms.frequency();
}

// Searches for the yield at which bond.price() meets the given price. Arguments 1 and 2 must be
// settlement and maturity. `yearLength` affects only the starting guess.
template <typename Bond>
Status returnYield(FLCall& call, const Bond& bond, double price, double yearLength)
{
    const double years = (call.day(2) - call.day(1)) / yearLength;
    const double premium = price - bond.redemption;
    // Roughly the yearly coupons less the premium lost by maturity, over the money invested. With
    // 3 twice a year, 10 years left and 95 paid for 100, it is 65 / 973.75, about 0.0668.
    const double guess =
        (bond.coupon * bond.frequency * years - premium) / (faceValue * years + premium * (2 * years + 1) / 4);
    const std::optional<double> yield = findRoot([&](double x) { return price - bond.price(x); }, guess);
    return yield ? call.returnNumber(*yield) : EvaluatorError::numericMethodFailed;
}

/// (settlement, maturity, rate, yield or price, redemption, frequency [, basis])
Status evaluateRegular(FLCall& call)
{
    const bool wantsPrice = call.id() == FunctionId::price;
    CouponTerms terms;
    CouponPeriod period;
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requireNonNegative({3, 4}));
    // A yield of 0 is allowed but a price of 0 is not, so the argument that must be positive
    // depends on the function.
    RETURN_IF_ERROR(call.requirePositive({wantsPrice ? 5 : 4}));
    RETURN_IF_ERROR(terms.read(call, 6));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(1), call.day(2), period));

    const RegularBond bond{couponOf(call, 3, terms), call.number(5), terms.frequency(), period};
    const double given = call.number(4);
    // In the last coupon period a single payment is left, which is discounted at simple interest
    // instead of compounded.
    if (period.couponCount == 1) {
        const LastPayment last{bond.redemption + bond.coupon, 1 - period.accrued, bond.accruedInterest(),
                               bond.frequency};
        return call.returnNumber(wantsPrice ? last.price(given) : last.yield(given));
    }
    return wantsPrice ? call.returnNumber(bond.price(given)) : returnYield(call, bond, given, daysPerCommonYear);
}

/// (settlement, maturity, coupon rate, yield, frequency [, basis])
Status evaluateDuration(FLCall& call)
{
    CouponTerms terms;
    CouponPeriod period;
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requireNonNegative({3, 4}));
    RETURN_IF_ERROR(terms.read(call, 5));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(1), call.day(2), period));

    // Payment by payment: the closed sums lose their digits as the yield nears zero.
    const double growth = 1 + call.number(4) / terms.frequency();
    const double coupon = couponOf(call, 3, terms);
    double value = 0;
    double weightedTime = 0;
    for (int k = 1; k <= period.couponCount; ++k) {
        const double time = k - period.accrued;
        // No redemption argument exists here: the face value comes back with the last coupon.
        const double presentValue = (k == period.couponCount ? coupon + faceValue : coupon) / std::pow(growth, time);
        value += presentValue;
        weightedTime += time * presentValue;
    }
    // The mean time of the payments, weighted by present value and turned from periods into years.
    // With a rate of 0, 4 coupon dates, 0.5 accrued and frequency 2, only the last payment counts:
    // 3.5 / 2 = 1.75 years.
    const double years = weightedTime / value / terms.frequency();
    return call.returnNumber(call.id() == FunctionId::mDuration ? years / growth : years);
}

/// (settlement, maturity, issue, first coupon, rate, yield or price, redemption, frequency [, basis])
Status evaluateOddFirst(FLCall& call)
{
    CouponTerms terms;
    // Together these three checks enforce issue < settlement < first coupon < maturity.
    RETURN_IF_ERROR(call.requireEarlier(3, 1));
    RETURN_IF_ERROR(call.requireEarlier(1, 4));
    RETURN_IF_ERROR(call.requireEarlier(4, 2));
    RETURN_IF_ERROR(call.requireNonNegative({5, 6}));
    RETURN_IF_ERROR(call.requirePositive({7}));
    RETURN_IF_ERROR(terms.read(call, 8));

    const DayNumber firstCoupon = call.day(4);
    CouponPeriod ofFirstCoupon;
    CouponPeriod ofIssue;
    CouponPeriod ofSettlement;
    RETURN_IF_ERROR(terms.findPeriod(call, firstCoupon, call.day(2), ofFirstCoupon));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(3), firstCoupon, ofIssue));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(1), firstCoupon, ofSettlement));
    // The first coupon has to be a date of the schedule fixed by maturity, so no partial period
    // may have accrued on it.
    RETURN_IF_ERROR(call.require(ofFirstCoupon.accrued == 0 || ofFirstCoupon.accrued == 1, 4));

    // Whole periods plus the rest of the current one: a settlement 1.3 periods before the first
    // coupon has a count of 2 and 0.3 remaining. An issue 1.5 periods before it makes the first
    // coupon pay 1.5 times the regular amount. The count adds the first coupon to those after it.
    const OddFirstBond bond{.coupon = couponOf(call, 5, terms),
                            .redemption = call.number(7),
                            .frequency = terms.frequency(),
                            .timeToFirstCoupon = ofSettlement.couponCount - 1 + ofSettlement.remaining,
                            .firstPeriodLength = ofIssue.couponCount - 1 + ofIssue.remaining,
                            .couponCount = ofFirstCoupon.couponCount + 1};
    constexpr double daysPerAverageYear = 365.25;
    return call.id() == FunctionId::oddFPrice ? call.returnNumber(bond.price(call.number(6)))
                                              : returnYield(call, bond, call.number(6), daysPerAverageYear);
}

/// (settlement, maturity, last interest, rate, yield or price, redemption, frequency [, basis])
Status evaluateOddLast(FLCall& call)
{
    CouponTerms terms;
    RETURN_IF_ERROR(call.requireEarlier(3, 1));
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requireNonNegative({4, 5}));
    RETURN_IF_ERROR(call.requirePositive({6}));
    RETURN_IF_ERROR(terms.read(call, 7));
    const bool countsActualDays =
        terms.basis() != DayCountBasis::us30By360 && terms.basis() != DayCountBasis::european30By360;
    // Must come before findPeriod, which is where the basis takes effect. Every basis but the two
    // 30/360 ones is counted alike here.
    if (countsActualDays)
        terms.setBasis(DayCountBasis::actualByActual);

    // The schedule runs on from the last interest date, so its coupon counts are the periods gone by, negated.
    CouponPeriod ofSettlement;
    CouponPeriod ofMaturity;
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(1), call.day(3), ofSettlement));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(2), call.day(3), ofMaturity));
    // Settlement 1.25 periods after the last interest has a count of -1 and 0.25 accrued, which
    // gives 1.25.
    const double timeAccrued = ofSettlement.accrued - ofSettlement.couponCount;
    const double length = (countsActualDays ? ofMaturity.accrued : 1 - ofMaturity.remaining) - ofMaturity.couponCount;

    const double coupon = couponOf(call, 4, terms);
    // Everything is paid at maturity, even if the odd period spans several regular ones. With a
    // length of 1.5 and 1.25 accrued, the payment is the redemption plus 1.5 coupons, 0.25 periods
    // away.
    const LastPayment last{call.number(6) + coupon * length, length - timeAccrued, coupon * timeAccrued,
                           terms.frequency()};
    return call.returnNumber(call.id() == FunctionId::oddLPrice ? last.price(call.number(5))
                                                                : last.yield(call.number(5)));
}

// Each evaluator serves two functions and tests call.id() for one of them; any other id gets the
// second behaviour.
constexpr FunctionEntry entries[] = {
    {FunctionId::price, evaluateRegular, L"Price"},          {FunctionId::yield, evaluateRegular, L"Yield"},
    {FunctionId::duration, evaluateDuration, L"Duration"},   {FunctionId::mDuration, evaluateDuration, L"MDuration"},
    {FunctionId::oddFPrice, evaluateOddFirst, L"OddFPrice"}, {FunctionId::oddFYield, evaluateOddFirst, L"OddFYield"},
    {FunctionId::oddLPrice, evaluateOddLast, L"OddLPrice"},  {FunctionId::oddLYield, evaluateOddLast, L"OddLYield"},
};

} // namespace

FunctionTable bondFunctions()
{
    return entries;
}

} // namespace zentyr
