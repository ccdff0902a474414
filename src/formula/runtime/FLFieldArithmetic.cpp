#include "formula/runtime/FLFieldArithmetic.h"

#include "fields/RDFieldDefinition.h"
#include "formula/runtime/Arithmetic.h"
#include "formula/runtime/Operators.h"

namespace zentyr {
namespace {

/// The steps of two pushes of fields and an arithmetic of numbers on them, the shape of code that this takes.
bool hasFieldArithmeticShape(const std::vector<FLStraightStep>& steps)
{
    return steps.size() == 3 && steps[0].kind == FLStraightKind::pushField &&
           steps[1].kind == FLStraightKind::pushField && steps[2].kind == FLStraightKind::numberArithmetic;
}

/// A field whose value the straight steps read from the current record's own block.
bool isRecordsOwnField(const RDFieldDefinition& field)
{
    return field.getFieldKind() == FieldKind::database && !field.allowsMultipleValues() && !field.allowsRangeValues();
}

} // namespace

std::optional<FLFieldArithmetic> FLFieldArithmetic::of(const FLCode& code)
{
    const std::vector<FLStraightStep>* steps = code.straightSteps();
    if (!steps || !hasFieldArithmeticShape(*steps))
        return std::nullopt;
    const FLCodeReader reader(code);
    RDFieldDefinition& left = reader.field((*steps)[0].field);
    RDFieldDefinition& right = reader.field((*steps)[1].field);
    if (!isRecordsOwnField(left) || !isRecordsOwnField(right))
        return std::nullopt;
    return FLFieldArithmetic((*steps)[0].field, (*steps)[1].field, left, right);
}

const FLStraightStep* FLFieldArithmetic::operationIn(const FLCode& code) const
{
    // The same code, unchanged since it was last asked, gives the same answer: asked at every record, the code is
    // looked into only when it was made, copied or written again.
    if (&code == m_askedCode && code.generation() == m_askedGeneration)
        return m_askedOperation;
    const FLStraightStep* operation = nullptr;
    const std::vector<FLStraightStep>* steps = code.straightSteps();
    if (steps && hasFieldArithmeticShape(*steps) && (*steps)[0].field == m_left && (*steps)[1].field == m_right) {
        const FLCodeReader reader(code);
        if (&reader.field(m_left) == m_leftField && &reader.field(m_right) == m_rightField)
            operation = &(*steps)[2];
    }
    m_askedCode = &code;
    m_askedGeneration = code.generation();
    // A step of a code written again may lie where one of the old code lay.
    m_typedStep = nullptr;
    m_askedOperation = operation;
    return operation;
}

bool FLFieldArithmetic::run(const FLStraightStep& operation, const void* left, const void* right, FLValue& result,
                            FLValue& operand) const
{
    // Whether the operation takes the operands, and as what, follows from the fields' types alone: it is found once for
    // the step and those types, and each record then only converts its two values as the straight run pushes them.
    const ValueType leftType = m_leftField->getDataValueType();
    const ValueType rightType = m_rightField->getDataValueType();
    if (&operation != m_typedStep || leftType != m_typedLeft || rightType != m_typedRight) {
        m_typedStep = &operation;
        m_typedLeft = leftType;
        m_typedRight = rightType;
        m_leftFormulaType = toFormulaType(leftType);
        m_rightFormulaType = toFormulaType(rightType);
        const auto isNumber = [](FormulaType type) {
            return type == FormulaType::number || type == FormulaType::currency;
        };
        m_typesTaken = isNumber(m_leftFormulaType) && isNumber(m_rightFormulaType) &&
                       operation.leftTypes.contains(m_leftFormulaType) &&
                       operation.rightTypes.contains(m_rightFormulaType);
    }
    if (m_typesTaken) {
        const auto scaledOf = [](ValueType type, const void* bytes) {
            return type == ValueType::number ? valueAs<double>(bytes) : valueToNumber(type, bytes);
        };
        result.setScaled(scaledOf(leftType, left), m_leftFormulaType);
        operand.setScaled(scaledOf(rightType, right), m_rightFormulaType);
        return succeeded(
            setNumeric(result, applyNumberArithmetic(operation.operation, result, operand), operation.resultType));
    }
    // As the straight run pushes each field (a value of its type that is none is no value) and checks the operands'
    // types before it applies the operation.
    result.clear();
    operand.clear();
    if (!result.setFieldValue(leftType, left) || result.type() == FormulaType::none ||
        !operand.setFieldValue(rightType, right) || operand.type() == FormulaType::none)
        return false;
    if (!operation.leftTypes.contains(result.type()) || !operation.rightTypes.contains(operand.type()))
        return false;
    return succeeded(
        setNumeric(result, applyNumberArithmetic(operation.operation, result, operand), operation.resultType));
}

} // namespace zentyr
