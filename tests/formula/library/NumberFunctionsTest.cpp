/*
 * Checks the numeric, choice and array functions by evaluating formula text and comparing the
 * printed result, the truth of a condition or the error status. Most rows stand alone; only the
 * random number test keeps one host across several runs, because each run builds on the state left
 * by the one before.
 */
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

TEST(NumberFunctions, Arithmetic)
{
    // Remainder takes the sign of the dividend, and Int goes down, not toward zero, so Int(-0.5)
    // is -1. Color packs red lowest: 1 + 2 * 256 + 255 * 65536 = 16712193.
    expectValues({
        {L"Remainder(-7, 3)", L"-1"},
        {L"Remainder(7.5, 2)", L"1.5"},
        {L"Abs(-2.5)", L"2.5"},
        {L"Int(-0.5)", L"-1"},
        {L"Sgn(-0.001)", L"-1"},
        {L"Sgn(0)", L"0"},
        {L"Sqr(2.25)", L"1.5"},
        {L"Sin(ztPi / 6)", L"0.5"},
        {L"Cos(ztPi / 3)", L"0.5"},
        {L"Tan(ztPi / 4)", L"1"},
        {L"Atn(1) * 4", L"3.1415926536"},
        {L"Exp(1)", L"2.7182818285"},
        {L"Log(10)", L"2.302585093"},
        {L"Color(1, 2, 255)", L"16712193"},
    });
    expectFailures({
        {L"Remainder(5, 0)", divisionByZero},
        {L"Sqr(-1)", rootOfNegative},
        {L"Log(0)", logOfNonPositive},
        {L"Exp(1000)", numericOverflow},
        {L"RGB(256, 0, 0)", badColorPart},
    });
    // Currency must survive all four nested calls; a single one that returned a plain number would
    // change the type.
    EXPECT_EQ(TestFormulaHost().run(L"Round(Int(Abs(Remainder($7, 4))))").value.type(), FormulaType::currency);
}

// Halves go away from zero. 1.005 is stored slightly below its written value and 4.35 * 100 comes
// out just under 435, yet the results must be 1.01 and 435.
TEST(NumberFunctions, RoundingForgivesBinaryFractions)
{
    expectValues({
        {L"Round(2.5)", L"3"},
        {L"Round(-2.5)", L"-3"},
        {L"Round(-0.2)", L"0"},
        {L"Round(1.005, 2)", L"1.01"},
        {L"Round(1250, -2)", L"1300"},
        {L"Round(1 / 3, 4)", L"0.3333"},
        {L"Truncate(-2.7)", L"-2"},
        {L"Fix(1.999, 2)", L"1.99"},
        {L"Truncate(4.35 * 100)", L"435"},
    });
    expectFailures({{L"Round(1, 11)", badDecimalPlaces}, {L"Truncate(1, 0.5)", badDecimalPlaces}});
}

TEST(NumberFunctions, Roman)
{
    // The second argument picks ever shorter forms: 499 is LDVLIV, XDIX and VDIV for 1, 2 and 3.
    // Fractions are cut, and 0 gives an empty string.
    expectValues({
        {L"Roman(0)", L"\"\""},
        {L"Roman(2.9)", L"\"II\""},
        {L"Roman(3999)", L"\"MMMCMXCIX\""},
        {L"Roman(499, 1) + Roman(499, 2) + Roman(499, 3)", L"\"LDVLIVXDIXVDIV\""},
        {L"Roman(1999, 4)", L"\"MIM\""},
        {L"Roman(4000)", L"Argument #1 of 'Roman' is out of range."},
    });
    expectFailures({{L"Roman(499, 5)", badArgument, L"5"}});
}

TEST(NumberFunctions, RandomNumbersRestartAndRepeat)
{
    // The published first values of this generator for the seed 1.
    TestFormulaHost host;
    // The order matters: a negative argument seeds, no argument draws the next number, and 0
    // repeats the last one drawn.
    EXPECT_NEAR(host.run(L"Rnd(-1)").value.number(), 0.415999, 1e-6);
    EXPECT_NEAR(host.run(L"Rnd()").value.number(), 0.091965, 1e-6);
    EXPECT_NEAR(host.run(L"Rnd(0)").value.number(), 0.091965, 1e-6);
    // Run apart from the host above, Rnd(0) is 0 because nothing has been drawn yet.
    expectTrue({L"Rnd(0) = 0 and Rnd() in 0 _to_ 1"});
}

