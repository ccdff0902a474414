/*
 * Runs finance formulas, written as text, through the evaluator and checks what comes back against
 * tables of rows. A row of expectNumbers holds a formula, the expected number and, for rounded
 * money amounts, the tolerance cent of half a hundredth. Rows of expectValues compare printed
 * text, which can also be an error message, and rows of expectFailures name the error status and
 * often the text of the argument that is blamed. The groups go from annuities and cash flows over
 * depreciation and day counts to coupon schedules and bonds.
 */
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

// The expected figures are worked examples of the kind that spreadsheet manuals and textbooks print.

constexpr double cent = 0.005;

// Signs follow the direction of the money: a loan received is positive, so its payment comes out
// negative. A last argument of 1 puts payments at the start of each period, which divides the
// payment by one period's growth: 1037.03 / (1 + 0.08 / 12) = 1030.16.
TEST(Finance, Annuities)
{
    // The closed formulas divide by the rate, so a rate of 0 needs a branch of its own: Pmt(0, 12,
    // 1200) is -1200 / 12 = -100, and FV(0, 10, -5, -50) is 10 * 5 + 50 = 100. Paid at the start,
    // period 1 bears no interest yet, so IPmt gives 0 there and CUMIPMT over periods 1 to 2 equals
    // IPmt of period 2 alone.
    expectNumbers({
        {L"Pmt(0.08 / 12, 10, 10000)", -1037.03, cent},
        {L"Pmt(0.08 / 12, 10, 10000, 0, 1)", -1030.16, cent},
        {L"Pmt(0, 12, 1200)", -100},
        {L"FV(0.06 / 12, 10, -200, -500, 1)", 2581.40, cent},
        {L"FV(0, 10, -5, -50)", 100},
        {L"PV(0.08 / 12, 240, 500)", -59777.15, cent},
        {L"NPer(0.01, -100, -1000, 10000, 1)", 59.6738657},
        {L"IPmt(0.1, 3, 3, 8000)", -292.45, cent},
        {L"IPmt(0.1, 1, 3, 8000, 0, 1)", 0},
        {L"PPmt(0.08, 10, 10, 200000)", -27598.05, cent},
        {L"Rate(48, -200, 8000)", 0.00770147},
        {L"CUMIPMT(0.09 / 12, 360, 125000, 13, 24, 0)", -11135.23, cent},
        {L"CUMPRINC(0.09 / 12, 360, 125000, 13, 24, 0)", -934.1071234},
        {L"CUMPRINC(0.1, 5, 1000, 1, 5, 1)", -1000},
        {L"CUMIPMT(0.1, 5, 1000, 1, 2, 1) - IPmt(0.1, 2, 5, 1000, 0, 1)", 0},
        {L"ISPMT(0.1 / 12, 1, 36, 8000000)", -64814.81, cent},
    });
    // Period 13 of 12 is wrong only in relation to the term, so the message speaks of a
    // combination and names no single argument.
    expectValues({{L"PPmt(0.1, 13, 12, 100)", L"A combination of the arguments of 'PPmt' are out of range."}});
    // The third field pins which argument is blamed: with -1 and 0.5 both present, Pmt names 0.5
    // but PV names -1. NPer at rate 0 divides by the payment, here 0, and overflows. Rate(12, 100,
    // 1000) has amounts of one sign, which no rate above -1 can balance.
    expectFailures({
        {L"FV(0.1, 0, 100)", badArgument, L"0"},
        {L"Pmt(0.1, -1, 100, 0, 0.5)", badArgument, L"0.5"},
        {L"PV(0.1, -1, 100, 0, 0.5)", badArgument, L"-1"},
        {L"NPer(0, 0, 100)", numericOverflow},
        {L"Rate(12, 100, 1000)", noConvergence},
        {L"CUMIPMT(0.1, 5, 1000, 1, 6, 0)", badArgument, L"6"},
    });
}

