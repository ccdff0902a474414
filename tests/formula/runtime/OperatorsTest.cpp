/*
 * Checks what the operators give for each kind of operand: arithmetic, currency, dates and times,
 * comparisons, ranges, conversions and subscripts. Most tests are tables of formulas with the
 * expected text, or with the error and sometimes the piece of formula it belongs to. Others build
 * their formulas by joining declarations to a list of expressions, so that one list covers several
 * types or operators. Those that build formulas use a new host for each run, so no state passes
 * between cases.
 */
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

TEST(Operators, Arithmetic)
{
    expectValues({
        {L"1.5 + 2 * 3 - 0.25", L"7.25"},
        {L"7 / 2", L"3.5"},
        {L"7 \\ 2", L"3"},
        {L"7.5 \\ 2", L"4"},
        {L"-7 mod 2", L"-1"},
        {L"7.6 mod 2.6", L"2"},
        {L"5 % 20", L"25"},
        {L"2 ^ 10", L"1024"},
        {L"numberVar x := 0; -x", L"0"},
    });
    // The divisor 0.4 rounds to 0 before the integer division. A power with no real result, such
    // as the cube root taken of -8, is reported as an overflow too.
    expectFailures({
        {L"numberVar x; 5 + 1 / x", divisionByZero, L"1 / x"},
        {L"1 \\ 0.4", divisionByZero},
        {L"1 mod 0", divisionByZero},
        {L"1 % 0", divisionByZero},
        {L"2 ^ 10000", numericOverflow},
        {L"(-8) ^ (1 / 3)", numericOverflow},
        {L"10 ^ 300 * 10 ^ 300", numericOverflow},
    });
}

TEST(Operators, CurrencyStaysCurrencyUnlessTheResultIsARatio)
{
    // Dividing currency by currency gives a plain number, while dividing it by a number keeps
    // currency. Unlike / and \, mod keeps currency even when both sides are currency, and % gives
    // a number in either case shown here only for a numeric right side.
    const struct
    {
        const wchar_t* formula;
        FormulaType type;
        double number;
    } cases[] = {
        {L"c + 1", FormulaType::currency, 8},    {L"1 - c", FormulaType::currency, -6},
        {L"3 * c", FormulaType::currency, 21},   {L"c / 2", FormulaType::currency, 3.5},
        {L"c \\ 2", FormulaType::currency, 3},   {L"c mod 4", FormulaType::currency, 3},
        {L"c mod $4", FormulaType::currency, 3}, {L"-c", FormulaType::currency, -7},
        {L"c / $2", FormulaType::number, 3.5},   {L"c \\ $2", FormulaType::number, 3},
        {L"c % 14", FormulaType::number, 50},    {L"$(c / c)", FormulaType::currency, 1},
    };
    for (const auto& each : cases) {
        const FLValue value = TestFormulaHost().run(std::wstring(L"currencyVar c := $7; ") + each.formula).value;
        EXPECT_EQ(value.type(), each.type) << each.formula;
        EXPECT_EQ(value.number(), each.number) << each.formula;
    }
}

TEST(Operators, DatesAndTimes)
{
    // Date(0, 0, 0) is the null date: adding to it stays null, and a difference with it is 0.
    // Times wrap at midnight, so one o'clock less two o'clock is 86400 - 3600 = 82800. In the last
    // row the unset t does not act as midnight, or the difference from 13:45:30 would not be 0.
    expectValues({
        {L"Date(2004, 2, 28) + 2", L"#2004-03-01#"},
        {L"Date(2004, 3, 1) - 1", L"#2004-02-29#"},
        {L"Date(0, 0, 0) + 5", L"<null>"},
        {L"Date(2005, 1, 1) - Date(2004, 1, 1)", L"366"},
        {L"Date(2005, 1, 1) - Date(0, 0, 0)", L"0"},
        {L"Date(2005, 1, 1) + Time(1, 2, 3)", L"#2005-01-01 01:02:03#"},
        {L"Time(23, 0, 0) + 7200", L"#01:00:00#"},
        {L"Time(0, 0, 0) - 1", L"#23:59:59#"},
        {L"Time(1, 0, 0) - Time(2, 0, 0)", L"82800"},
        {L"DateTime(2005, 1, 1, 18, 0, 0) + 1.5", L"#2005-01-03 06:00:00#"},
        {L"DateTime(2005, 1, 1, 6, 0, 0) - 0.5", L"#2004-12-31 18:00:00#"},
        {L"DateTime(2005, 1, 1, 0, 0, 0) + (1 + 1 / 24)", L"#2005-01-02 01:00:00#"},
        {L"DateTime(2005, 1, 2, 12, 0, 0) - Date(2005, 1, 1)", L"1.5"},
        {L"timeVar t; CurrentDateTime - (CurrentDate + t)", L"0"},
    });
    // A date takes whole days and a time whole seconds, so adding 0.5 fails for both, though with
    // different errors.
    expectFailures({
        {L"CurrentDate + 3659635", dayCountOutOfRange},
        {L"CurrentDate + 0.5", dayCountOutOfRange},
        {L"Date(9999, 12, 31) + 1", yearOutOfRange},
        {L"Date(1, 1, 1) - 1", yearOutOfRange},
        {L"CurrentDateTime + 10 ^ 30", yearOutOfRange},
        {L"CurrentTime + 0.5", numericOverflow},
    });
}

