/*
 * Runs short formulas and checks how loops, exits, skipped operands, array writes and variable
 * lifetimes behave, and how runaway or malformed code ends. The first tests hand tables of
 * formulas and expected texts or errors to shared helpers. Later ones drive the compiler, code
 * reader and evaluator directly, and the last writes its instructions by hand to upset the
 * evaluator's stack.
 */
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

TEST(ControlFlow, LogicalOperatorsSkipWhatTheyDoNotNeed)
{
    // z starts at 0, so evaluating the right-hand 1 / z would give a division by zero instead of
    // true.
    expectTrue({
        L"numberVar z; not (z = 1 and 1 / z > 0)",
        L"numberVar z; z = 0 or 1 / z > 0",
        L"numberVar z; z = 1 imp 1 / z > 0",
    });
}

TEST(ControlFlow, Loops)
{
    // A finished for loop leaves its variable one step past the end: in the first row s is 10 and
    // i is 5, giving 105. Assignments to i in the body count: 1 becomes 5, steps to 6, becomes 10
    // and steps to 11, so n is 2.
    expectValues({
        {L"numberVar i; numberVar s; for i := 1 to 4 do s := s + i; s * 10 + i", L"105"},
        {L"numberVar i; stringVar s; for i := 3 to 1 step -1 do s := s + 'abc'[i]; s", L"\"cba\""},
        {L"numberVar i; numberVar n; for i := 1 to 10 do (n := n + 1; i := i + 4); n", L"2"},
        {L"numberVar i; for i := 1 to 10 do (if i = 4 then exit for); i", L"4"},
        {L"numberVar i; do i := i + 1 while i > 5; i", L"1"},
        {L"numberVar i; numberVar j; while true do for i := 1 to 3 do for j := 1 to 3 do if i * j = 4 then exit while;"
         L"i * 10 + j",
         L"22"},
    });
    expectValues(
        {{L"Dim i As Number\nDo While True\nWhile i < 9\ni = i + 1\nIf i = 3 Then Exit Do\nWend\nLoop\nformula = i",
          L"3"},
         {L"Exit Do\nformula = 1", L"'Exit Do' without an enclosing 'Do' loop."}},
        FormulaSyntax::dedudOvovoz);
    // The first loop runs once and then overflows while stepping i, which must be reported and not
    // taken for the end of the loop.
    expectFailures({
        {L"numberVar i; for i := 10 ^ 306 to 10 ^ 306 step 10 ^ 306 do 1; i", numericOverflow, L"i"},
        {L"exit while; exit for; 1", EncoderError::exitWhileOutsideLoop, L"exit while"},
        {L"numberVar i; while i < 1 do exit for; 1", EncoderError::exitForOutsideLoop},
    });
}

TEST(ControlFlow, AllLoopsShareOneLimit)
{
    // The limit counts tests of the condition, the failing last one included: i < 99999 takes
    // 100000 tests and passes, i < 100000 takes one more.
    expectValues({{L"numberVar i; while i < 99999 do i := i + 1; i", L"99999"},
                  {L"option loop 10; numberVar i; do i := i + 1 while i < 10; i", L"10"}});
    // In the last row the loops take 6 and 5 tests, together 11 against a limit of 10.
    expectFailures({
        {L"numberVar i; while i < 100000 do i := i + 1; i", loopLimitExceeded},
        {L"numberVar i; for i := 1 to 2 step 0 do 1; i", loopLimitExceeded},
        {L"option loop 10; numberVar i; for i := 1 to 5 do 1; for i := 1 to 4 do 1; i", loopLimitExceeded},
    });
}

/// Cancels the run at its third question.
struct CancellingHost : TestFormulaHost
{
    int polls = 0;

    bool pollForCancel() override { return ++polls == 3; }
};

TEST(ControlFlow, CancellingStopsALoopWhateverItsLimit)
{
    for (const wchar_t* formula : {L"option loop 1000000000; numberVar i; while true do i := i + 1; i",
                                   L"option loop 1000000000; numberVar i; for i := 1 to 1000000000 do 1; i"}) {
        CancellingHost host;
        const FormulaOutcome outcome = host.run(formula);
        EXPECT_EQ(outcome.status, Status::userCancelled) << formula;
        EXPECT_EQ(host.polls, 3) << formula;
    }
    // A host that does not cancel lets a loop go round as often as its limit allows.
    CancellingHost host;
    // The next poll makes this 4, so the comparison with 3 does not hold during this run.
    host.polls = 3;
    EXPECT_EQ(host.run(L"option loop 200000; numberVar i; while i < 150000 do i := i + 1; i").status, Status::ok);
}