TEST(Finance, PartsOfPaymentsKeepTheirCentsAtHighRatesOverLongTerms)
{
    // The figures are the closed formulas worked in exact rational arithmetic. Over many periods at a high rate the
    // growth reaches 1e16 and more, where the formulas worked in floating point subtract two huge amounts.
    expectNumbers({
        {L"IPmt(0.08, 500, 1000, 10000, 0, 0)", -800.0, cent},
        {L"PPmt(0.08, 500, 1000, 10000, 0, 0)", -1.4380980189813377e-14, cent},
        {L"IPmt(0.08, 1000, 1000, 10000, 0, 1)", -54.869684499314126, cent},
        {L"PPmt(0.08, 1000, 1000, 10000, 0, 1)", -685.8710562414266, cent},
        {L"IPmt(0.25, 2, 360, 250000, 0, 0)", -62500.0, cent},
        {L"PPmt(0.25, 2, 360, 250000, 0, 0)", -1.012011266536553e-30, cent},
        {L"IPmt(0.25, 359, 360, 250000, 5000, 1)", -17360.0, cent},
        {L"PPmt(0.25, 359, 360, 250000, 5000, 1)", -32640.0, cent},
        {L"IPmt(1.5, 60, 120, 1000, 0, 0)", -1500.0, cent},
        {L"PPmt(1.5, 60, 120, 1000, 0, 0)", -7.975367974709495e-22, cent},
        {L"IPmt(0.005, 4999, 5000, 200000, 0, 0)", -9.925496893787951, cent},
        {L"PPmt(0.005, 4999, 5000, 200000, 0, 0)", -990.0745031209926, cent},
        {L"IPmt(0.1, 3, 3, 8000, 0, 0)", -292.4471299093656, cent},
        {L"PPmt(0.1, 3, 3, 8000, 0, 0)", -2924.4712990936555, cent},
        {L"IPmt(0.12, 1, 600, 50000, -1000, 1)", 0.0, cent},
        {L"PPmt(0.12, 1, 600, 50000, -1000, 1)", -5357.142857142857, cent},
        {L"CUMIPMT(0.08, 1000, 10000, 400, 600, 0)", -160799.99999999956, cent},
        {L"CUMPRINC(0.08, 1000, 10000, 400, 600, 0)", -4.2706867945281777e-10, cent},
        {L"CUMIPMT(0.08, 1000, 10000, 1, 1000, 1)", -730740.7407407408, cent},
        {L"CUMPRINC(0.08, 1000, 10000, 1, 1000, 1)", -10000.0, cent},
        {L"CUMIPMT(0.3, 500, 125000, 13, 24, 0)", -450000.0, cent},
        {L"CUMPRINC(0.3, 500, 125000, 13, 24, 0)", -6.931411081117942e-50, cent},
        {L"CUMIPMT(0.3, 500, 125000, 1, 2, 1)", -28846.153846153848, cent},
        {L"CUMPRINC(0.3, 500, 125000, 1, 2, 1)", -28846.153846153848, cent},
        {L"CUMIPMT(0.0075, 360, 125000, 13, 24, 0)", -11135.232130750843, cent},
        {L"CUMPRINC(0.0075, 360, 125000, 13, 24, 0)", -934.1071234208983, cent},
        {L"CUMIPMT(2, 200, 1000, 100, 200, 0)", -201000.0, cent},
        {L"CUMPRINC(2, 200, 1000, 100, 200, 0)", -1000.0, cent},
    });
}

// Over 360 periods the loan is nearly a perpetuity: 100 / 1000 = 0.1 when paid at the end, and 100
// / (1000 - 100) = 0.1111 at the start. Ten payments of 90 return only 900 of 1000, so that rate
// is negative, and the guess -0.5 must lead to the same root as the default guess.
TEST(Finance, RateFindsTheRateOfALoanAboveMinusOne)
{
    // Solved by bisection in exact rational arithmetic. Paid at the start of each period, the balance goes to 0 as the
    // rate goes to -1 as well.
    expectNumbers({
        {L"Rate(360, -100, 1000, 0, 1)", 0.1111111},
        {L"Rate(360, -100, 1000)", 0.1},
        {L"Rate(10, -90, 1000)", -0.0187117},
        {L"Rate(10, -90, 1000, 0, 0, -0.5)", -0.0187117},
    });
}

