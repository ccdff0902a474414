// Coupon dates, day counts and accrued interest.
#include "formula/library/FunctionLibrary.h"
#include "formula/library/finance/DayCounts.h"

#include <algorithm>

namespace zentyr {
namespace {

/// (settlement, maturity, frequency [, basis])
Status evaluateCoupon(FLCall& call)
{
    // One evaluator answers for all six Coup functions: it finds the period around settlement,
    // measures it, and lets the id pick the result.
    CouponTerms terms;
    CouponPeriod period;
    const DayNumber settlement = call.day(1);
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(terms.read(call, 3));
    RETURN_IF_ERROR(terms.findPeriod(call, settlement, call.day(2), period));

    const DayCountBasis basis = terms.basis();
    const DayCount whole = countDays(period.previous, period.next, basis);
    // Only actual/actual takes the period's real days. The others divide the year evenly, so a
    // 360-day year with two coupons gives 180 whatever the calendar says.
    const double periodDays =
        basis == DayCountBasis::actualByActual ? whole.days : whole.yearLength / terms.frequency();
    const double daysBefore = countDays(period.previous, settlement, basis).days;
    switch (call.id()) {
    case FunctionId::coupPCD: return call.returnDate(period.previous);
    case FunctionId::coupNCD: return call.returnDate(period.next);
    case FunctionId::coupNum: return call.returnNumber(period.couponCount);
    case FunctionId::coupDays: return call.returnNumber(periodDays);
    case FunctionId::coupDayBS: return call.returnNumber(daysBefore);
    default:
        // CoupDaysNC, and any id without a case of its own. For US 30/360 it is the rest of the
        // period, so 50 days before leave 130 of 180; on other bases the days are counted
        // directly, and the two parts need not add up to CoupDays.
        return call.returnNumber(basis == DayCountBasis::us30By360 ? periodDays - daysBefore
                                                                   : countDays(settlement, period.next, basis).days);
    }
}

/// (start, end [, basis])
Status evaluateYearFrac(FLCall& call)
{
    DayCountBasis basis{};
    RETURN_IF_ERROR(readBasis(call, 3, basis));
    // The dates may come in either order. The braces matter: the list form of std::minmax returns
    // copies, where the two-argument form returns references.
    const auto [start, end] = std::minmax({call.day(1), call.day(2)});
    return call.returnNumber(countDays(start, end, basis).years());
}

/// (start, end [, European method])
Status evaluateDays360(FLCall& call)
{
    const DayCountBasis basis = call.flagOr(3, false) ? DayCountBasis::european30By360 : DayCountBasis::us30By360;
    // Unlike YearFrac, the dates are passed on in the order given.
    return call.returnNumber(countDays(call.day(1), call.day(2), basis).days);
}

/// (issue, first interest, settlement, rate, par, frequency [, basis])
Status evaluateAccrInt(FLCall& call)
{
    CouponTerms terms;
    CouponPeriod ofIssue;
    CouponPeriod ofSettlement;
    RETURN_IF_ERROR(call.requireEarlier(1, 3));
    RETURN_IF_ERROR(call.requirePositive({4, 5}));
    RETURN_IF_ERROR(terms.read(call, 6));
    // Both schedules are anchored on the first interest date, so the difference of their counts is
    // the number of coupon dates between issue and settlement.
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(1), call.day(2), ofIssue));
    RETURN_IF_ERROR(terms.findPeriod(call, call.day(3), call.day(2), ofSettlement));

    const int couponsBetween = ofIssue.couponCount - ofSettlement.couponCount;
    // Within one period the days are counted directly, except for actual/actual. Otherwise the
    // parts are joined: 2 coupon dates between, 0.8 remaining after issue and 0.7 accrued at
    // settlement make 2.5 periods. With no date between, the -1 removes the overlap: 0.8 + 0.7 - 1
    // = 0.5.
    const double periods = couponsBetween == 0 && terms.basis() != DayCountBasis::actualByActual
                               ? countDays(call.day(1), call.day(3), terms.basis()).years() * terms.frequency()
                               : couponsBetween - 1 + ofIssue.remaining + ofSettlement.accrued;
    return call.returnNumber(call.number(5) * call.number(4) / terms.frequency() * periods);
}

/// (issue, settlement, rate, par [, basis])
Status evaluateAccrIntM(FLCall& call)
{
    DayCountBasis basis{};
    RETURN_IF_ERROR(call.requireEarlier(1, 2));
    RETURN_IF_ERROR(call.requirePositive({3, 4}));
    RETURN_IF_ERROR(readBasis(call, 5, basis));
    // No coupon schedule is involved: a par of 1000 at 0.05 for half a year accrues 25.
    return call.returnNumber(call.number(4) * call.number(3) * countDays(call.day(1), call.day(2), basis).years());
}

constexpr FunctionEntry entries[] = {
    {FunctionId::coupDayBS, evaluateCoupon, L"CoupDayBS"}, {FunctionId::coupDaysNC, evaluateCoupon, L"CoupDaysNC"},
    {FunctionId::coupDays, evaluateCoupon, L"CoupDays"},   {FunctionId::coupNCD, evaluateCoupon, L"CoupNCD"},
    {FunctionId::coupPCD, evaluateCoupon, L"CoupPCD"},     {FunctionId::coupNum, evaluateCoupon, L"CoupNum"},
    {FunctionId::yearFrac, evaluateYearFrac, L"YearFrac"}, {FunctionId::days360, evaluateDays360},
    {FunctionId::accrInt, evaluateAccrInt, L"ACCRINT"},    {FunctionId::accrIntM, evaluateAccrIntM, L"ACCRINTM"},
};

} // namespace

FunctionTable couponFunctions()
{
    return entries;
}

} // namespace zentyr
