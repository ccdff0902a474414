/*
 * Compiles short formulas and checks what comes out: the type and value of the result, the error
 * and the piece of source it points at, the number of instructions left after folding, or the size
 * announced for a string. Most tests are tables whose rows go either to a TestFormulaHost, which
 * compiles and runs the text, or to expectErrors. Formulas given without a syntax are written in
 * zentyrScript. A host keeps global and shared variables between runs, so tables that check values
 * take a new one for each row. The expected dates rest on a clock that stands at 2005-06-15
 * 13:45:30.
 */
#include "formula/FormatPropertyId.h"
#include "formula/Opcode.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/NameTable.h"
#include "tests/formula/ErrorCases.h"
#include "tests/harness/StatusChecks.h"

namespace zentyr::test {
namespace {

using namespace CompileError;

// In this syntax a formula gives its result by assigning to the name formula, so an expression
// needs "formula = " in front of it.
constexpr FormulaSyntax basic = FormulaSyntax::dedudOvovoz;

// Compiles the text without running it and counts the instructions. For "formula = 1 + 2" the code
// holds one constant and the closing instruction, which makes 1.
std::size_t countInstructions(std::wstring text, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
{
    TestFormulaHost host;
    FLCompiler compiler(host, {std::move(text), syntax});
    EXPECT_OK(compiler.compile());
    std::size_t count = 0;
    SourceSpan span;
    for (FLCodeReader code(*compiler.result().code); !code.atEnd(); ++count)
        code.skipOperands(code.readInstruction(span));
    return count - 1; // without the closing one
}

TEST(TypeCheckerTest, WidensWhereTheLanguageDoes)
{
    // A number joined with a currency becomes a currency, but dividing two currencies gives a
    // number, and 5 % $20 is 5 / 20 * 100 = 25. A date equals a date with time on the same day, so
    // CurrentDate < CurrentDateTime is false. Noon of the 14th to midnight of the 15th is 0.5
    // days. The colours add up to 255 + 65280 + 65536 = 131071.
    const std::tuple<const wchar_t*, FormulaType, const wchar_t*> cases[] = {
        {L"1 + $2", FormulaType::currency, L"3"},
        {L"3 * $2", FormulaType::currency, L"6"},
        {L"$6 / $3", FormulaType::number, L"2"},
        {L"5 % $20", FormulaType::number, L"25"},
        {L"1 + CurrentDate", FormulaType::date, L"#2005-06-16#"},
        {L"CurrentDate + CurrentTime", FormulaType::dateTime, L"#2005-06-15 13:45:30#"},
        {L"CurrentDate - #2005-06-14 12:00#", FormulaType::number, L"0.5"},
        {L"CurrentDate = CurrentDateTime", FormulaType::boolean, L"true"},
        {L"CurrentDate < CurrentDateTime", FormulaType::boolean, L"false"},
        {L"CurrentDateTime in #2005-06-01# to CurrentDate", FormulaType::boolean, L"true"},
        {L"(1 to 5) = $3", FormulaType::boolean, L"true"},
        {L"(1 to 5) < 6", FormulaType::boolean, L"true"},
        {L"15 in (1 to 5) + (10 to 20) + 30", FormulaType::boolean, L"true"},
        {L"([1, 2] + $3)[1]", FormulaType::currency, L"1"},
        {L"Maximum([1, 2 to $3][1])", FormulaType::currency, L"1"},
        {L"if true then 1 else $2", FormulaType::currency, L"1"},
        {L"IIf(true, CurrentDate, CurrentDateTime)", FormulaType::dateTime, L"#2005-06-15 00:00:00#"},
        {L"if false then 'a'", FormulaType::string, L"\"\""},
        {L"if false then CurrentDate", FormulaType::date, L"<null>"},
        {L"currencyVar range array a := 4; Minimum(a)", FormulaType::currency, L"4"},
        {L"not not (- - + 2 = 2)", FormulaType::boolean, L"true"},
        {L"ztRed + Lime + Black(0, 0, 1)", FormulaType::number, L"131071"},
        {L"HasLowerBound(5)", FormulaType::boolean, L"true"},
    };
    for (const auto& [text, type, value] : cases) {
        // A new host for each row keeps the variables of one formula out of the next.
        const FormulaOutcome outcome = TestFormulaHost().run(text);
        EXPECT_EQ(outcome.text(), value) << text;
        EXPECT_EQ(outcome.value.type(), type) << text;
    }
}

TEST(TypeCheckerTest, RejectsWrongOperands)
{
    // The left operand usually decides what the right one has to be: 'a' + 1 asks for a string and
    // points at 1, while 1 + 'a' points at 'a'. Where the left operand cannot take the operator at
    // all, as in 'a' - 1, the error points at the left one. Currency widens only in some places:
    // $6 / $3 is fine, but 6 / $3 and $6 * $3 are errors.
    expectErrors({
        {L"'a' + 1", stringRequired, L"1"},
        {L"1 + 'a'", numericOrDateRequired, L"'a'"},
        {L"true + false", booleanArrayRequired, L"false"},
        {L"CurrentTime + CurrentDate", numberRequired, L"CurrentDate"},
        {L"[1] + 'a'", orderedValueRequired, L"[1]"},
        {L"'a' - 1", numericOrDateRequired, L"'a'"},
        {L"CurrentDate - [1]", subscriptRequired, L"[1]"},
        {L"$6 * $3", numberRequired, L"$3"},
        {L"6 / $3", numberRequired, L"$3"},
        {L"2 ^ $3", numberRequired, L"$3"},
        {L"$1 % 'a'", numericRequired, L"'a'"},
        {L"[1] & 'a'", subscriptRequired, L"[1]"},
        {L"true and 1", booleanRequired, L"1"},
        {L"-'a'", numericRequired, L"'a'"},
        {L"1 = 'a'", numberRequired, L"'a'"},
        {L"true < false", orderedValueRequired, L"true"},
        {L"[1] < 2", subscriptRequired, L"2"},
        {L"5 in 6", numberRangeRequired, L"6"},
        {L"1 in 2 to 'a'", numberRequired, L"'a'"},
        {L"1 in upTo true", orderedValueRequired, L"true"},
        {L"'a' like 1", stringRequired, L"1"},
    });
}

TEST(TypeCheckerTest, RejectsWrongStatementsAndResults)
{
    // An if without else needs a default value for its type, and an array has none, so that error
    // points at no text. The long row writes a thousand items and then a 2, and the error falls on
    // that 1001st item. A range or an array is refused only as the final result, so the error
    // points at the last expression.
    expectErrors({
        {L"if 1 then 2", booleanRequired, L"1"},
        {L"if true then 1 else 'a'", numberRequired, L"'a'"},
        {L"if true then [1] else 2", subscriptRequired, L"[1]"},
        {L"if true then [1]", missingElse, L""},
        {L"select 1 case 'a': 2", numberRangeRequired, L"'a'"},
        {L"numberVar x := $1", numberRequired, L"$1"},
        {L"numberVar x; x[1] := 2", arrayVariableRequired, L"x"},
        {L"numberVar x; redim x[1]", arrayRequired, L"x"},
        {L"numberVar i; for i := 1 to 'a' do 1", numberRequired, L"'a'"},
        {L"5[1]", stringOrArrayRequired, L"5"},
        {L"'abc'['x']", numberRequired, L"'x'"},
        {L"[1, 'a']", numberRequired, L"'a'"},
        {L"[[1]]", subscriptRequired, L"[1]"},
        {L"[" + repeated(L"1,", 1000) + L"2]", tooManyItems, L"2"},
        {L"1; 2 to 3", rangeResult, L"2 to 3"},
        {L"1; [2]", arrayResult, L"[2]"},
    });
    // Here the first assignment to formula fixes the type of the result, and a formula that never
    // assigns it is an error. In the last row y = x says nothing about types yet. Later x becomes
    // a number and y a string, and the error then points back at the x of that first assignment.
    expectErrors(
        {
            {L"formula = 5 : formula = \"a\"", numberRequired, L"\"a\""},
            {L"formula = 1 To 5", rangeResult, L"formula = 1 To 5"},
            {L"formula = Array(1)", arrayResult, L"formula = Array(1)"},
            {L"Dim x : x = 1", resultNotAssigned, L""},
            {L"Dim x, y : y = x : x = 1 : y = \"a\" : formula = y", stringRequired, L"x"},
        },
        {.text = {}, .syntax = basic});
}

TEST(TypeCheckerTest, RejectsWrongCalls)
{
    // With too few arguments the error covers the whole call, and with too many only the surplus,
    // so Round(1, 2, 3, 4) points at "3, 4". The limits of a value show here too: a rank of 0 and
    // a percentile of 50.5 are refused.
    expectErrors({
        {L"Round(1, 2, 3, 4)", tooManyArguments, L"3, 4"},
        {L"Left('abc')", tooFewArguments, L"Left('abc')"},
        {L"Left(1)", stringRequired, L"1"},
        {L"Sin($1)", numberRequired, L"$1"},
        {L"Trim(['a'])", subscriptRequired, L"['a']"},
        {L"Len(['a'])", stringRequired, L"['a']"},
        {L"Remainder(1, $2)", numberRequired, L"$2"},
        {L"InStr(1, 'abc')", tooFewArguments, L"InStr(1, 'abc')"},
        {L"InStr('abc', 'b', 0, 1)", tooManyArguments, L"1"},
        {L"CDate(Today)", dateTimeRequired, L"Today"},
        {L"CDate(2001, 2)", tooFewArguments, L"CDate(2001, 2)"},
        {L"CDateTime(Today, 1)", timeRequired, L"1"},
        {L"VDB(1, 1, 1, 1, 1, true, false)", numberRequired, L"true"},
        {L"OddLYield(Today, Today, Today, 1, 'price', 1, 'frequency')", numberRequired, L"'frequency'"},
        {L"XNPV(1, [1], [2])", dateTimeArrayRequired, L"[2]"},
        {L"ToText(1, 2, ',', '.', 5)", tooManyArguments, L"5"},
        {L"ToText(CurrentTime, 'h', 1)", stringRequired, L"ToText"},
        {L"IIf(true, 1, 'a')", numberRequired, L"'a'"},
        {L"Switch(true, 1, 2, 3)", booleanRequired, L"2"},
        {L"Switch(true, 1, true)", tooFewArguments, L"Switch(true, 1, true)"},
        {L"ztPi(1)", tooManyArguments, L"1"},
        {L"Color()", tooFewArguments, L"Color()"},
        {L"HasLowerBound(true)", numericOrDateRequired, L"true"},
        {L"Sum([1], 2)", tooManyArguments, L"2"},
        {L"Sum('a')", numericFieldRequired, L"'a'"},
        {L"Count(1 to 5)", fieldRequired, L"1 to 5"},
        {L"PthPercentile(50.5, 1)", badPercentile, L"50.5"},
        {L"NthLargest(0, 1)", badRank, L"0"},
        {L"Previous(5)", fieldRequired, L"5"},
        {L"PageNumber", specialFieldNotCreated, L"PageNumber"},
        {L"IsAlertEnabled('x')", unknownAlert, L"'x'"},
        {L"DefaultAttribute", formattingOnly, L"DefaultAttribute"},
        {L"CurrentFieldValue", fieldFormattingOnly, L"CurrentFieldValue"},
    });
    // A custom function may not call Rnd, and the default of an optional parameter has to be a
    // constant, so naming the parameter a is refused.
    expectErrors(
        {
            {L"function () Rnd()", notInCustomFunction, L"Rnd"},
            {L"function (numberVar a, optional numberVar b := a) b", constantRequired, L"a"},
        },
        {.text = {}, .kind = FormulaKind::customFunction});
}

// Goes through the names of both syntaxes and runs each function without arguments. Most of these
// calls may well fail, and any status passes except badTree. A function added to the name table is
// therefore covered without a change here.
TEST(TypeCheckerTest, EveryFunctionHasARule)
{
    TestFormulaHost host;
    for (const FormulaSyntax syntax : {FormulaSyntax::zentyrScript, basic}) {
        for (const NameEntry& word : wordsOf(syntax)) {
            if (word.kind == NodeKind::functionName)
                EXPECT_NE(host.run((syntax == basic ? L"formula = " : L"") + std::wstring(word.name), syntax).status,
                          badTree)
                    << std::wstring(word.name);
        }
    }
}

TEST(CompilerTest, HoldsAFormulaToItsEvaluationTime)
{
    // The first evaluation time stated holds for the whole formula, so a second one, or a function
    // evaluated later than it, is an error. A shared variable needs the records to be printing, as
    // the traits below show, and so clashes with WhileReadingRecords.
    expectErrors({
        {L"WhileReadingRecords; WhilePrintingRecords", wrongEvaluationTime, L"WhilePrintingRecords"},
        {L"BeforeReadingRecords; OnFirstRecord", functionEvaluatedLater, L"OnFirstRecord"},
        {L"shared numberVar x; WhileReadingRecords", sharedVariableTooEarly, L"shared numberVar x"},
    });
    // The kind of a formula limits it as well: a record selection cannot use OnLastRecord, and an
    // alert condition can declare only local variables.
    expectErrors({{L"OnLastRecord", functionEvaluatedLater, L"OnLastRecord"}},
                 {.text = {}, .kind = FormulaKind::recordSelection});
    expectErrors({{L"numberVar x", alertVariableNotLocal, L"numberVar x"}},
                 {.text = {}, .kind = FormulaKind::alertCondition});

    TestFormulaHost host;
    // Rnd() makes a formula wait for the records to be read, unless the formula itself states an
    // earlier time.
    EXPECT_TRUE(host.run(L"Rnd()").traits.needsReadingRecords);
    EXPECT_FALSE(host.run(L"BeforeReadingRecords; Rnd()").traits.needsReadingRecords);
    EXPECT_TRUE(host.run(L"'a' = 'b'").traits.usesStringComparison);
    EXPECT_TRUE(host.run(L"Today in MonthToDate").traits.usesCurrentDateTime);
    EXPECT_FALSE(host.run(L"local numberVar n := 1").traits.assignsGlobalVariable);
    const FormulaTraits shared = host.run(L"shared numberVar s := 1").traits;
    EXPECT_TRUE(shared.needsPrintingRecords && shared.assignsGlobalVariable && shared.assignsSharedVariable);
    // This relies on the host above still holding the shared number s. Names ignore case, so S is
    // the same variable, now declared with another type.
    EXPECT_EQ(host.run(L"shared stringVar S").status, redeclaredWithOtherType);
}

TEST(ConstantFolderTest, LeavesOnlyWhatMustRun)
{
    // Rnd, which is never folded, takes one instruction, and comparing it with a number two more.
    const std::pair<const wchar_t*, std::size_t> cases[] = {
        {L"1 + 2 * Sum([1, 2]) + Year(CurrentDate)", 1},
        {L"Rnd + (1 + 2)", 3},
        {L"Rnd < 1 and true", 3},
        {L"false or (true imp Rnd < 1)", 3},
        {L"false and Rnd < 1", 1},
        {L"if 1 > 2 then Rnd * Rnd else Rnd", 1},
        {L"select 2 case 1: Rnd * Rnd case $2 to 3: Rnd default: Rnd * Rnd", 1},
        {L"while false do Rnd", 1},
    };
    for (const auto& [text, instructions] : cases)
        EXPECT_EQ(countInstructions(text), instructions) << text;
    EXPECT_EQ(countInstructions(L"formula = 1 + 2", basic), 1u);
}

TEST(ConstantFolderTest, KeepsTheMeaning)
{
    TestFormulaHost host;
    // The loop never runs its body, but its variable still gets the start value 5, so the loop
    // cannot simply be dropped.
    EXPECT_EQ(host.run(L"local numberVar i; for i := 5 to 1 do 0; i").text(), L"5");
    // The value 3 would match the last case, but case n comes before it and is known only at run
    // time. Folding must not jump over it, and since n is 3 the answer is 'b'.
    EXPECT_EQ(host.run(L"local numberVar n := 3; select 3 case 1: 'a' case n: 'b' case 3: 'c'").text(), L"\"b\"");
    // The whole condition is false whatever its left side gives, yet the assignment inside that
    // side still has to run.
    EXPECT_EQ(host.run(L"local numberVar n; (n := 1; true) and false; n").text(), L"1");
    // The branch that can never run is dropped together with its division by zero. In the row
    // below the condition is not constant, so the branch stays and the division is reported.
    EXPECT_EQ(host.run(L"if false then 1 / 0 else 2").text(), L"2");
    expectErrors({{L"if Rnd > 2 then 1 / 0", EvaluatorError::divisionByZero, L"1 / 0"}});
}

TEST(StringSizeTest, SizesTheResultInCharacters)
{
    constexpr int unbounded = maxStringLength;
    // The sizes follow from this beginning: s has six characters at most, while c and n are
    // variables whose values the size cannot depend on.
    const std::wstring variables = L"local stringVar s := 'abcdef'; local booleanVar c; local numberVar n := 2; ";
    // Each size is the longest the text can become. Mid(s, 3) + Mid(s, 2, 2) + Mid(s, 9) gives 4 +
    // 2 + 0 = 6, and Replace(s, 'ab', 'xyz') allows three hits in six characters, so 9. After an
    // if the longer branch counts, and a string that grows in a loop, or a Left with a variable
    // length, has no bound but the maximum.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"s + 'gh' & 'i'", 9},
        {L"global stringVar g", unbounded},
        {L"s := 'a'; s", 1},
        {L"if c then s := 'a' else s := 'abcdefgh'; s", 8},
        {L"while c do s := s + 'x'; s", unbounded},
        {L"Left(s, 3)", 3},
        {L"Left(s, n)", unbounded},
        {L"Mid(s, 3) + Mid(s, 2, 2) + Mid(s, 9)", 6},
        {L"s[2 to 4] + s[n] + s[2 to -1]", 10},
        {L"ReplicateString(s, 3)", 18},
        {L"Replace(s, 'ab', 'xyz')", 9},
        {L"[s, 'x'][n]", 6},
        {L"IIf(c, s, 'abcdefg')", 7},
        {L"ToText(n)", 75},
        {L"ToText(n, 2, '', '.')", 28},
        {L"n & c", 105},
        {L"ToText(Today + n, 'dd-MM-yyyy')", 10},
    };
    // The size is in bytes, two for each character and two for the closing null, so 9 characters
    // make 20.
    for (const auto& [text, length] : cases)
        EXPECT_EQ(TestFormulaHost().run(variables + text).resultSize, (length + 1) * 2) << text;
}

TEST(StringSizeTest, NeverPromisesTooLittle)
{
    const std::wstring variables = L"local stringVar s := 'abcdef'; local booleanVar c; local numberVar n := 1; ";
    // In these rows a simple estimate would be too small. With c false neither the loop nor the
    // right side of "and" runs, so s keeps its six characters and not one. Replacing each 'a' in
    // 'aaaaaa' by 'xy' gives 12, and this works because the searched text is one character long at
    // run time. The last row builds a date pattern of 100 characters.
    for (const wchar_t* text : {
             L"while c do s := 'a'; s",
             L"c and (s := 'a') = ''; s",
             L"Replace(s + 'aaaaaa', Left(s, n), 'xy')",
             L"Replace('aaaaaa', s[n to n], 'xy')",
             L"ToText(123456789012 * n, '0.0', 1, ',', '.')",
             L"ToText(Today + n, ReplicateString('yyyy ', n * 20))",
         }) {
        const FormulaOutcome outcome = TestFormulaHost().run(variables + text);
        ASSERT_OK(outcome.status) << text;
        // Strictly less, because the closing null needs room too.
        EXPECT_LT(outcome.value.text().size() * 2, outcome.resultSize) << text;
    }
}

TEST(CompilerTest, BothSyntaxesAgree)
{
    // Each row gives the same program in both syntaxes with one expected text. In the first, i
    // takes 10, 7 and 4, which add up to 21, and the loop is left at 1 before adding. The do loop
    // runs its body once before testing, so 9 becomes 10. The last row allows three passes but
    // asks for five, and the error message is its expected text.
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {L"local numberVar i; local numberVar t; for i := 10 to 1 step -3 do (if i = 1 then exit for; t := t + i); t",
         L"Dim i, t As Number\nFor i = 10 To 1 Step -3\nIf i = 1 Then Exit For\nt = t + i\nNext i\nformula = t", L"21"},
        {L"local numberVar n; while true do (n := n + 1; if n > 4 then exit while); n",
         L"Dim n As Double\nDo Until False\nn = n + 1\nIf n > 4 Then Exit Do\nLoop\nformula = n", L"5"},
        {L"local numberVar n := 9; do n := n + 1 while n < 3; n",
         L"formula = 9\nDo\nformula = formula + 1\nLoop While formula < 3", L"10"},
        {L"local numberVar n; while n < 3 do n := n + 2; n",
         L"formula = 0\nWhile formula < 3\nformula = formula + 2\nWend", L"4"},
        {L"local numberVar n := 7; select n case 1, 2: 'low' case is > 5: 'high' default: 'mid'",
         L"Dim n : n = 7\nSelect Case n\nCase 1, 2\nformula = \"low\"\nCase Is > 5\nformula = \"high\"\nCase Else\n"
         L"formula = \"mid\"\nEnd Select",
         L"\"high\""},
        {L"local stringVar array a := ['x', 'y']; redim preserve a[3]; a[3] := 'z'; Join(a[2 to 3], '-')",
         L"Dim a() : a = Array(\"x\", \"y\")\nReDim Preserve a(3)\na(3) = \"z\"\nformula = Join(a(2 To 3), \"-\")",
         L"\"y-z\""},
        {L"local dateVar range r := Date(2005, 6, 1) to Today; if not (Today - 1 in r) then 1 else if true then 2",
         L"Dim r As Date Range\nr = CDate(2005, 6, 1) To Today\nIf Not (Today - 1 In r) Then\nformula = 1\n"
         L"ElseIf True Then\nformula = 2\nEnd If",
         L"2"},
        {L"option loop 3; local numberVar i; for i := 1 to 5 do 0",
         L"Option Loop 3\nDim i\nFor i = 1 To 5\nNext\nformula = 0",
         L"A loop was evaluated more than the maximum number of times allowed."},
    };
    for (const auto& [zentyrScript, dedudOvovoz, value] : cases) {
        EXPECT_EQ(TestFormulaHost().run(zentyrScript).text(), value) << zentyrScript;
        EXPECT_EQ(TestFormulaHost().run(dedudOvovoz, basic).text(), value) << dedudOvovoz;
    }
}

TEST(FormatPropertyTest, FindsAPropertyByItsExactFormulaName)
{
    // The lookup minds case: the same name in small letters finds nothing and gives none.
    const FormatPropertyId id = findFormatPropertyIndex(L"Section_Back_Color");
    EXPECT_EQ(static_cast<int>(id), 68);
    EXPECT_EQ(getFormatPropertyDisplayName(id), L"Background Color");
    EXPECT_EQ(getFormatPropertyTemplate(id), FormulaResultKind::backgroundColour);
    EXPECT_EQ(findFormatPropertyIndex(L"section_back_color"), FormatPropertyId::none);
    // An id can be made from a number that stands for no named property, and its formula name is
    // then empty.
    EXPECT_EQ(getFormatPropertyFormulaName(FormatPropertyId{91}), L"");
}

} // namespace
} // namespace zentyr::test