TEST(Finance, CashFlows)
{
    // NPV discounts even the first amount by one period, while XNPV counts from the first date and
    // leaves the first amount whole. XIRR with both amounts on one day has no elapsed time to work
    // with and gives 0. DollarDE reads the digits after the point as sixteenths: -1.02 is -(1 + 2
    // / 16) = -1.125, and DollarFR goes the other way.
    expectNumbers({
        {L"NPV(0.1, [-10000, 3000, 4200, 6800])", 1188.44, cent},
        {L"IRR([-70000, 12000, 15000, 18000, 21000, 26000])", 0.0866309},
        {L"MIRR([-120000, 39000, 30000, 21000, 37000, 46000], 0.1, 0.12)", 0.1260941},
        {L"XNPV(0.09, [-10000, 2750, 4250, 3250, 2750], [#2008-01-01#, #2008-03-01#, #2008-10-30#, #2009-02-15#, "
         L"#2009-04-01#])",
         2086.65, cent},
        {L"XIRR([-10000, 2750, 4250, 3250, 2750], [#2008-01-01#, #2008-03-01#, #2008-10-30#, #2009-02-15#, "
         L"#2009-04-01#])",
         0.3733625},
        {L"XIRR([-1, 2], [Today, Today])", 0},
        {L"FVSchedule(1, [0.09, 0.11, 0.1])", 1.33089},
        {L"Effect(0.0525, 4)", 0.0535427},
        {L"Nominal(0.053543, 4)", 0.0525003},
        {L"DollarDE(-1.02, 16)", -1.125},
        {L"DollarFR(1.125, 16)", 1.02},
    });
    // XIRR([1, 1], ...) also has values of one sign, but the date before the first one is what
    // gets reported, with the text of the whole array.
    expectFailures({
        {L"IRR([1, 2])", valuesOfOneSign},
        {L"XIRR([1, -1], [Today])", arraySizesDiffer},
        {L"XIRR([1, 1], [Today, Today - 1])", badArgument, L"[Today, Today - 1]"},
        {L"DollarDE(1, 0.5)", badArgument, L"0.5"},
    });
}

// IRR([-100, 10]) can be checked by hand: 10 / (1 + r) = 100 gives r = -0.9. The first XIRR row
// has the same answer because 2008 is a leap year, so 1 January to 31 December is 365 days,
// exactly one year in its exponent.
TEST(Finance, RatesOfReturnOfLossesLieAboveMinusOne)
{
    // Solved by bisection over (-1, 10), where each has its only change of sign. Money lost has a rate between the
    // guess and -1.
    expectNumbers({
        {L"IRR([-100, 10])", -0.9},
        {L"IRR([-100, 10, 10])", -0.6298438},
        {L"IRR([-1000, 50, 50, 50])", -0.5673377},
        {L"IRR([-1000, 100, 100, 100, 100])", -0.2870526},
        {L"IRR([-1000, 300, 300, 300])", -0.0508854},
        {L"IRR([-100, 1], 0.5)", -0.99},
        {L"XIRR([-1000, 100], [#2008-01-01#, #2008-12-31#])", -0.9},
        {L"XIRR([-1000, 100, 100], [#2008-01-01#, #2008-07-01#, #2009-01-01#])", -0.8624707},
        {L"XIRR([-1000, 300, 300, 300], [#2008-01-01#, #2008-05-01#, #2008-09-01#, #2009-01-01#])", -0.1448244},
        {L"XIRR([-500, 20, 30], [#2010-03-01#, #2011-06-15#, #2012-02-01#])", -0.7359502},
    });
}

