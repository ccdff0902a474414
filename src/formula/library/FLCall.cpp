/*
 * Connects a built-in function with the evaluator that calls it. The arguments are a window on the
 * evaluator's stack and the result goes to its scratch value, so nothing is copied on the way in
 * or out. `run` calls the function, whose readers never fail by themselves: a mismatch is
 * remembered in `m_standIn` and turned into an error once the function has returned.
 */
#include "formula/library/FLCall.h"

#include "formula/runtime/Arithmetic.h"
#include "support/strings/StringTable.h"

#include <cmath>
#include <utility>

namespace zentyr {

FLCall::FLCall(FLEvaluator& evaluator, const FunctionEntry& function, const FLCallOperands& operands)
    : m_evaluator(evaluator),
      m_function(function),
      m_arguments(evaluator.m_stack.top(operands.argumentCount)),
      m_libraryIndex(static_cast<std::uint16_t>(operands.reference))
{}

Status FLCall::run()
{
    const Status status = m_function.evaluate(*this);
    // Outweighs whatever the function returned, success or error, since it worked on a value that
    // was not its argument.
    return m_standIn ? EvaluatorError::badCode : status;
}

FLValue& FLCall::argument(int n, FormulaTypeSet types)
{
    if (types.contains(type(n)))
        return m_arguments[n - 1];
    // Created only once per call, so references handed out by earlier mismatches stay valid.
    if (!m_standIn)
        m_standIn.emplace();
    return *m_standIn;
}

std::optional<std::int32_t> FLCall::integerIn(int n, std::int32_t lowest, std::int32_t highest)
{
    const std::optional<std::int32_t> value = integer(n);
    return value && *value >= lowest && *value <= highest ? value : std::nullopt;
}

std::int32_t FLCall::truncated(int n)
{
    return saturatedInteger(number(n));
}

// Differs from `truncated` below zero: -2.7 gives -3 here and -2 there.
std::int32_t FLCall::floored(int n)
{
    return saturatedInteger(std::floor(number(n)));
}

Status FLCall::returnScaled(double scaled, FormulaType type)
{
    return setNumeric(result(), scaled, type);
}

Status FLCall::returnBoolean(bool flag)
{
    result().setBoolean(flag);
    return Status::ok;
}

Status FLCall::returnDate(DayNumber day)
{
    result().setDate(day);
    return Status::ok;
}

Status FLCall::returnTime(SecondOfDay seconds)
{
    result().setTime(seconds);
    return Status::ok;
}

Status FLCall::returnDateTime(DateTime value)
{
    result().setDateTime(value);
    return Status::ok;
}

Status FLCall::returnString(std::wstring_view text)
{
    // Tested before the result is touched. A text of exactly the maximum length still passes.
    if (text.size() > maxStringLength)
        return EvaluatorError::stringTooLong;
    result().setString(text);
    return Status::ok;
}

Status FLCall::returnValue(FLValue& value)
{
    // The argument is left holding the old scratch value, so the function must not read it
    // afterwards.
    std::swap(result(), value);
    return Status::ok;
}

Status FLCall::returnNull()
{
    // A flag of the whole run, not a value: the scratch value stays as it was.
    m_evaluator.m_run.nullResult = true;
    return Status::ok;
}

Status FLCall::fail(Status code, std::wstring_view insert)
{
    return m_evaluator.raiseError(code, insert);
}

Status FLCall::outOfRange(int n)
{
    return failAt(n, formatMessageText(EvaluatorError::argumentOutOfRangeText, n, m_function.name));
}

Status FLCall::notEarlier(int n, int other)
{
    return failAt(n, formatMessageText(EvaluatorError::argumentNotEarlierText, m_function.name, n, other));
}

Status FLCall::notSmaller(int n, int other)
{
    return failAt(n, formatMessageText(EvaluatorError::argumentNotSmallerText, m_function.name, n, other));
}

// Stops at the first argument that fails, so the order of the list decides which one is reported.
// Zero fails here but passes in `requireNonNegative`.
Status FLCall::requirePositive(std::initializer_list<int> arguments)
{
    for (const int n : arguments)
        RETURN_IF_ERROR(require(scaled(n) > 0, n));
    return Status::ok;
}

Status FLCall::requireNonNegative(std::initializer_list<int> arguments)
{
    for (const int n : arguments)
        RETURN_IF_ERROR(require(scaled(n) >= 0, n));
    return Status::ok;
}

Status FLCall::failAt(int n, const std::wstring& message)
{
    return m_evaluator.raiseErrorAt(EvaluatorError::badArgument, argument(n).span(), message);
}

} // namespace zentyr
