/*
 * Runs formulas that call user functions and checks the outcome: values, compile errors,
 * evaluation errors and library state. Most tests pass tables of formula and expected result to
 * expectValues or expectFailures, with LibraryHost as the host. The others hold a host themselves
 * and work on its FLUserFunctionLibraries, or on a parsed call before it is encoded. The library
 * bookkeeping names a function by the index that indexOf looks up.
 */
#include "formula/FormulaMessages.h"
#include "formula/runtime/FLEncoder.h"
#include "formula/syntax/Parsing.h"
#include "formula/userfunctions/FLUserFunctionLibraries.h"
#include "formula/userfunctions/UFManagerLibrary.h"
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

struct LibraryHost : TestFormulaHost
{
    // A failed initialise is reported as a test failure, but construction still completes and the
    // test goes on.
    LibraryHost() { EXPECT_OK(initialise()); }
};

std::uint16_t indexOf(std::wstring_view name)
{
    // Starts at 0 so that a name that is not found fails the test without returning an
    // indeterminate index.
    std::uint16_t index = 0;
    EXPECT_TRUE(findUserFunction(name, index));
    return index;
}

TEST(UserFunctions, ValuesOfEveryShapeTravelBothWays)
{
    // Rows ending in "; 0" expect the text of the assigned variable, not the 0 the formula ends
    // with. The row with 209 packs two results into one number: 2 * 100 for the first range plus 9
    // for the second. Space(254) is the longest string here that passes; 255 fails in the next
    // test.
    expectValues<LibraryHost>({
        {L"samplesubtract(5, 1.5)", L"3.5"},
        {L"SampleTypeCode(1) + SampleTypeCode($1)", L"4"},
        {L"SampleEcho('caf\u00e9')", L"\"caf\u00e9\""},
        {L"Length(SampleEcho(Space(254)))", L"254"},
        {L"SampleRangeFlags(1 _to 2) * 100 + SampleRangeFlags(upTo_ 2)", L"209"},
        {L"dateTimeVar range r := SampleEchoRange(upFrom_ CurrentDateTime); 0", L"upfrom_#2005-06-15 13:45:30#"},
        {L"booleanVar array r := SampleReverse([true, true, false]); 0", L"[false, true, true]"},
        {L"stringVar range array r := SampleEchoRanges(['a' to_ 'b', upTo 'c']); 0", L"[\"a\" to_ \"b\", upto\"c\"]"},
        {L"numberVar array r := SampleSequence(3); 0", L"[1, 2, 3]"},
    });
}

TEST(UserFunctions, FailuresAndOverrunsBecomeFormulaErrors)
{
    expectValues<LibraryHost>({{L"SampleFail(-1)", L"The sample has failed."}});
    // The third entry of a row, where there is one, is the piece of the formula that the error
    // must point at: the call alone, without the "1 +" before it.
    expectFailures<LibraryHost>({
        {L"1 + SampleFail(3)", divisionByZero, L"SampleFail(3)"},
        {L"SampleFail(99)", badCode},
        {L"SampleEcho(Space(255))", stringTooLong},
        {L"UBound(SampleOverstate(2))", badArraySize},
        {L"UBound(SampleSequence(1001))", badArraySize},
        {L"SampleFail(1)", userFunctionFailed},
    });
    // Looks at the error left by the last row above, so SampleFail(1) has to stay last in that
    // table.
    EXPECT_TRUE(getCurrentError()->hasCode(Status::memoryFull));
}

TEST(UserFunctions, ArgumentsAreCheckedAndNeverConverted)
{
    // With too few arguments the whole call is marked; with too many, the first surplus one.
    expectFailures<LibraryHost>({
        {L"SampleSubtract(1)", CompileError::tooFewArguments, L"SampleSubtract(1)"},
        {L"SampleSubtract(1, 2, 3)", CompileError::tooManyArguments, L"3"},
        {L"SampleSubtract(1, $2)", CompileError::numberRequired, L"$2"},
        {L"SampleTypeCode('a')", CompileError::currencyRequired, L"'a'"},
        {L"SampleRangeFlags(1)", CompileError::numberRangeRequired, L"1"},
        {L"UBound(SampleEchoRanges(['a']))", CompileError::stringArrayRequired, L"['a']"},
    });
    // The formula names no variable, yet a call to SampleCount has to count as assigning a global
    // one.
    EXPECT_TRUE(LibraryHost().run(L"SampleCount").traits.assignsGlobalVariable);
}