TEST(ControlFlow, ArraysAreResizedAndWrittenInPlace)
{
    // The formulas return 0; the expected text is that of the variable r.
    expectValues({
        {L"stringVar array r := ['a', 'b']; redim r[3]; 0", L"[\"\", \"\", \"\"]"},
        {L"numberVar array r := [1, 2, 3, 4]; redim preserve r[2]; redim preserve r[3]; 0", L"[1, 2, 0]"},
        {L"numberVar range array r := [1 to 2, 3 to 4]; r[-1] := upTo 5; 0", L"[1 to 2, upto5]"},
        {L"numberVar array a := [1]; numberVar array r := a; a[1] := 2; 0", L"[1]"},
    });
    expectFailures({
        {L"numberVar array a; redim a[0]; 0", badArraySize},
        {L"numberVar array a; redim a[1001]; 0", badArraySize},
        {L"numberVar array a := [1]; a[2] := 1; 0", badArraySubscript},
    });
}

TEST(ControlFlow, OnlyLocalVariablesStartAfresh)
{
    // Both runs must share this host, which keeps b: 1 + 10 gives 11, then 1 + 20 gives 21.
    TestFormulaHost host;
    FLCompiler compiler(host, FormulaSource{L"local numberVar a := a + 1; global numberVar b := b + 10; a + b"});
    ASSERT_OK(compiler.compile());
    std::vector<FLValue> results;
    for (const double expected : {11, 21}) {
        ASSERT_OK(host.evaluator().evaluate(nullptr, *compiler.result().code, false, 1, results));
        EXPECT_EQ(results.at(0).number(), expected);
    }
}

TEST(ControlFlow, AReaderCanStepOverEveryKindOfOperand)
{
    TestFormulaHost host;
    FLCompiler compiler(host,
                        FormulaSource{L"numberVar i; stringVar array a := ['x']; stringVar range s := 'a' to 'bc';"
                                      L"for i := 1 to 2 do (a[1] := Left('ab', i); i in upTo i)"});
    ASSERT_OK(compiler.compile());
    FLCodeReader reader(*compiler.result().code);
    SourceSpan span;
    for (FLOpcode opcode; (opcode = reader.readInstruction(span)) != FLOpcode::end;) {
        // A wrongly skipped operand makes the next read start mid-instruction, which tends to show
        // as an absurd span; the formula is shorter than 200 characters.
        ASSERT_TRUE(span.start <= span.end && span.end < 200) << static_cast<int>(opcode);
        reader.skipOperands(opcode);
    }
    EXPECT_EQ(reader.position(), compiler.result().code->codeSize());
}

TEST(ControlFlow, UnsoundCodeIsAnErrorAndTheEvaluatorRecovers)
{
    TestFormulaHost host;
    const auto run = [&](std::size_t pushCount, FLOpcode last) {
        FLCode code;
        FLCodeWriter writer(code);
        for (std::size_t i = 0; i < pushCount; ++i) {
            writer.writeInstruction(FLOpcode::pushBoolean, {});
            writer.write(std::uint8_t{1});
        }
        writer.writeInstruction(last, {});
        std::vector<FLValue> results;
        return host.evaluator().evaluate(nullptr, code, false, 1, results);
    };
    EXPECT_EQ(run(FLValueStack::capacity + 1, FLOpcode::end), tooComplex);
    EXPECT_EQ(run(2, FLOpcode::end), badCode);
    EXPECT_EQ(run(1, FLOpcode::equalBooleans), badCode);
    EXPECT_EQ(run(2, FLOpcode::inNumberRange), badCode);
    EXPECT_EQ(run(1, static_cast<FLOpcode>(59)), badCode);
    // Must come after the failing runs on the same host, to show that they left nothing behind on
    // the stack.
    EXPECT_OK(run(2, FLOpcode::equalBooleans));
}

} // namespace
} // namespace zentyr::test