TEST(Operators, EveryTypeComparesWithValuesRangesAndArrays)
{
    const struct
    {
        // The three values must be in rising order, as the expressions below rely on it. The
        // strings mix cases on purpose: by character code 'B' would come before 'a'.
        std::wstring type, low, middle, high;
    } samples[] = {
        {L"number", L"1", L"2", L"3"},
        {L"currency", L"$1", L"$2", L"$3"},
        {L"date", L"Date(2004, 1, 1)", L"Date(2004, 1, 2)", L"Date(2005, 1, 1)"},
        {L"time", L"Time(1, 0, 0)", L"Time(1, 0, 1)", L"Time(2, 0, 0)"},
        {L"dateTime", L"DateTime(2004, 1, 1, 9, 0, 0)", L"DateTime(2004, 1, 1, 9, 0, 1)",
         L"DateTime(2004, 1, 2, 1, 0, 0)"},
        {L"string", L"'a'", L"'B'", L"'c'"},
    };
    // A value is less than a range when it lies below all of it, so b < (b _to c) holds because
    // the underscore excludes b. Ends may be written in either order, and the underscore stays
    // with its own end: c _to a excludes c and includes a.
    const wchar_t* truths[] = {
        L"a = a and a <> b",
        L"a < b and not (b < a) and a <= a",
        L"c > b and not (b > b) and c >= b",
        L"b in a to c and b in c to a and not (a in b to c)",
        L"a < (b to c) and not (b < (b to c)) and b < (b _to c)",
        L"c > (a to b) and not (b > (a to b)) and b > (a to_ b)",
        L"b in upTo b and not (b in upTo_ b) and c in upFrom_ b",
        L"a in (c _to a) and not (c in (c _to a))",
        L"b in [a, b] and not (c in [a, b])",
        L"c in [a to a, upFrom c] and not (b in [a to a, upFrom c])",
    };
    for (const auto& [type, low, middle, high] : samples) {
        const std::wstring variables = type + L"Var a := " + low + L"; " + type + L"Var b := " + middle + L"; " + type +
                                       L"Var c := " + high + L"; ";
        for (const wchar_t* truth : truths)
            EXPECT_EQ(TestFormulaHost().run(variables + truth).text(), L"true") << type.c_str() << ": " << truth;
    }
}

TEST(Operators, ComparisonOverlooksNoiseAndTrailingSpaces)
{
    // Differences of about 10 ^ (-15) are ignored but 10 ^ (-13) still counts. In a string, in
    // looks for a substring; in an array it needs a whole element. With an array on the right,
    // like and startsWith are satisfied by one matching element.
    expectTrue({
        L"1 / 3 * 3 = 1 and 0.001 + 0.002 = 0.003",
        L"1 + 10 ^ (-13) > 1 and 1 + 10 ^ (-15) = 1",
        L"'a  ' = 'A' and not (' a' = 'a')",
        L"'b' in 'ABC' and not ('b' in ['abc'])",
        L"'report' like 'r?p*' and 'report' like ['x', '*T'] and not ('report' like 'r?')",
        L"'report' startsWith 'RE' and 'report' startsWith ['x', 'rep'] and not ('r' startsWith 're')",
        L"true in [false, true] and (true xor false) and not (true xor true) and (false eqv false)",
    });
    TestFormulaHost host;
    // The four comparisons are joined by or, so a single one still ignoring case would turn the
    // result true.
    host.caseSensitive = true;
    EXPECT_EQ(host.run(L"'a' = 'A' or 'b' in 'ABC' or 'a' like 'A' or 'a' startsWith 'A'").text(), L"false");
}

TEST(Operators, NullDatesLieBelowEverything)
{
    // A null lower end leaves a range open below, which is why HasLowerBound is false for it. The
    // range from null to null still contains null, and so does a range array element that redim
    // has just made.
    expectTrue({
        L"dateVar n; n < Date(1, 1, 1) and n < YearToDate and not (n in YearToDate)",
        L"dateVar n; n in n to n and not (CurrentDate in n to n) and CurrentDate > (n to n)",
        L"dateVar n; Date(1, 1, 1) in n to CurrentDate and not HasLowerBound(n to CurrentDate)",
        L"dateVar n; dateVar range v := n; n in v and not HasLowerBound(v)",
        L"dateVar n; dateVar range array a; redim a[1]; n in a and n in a[1]",
    });
}

