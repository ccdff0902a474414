// The evaluator's instructions that read and write formula variables.
#include "formula/FLFormulaInterface.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/Operators.h"
#include "formula/runtime/RuntimeMessages.h"

#include <utility>
#include <algorithm>

namespace zentyr {
namespace {

/// A range that was widened from a null date, or filled in by redim, has null ends. Read from a variable, it lacks
/// those bounds, as if it had been written with `to`.
void dropNullBounds(FLValue& value)
{
    if (value.isRange())
        value.normalizeRange();
    else if (isRangeArrayType(value.type()))
        std::ranges::for_each(value.items(), &FLValue::normalizeRange);
}

} // namespace

FLFormulaVariableValues& FLEvaluator::variableValues()
{
    if (!m_run.variables)
        m_run.variables = m_host.getVariableManager();
    if (!m_run.variables)
        m_run.variables = &m_ownVariables;
    return *m_run.variables;
}

void FLEvaluator::resetLocalVariables()
{
    for (FLFormulaVariable* variable : m_run.frame.code->variables()) {
        if (variable->isLocal())
            variableValues().resetValue(*variable);
    }
}

Status FLEvaluator::loadVariable(FLFormulaVariable& variable, FLValue& value)
{
    value = variableValues().getValue(variable);
    if (value.type() == FormulaType::none)
        value.setDefault(variable.valueType());
    else
        dropNullBounds(value);
    const bool isValue = isSimpleType(value.type()) || value.isRange() || value.isArray();
    return isValue ? Status::ok : EvaluatorError::badCode;
}

Status FLEvaluator::storeVariableValue(FLFormulaVariable& variable, FLValue& value)
{
    if (!value.adoptType(variable.valueType()))
        return EvaluatorError::badCode;
    value.setSpan(m_run.frame.span);
    variableValues().getValueForWriting(variable) = value;
    return Status::ok;
}

Status FLEvaluator::assignItem(FLFormulaVariable& variable)
{
    FLValue& index = m_stack.peek(1);
    FLValue& item = m_stack.peek();
    if (!item.adoptType(arrayElementType(variable.valueType())))
        return EvaluatorError::badCode;
    FLValue& array = variableValues().getValueForWriting(variable);
    const std::size_t count = array.isArray() ? array.items().size() : 0;
    const std::optional<std::size_t> position = resolveIndex(index, count, count);
    if (!position)
        return EvaluatorError::badArraySubscript;

    item.setSpan(m_run.frame.span);
    array.items()[*position] = item;
    std::swap(index, item);
    m_stack.pop();
    return Status::ok;
}

// Reads the variable where it lies: copying an array to take one item would make loops over it quadratic.
Status FLEvaluator::subscriptVariable(FLFormulaVariable& variable)
{
    const FLValue* base = &variableValues().getValue(variable);
    if (base->type() == FormulaType::none) {
        m_scratch.setDefault(variable.valueType());
        base = &m_scratch;
    }
    FLValue& index = m_stack.peek();
    RETURN_IF_ERROR(subscript(*base, index, index));
    dropNullBounds(index);
    index.setSpan(m_run.frame.span);
    return Status::ok;
}

// The statement's value is the new array.
Status FLEvaluator::redim(FLFormulaVariable& variable, bool preserve)
{
    const std::optional<std::int32_t> size = m_stack.peek().wholeNumber();
    if (!size || *size < 1 || std::cmp_greater(*size, maxArraySize))
        return EvaluatorError::badArraySize;
    const FormulaType type = variable.valueType();
    if (!isArrayType(type))
        return EvaluatorError::badCode;

    FLValue& array = variableValues().getValueForWriting(variable);
    if (preserve && array.isArray())
        array.items().resize(*size, FLValue(arrayElementType(type)));
    else
        array.setArray(type, *size);
    array.setSpan(m_run.frame.span);
    m_stack.peek() = array;
    return Status::ok;
}

// The body may have changed the variable, so the step is added to that and not to the counter on the stack.
Status FLEvaluator::forStep(FLFormulaVariable& variable)
{
    if (frameSize() < valuesPerForLoop)
        return EvaluatorError::badCode;
    FLValue& counter = m_stack.peek(2);
    RETURN_IF_ERROR(loadVariable(variable, counter));
    RETURN_IF_ERROR(setNumeric(counter, counter.scaled() + m_stack.peek().scaled(), FormulaType::number));
    return storeVariableValue(variable, counter);
}

// Above the arguments lie the default values of all the optional parameters, whether they are needed or not.
Status FLEvaluator::bindParameters(FLCodeReader& code)
{
    const auto parameters = code.read<FLParameterOperands>();
    const std::size_t argumentCount = m_run.frame.argumentCount;
    if (argumentCount > parameters.count || argumentCount + parameters.optionalCount < parameters.count ||
        frameSize() != argumentCount + parameters.optionalCount)
        return EvaluatorError::badCode;

    const auto storeValuesInVariables = [&](std::size_t count) {
        for (; count > 0; --count) {
            RETURN_IF_ERROR(storeVariableValue(code.readVariable(), m_stack.peek()));
            m_stack.pop();
        }
        return Status::ok;
    };
    const std::size_t missingCount = parameters.count - argumentCount;
    RETURN_IF_ERROR(storeValuesInVariables(missingCount));
    m_stack.pop(parameters.optionalCount - missingCount);
    return storeValuesInVariables(argumentCount);
}

} // namespace zentyr
