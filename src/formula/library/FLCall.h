// One call of a built-in function, as the function sees it: its arguments, a place for its result, and its errors.
//
//     Status evaluateLeft(FLCall& call)
//     {
//         const auto length = call.integerFrom(2, 0);
//         if (!length)
//             return EvaluatorError::badStringLength;
//         return call.returnString(left(call.text(1), *length));
//     }
//
// Arguments count from 1. The type checker has seen to their number and types, so a function reads them without
// checking: a reader that meets anything else gives a harmless value, and the call then fails as bad code. An error
// that a function simply returns is reported at the text of the whole call.
#pragma once

#include "formula/FunctionId.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/runtime/RuntimeMessages.h"

#include <limits>
#include <optional>
#include <span>

namespace zentyr {

class FLCall;

struct FunctionEntry
{
    FunctionId id;
    Status (*evaluate)(FLCall& call);
    std::wstring_view name = {}; ///< as messages give it, for the functions that name themselves
    /// The function's result is a number given by its arguments of a fixed size alone: it reads no record, setting,
    /// random number or evaluation state, and a failure is a status that it returns, never one that it reports. Such a
    /// call may run among a formula's straight steps (FLCode::straightSteps), which hand any failure to the
    /// interpreter to run and report.
    bool fromArgumentsAlone = false;
};

class FLCall
{
public:
    FLCall(FLEvaluator& evaluator, const FunctionEntry& function, const FLCallOperands& operands);

    /// Leaves the result in the evaluator's scratch value, and the arguments on its stack.
    Status run();

    FunctionId id() const { return m_function.id; }
    std::uint16_t libraryIndex() const { return m_libraryIndex; }
    FLFormulaInterface& host() const { return m_evaluator.m_host; }
    const FLFormatContext& context() const { return m_evaluator.m_run.context; }
    Case letterCase() const { return m_evaluator.m_run.letterCase; }
    FLRandomGenerator& random() const { return m_evaluator.m_random; }

    // Arguments. They are the call's own, so a function may change them.

    int count() const { return static_cast<int>(m_arguments.size()); }
    bool has(int n) const { return n <= count(); }
    FormulaType type(int n) const { return has(n) ? m_arguments[n - 1].type() : FormulaType::none; }
    FLValue& argument(int n, FormulaTypeSet types = FormulaTypeSet::between(FormulaType::number,
                                                                            FormulaType::stringRangeArray));
    /// A number or a currency amount.
    const FLValue& numeric(int n) { return argument(n, {FormulaType::number, FormulaType::currency}); }
    double scaled(int n) { return numeric(n).scaled(); }
    double number(int n) { return numeric(n).number(); }
    double numberOr(int n, double absent) { return has(n) ? number(n) : absent; }
    /// None for a number with a fraction, or outside the limits.
    std::optional<std::int32_t> integer(int n) { return numeric(n).wholeNumber(); }
    std::optional<std::int32_t> integerIn(int n, std::int32_t lowest, std::int32_t highest);
    std::optional<std::int32_t> integerFrom(int n, std::int32_t lowest)
    {
        return integerIn(n, lowest, std::numeric_limits<std::int32_t>::max());
    }
    /// Any number, cut toward zero or rounded down, and kept within 32 bits.
    std::int32_t truncated(int n);
    std::int32_t floored(int n);
    bool flag(int n) { return argument(n, FormulaType::boolean).flag(); }
    bool flagOr(int n, bool absent) { return has(n) ? flag(n) : absent; }
    DayNumber day(int n) { return argument(n, {FormulaType::date, FormulaType::dateTime}).day(); }
    SecondOfDay seconds(int n) { return argument(n, {FormulaType::time, FormulaType::dateTime}).seconds(); }
    DateTime dateTime(int n) { return argument(n, FormulaType::dateTime).dateTime(); }
    std::wstring& text(int n) { return argument(n, FormulaType::string).text(); }
    std::vector<FLValue>& items(int n, FormulaTypeSet types = FormulaTypeSet::between(FormulaType::numberArray,
                                                                                      FormulaType::stringRangeArray))
    {
        return argument(n, types).items();
    }
    /// The items of an array of numbers or currency amounts.
    const std::vector<FLValue>& numbers(int n)
    {
        return items(n, {FormulaType::numberArray, FormulaType::currencyArray});
    }

    // The result. Set it last: whatever the host is asked may evaluate other formulas.

    FLValue& result() const { return m_evaluator.m_scratch; }
    /// A number that is not finite is an overflow.
    Status returnScaled(double scaled, FormulaType type = FormulaType::number);
    Status returnNumber(double number) { return returnScaled(number * numberScale); }
    Status returnBoolean(bool flag);
    Status returnDate(DayNumber day);
    Status returnTime(SecondOfDay seconds);
    Status returnDateTime(DateTime value);
    /// A text that is too long for a string is an error.
    Status returnString(std::wstring_view text);
    /// Takes an argument, or a part of one, without copying it.
    Status returnValue(FLValue& value);
    /// Makes the result of the whole formula null.
    Status returnNull();

    // Errors, reported at once. Each wraps the one reported before it.

    Status fail(Status code, std::wstring_view insert = {});
    /// With the function's name as the insert.
    Status failNamed(Status code) { return fail(code, m_function.name); }
    /// These point at the text of argument `n`.
    Status outOfRange(int n);
    Status notEarlier(int n, int other);
    Status notSmaller(int n, int other);

    Status require(bool isInRange, int n) { return isInRange ? Status::ok : outOfRange(n); }
    /// Each of these arguments in turn.
    Status requirePositive(std::initializer_list<int> arguments);
    Status requireNonNegative(std::initializer_list<int> arguments);
    /// For two dates.
    Status requireEarlier(int n, int other) { return day(n) < day(other) ? Status::ok : notEarlier(n, other); }

private:
    Status failAt(int n, const std::wstring& message);

    FLEvaluator& m_evaluator;
    const FunctionEntry& m_function;
    std::span<FLValue> m_arguments;
    std::uint16_t m_libraryIndex;
    std::optional<FLValue> m_standIn; ///< given in place of an argument that is missing or of a wrong type
};

} // namespace zentyr