TEST(NumberFunctions, ChoicesFallBackOnTheDefaultValue)
{
    // The index is cut, so 2.9 picks the second choice. With no match the result is the default of
    // the choices' type: 0, an empty string, or null for a date. The index 10 ^ 20 is beyond any
    // integer type and must still count as out of range.
    expectValues({
        {L"Choose(2.9, 10, 20, 30)", L"20"},
        {L"Choose(0, 10, 20) + Choose(3, 10, 20) + Choose(10 ^ 20, 1)", L"0"},
        {L"Choose(5, 'a')", L"\"\""},
        {L"IIf(1 > 2, 'a', 'b')", L"\"b\""},
        {L"Switch(false, 1, true, 2, true, 3)", L"2"},
        {L"Switch(false, CurrentDate)", L"<null>"},
    });
}

TEST(ArrayFunctions, Statistics)
{
    // Variance divides by n - 1: (4 + 1 + 9) / 2 = 7. The row around 1000000000 fails if squares
    // are summed directly, since 1e18 exceeds the exact range of a double. Strings compare without
    // case or trailing spaces.
    expectValues({
        {L"Sum([1.5, 2, 3])", L"6.5"},
        {L"Average([1, 2, 6])", L"3"},
        {L"Variance([1, 2, 6])", L"7"},
        {L"StdDev([1, 3, 5])", L"2"},
        {L"PopulationVariance([1, 5])", L"4"},
        {L"PopulationStdDev([1, 5])", L"2"},
        {L"PopulationStdDev([7])", L"0"},
        {L"Variance([1000000001, 1000000002, 1000000003])", L"1"},
        {L"Maximum([1, 3, 2]) - Minimum([4, 2, 3])", L"1"},
        {L"Maximum(['a', 'C ', 'b'])", L"\"C\""},
        {L"Count([1, 2, 2, 3]) * 10 + DistinctCount([1, 2, 2, 3])", L"43"},
        {L"DistinctCount(['a', 'A ', 'b'])", L"2"},
        {L"numberVar array a; Sum(a) + UBound(a)", L"0"},
        {L"numberVar array a; Average(a)", L"The size of the array must be greater than 0"},
        {L"numberVar array a; Maximum(a)", L"The size of the array must be greater than 0"},
        {L"StdDev([1])", L"The size of the array must be greater than 1"},
    });
}

TEST(ArrayFunctions, Ranges)
{
    // A reversed range is turned round, and an open end stays with its value: 2 _to 1 excludes 2,
    // now the upper bound. Times wrap past midnight instead: 23:00 to 1:00 is 7200 seconds, 7201
    // with both ends.
    expectTrue({
        L"Maximum(5 to 1) = 5 and Minimum(5 to 1) = 1",
        L"Maximum([1 to 9, 12 to 2]) = 12 and Minimum([3 to 9, 2 to 4]) = 2",
        L"HasUpperBound(upTo 1) and not HasLowerBound(upTo 1) and not HasLowerBound([1 to 2, upTo 1])",
        L"IncludesLowerBound(1 to_ 2) and not IncludesUpperBound(1 to_ 2) and not IncludesLowerBound(upTo 2)",
        L"IncludesLowerBound(2 _to 1) and not IncludesUpperBound([1 to 2, 0 to_ 3])",
        L"numberVar range array a; HasLowerBound(a) and IncludesUpperBound(a)",
        L"Count(Date(2005, 1, 1) to Date(2005, 1, 10)) = 10 and Count(Date(2005, 1, 1) to_ Date(2005, 1, 10)) = 9",
        L"Count(Time(23, 0, 0) to Time(1, 0, 0)) = 7201 and DistinctCount(upTo CurrentDate) = 0",
    });
}

} // namespace
} // namespace zentyr::test