TEST(Finance, Depreciation)
{
    // DDB stops at the salvage value: 2400 * 0.8 ^ 9 = 322.12 is left before period 10, so only
    // 22.12 is taken. VDB takes part periods in proportion, 480 / 2 = 240 and then 1920 * 0.2 =
    // 384, and moves to straight line unless its last argument is true. AmorDEGRC works in whole
    // units: 330, 776, 485, 303 and 190 leave 316, which periods 5 and 6 share as 158 each. DB
    // with cost 0 answers 0 whatever the other arguments are.
    expectNumbers({
        {L"SLN(30000, 7500, 10)", 2250},
        {L"SYD(30000, 7500, 10, 10)", 409.09, cent},
        {L"DDB(2400, 300, 10, 2, 1.5)", 306},
        {L"DDB(2400, 300, 10, 10)", 22.12, cent},
        {L"DDB(100, 10, 2, 2, 3)", 0},
        {L"DB(1000000, 100000, 6, 1, 7)", 186083.33, cent},
        {L"DB(1000000, 100000, 6, 3, 7)", 176814.44, cent},
        {L"DB(1000000, 100000, 6, 7, 7)", 15845.10, cent},
        {L"DB(0, -1, -1, -1)", 0},
        {L"VDB(2400, 300, 10, 0, 1)", 480},
        {L"VDB(2400, 300, 120, 6, 18)", 396.31, cent},
        {L"VDB(2400, 300, 120, 6, 18, 1.5)", 311.81, cent},
        {L"VDB(2400, 300, 10, 0, 0.875, 1.5)", 315},
        {L"VDB(2400, 0, 10, 0, 10)", 2400},
        {L"VDB(2400, 0, 10, 0, 10, true)", 2142.30, cent},
        {L"VDB(2400, 0, 10, 0.5, 2)", 240 + 384},
        {L"VDB(2400, 300, 10, 2, 4, 0)", 420},
        {L"VDB(100, 10, 1.5, 0, 1.5, 4)", 90},
        {L"AmorLINC(2400, #2008-08-19#, #2008-12-31#, 300, 1, 0.15, 1)", 360},
        {L"AmorLINC(2400, #2008-08-19#, #2008-12-31#, 300, 9, 0.15, 1)", 0},
        {L"AmorDEGRC(2400, #2008-08-19#, #2008-12-31#, 300, 1, 0.15, 1)", 776},
        {L"AmorDEGRC(2400, #2008-08-19#, #2008-12-31#, 0, 5, 0.15, 1)", 158},
        {L"AmorDEGRC(2400, #2008-08-19#, #2008-12-31#, 0, 6, 0.15, 1)", 158},
    });
    expectValues({{L"VDB(100, 10, 5, 3, 2)", L"In 'VDB', argument #4 must be smaller than argument #5."}});
    // Without a month argument DB has no period 7 for a life of 6, whereas the rows above with 7
    // months in the first year do have one.
    expectFailures({{L"DB(100, 10, 6, 7)", badArgument, L"7"},
                    {L"SLN(1, 1, 0)", badArgument, L"0"},
                    {L"AmorLINC(1, Today, Today, 0, 1, 0.1, 2)", badArgument, L"2"}});
}

TEST(Finance, DayCounts)
{
    // In DAYS360 the last day of February counts as day 30, giving 30 days to 31 March; with true
    // it stays 28, giving 32. An end on the 31st after a start before the 30th moves to the next
    // 1st: 15 January to 1 April is 76. YearFrac ignores the order of its dates, and basis 1
    // averages the years touched: (365 + 366 + 365) / 3.
    expectNumbers({
        {L"DAYS360(#2005-02-28#, #2005-03-31#)", 30},
        {L"DAYS360(#2005-02-28#, #2005-03-31#, true)", 32},
        {L"DAYS360(#2005-01-15#, #2005-03-31#)", 76},
        {L"DAYS360(#2005-03-01#, #2005-01-01#)", -60},
        {L"YearFrac(#2012-07-30#, #2012-01-01#)", 0.5805556},
        {L"YearFrac(#2012-01-01#, #2012-07-30#, 1)", 0.5765027},
        {L"YearFrac(#2012-01-01#, #2012-07-30#, 3)", 0.5780822},
        {L"YearFrac(#2003-06-01#, #2004-06-01#, 1)", 1},
        {L"YearFrac(#2003-06-01#, #2004-03-01#, 1)", 274.0 / 366},
        {L"YearFrac(#2003-01-01#, #2005-01-01#, 1)", 731 / (1096.0 / 3)},
        {L"ACCRINT(#2008-03-01#, #2008-08-31#, #2008-05-01#, 0.1, 1000, 2)", 16.666667},
        {L"ACCRINT(#2007-03-01#, #2008-03-01#, #2008-05-01#, 0.1, 1000, 2)", 116.666667},
        {L"ACCRINTM(#2008-04-01#, #2008-06-15#, 0.1, 1000, 3)", 20.5479452},
    });
}

