// Compiles and runs formulas that name no fields, without a report.
//
//     TestFormulaHost host;
//     EXPECT_EQ(host.run(L"1 + 2").text(), L"3");
//     EXPECT_EQ(host.run(L"1 / 0").status, EvaluatorError::divisionByZero);
//
// Global and shared variables keep their values from one run to the next. The print date and time are fixed.
#pragma once

#include "formula/FLCompiler.h"
#include "formula/FLFormulaErrorInfo.h"
#include "formula/FLFormulaInterface.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "support/errors/ErrorChain.h"

#include <string>
#include <vector>

namespace zentyr::test {

struct FormulaOutcome
{
    Status status = Status::ok;
    FLValue value; ///< of type `none` after an error, and for a formula without a result

    // Of the newest error.
    std::wstring message;
    std::wstring culprit; ///< the text that it points at

    // Of a formula that compiled.
    std::int32_t resultSize = 0;
    FormulaTraits traits;

    /// The value as error reports show it (3, "abc", true, #2005-01-31#), or else the error's message.
    std::wstring text() const { return succeeded(status) ? value.displayText() : message; }
};

class TestFormulaHost : public FLFormulaInterface
{
public:
    /// Wednesday 15 June 2005, at 13:45:30.
    TestFormulaHost() { setPrintDateAndTime(dateToDayNumber(2005, 6, 15), timeToSecondOfDay(13, 45, 30)); }

    bool caseSensitive = false;

    FormulaOutcome run(std::wstring text, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        return run(FormulaSource{std::move(text), syntax});
    }

    FormulaOutcome run(const FormulaSource& source)
    {
        FormulaOutcome outcome;
        FLCompiler compiler(*this, source);
        outcome.status = compiler.compile();
        if (succeeded(outcome.status))
            evaluate(compiler.result(), outcome);
        if (failed(outcome.status))
            describeError(source.text, outcome);
        return outcome;
    }

    FLFormulaVariableValues* getVariableManager() override { return m_values.get(); }
    bool isCaseSensitiveComparison() override { return caseSensitive; }

private:
    void evaluate(const CompiledFormula& compiled, FormulaOutcome& outcome)
    {
        outcome.resultSize = compiled.resultSize;
        outcome.traits = compiled.traits;
        for (FLFormulaVariable* variable : compiled.variables) {
            if (!variable->isLocal() && variable->useCount() == 0)
                variable->addUse();
        }
        if (!compiled.code)
            return;
        std::vector<FLValue> results;
        outcome.status = evaluator().evaluate(nullptr, *compiled.code, caseSensitive, 1, results);
        if (!results.empty())
            outcome.value = results.front();
    }

    static void describeError(const std::wstring& text, FormulaOutcome& outcome)
    {
        const CSErrorRef error = getCurrentError();
        outcome.message = error ? error->getMessage() : L"no error was recorded";
        if (const auto* formulaError = dynamic_cast<const FLFormulaErrorInfo*>(error.get())) {
            const SourceSpan span = formulaError->span();
            outcome.culprit = text.substr(span.start, span.end - span.start);
        }
    }

    RefPtr<FLFormulaVariableValues> m_values = makeRef<FLFormulaVariableValues>();
};

} // namespace zentyr::test
