/*
 * Runs code for a formula on one value stack that nested evaluations and custom functions share,
 * and turns failures into reported errors. An `Evaluation` saves the run state and marks the stack
 * height, `runFrame` executes the instructions above that mark, and the results must be taken
 * before the destructor cuts the stack back. A custom function swaps only the frame, so a null
 * result or a recorded status reaches its caller through the shared run state.
 */
#include "formula/runtime/FLEvaluator.h"

#include "formula/runtime/RuntimeMessages.h"
#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace zentyr {

FLEvaluator::Evaluation::Evaluation(FLEvaluator& evaluator, RDFormulaFieldDefinitionBase* formula, bool caseSensitive,
                                    const FLFormatContext& context)
    : m_evaluator(evaluator), m_outer(evaluator.m_run), m_base(evaluator.m_stack.size())
{
    // Members not named here return to their defaults, so a nested evaluation starts with a loop
    // count of 0 and no recorded error.
    evaluator.m_run = {.frame = {.formula = formula, .base = m_base},
                       .letterCase = caseSensitive ? Case::match : Case::ignore,
                       .context = context};
}

FLEvaluator::Evaluation::~Evaluation()
{
    m_evaluator.m_stack.truncate(m_base);
    m_evaluator.m_run = m_outer;
}

Status FLEvaluator::Evaluation::run(const FLCode& code, std::size_t expectedResults)
{
    // Must be set before `runFrame`: even the error for too deep nesting takes a snapshot, which
    // walks this code's variables.
    m_evaluator.m_run.frame.code = &code;
    return m_evaluator.runFrame(expectedResults);
}

std::span<FLValue> FLEvaluator::Evaluation::results() const
{
    return m_evaluator.m_stack.top(m_evaluator.m_run.nullResult ? 0 : m_evaluator.frameSize());
}

Status FLEvaluator::evaluate(RDFormulaFieldDefinitionBase* formula, const FLCode& code, bool caseSensitive,
                             std::size_t expectedResults, std::vector<FLValue>& results, const FLFormatContext& context)
{
    results.clear();
    Evaluation evaluation(*this, formula, caseSensitive, context);
    RETURN_IF_ERROR(evaluation.run(code, expectedResults));
    // Copied while `evaluation` lives, since its destructor truncates the values that the span
    // points to.
    results.assign(evaluation.results().begin(), evaluation.results().end());
    return Status::ok;
}

Status FLEvaluator::runFrame(std::size_t expectedResults)
{
    // Tested before the count goes up, so this exit has nothing to undo.
    if (m_nesting == maxNesting)
        return raiseError(EvaluatorError::tooComplex);
    ++m_nesting;
    const ScopeExit leave([this] { --m_nesting; });

    resetLocalVariables();
    Status status = runInstructions();
    // A null result stops the code midway with any number of values left, so the height is checked
    // only without one.
    if (succeeded(status) && !m_run.nullResult && frameSize() != expectedResults)
        status = EvaluatorError::badCode;
    // An equal status was already raised further down, for instance in a custom function's frame,
    // and is passed on without a second report.
    const bool isReported = status == m_run.status;
    return succeeded(status) || isReported ? status : raiseError(status);
}

// The function shares its caller's loop count and limit. Its result takes the place of its arguments.
Status FLEvaluator::runCustomFunction(const Frame& frame)
{
    const Frame caller = std::exchange(m_run.frame, frame);
    const Status status = runFrame(1);
    m_run.frame = caller;
    // The result's span refers to the function's own text, so it is replaced by that of the call;
    // `listExpressions` cuts the caller's text by it.
    if (failed(status) || m_run.nullResult)
        m_stack.truncate(frame.base);
    else
        m_stack.peek().setSpan(caller.span);
    return status;
}

Status FLEvaluator::raiseError(Status code, std::wstring_view insert)
{
    return raiseErrorAt(code, m_run.frame.span, insert);
}

Status FLEvaluator::raiseErrorAt(Status code, SourceSpan span, std::wstring_view insert)
{
    if (!m_reporting) {
        std::vector<FLErrorDetail> details = takeSnapshot();
        ignoreStatus(reportFormulaError(code, {m_run.frame.formula, span}, m_run.status, insert, std::move(details)));
    }
    return m_run.status = code;
}

Status FLEvaluator::raiseIfHostFailed(Status status)
{
    if (succeeded(status))
        return status;
    // Recording the status first hands it to `reportFormulaError` as the preceding error; a
    // recorded error with another code is not taken for the cause.
    if (const CSErrorRef recorded = getCurrentError(); recorded && recorded->code() == status)
        m_run.status = status;
    return raiseError(status);
}

std::vector<FLErrorDetail> FLEvaluator::takeSnapshot()
{
    // Reading a field may fail in its turn, which must not disturb the chain that is being added to.
    m_reporting = true;
    // The chain is captured here, before any field is read.
    const ScopeExit restore([this, chain = getCurrentError()] {
        m_reporting = false;
        ignoreStatus(setCurrentError(chain));
    });

    std::vector<FLErrorDetail> details;
    if (m_run.frame.formula)
        listFields(details);
    listVariables(details);
    // Comes last, because it leaves out sources that `details` already names.
    if (m_run.frame.formula)
        listExpressions(formulaText(), details);
    return details;
}

void FLEvaluator::listVariables(std::vector<FLErrorDetail>& details)
{
    for (FLFormulaVariable* variable : m_run.frame.code->variables()) {
        FLValue value;
        const bool isRead = succeeded(loadVariable(*variable, value));
        details.push_back(
            {variable->name(), isRead ? value.displayText() : nullValueText, FLErrorDetail::Kind::variable});
    }
}

// A literal would only repeat itself, and a field or a variable is listed already.
void FLEvaluator::listExpressions(std::wstring_view formulaText, std::vector<FLErrorDetail>& details)
{
    for (const FLValue& value : m_stack.top(frameSize()) | std::views::reverse) {
        const std::wstring_view source = mid(formulaText, value.span().start, value.span().end - value.span().start);
        std::wstring valueText = value.displayText();
        // In `2 * 3 + x`, a value with span 0 to 5 has the source `2 * 3` and is listed if it
        // displays as `6`; a repeated source is listed once.
        if (source != valueText && std::ranges::find(details, source, &FLErrorDetail::name) == details.end())
            details.push_back({std::wstring(source), std::move(valueText), FLErrorDetail::Kind::expression});
    }
}

} // namespace zentyr