TEST(Operators, ConstantRangesOfEveryTypeSurviveFolding)
{
    expectValues({
        {L"currencyVar range r := $1.5 _to 2; 0", L"1.5 _to 2"},
        {L"timeVar range r := Time(1, 0, 0) to_ Time(2, 0, 0); 0", L"#01:00:00# to_ #02:00:00#"},
        {L"dateTimeVar range r := upTo_ CurrentDateTime; 0", L"upto_#2005-06-15 13:45:30#"},
        {L"stringVar range r := 'a' _to_ 'bc'; 0", L"\"a\" _to_ \"bc\""},
    });
}

TEST(Operators, BooleansThatAreOnlyKnownWhenRun)
{
    // The digits are the results for i = 0 to 3, when the operands i > 1 and i mod 2 = 1 run
    // through false false, false true, true false and true true. For imp only i = 2 gives 0, hence
    // 1101.
    const std::pair<std::wstring, std::wstring> truthTables[] = {
        {L"and", L"0001"}, {L"or", L"0111"}, {L"xor", L"0110"}, {L"eqv", L"1001"}, {L"imp", L"1101"}, {L"<>", L"0110"},
    };
    for (const auto& [word, table] : truthTables) {
        const std::wstring formula = L"numberVar i; stringVar s; for i := 0 to 3 do s := s + IIf((i > 1) " + word +
                                     L" (i mod 2 = 1), '1', '0'); s";
        EXPECT_EQ(TestFormulaHost().run(formula).value.text(), table) << word;
    }
}

TEST(Operators, ConversionsWiden)
{
    // A date widened to a dateTime range covers its whole day, up to 23:59:59. An excluded end
    // falls on the far side of the day, so upFrom_ d starts after 23:59:59. In the last row d is
    // the upper end although written first, so 13:45:30 on that day is inside.
    expectValues({
        {L"numberVar x := 1; currencyVar range r := x; 0", L"1 to 1"},
        {L"numberVar x := 1; currencyVar range array r := [x, 2]; 0", L"[1 to 1, 2 to 2]"},
        {L"numberVar x := 1; currencyVar array r := [x] + 2; 0", L"[1, 2]"},
        {L"dateVar n; dateTimeVar array r := [n, CurrentDate]; 0", L"[<null>, #2005-06-15 00:00:00#]"},
        {L"dateVar d := CurrentDate; dateTimeVar range r := d; 0", L"#2005-06-15 00:00:00# to #2005-06-15 23:59:59#"},
        {L"dateVar d := CurrentDate; dateTimeVar range array r := [upTo_ d, upFrom_ d]; 0",
         L"[upto_#2005-06-15 00:00:00#, upfrom_#2005-06-15 23:59:59#]"},
        {L"dateVar d := CurrentDate; dateTimeVar range r := CurrentDateTime to d; 0",
         L"#2005-06-15 13:45:30# to #2005-06-15 23:59:59#"},
        {L"dateVar d := CurrentDate; CurrentDateTime in d to d - 3", L"true"},
    });
}

TEST(Operators, SubscriptsCountFromEitherEnd)
{
    // Reading a string past its end gives an empty text, as 'abc'[5] does, and a range written
    // backwards selects the same characters in the same order.
    expectValues({
        {L"'abc'[1] + 'abc'[-1] + 'abc'[5]", L"\"ac\""},
        {L"'abcdef'[2 to 4] + 'abcdef'[4 to 2] + 'abcdef'[2 to_ 4]", L"\"bcdbcdbc\""},
        {L"stringVar s := 'abcdef'; s[upFrom 5] + s[upTo_ 3] + s[2] + s[upFrom 9]", L"\"efabb\""},
        {L"[10, 20, 30][-3]", L"10"},
        {L"numberVar array r := [10, 20, 30][3 to 2]; 0", L"[20, 30]"},
        {L"numberVar array a := [10, 20, 30]; numberVar array r := a[1 _to 3] + a[1]; 0", L"[20, 30, 10]"},
    });
    // Strings still refuse position 0, positions before the start and very large ones. Arrays are
    // stricter: one past the end fails, and so does a range that selects nothing.
    expectFailures({
        {L"'abc'[0]", badStringSubscript},
        {L"'abc'[-4]", badStringSubscript},
        {L"'abc'[70000]", badStringSubscript},
        {L"[1, 2, 3][4]", badArraySubscript},
        {L"numberVar array a; a[1]", badArraySubscript, L"a[1]"},
        {L"UBound([1, 2, 3][2 to_ 2])", badArraySubscript},
    });
}

TEST(Operators, StringsAndArraysHaveLimits)
{
    // Each operand is within its limit; the joined results, 80000 characters and 1200 elements,
    // are not.
    expectFailures({
        {L"stringVar s := Space(40000); s + s", stringTooLong},
        {L"numberVar array a; redim a[600]; UBound(a + a)", badArraySize},
    });
}

} // namespace
} // namespace zentyr::test