TEST(UserFunctions, AnIndexBeyondAByteDoesNotCallAnotherFunction)
{
    LibraryHost host;
    NodePtr call;
    ASSERT_OK(parseFormula(host, {L"SampleCount"}, call));
    // Adding 256 leaves the low byte unchanged: an index of 5 would become 261, which is 5 again
    // when cut to a byte. Encoding still succeeds, and the evaluator has to refuse the code.
    call->first->libraryIndex += 256;
    std::unique_ptr<FLCode> code;
    ASSERT_OK(FLEncoder(nullptr, FormulaSyntax::zentyrScript).encode(call.get(), code));
    std::vector<FLValue> results;
    EXPECT_EQ(host.evaluator().evaluate(nullptr, *code, false, 1, results), badCode);
}

TEST(UserFunctions, AManagerWithoutItsEntryPointsIsRefused)
{
    // A system library that can be loaded but lacks the entry points, so the refusal is not about
    // a missing file.
    UFManagerLibrary other(L"kernel32.dll");
    EXPECT_EQ(other.load(), LibraryError::invalid);
    EXPECT_TRUE(getCurrentError()->hasCode(UserFunctionError::entryPointMissing));
    EXPECT_FALSE(other.isLoaded());
}

TEST(UserFunctions, NumbersTurnIntoWords)
{
    // The second row rounds 21.5 to no decimals, giving 22, and its third argument selects
    // capitals.
    expectValues<LibraryHost>(
        {{L"ToWords($21.5)", L"\"twenty-one and 50 / 100\""}, {L"ToWords(21.5, 0, 2)", L"\"Twenty-Two\""}});
    expectFailures<LibraryHost>({{L"ToWords(1, 2, 3)", badFormType},
                                 {L"ToWords(1, 11)", badDecimalPlaces},
                                 {L"ToWords(10 ^ 40)", numericOverflow}});
}

TEST(UserFunctions, ALibraryGetsItsStateBack)
{
    constexpr UFJob job = 7;
    LibraryHost host;
    FLUserFunctionLibraries& libraries = host.userFunctionLibraries();
    libraries.usingFunction(indexOf(L"SampleCount"));
    ASSERT_OK(libraries.startJob(job));
    EXPECT_EQ(host.run(L"SampleCount").text(), L"1");

    FLUserLibraryStates states;
    ASSERT_OK(libraries.saveJobStates(job, states));
    EXPECT_EQ(states.size(), 1u);
    // Counting on to 2 after the save makes the restore visible: the next call gives 2 again,
    // where an unrestored library would give 3.
    EXPECT_EQ(host.run(L"SampleCount").text(), L"2");
    ASSERT_OK(libraries.restoreJobStates(job, states));
    EXPECT_EQ(host.run(L"SampleCount").text(), L"2");
}

TEST(UserFunctions, AReportListsWhatItUsesAndWhatItsFileNamed)
{
    LibraryHost host;
    LibraryHost otherReport;
    // Use is kept per host, so SampleFail must not turn up in the list of the first one.
    otherReport.userFunctionLibraries().usingFunction(indexOf(L"SampleFail"));
    FLUserFunctionLibraries& libraries = host.userFunctionLibraries();
    // The first name matches the loaded library despite its capitals, and its stale function list
    // is replaced by actual use. No loaded library matches the second, so its entry is handed back
    // unchanged.
    libraries.setUsedLibraries({{L"UFLSAMPLE", {L"Stale"}}, {L"uflgone", {L"Lost"}}});
    for (const wchar_t* name : {L"SampleEcho", L"SampleEcho", L"SampleCount"})
        libraries.usingFunction(indexOf(name));
    // Uses are counted: SampleEcho goes from 2 to 1 and stays listed, SampleCount goes from 1 to 0
    // and drops out.
    for (const wchar_t* name : {L"SampleEcho", L"SampleCount"})
        libraries.notUsingFunction(indexOf(name));

    std::vector<UFUsedFunctionsInUFL> used;
    // Starts as true so that the check below proves the call has set it.
    bool usedByFormulas = true;
    ASSERT_OK(libraries.getUsedLibraries(used, usedByFormulas));
    EXPECT_EQ(used, (std::vector<UFUsedFunctionsInUFL>{{L"uflsample", {L"SampleEcho"}}, {L"uflgone", {L"Lost"}}}));
    EXPECT_FALSE(usedByFormulas);
    EXPECT_EQ(getUserFunctionText(indexOf(L"SampleEcho")), L"SampleEcho (text)");
}

} // namespace
} // namespace zentyr::test
