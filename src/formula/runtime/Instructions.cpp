// The evaluator's loop, and the instructions that work on the stack alone.
#include "formula/FLFormulaInterface.h"
#include "formula/FunctionId.h"
#include "formula/library/FunctionLibrary.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/runtime/Operators.h"
#include "formula/runtime/RuntimeMessages.h"

#include <utility>

namespace zentyr {
namespace {

using Op = FLOpcode;

// Tells whether the left operand lies on the stack, below the right one. A variable's subscript
// has a left type too, but its left side is a variable named in the code, which `execute` reads
// from there.
bool takesLeftOperand(const FLOpcodeInfo& info)
{
    return !info.left.empty() && info.operation != FLOperation::variableSubscript;
}

} // namespace

Status FLEvaluator::runInstructions()
{
    FLCodeReader code(*m_run.frame.code);
    // A null field value or a function may set `nullResult`, which ends the run without an error,
    // wherever the code stands.
    while (!m_run.nullResult && !code.atEnd()) {
        // Also sets the frame's span, which `push` and `applyOperator` then give to the values
        // they produce.
        const FLOpcode opcode = code.readInstruction(m_run.frame.span);
        if (opcode == Op::end)
            break;
        const FLOpcodeInfo& info = opcodeInfo(opcode);
        // Has to precede `execute`, whose instructions peek at the stack without asking whether
        // anything is there.
        if (!stackFits(info))
            return EvaluatorError::badCode;
        RETURN_IF_ERROR(execute(opcode, info, code));
    }
    return Status::ok;
}

// Checked here once, so that no instruction has to doubt its operands.
bool FLEvaluator::operandsFit(const FLOpcodeInfo& info, std::size_t available)
{
    // No right type means that the instruction takes no typed operand, and then only an invalid
    // opcode is refused.
    if (info.right.empty())
        return info.operands != FLOperands::invalid;
    // The count is tested before the type, since peeking at an empty stack would reach outside the
    // slots. A binary operator with one value available passes here and fails at the next test.
    if (available < 1 || !acceptsOperandType(info.right, m_stack.peek().type()))
        return false;
    return !takesLeftOperand(info) || (available >= 2 && acceptsOperandType(info.left, m_stack.peek(1).type()));
}

// The same operations as the interpreter's on the same values, without decoding and checking each instruction: what
// each step is was worked out when the steps were made, and the depth of the stack at each of them too.
const FLValue* FLEvaluator::runStraight(const FLCode& code, const std::vector<FLStraightStep>& steps, Case letterCase)
{
    if (m_nesting == maxNesting)
        return nullptr;
    // Values below `base` belong to evaluations already under way. No step may consume them, and
    // declining cuts the stack back to here, so that the caller finds it as it was.
    const std::size_t base = m_stack.size();
    const FLCodeReader fields(code);
    const auto decline = [&] {
        m_stack.truncate(base);
        return nullptr;
    };
    for (std::size_t next = 0; next < steps.size();) {
        // `next` moves on before the step runs, so a jump simply overwrites it. A target equal to
        // the number of steps ends the loop.
        const FLStraightStep& step = steps[next++];
        switch (step.kind) {
        case FLStraightKind::pushField: {
            FLValue* slot = m_stack.push();
            if (!slot || !readBoundField(fields.field(step.field), fields.fieldHint(step.field), step.bound, *slot))
                return decline();
            break;
        }
        case FLStraightKind::testNull: {
            FLValue* slot = m_stack.push();
            if (!slot ||
                failed(testBoundNull(fields.field(step.field), fields.fieldHint(step.field), step.bound, *slot)))
                return decline();
            break;
        }
        case FLStraightKind::pushConstant: {
            FLValue* slot = m_stack.push();
            if (!slot)
                return decline();
            *slot = step.constant;
            break;
        }
        case FLStraightKind::jump: next = step.target; break;
        case FLStraightKind::jumpIfFalse: {
            if (m_stack.size() == base || !step.rightTypes.contains(m_stack.peek().type()))
                return decline();
            // Read before the pop, which takes the condition off whether or not the jump is made.
            const bool holds = m_stack.peek().flag();
            m_stack.pop();
            if (!holds)
                next = step.target;
            break;
        }
        case FLStraightKind::callFunction: {
            // As callFunction runs it: the arguments give way to the result, which must be a value of a fixed size.
            if (m_stack.size() - base < step.argumentCount)
                return decline();
            FLCall call(*this, *step.function, {step.function->id, step.argumentCount, 0});
            // The result arrives in `m_scratch`, and the arguments stay on the stack until the
            // call has succeeded.
            if (failed(call.run()) || !isFixedSimpleType(m_scratch.type()))
                return decline();
            m_stack.pop(step.argumentCount);
            FLValue* slot = m_stack.push();
            if (!slot)
                return decline();
            *slot = m_scratch;
            break;
        }
        case FLStraightKind::unaryOperator:
            if (m_stack.size() == base || !step.rightTypes.contains(m_stack.peek().type()) ||
                failed(applyUnaryOperator(step.opcode, m_stack.peek())))
                return decline();
            break;
        case FLStraightKind::binaryOperator:
        case FLStraightKind::numberArithmetic: {
            if (m_stack.size() - base < 2)
                return decline();
            FLValue& left = m_stack.peek(1);
            FLValue& right = m_stack.peek();
            if (!step.rightTypes.contains(right.type()) || !step.leftTypes.contains(left.type()))
                return decline();
            // The result overwrites the left operand in its slot, so only the right one is popped:
            // for 3 + 2, the slot of the 3 comes to hold 5.
            const Status status =
                step.kind == FLStraightKind::numberArithmetic
                    ? setNumeric(left, applyNumberArithmetic(step.operation, left, right), step.resultType)
                    : applyBinaryOperator(step.opcode, step.operation, left, right, letterCase);
            if (failed(status))
                return decline();
            m_stack.pop();
            break;
        }
        }
    }
    // Exactly one value must remain above `base`. It stays on the stack, so the pointer is good
    // only until that slot is popped and used again. An empty list of steps declines here.
    return m_stack.size() == base + 1 ? &m_stack.peek() : decline();
}

/// Pushes the value that `Status fill(FLValue&)` supplies. That may run a nested evaluation.
template <typename Fill>
Status FLEvaluator::push(Fill fill)
{
    FLValue* slot = m_stack.push();
    if (!slot)
        return EvaluatorError::tooComplex;
    // The slot still holds an old value. Cleared, it has type `none` if `fill` sets nothing, which
    // is how `pushField` recognizes a null.
    slot->clear();
    // The slot can be filled in place even while a nested evaluation pushes more values, because
    // the stack's slots never move. `fill` must leave the stack as high as it found it, or the pop
    // below would take the wrong value.
    const Status status = fill(*slot);
    if (failed(status))
        m_stack.pop();
    else
        slot->setSpan(m_run.frame.span);
    // Set after `fill`, since assigning a value copies its span along with it.
    return status;
}

Status FLEvaluator::execute(FLOpcode opcode, const FLOpcodeInfo& info, FLCodeReader& code)
{
    const auto pushNullTest = [&](RecordPosition position) {
        // Read outside the lambda, so that the reader is past the operand even if no slot can be
        // had.
        const std::uint32_t reference = code.readFieldReference();
        return raiseIfHostFailed(push([&](FLValue& value) {
            return testNull(position, code.field(reference), value, &code.fieldHint(reference));
        }));
    };
    const auto pushDefault = [&](FormulaType type) {
        m_scratch.setDefault(type);
        return pushScratch(0);
    };

    switch (opcode) {
    case Op::pushVariable: return push([&](FLValue& value) { return loadVariable(code.readVariable(), value); });
    case Op::assign: return storeVariableValue(code.readVariable(), m_stack.peek());
    case Op::assignItem: return assignItem(code.readVariable());
    case Op::variableStringCharacter:
    case Op::variableSubstring:
    case Op::variableArrayItem:
    case Op::variableSubArray: return subscriptVariable(code.readVariable());
    case Op::redim: return redim(code.readVariable(), false);
    case Op::redimPreserve: return redim(code.readVariable(), true);
    case Op::bindParameters: return bindParameters(code);

    case Op::pushPreviousValue: return pushField(RecordPosition::previous, code);
    case Op::pushFieldValue: return pushField(RecordPosition::current, code);
    case Op::pushNextValue: return pushField(RecordPosition::next, code);
    case Op::previousIsNull: return pushNullTest(RecordPosition::previous);
    case Op::isNull: return pushNullTest(RecordPosition::current);
    case Op::nextIsNull: return pushNullTest(RecordPosition::next);
    // Gives the number zero. Its operands are skipped because the next instruction is read from
    // wherever the reader stands.
    case Op::evaluateAfter: code.skipOperands(opcode); return pushDefault(FormulaType::number);
    case Op::isAlertEnabled:
    case Op::isAlertTriggered:
    case Op::alertMessage: return push([&](FLValue& value) { return loadAlertState(opcode, code.readAlert(), value); });

    case Op::pop: return popValues(1);
    case Op::popValues: return popValues(code.read<std::uint32_t>());
    case Op::makeRange: return makeRange(code.read<RangeBounds>());
    case Op::makeArray: return makeArray(code.read<FLArrayOperands>());
    case Op::callFunction: return callFunction(code);

    case Op::jump:
    case Op::jumpBack: code.jumpTo(code.read<std::uint32_t>()); return Status::ok;
    // Counts the round, then goes on as the plain conditional jump.
    case Op::loopJumpIfFalse: RETURN_IF_ERROR(countLoopRound()); [[fallthrough]];
    case Op::jumpIfFalse: jumpIfFalse(code); return Status::ok;
    case Op::forTest: return forTest(code);
    case Op::forStep: return forStep(code.readVariable());
    case Op::setLoopLimit:
        m_run.loopLimit = code.read<std::uint32_t>();
        // The instruction stands for an expression too, so it leaves a value, true.
        m_scratch.setBoolean(true);
        return pushScratch(0);

    default:
        // What is not listed above is an operator or a constant, and the opcode's constant type
        // tells which.
        if (info.constantType == FormulaType::none)
            return applyOperator(opcode, info);
        return push([&](FLValue& value) {
            code.readConstant(opcode, value);
            return Status::ok;
        });
    }
}

Status FLEvaluator::applyOperator(FLOpcode opcode, const FLOpcodeInfo& info)
{
    if (takesLeftOperand(info)) {
        RETURN_IF_ERROR(applyBinaryOperator(opcode, info.operation, m_stack.peek(1), m_stack.peek(), m_run.letterCase));
        // The left slot now holds the result, and dropping the right operand makes it the top,
        // which the span below is set on.
        m_stack.pop();
    } else {
        RETURN_IF_ERROR(applyUnaryOperator(opcode, m_stack.peek()));
    }
    m_stack.peek().setSpan(m_run.frame.span);
    return Status::ok;
}

Status FLEvaluator::pushField(RecordPosition position, FLCodeReader& code)
{
    const std::uint32_t reference = code.readFieldReference();
    RETURN_IF_ERROR(raiseIfHostFailed(push([&](FLValue& value) {
        return loadField(position, code.field(reference), value, &code.fieldHint(reference));
    })));
    // The value of type `none` stays on top, and the flag makes `runInstructions` stop before an
    // instruction can use it.
    m_run.nullResult = m_stack.peek().type() == FormulaType::none;
    return Status::ok;
}

Status FLEvaluator::pushScratch(std::size_t replacedCount)
{
    // Popped first, so that the result takes the slot of the deepest value replaced: with seven
    // values and three arguments, the size goes to four and then to five.
    m_stack.pop(replacedCount);
    return push([&](FLValue& value) {
        // Values of a fixed size are copied. Texts, ranges and arrays are swapped, which moves
        // their memory without copying and leaves the slot's old memory to `m_scratch` for the
        // next result.
        if (isSimpleType(m_scratch.type()) && m_scratch.type() != FormulaType::string)
            value = m_scratch;
        else
            std::swap(value, m_scratch);
        return Status::ok;
    });
}

Status FLEvaluator::popValues(std::size_t count)
{
    // Keeps the instruction from removing values that lie below the current frame.
    if (count > frameSize())
        return EvaluatorError::badCode;
    m_stack.pop(count);
    return Status::ok;
}

Status FLEvaluator::makeRange(RangeBounds bounds)
{
    const std::size_t count = hasLowerBound(bounds) && hasUpperBound(bounds) ? 2 : 1;
    if (count > frameSize())
        return EvaluatorError::badCode;
    const std::span<FLValue> ends = m_stack.top(count);
    const FormulaType endType = ends.back().type();
    // With two ends, the first takes the type of the last, so a number and a currency amount make
    // a currency range. With one, front and back are the same value and nothing changes.
    if (toRangeType(endType) == FormulaType::none || !ends.front().adoptType(endType))
        return EvaluatorError::badCode;

    m_scratch.setRange(toRangeType(endType), bounds);
    // A single end is copied to both sides, and `normalizeRange` then resets the side without a
    // bound: from 5 upwards is first 5 and 5, then 5 and 0. Ends that are null become absent
    // bounds there as well.
    m_scratch.lower() = ends.front();
    m_scratch.upper() = ends.back();
    m_scratch.normalizeRange();
    return pushScratch(count);
}

Status FLEvaluator::makeArray(FLArrayOperands operands)
{
    const auto type = static_cast<FormulaType>(operands.type);
    // The type is a plain number cast from the code, so it is tested before anything is derived
    // from it. A count of zero is allowed and makes an empty array.
    if (!isArrayType(type) || operands.count > frameSize())
        return EvaluatorError::badCode;
    const std::span<FLValue> items = m_stack.top(operands.count);
    for (FLValue& item : items) {
        // Brings numbers and currency amounts to the one element type that every item must have.
        if (!item.adoptType(arrayElementType(type)))
            return EvaluatorError::badCode;
    }
    m_scratch.setArray(type, items.size());
    std::ranges::copy(items, m_scratch.items().begin());
    return pushScratch(items.size());
}

Status FLEvaluator::callFunction(FLCodeReader& code)
{
    const auto operands = code.read<FLCallOperands>();
    if (operands.argumentCount > frameSize())
        return EvaluatorError::badCode;
    // Custom functions are found through a field reference, not in the library, so they branch off
    // before the lookup.
    if (operands.id == FunctionId::customFunction)
        return callCustomFunction(code.field(operands.reference), operands.argumentCount);

    const FunctionEntry* function = findLibraryFunction(operands.id);
    if (!function)
        return EvaluatorError::badCode;
    FLCall call(*this, *function, operands);
    RETURN_IF_ERROR(call.run());
    // After a null result nothing is pushed and the arguments stay where they are, as the loop
    // ends anyway.
    return m_run.nullResult ? Status::ok : pushScratch(operands.argumentCount);
}

Status FLEvaluator::countLoopRound()
{
    // Counts tests, including the one that ends a loop: with a limit of 3, the fourth test fails
    // even if its condition is false. `forTest` and `loopJumpIfFalse` add to the same count.
    if (++m_run.loopCount > m_run.loopLimit)
        return EvaluatorError::loopLimitExceeded;
    // The host is asked only once in so many rounds.
    if (m_run.loopCount % loopRoundsPerCancelPoll == 0 && m_host.pollForCancel())
        return Status::userCancelled;
    return Status::ok;
}

void FLEvaluator::jumpIfFalse(FLCodeReader& code)
{
    // Read even when no jump follows, because the next instruction begins after the target.
    const auto target = code.read<std::uint32_t>();
    if (!m_stack.peek().flag())
        code.jumpTo(target);
    m_stack.pop();
}

Status FLEvaluator::forTest(FLCodeReader& code)
{
    const auto target = code.read<std::uint32_t>();
    RETURN_IF_ERROR(countLoopRound());
    if (frameSize() < valuesPerForLoop)
        return EvaluatorError::badCode;
    // From the top down lie the step, the end and the counter, and they stay there for the next
    // round. All three are in hundredths, so they compare without conversion.
    const double counter = m_stack.peek(2).scaled();
    const double end = m_stack.peek(1).scaled();
    // A negative step counts down. From 1 to 5 by 2, the counter goes on at 100, 300 and 500 and
    // stops at 700. A step of zero counts as upward, and such a loop can run on until the limit.
    const bool goesOn = m_stack.peek().scaled() < 0 ? counter >= end : counter <= end;
    if (!goesOn)
        code.jumpTo(target);
    return Status::ok;
}

} // namespace zentyr