// Coupon dates are counted back from maturity. A maturity on a month's last day keeps the others
// there: 2005-02-28 gives 2004-02-29 and 2003-08-31, while 2005-04-29 gives 2005-01-29.
TEST(Finance, CouponSchedulesKeepToTheEndOfTheMonth)
{
    // A settlement on a coupon date belongs to the period that starts there, so CoupPCD returns
    // that day itself. With basis 1 the parts add up: 71 + 110 = 181. Basis 3 divides a fixed
    // year, 365 / 4 = 91.25.
    expectValues({
        {L"CoupDayBS(#2011-01-25#, #2011-11-15#, 2, 1)", L"71"},
        {L"CoupDaysNC(#2011-01-25#, #2011-11-15#, 2, 1)", L"110"},
        {L"CoupDaysNC(#2011-01-25#, #2011-11-15#, 2)", L"110"},
        {L"CoupDays(#2011-01-25#, #2011-11-15#, 2, 1)", L"181"},
        {L"CoupDays(#2011-01-25#, #2011-11-15#, 4, 3)", L"91.25"},
        {L"CoupNum(#2007-01-25#, #2008-11-15#, 2)", L"4"},
        {L"CoupPCD(#2011-05-15#, #2011-11-15#, 2)", L"#2011-05-15#"},
        {L"CoupNCD(#2011-05-15#, #2011-11-15#, 2)", L"#2011-11-15#"},
        {L"CoupNCD(#2003-09-01#, #2005-02-28#, 2)", L"#2004-02-29#"},
        {L"CoupPCD(#2003-09-01#, #2005-02-28#, 2)", L"#2003-08-31#"},
        {L"CoupNCD(#2004-11-01#, #2005-04-29#, 4)", L"#2005-01-29#"},
        {L"CoupNCD(#2005-02-28#, #2005-08-30#, 2)", L"#2005-08-30#"},
        {L"CoupNum(Today, Today, 2)", L"In 'CoupNum', argument #1 must be earlier than argument #2."},
        {L"CoupDays(Today, Today + 1, 2, 5)", L"Argument #4 of 'CoupDays' is out of range."},
    });
}

TEST(Finance, AScheduleThatLeavesTheCalendarChainsBothErrors)
{
    // Six months before 1 March of year 1 lies in year 0, so stepping back fails inside the date
    // code, and CoupPCD reports that as a bad argument. The host is a temporary, so the error is
    // read after it is gone.
    EXPECT_EQ(TestFormulaHost().run(L"CoupPCD(Date(1, 1, 2), Date(1, 3, 1), 2)").status, badArgument);
    // This must be an ASSERT, since the next line dereferences the cause.
    ASSERT_TRUE(getCurrentError()->cause());
    EXPECT_EQ(getCurrentError()->cause()->code(), yearOutOfRange);
}

