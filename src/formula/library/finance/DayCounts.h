// How the securities functions count the days between two dates, and where a bond's coupon dates fall.
#pragma once

#include "formula/library/FLCall.h"
#include "support/dates/Dates.h"

#include <optional>

namespace zentyr {

/// The prices and redemptions of bonds are given per this much face value.
inline constexpr double faceValue = 100;
inline constexpr double daysPerBankersYear = 360;
inline constexpr double daysPerCommonYear = 365;

/// The values are those of the functions' basis argument.
enum class DayCountBasis { us30By360, actualByActual, actualBy360, actualBy365, european30By360 };

struct DayCount
{
    double days;
    double yearLength;

    double years() const { return days / yearLength; }
};

DayCount countDays(DayNumber from, DayNumber to, DayCountBasis basis);

/// The optional basis argument of a call.
Status readBasis(FLCall& call, int n, DayCountBasis& basis);

/// The coupon period that holds some date, from the coupon date on or before it to the one after it.
struct CouponPeriod
{
    DayNumber previous = invalidDay;
    DayNumber next = invalidDay;
    /// The parts of the period before and after the date. They need not add up to 1 under every basis.
    double accrued = 0;
    double remaining = 0;
    /// The coupon dates from `next` to the anchor, both included; 0 or less when the anchor lies before `next`.
    int couponCount = 0;
};

/// The frequency argument of a call, and the optional basis that follows it.
class CouponTerms
{
public:
    Status read(FLCall& call, int frequencyArgument);

    /// Coupons in a year.
    double frequency() const { return m_frequency; }
    DayCountBasis basis() const { return m_basis; }
    void setBasis(DayCountBasis basis) { m_basis = basis; }

    /// On the schedule whose dates lie whole periods before or after `anchor`. A period that reaches outside the years
    /// 1 to 9999 is reported, and laid at the frequency argument's door.
    Status findPeriod(FLCall& call, DayNumber day, DayNumber anchor, CouponPeriod& period) const;

private:
    int m_frequencyArgument = 0;
    int m_frequency = 1;
    DayCountBasis m_basis = DayCountBasis::us30By360;
};

} // namespace zentyr