TEST(Finance, SecuritiesWithoutCoupons)
{
    // The last row ties two functions together: beyond half a year TBillEq compounds twice, so the
    // price grown by (1 + y / 2) ^ 2 must give back 100.
    expectNumbers({
        {L"DISC(#2007-01-25#, #2007-06-15#, 97.975, 100, 1)", 0.0524202},
        {L"IntRate(#2008-02-15#, #2008-05-15#, 1000000, 1014420, 2)", 0.05768},
        {L"Received(#2008-02-15#, #2008-05-15#, 1000000, 0.0575, 2)", 1014584.65, cent},
        {L"PriceDisc(#2008-02-16#, #2008-03-01#, 0.0525, 100, 2)", 99.7958333},
        {L"YieldDisc(#2008-02-16#, #2008-03-01#, 99.795, 100, 2)", 0.0528226},
        {L"PriceMat(#2008-02-15#, #2008-04-13#, #2007-11-11#, 0.061, 0.061)", 99.9844989},
        {L"YieldMat(#2008-03-15#, #2008-11-03#, #2007-11-08#, 0.0625, 100.0123)", 0.0609543},
        {L"TBillEq(#2008-03-31#, #2008-06-01#, 0.0914)", 0.0941515},
        {L"TBillPrice(#2008-03-31#, #2008-06-01#, 0.09)", 98.45},
        {L"TBillYield(#2008-03-31#, #2008-06-01#, 98.45)", 0.091417},
        {L"(1 + TBillEq(#2005-01-01#, #2006-01-01#, 0.09) / 2) ^ 2 * TBillPrice(#2005-01-01#, #2006-01-01#, 0.09)",
         100},
    });
    // On the default 30/360 basis, 30 to 31 January is 0 days, so DISC divides by zero. Received
    // divides by 1 - 1 * 360 / 360 = 0. A bill may not run longer than a year.
    expectFailures({
        {L"DISC(#2005-01-30#, #2005-01-31#, 99, 100)", numericOverflow},
        {L"Received(Today, Today + 360, 1, 1, 2)", numericOverflow},
        {L"TBillEq(#2004-02-29#, #2005-03-01#, 0.1)", badArgument, L"#2005-03-01#"},
    });
}

TEST(Finance, Bonds)
{
    // With one coupon left, discounting is simple: (100 + 3) / (1 + 0.08 / 4), less 1.5 accrued
    // interest. At yield 0 the price is just the sum, 100 + 4 * 3 - 1.5 = 110.5. MDuration is
    // Duration / (1 + 0.09 / 2).
    expectNumbers({
        {L"Price(#2008-02-15#, #2017-11-15#, 0.0575, 0.065, 100, 2)", 94.6343616},
        {L"Yield(#2008-02-15#, #2016-11-15#, 0.0575, 95.04287, 100, 2)", 0.065},
        {L"Price(#2008-02-15#, #2009-11-15#, 0.06, 0, 100, 2)", 110.5},
        {L"Price(#2008-02-15#, #2008-05-15#, 0.06, 0.08, 100, 2)", 103 / 1.02 - 1.5},
        {L"Yield(#2008-02-15#, #2008-05-15#, 0.06, 103 / 1.02 - 1.5, 100, 2)", 0.08},
        {L"Duration(#2008-01-01#, #2016-01-01#, 0.08, 0.09, 2, 1)", 5.993775},
        {L"MDuration(#2008-01-01#, #2016-01-01#, 0.08, 0.09, 2, 1)", 5.73567},
        {L"OddFPrice(#2008-11-11#, #2021-03-01#, #2008-10-15#, #2009-03-01#, 0.0785, 0.0625, 100, 2, 1)", 113.597717},
        {L"OddFYield(#2008-11-11#, #2021-03-01#, #2008-10-15#, #2009-03-01#, 0.0575, 84.5, 100, 2)", 0.0772455},
        {L"OddLPrice(#2008-02-07#, #2008-06-15#, #2007-10-15#, 0.0375, 0.0405, 100, 2)", 99.878286},
        {L"OddLYield(#2008-04-20#, #2008-06-15#, #2007-12-24#, 0.0375, 99.875, 100, 2)", 0.0451922},
    });
    // Counted back from 15 June in half years, coupons fall on the 15th, so a first coupon on 1
    // December does not fit the schedule.
    expectFailures({
        {L"Price(Today, Today + 400, 0.1, 0.1, 100, 3)", badArgument, L"3"},
        {L"OddFPrice(#2008-11-11#, #2021-06-15#, #2008-10-15#, #2008-12-01#, 0.07, 0.06, 100, 2)", badArgument,
         L"#2008-12-01#"},
    });
}

} // namespace
} // namespace zentyr::test
